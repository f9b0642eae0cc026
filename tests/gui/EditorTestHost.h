#pragma once
// A main window stand-in for the window tests: an MDI frame that hosts editor windows, a configuration
// store in the test's temporary folder and a project manager.
#include "TestFiles.h"
#include "app/qt/MessageBoxes.h"
#include "config/Config.h"
#include "editor/qt/EditorHost.h"
#include "project/ProjectModel.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

#include <cstdio>
#include <memory>
#include <string>

// Every test starts from the defaults: a store over a settings file that is not there yet.
inline void StartFromDefaultSettings()
{
    const std::string file = TestFolder() + "velmo-test.ini";
    std::remove(file.c_str());
    IniConfig = new TIniConfig(file);
}

class TTestHost : public IEditorHost {
public:
    TTestHost()
    {
        StartFromDefaultSettings();
        Window.resize(900, 700);
        Area = new QMdiArea(&Window);
        Window.setCentralWidget(Area);
        Window.show();
        EditorHost = this;
        Manager = std::make_unique<TProjectManager>();
    }
    ~TTestHost() override
    {
        Manager.reset();
        Area->closeAllSubWindows();
        EditorHost = nullptr;
        delete IniConfig;
        IniConfig = nullptr;
    }
    QWidget* MainWidget() override { return &Window; }
    QMdiArea* MdiArea() override { return Area; }

    QMainWindow Window;
    QMdiArea* Area = nullptr;
    std::unique_ptr<TProjectManager> Manager;
};

// The editor window tests' cases, for a test class to inherit beside QObject: each begins with a host of
// its own and an empty folder, and ends with the windows gone, with the events they left behind, and no
// message box answer left over for the next case.
class TEditorTestCase {
protected:
    void BeginCase(const std::string& folderPrefix)
    {
        host = std::make_unique<TTestHost>();
        dir = NewCaseFolder(folderPrefix);
    }
    void EndCase()
    {
        MessageBoxAnswerer = nullptr;
        host.reset();
        QApplication::processEvents();
    }

    std::unique_ptr<TTestHost> host;
    std::string dir;  // the case's folder, ending in "/"
};
