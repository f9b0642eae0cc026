// The File menu's commands, the file history and the Files panel's owner.
#include "ui/commands/qt/FileCommands.h"

#include "app/qt/FileNameText.h"
#include "app/qt/MessageBoxes.h"
#include "config/Config.h"
#include "config/Items.h"
#include "editor/qt/FrmEditor.h"
#include "lang/StringTable.h"
#include "platform/FileSystem.h"
#include "project/ProjectModel.h"
#include "project/qt/FrmProjectSelector.h"
#include "ui/commands/qt/CommandCatalogue.h"
#include "ui/commands/qt/FileDialogs.h"
#include "ui/panels/qt/FilesPanel.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

void ReportError(const QString& text) { ShowMessageBox(text, msg::Error, msg::Bit(msg::OK)); }

// How many refused names one box lists before it sums up the rest.
constexpr int ListedRefusals = 12;

}  // namespace

TFileCommands::TFileCommands(TCommandCatalogue& catalogue)
    : QObject(&catalogue), m_catalogue(catalogue), m_main(catalogue.Main())
{
    setObjectName("FileCommands");
    m_catalogue.SetFact(TRule::History, [this] { return !m_history.Empty(); });

    // The Files panel follows the project model from now on.
    QDockWidget* dock = m_main.PanelDock("tbrFiles");
    m_panel = new TFilesPanel(*this, m_catalogue, m_main, dock);
    m_main.InstallPanel(dock, m_panel, nullptr);
    if (ProjectManager) {
        TFilesModel& model = m_panel->Model();
        ProjectManager->OnSourceAdded = [&model](TCustomSource* entry) { model.SourceAdded(entry); };
        ProjectManager->OnSourceRemoved = [&model](TCustomSource* entry) { model.SourceRemoved(entry); };
        ProjectManager->OnProjectRemoved = [&model](TProject* project) { model.ProjectRemoved(project); };
        // Entries made before the panel existed.
        for (int p = 0; p < ProjectManager->ProjectCount(); ++p) {
            TProject* project = ProjectManager->ProjectAt(p);
            model.SourceAdded(project->ProjectSource());
            for (TSource* source : project->Sources())
                model.SourceAdded(source);
        }
    }
    m_main.AddModule(this, this);

    // The history is one of the window's settings. The store is written to disk once, at the end, so
    // it takes every change at once.
    if (IniConfig) {
        StringList names;
        IniConfig->ReadStrings(Item::History, names);
        m_history.Assign(names);
    }
    m_history.OnChange = [this] {
        if (IniConfig)
            IniConfig->WriteStrings(Item::History, m_history.Names());
        RebuildHistoryMenu();
        m_catalogue.ScheduleUpdate();
    };

    const auto on = [this](const char* id, auto slot) {
        if (QAction* action = m_catalogue.Action(id))
            connect(action, &QAction::triggered, this, slot);
    };
    on("actNew", [this] { m_main.OpenFile(QString()); });
    on("actNewSource", [this] { m_main.OpenFile(QString()); });
    on("actNewProject", [this] { ProjectManager->OpenProject(std::string()); });
    on("actOpenProject", [this] {
        const std::vector<std::string> files = ChooseFilesToOpen(m_main.Window(), m_main.OpenDialog(), DialogFolder(), true);
        m_history.BeginUpdate();
        for (const std::string& file : files)
            OpenProjectFile(file);
        m_history.EndUpdate();
    });
    on("actSaveProject", [this] {
        if (TProject* project = ProjectManager->ActiveProject(); project && !project->StandAlone())
            SaveEntry(project->ProjectSource(), false);
    });
    on("actCloseProject", [this] {
        if (TProject* project = ProjectManager->ActiveProject(); project && !project->StandAlone()) {
            bool dontAsk = false;
            project->Close(dontAsk, true);
        }
    });
    on("actAddActiveToProject", [this] {
        TProject* project = ProjectManager->ActiveProject();
        auto* loose = dynamic_cast<TSource*>(m_main.ActiveEntry());
        if (project && !project->StandAlone() && loose && loose->Project() && loose->Project()->StandAlone())
            project->Adopt(loose);
        m_catalogue.ScheduleUpdate();
    });
    on("actOpen", [this] { Open(); });
    on("actClearHistory", [this] { ClearHistory(); });
    on("actSave", [this] {
        if (TCustomSource* entry = m_main.ActiveEntry())
            SaveEntry(entry, false);
    });
    on("actSaveAs", [this] {
        if (TCustomSource* entry = m_main.ActiveEntry())
            SaveEntry(entry, true);
    });
    on("actSaveProjectAs", [this] {
        if (TProject* project = ProjectManager->ActiveProject(); project && !project->StandAlone())
            SaveEntry(project->ProjectSource(), true);
    });
    on("actSaveAll", [this] { SaveAll(); });
    on("actClose", [this] {
        if (TCustomSource* entry = m_main.ActiveEntry()) {
            bool dontAsk = false;
            entry->Close(dontAsk, true);
        }
    });
    on("actCloseAll", [this] {
        const bool several = ClosingSeveral;
        ClosingSeveral = true;
        CloseAll();
        ClosingSeveral = several;
    });
    on("actCloseAll2", [this] { CloseAllWindows(); });
    on("actExit", [this] { m_main.Window()->close(); });
    on("actAddToProject", [this] {
        if (ProjectManager->ActiveProject())
            AddFilesTo(ProjectManager->ActiveProject());
    });
    on("actRemoveFromProject", [this] { m_panel->RemoveChosenSourcesOf(ProjectManager->ActiveProject()); });
    on("actSetActiveProject", [this] { TfrmProjectSelector::Choose(*ProjectManager, m_main.Window()); });
    RebuildHistoryMenu();
}

