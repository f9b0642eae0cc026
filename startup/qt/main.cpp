#include "app/qt/FileNameText.h"
#include "startup/qt/Startup.h"
#include "lang/qt/LanguageSwitch.h"
#include "about/qt/FrmSplash.h"

#include <QApplication>

// Every argument is a file to open; there are no switches, not even the toolkit's own (a file may well be
// called "-style"), so the application object sees the program name alone.
int main(int argc, char** argv)
{
    QStringList files;
    for (int i = 1; i < argc; ++i)
        files.push_back(FileNameToText(argv[i]));  // any bytes, not only UTF-8
    int toolkitArgc = 1;
    QApplication app(toolkitArgc, argv);
    InstallLanguageHooks();
    InstallSplashWindow();
    TStartup startup;
    return startup.Run(files);
}
