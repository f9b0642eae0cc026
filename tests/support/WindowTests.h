#pragma once
// Helpers of the window tests: answering modal dialogs, and a main window on a fresh store.
#include "config/Config.h"
#include "platform/FileSystem.h"
#include "ui/frame/qt/FrmMain.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

// Answers the next dialog that opens modally, once it is shown. (Message boxes are answered through
// MessageBoxAnswerer.)
inline void WhenModal(std::function<void(QWidget*)> act)
{
    QTimer::singleShot(0, [act]() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) {
            WhenModal(act);
            return;
        }
        act(w);
    });
}

// Shows a main window whose store is a new INI file in the named subfolder of the test's temporary folder;
// gives that folder (ending in "/").
inline std::string StartMainWindow(const std::string& folder)
{
    const std::string dir = std::string(std::getenv("TMPDIR")) + "/" + folder + "/";
    fsys::CreateDirectories(dir);
    std::remove((dir + "velmo.ini").c_str());
    IniConfig = new TIniConfig(dir + "velmo.ini");
    frmMain = new TfrmMain;
    frmMain->show();
    return dir;
}

inline void EndMainWindow()
{
    delete frmMain;
    frmMain = nullptr;
    delete IniConfig;
    IniConfig = nullptr;
}