// The frame's plugs die with the frame, which owns the catalogue and so this object.
TFileCommands::~TFileCommands() = default;

TFileCommands* ConnectFileCommands(TCommandCatalogue& catalogue) { return new TFileCommands(catalogue); }

void TFileCommands::SelectInFiles(TCustomSource* entry) { m_panel->SelectEntry(entry); }

// ---- history ----

void TFileCommands::AddToHistory(TCustomSource* entry)
{
    if (entry && entry->ExistsOnDisk())
        m_history.Add(entry->FileName());
}

void TFileCommands::RebuildHistoryMenu()
{
    QMenu* menu = m_catalogue.Popup("HistoryGroup");
    if (!menu)
        return;
    // The entries are rebuilt; actClearHistory belongs to the catalogue and stays.
    for (QAction* action : menu->actions())
        if (action != m_catalogue.Action("actClearHistory"))
            delete action;
    menu->clear();
    const auto entries = m_history.MenuEntries();
    bool projects = false;
    for (const auto& entry : entries) {
        if (projects && !entry.Project)
            menu->addSeparator();
        projects = entry.Project;
        QAction* action = menu->addAction(FileNameShown(entry.Caption));
        action->setData(entry.Position);
        connect(action, &QAction::triggered, this, [this, position = entry.Position] { Reopen(position); });
    }
    if (entries.empty()) {
        menu->addAction(QString::fromStdString(StringTable[strNothing]))->setEnabled(false);
    }
    menu->addSeparator();
    if (QAction* clear = m_catalogue.Action("actClearHistory"))
        menu->addAction(clear);
}

void TFileCommands::Reopen(int position)
{
    if (position < 0 || position >= int(m_history.Names().size()))
        return;
    const std::string name = m_history.Names()[position];
    // A file deleted or moved since would open as an empty page that could be saved over nothing.
    if (!fsys::IsRegularFile(name)) {
        m_history.Remove(name);
        ReportError(QString("The file %1 no longer exists.").arg(FileNameShown(name)));
        return;
    }
    if (TFileHistory::IsProjectFile(name))
        OpenProjectFile(name);
    else
        m_main.OpenFileName(name);
}

void TFileCommands::ClearHistory()
{
    if (IniConfig && IniConfig->ValueBool(Item::AskClearHistory)) {
        bool show = true;
        const int answer = ShowMessageDialog(QString::fromStdString(StringTable[strMsgClearHistory]), msg::Confirmation, msg::YesNo,
                                             0, show);
        IniConfig->WriteValue(Item::AskClearHistory, SettingValue(show));
        if (answer == msg::mrNo)
            return;
    }
    m_history.Clear();
}

