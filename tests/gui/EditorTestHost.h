#pragma once
// A main window stand-in for the window tests: an MDI frame that hosts editor windows, a configuration
// store in the test's temporary folder and a project manager.
#include "config/Config.h"
#include "editor/qt/EditorHost.h"
#include "platform/FileSystem.h"
#include "project/ProjectModel.h"

#include <QMainWindow>
#include <QMdiArea>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

inline std::string TestFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/";
}

inline std::string ReadAll(const std::string& path)
{
    std::string bytes;
    fsys::ReadFile(path, bytes);
    return bytes;
}

inline void WriteAll(const std::string& path, const std::string& bytes)
{
    fsys::CreateDirectories(fsys::DirectoryOf(path));
    fsys::WriteFileAtomically(path, bytes);
}

class TTestHost : public IEditorHost {
public:
    TTestHost()
    {
        // Every test starts from the defaults.
        std::remove((TestFolder() + "velmo-test.ini").c_str());
        IniConfig = new TIniConfig(TestFolder() + "velmo-test.ini");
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
