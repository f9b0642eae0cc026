#pragma once
// The File menu's commands, the file history and the Files panel's owner.
#include "ui/commands/FileHistory.h"
#include "ui/host/qt/MainHost.h"
#include "ui/panels/qt/FilesPanel.h"

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class QMenu;
class TCommandCatalogue;
class TCustomSource;
class TProject;

// The File menu's commands over the project model, the file history behind Reopen and the Open button's
// drop-down, files dropped onto the frame, and the Files panel in the frame's Files dock.
class TFileCommands : public QObject, public IFilesPanelCommands, public IMainModule {
    Q_OBJECT
public:
    explicit TFileCommands(TCommandCatalogue& catalogue);
    ~TFileCommands() override;

    TFileHistory& History() { return m_history; }
    TFilesPanel* Panel() const { return m_panel; }

    void AddToHistory(TCustomSource* entry);
    bool SaveEntry(TCustomSource* entry, bool askName) override;
    // Gives the entry its page and brings it to the front; a file that cannot be read is reported.
    void OpenEntry(TCustomSource* entry) override;

    // The Open command's dialog, then OpenChosen.
    void Open();
    // Each name in order: a ".fpr" file opens as a project, any other as a source of the active project.
    void OpenChosen(const std::vector<std::string>& files);
    // A project file as a new project; a file that cannot be read is reported.
    void OpenProjectFile(const std::string& file);
    // A history entry by its position; a file that has gone is reported and leaves the history.
    void Reopen(int position);
    // Asks first when item "Clear history" says so.
    void ClearHistory();
    void SaveAll();
    // Every named project from the last to the first, then the loose files; false at the first refusal.
    bool CloseAll();
    // Window > Close All: the editor windows from the last to the first, with No to All.
    void CloseAllWindows();
    // Opens the regular files among the names, and the folders that bring their own build as projects; other
    // folders and missing names are skipped, other kinds of file and unreadable files are reported together
    // in one box.
    void OpenDropped(const std::vector<std::string>& files);
    // The file dialog for files to add to a project, then AddSource for each.
    void AddFilesTo(TProject* project) override;
    // Removes the entries from their project (No to All while several), stopping at the first refusal.
    void RemoveSources(TProject* project, const std::vector<TCustomSource*>& entries) override;

    // IMainModule: opened and saved files enter the history; drops open here; the Files panel selects.
    void EntryStored(TCustomSource* entry) override { AddToHistory(entry); }
    bool FilesDropped(const std::vector<std::string>& names) override
    {
        OpenDropped(names);
        return true;
    }
    void SelectInFiles(TCustomSource* entry) override;

    // The open dialog's starting folder: that of the newest history entry.
    std::string DialogFolder() const;

private:
    void RebuildHistoryMenu();
    std::vector<std::string> ChooseFiles();

    TCommandCatalogue& m_catalogue;
    IMainCore& m_main;
    TFileHistory m_history;
    TFilesPanel* m_panel = nullptr;
};

// Creates the file commands (owned by the catalogue) and plugs them into the frame.
TFileCommands* ConnectFileCommands(TCommandCatalogue& catalogue);
