#include "config/Config.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    IniConfig = new TIniConfig();
    int code;
    {
        QMainWindow window;
        window.setWindowTitle("Velmo 3.0");
        window.show();
        code = app.exec();
    }
    delete IniConfig;
    IniConfig = nullptr;
    return code;
}
