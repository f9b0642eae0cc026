#pragma once
// File > Open Folder with its own history, and the options of a folder that brings its own CMake or make build:
// such a folder opens as a project of its Fortran sources, and Velmo drives the folder's build.
#include "ui/commands/FileHistory.h"
#include "ui/host/qt/MainHost.h"

#include <QDialog>
#include <QObject>

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TProject;

class TFolderCommands : public QObject, public IMainModule {
public:
    explicit TFolderCommands(IMainCore& main);

    // Opens the folder as a project, or brings it to the front when it is open; a folder without a build of its
    // own is reported. False when nothing was opened.
    bool Open(const std::string& folder);
    // The window's: a folder named on the command line or dropped; one without a build of its own is left alone.
    bool OpenFolder(const std::string& folder) override;
    // The folder dialog, then OpenFolder.
    void ChooseFolder();
    TFileHistory& History() { return m_history; }

private:
    void RebuildHistoryMenu();

    IActions& m_actions;
    QWidget* m_window;
    TFileHistory m_history;
};

// Creates the folder commands (owned by the window) and registers them as a module of it.
TFolderCommands* ConnectFolderCommands(IMainCore& main);

// The options of a folder project's own build: where it builds and how (CMake), the target Compile builds and
// the program Run and Debug start. OK writes them into the project and saves them.
class TfrmFolderOptions : public QDialog {
public:
    TfrmFolderOptions(TProject& project, QWidget* parent);
    void accept() override;

    QLineEdit* edtBuildFolder;
    QComboBox* cbxBuildType;
    QPlainTextEdit* memCacheEntries;
    QComboBox* cbxTarget;
    QComboBox* cbxExecutable;

private:
    TProject& m_project;
};

// Asks which of the programs a folder's build made Run and Debug start; empty when the user chose none.
std::string ChooseFolderExecutable(QWidget* parent, const std::vector<std::string>& candidates);