std::string TFileCommands::DialogFolder() const
{
    return m_history.Empty() ? std::string() : fsys::DirectoryOf(m_history.Names()[0]);
}

// ---- open, save, close ----

std::vector<std::string> TFileCommands::ChooseFiles() { return ChooseFilesToOpen(m_main.Window(), m_main.OpenDialog(), DialogFolder()); }

void TFileCommands::Open() { OpenChosen(ChooseFiles()); }

void TFileCommands::OpenChosen(const std::vector<std::string>& files)
{
    TProjectManager::TBatch batch(ProjectManager);
    m_history.BeginUpdate();
    for (const std::string& file : files) {
        if (TFileHistory::IsProjectFile(file))
            OpenProjectFile(file);
        else
            m_main.OpenFileName(file);
    }
    m_history.EndUpdate();
}

void TFileCommands::OpenProjectFile(const std::string& file) { m_main.OpenProjectFile(file); }

void TFileCommands::OpenEntry(TCustomSource* entry)
{
    try {
        entry->Open(true);
    } catch (const EFileError& e) {
        ReportError(QString::fromStdString(e.what()));
    }
}

bool TFileCommands::SaveEntry(TCustomSource* entry, bool askName) { return m_main.SaveEntry(entry, askName); }

void TFileCommands::SaveAll()
{
    TProject* project = ProjectManager->ActiveProject();
    if (!project)
        return;
    if (!project->StandAlone()) {
        SaveEntry(project->ProjectSource(), false);
        return;
    }
    // A copy: a save as may link entries, never remove them, but the list is the model's.
    const std::vector<TSource*> sources = project->Sources();
    for (TSource* source : sources)
        if (!SaveEntry(source, false))
            return;
}

bool TFileCommands::CloseAll() { return m_main.CloseAll(); }

void TFileCommands::CloseAllWindows()
{
    ClosingSeveral = true;
    const QList<TfrmEditor*> windows = m_main.EditorWindows();
    for (auto it = windows.rbegin(); it != windows.rend() && ClosingSeveral; ++it)
        if (QMdiSubWindow* sub = (*it)->SubWindow())
            sub->close();
    ClosingSeveral = false;
}

void TFileCommands::OpenDropped(const std::vector<std::string>& files)
{
    QStringList refused;
    int refusedCount = 0;
    const auto refuse = [&](const QString& line) {
        if (++refusedCount <= ListedRefusals)
            refused << line;
    };
    TProjectManager::TBatch batch(ProjectManager);
    m_main.BeginRedrawLock();
    m_history.BeginUpdate();
    for (const std::string& file : files) {
        if (fsys::DirectoryExists(file)) {
            // A folder with a build of its own opens as a project; any other folder is passed over.
            if (BuildKindOfFolder(file) != TFolderBuildKind::None)
                m_main.OpenFiles({FileNameToText(file)});
            continue;
        }
        if (!fsys::FileExists(file))
            continue;  // names that went are skipped
        if (!fsys::IsRegularFile(file)) {
            refuse(FileNameShown(file));
            continue;
        }
        if (TFileHistory::IsProjectFile(file)) {
            OpenProjectFile(file);
            continue;
        }
        std::string error;
        if (!m_main.OpenFileName(file, &error))
            refuse(QString::fromStdString(error));
    }
    m_history.EndUpdate();
    m_main.EndRedrawLock();
    if (refusedCount == 0)
        return;
    if (refusedCount > ListedRefusals)
        refused << QString("(%1 more)").arg(refusedCount - ListedRefusals);
    ReportError("These dropped files were not opened:\r\n\r\n" + refused.join("\r\n"));
}

void TFileCommands::AddFilesTo(TProject* project)
{
    const std::vector<std::string> files = ChooseFiles();
    TProjectManager::TBatch batch(ProjectManager);
    for (const std::string& file : files) {
        try {
            project->AddFile(file);
        } catch (const EFileError& e) {
            ReportError(QString::fromStdString(e.what()));
        }
    }
}

void TFileCommands::RemoveSources(TProject* project, const std::vector<TCustomSource*>& entries)
{
    ClosingSeveral = entries.size() > 1;
    bool dontAsk = false;
    for (TCustomSource* entry : entries)
        if (!project->RemoveSource(entry, dontAsk))
            break;
    ClosingSeveral = false;
}
