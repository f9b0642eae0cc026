#include "app/qt/Startup.h"

#include <QApplication>

// Every argument is a file to open; there are no switches.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList files = QApplication::arguments();
    files.removeFirst();
    TStartup startup;
    return startup.Run(files);
}
