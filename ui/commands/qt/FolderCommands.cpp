#include "ui/commands/qt/FolderCommands.h"

#include "app/qt/FileNameText.h"
#include "app/qt/MessageBoxes.h"
#include "config/Config.h"
#include "config/Items.h"
#include "extbuild/CMakeFileApi.h"
#include "extbuild/ExternalBuild.h"
#include "extbuild/FolderDriver.h"
#include "lang/StringTable.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/XdgDirs.h"
#include "project/ProjectModel.h"
#include "ui/commands/CommandTable.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

void ReportFolderError(const QString& text) { ShowMessageBox(text, msg::Error, msg::Bit(msg::OK)); }

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The targets Compile may build: a configured CMake build's, or the makefile's explicit ones.
std::vector<std::string> TargetsOf(const TFolderProject& folder)
{
    std::vector<std::string> names;
    if (folder.Kind == TFolderBuildKind::Make)
        return MakeTargetsOf(MakefileOf(folder.Folder));
    if (const auto targets = ReadCodeModel(folder.BuildPath()))
        for (const auto& t : *targets)
            names.push_back(t.Name);
    return names;
}

// An editable choice whose first line, empty, stands for "none chosen".
QComboBox* ChoiceBox(const char* name, const std::vector<std::string>& items, const std::string& current)
{
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->setEditable(true);
    box->addItem(QString());
    for (const auto& item : items)
        box->addItem(FileNameToText(item));
    box->setCurrentText(FileNameToText(current));
    return box;
}

}  // namespace

TFolderCommands::TFolderCommands(IMainCore& main)
    : QObject(main.Window()), m_actions(main.Actions()), m_window(main.Window())
{
    setObjectName("FolderCommands");
    if (ProjectManager && ProjectManager->OwnFolder.empty())
        ProjectManager->OwnFolder = xdg::DataHome() + "/velmo/";
    m_history.OfFolders = true;
    m_actions.SetFact(TRule::FolderHistory, [this] { return !m_history.Empty(); });
    if (IniConfig) {
        StringList names;
        IniConfig->ReadStrings(Item::FolderHistory, names);
        m_history.Assign(names);
    }
    m_history.OnChange = [this] {
        if (IniConfig)
            IniConfig->WriteStrings(Item::FolderHistory, m_history.Names());
        RebuildHistoryMenu();
        m_actions.ScheduleUpdate();
    };
    if (QAction* open = m_actions.Action("actOpenFolder"))
        connect(open, &QAction::triggered, this, [this] { ChooseFolder(); });
    if (QAction* options = m_actions.Action("actFolderOptions"))
        connect(options, &QAction::triggered, this, [this] {
            TProject* project = ProjectManager ? ProjectManager->ActiveProject() : nullptr;
            if (project && project->Folder())
                TfrmFolderOptions(*project, m_window).exec();
        });
    RebuildHistoryMenu();
    main.AddModule(this, this);
}

TFolderCommands* ConnectFolderCommands(IMainCore& main) { return new TFolderCommands(main); }

bool TFolderCommands::OpenFolder(const std::string& folder)
{
    // A folder named on the command line or dropped that brings no build is passed over, as any folder was.
    return BuildKindOfFolder(folder) != TFolderBuildKind::None && Open(folder);
}

bool TFolderCommands::Open(const std::string& folder)
{
    if (!ProjectManager)
        return false;
    const std::string top = fsys::IncludeTrailingSeparator(fsys::AbsolutePath(folder));
    TProject* project = nullptr;
    try {
        project = ProjectManager->OpenFolder(top);
    } catch (const EFileError& e) {
        ReportFolderError(Q(e.what()));
        return false;
    }
    if (!project) {
        ReportFolderError(QString("The folder %1 holds no CMakeLists.txt, GNUmakefile, makefile or Makefile at its top.")
                              .arg(FileNameShown(top)));
        return false;
    }
    m_history.Add(top);
    m_actions.ScheduleUpdate();
    return true;
}

void TFolderCommands::ChooseFolder()
{
    const QString start = m_history.Empty() ? QString() : FileNameToText(m_history.Names().front());
    const QString chosen = QFileDialog::getExistingDirectory(
        m_window, m_actions.Action("actOpenFolder")->text().remove('&'), start);
    if (!chosen.isEmpty())
        Open(DialogFileName(chosen));
}

void TFolderCommands::RebuildHistoryMenu()
{
    QMenu* menu = m_actions.Popup("actReopenFolder");
    if (!menu)
        return;
    menu->clear();
    for (const auto& entry : m_history.MenuEntries()) {
        const std::string name = m_history.Names()[static_cast<size_t>(entry.Position)];
        connect(menu->addAction(FileNameShown(entry.Caption)), &QAction::triggered, this, [this, name] {
            // A folder that has gone leaves the history.
            if (!fsys::DirectoryExists(name)) {
                m_history.Remove(name);
                ReportFolderError(QString("The folder %1 no longer exists.").arg(FileNameShown(name)));
                return;
            }
            Open(name);
        });
    }
    if (m_history.Empty())
        menu->addAction(Q(StringTable[strNothing]))->setEnabled(false);
}

TfrmFolderOptions::TfrmFolderOptions(TProject& project, QWidget* parent) : QDialog(parent), m_project(project)
{
    setObjectName("frmFolderOptions");
    const TFolderProject& folder = *project.Folder();
    setWindowTitle(QString("Folder Options: %1").arg(FileNameShown(folder.Folder)));
    auto* form = new QFormLayout(this);
    edtBuildFolder = new QLineEdit(FileNameToText(folder.BuildFolder));
    edtBuildFolder->setObjectName("edtBuildFolder");
    cbxBuildType = new QComboBox;
    cbxBuildType->setObjectName("cbxBuildType");
    cbxBuildType->addItems({"Debug", "Release", "RelWithDebInfo", "MinSizeRel"});
    cbxBuildType->setCurrentText(Q(folder.BuildType));
    memCacheEntries = new QPlainTextEdit;
    memCacheEntries->setObjectName("memCacheEntries");
    memCacheEntries->setPlaceholderText("NAME=value or NAME:TYPE=value, one a line");
    for (const auto& entry : folder.CacheEntries)
        memCacheEntries->appendPlainText(Q(entry));
    cbxTarget = ChoiceBox("cbxTarget", TargetsOf(folder), folder.Target);
    cbxExecutable = ChoiceBox("cbxExecutable", TFolderDriver::ExecutablesOf(folder), folder.Executable);
    if (folder.Kind == TFolderBuildKind::CMake) {
        form->addRow("&Build folder:", edtBuildFolder);
        form->addRow("Build &type:", cbxBuildType);
        form->addRow("&Cache entries:", memCacheEntries);
    } else {
        edtBuildFolder->hide();
        cbxBuildType->hide();
        memCacheEntries->hide();
    }
    form->addRow("T&arget (empty: all):", cbxTarget);
    form->addRow("&Program to run:", cbxExecutable);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

void TfrmFolderOptions::accept()
{
    TFolderProject& folder = *m_project.Folder();
    const TFolderProject before = folder;
    const std::string buildFolder = TextToFileName(edtBuildFolder->text().trimmed());
    folder.BuildFolder = buildFolder.empty() ? "build-velmo" : buildFolder;
    folder.BuildType = cbxBuildType->currentText().toStdString();
    folder.CacheEntries.clear();
    for (const QString& line : memCacheEntries->toPlainText().split('\n'))
        if (!line.trimmed().isEmpty())
            folder.CacheEntries.push_back(line.trimmed().toStdString());
    folder.Target = cbxTarget->currentText().trimmed().toStdString();
    folder.Executable = TextToFileName(cbxExecutable->currentText().trimmed());
    try {
        m_project.SaveFolderSettings();
    } catch (const EFileError& e) {
        folder = before;
        ReportFolderError(Q(e.what()));
        return;
    }
    QDialog::accept();
}

std::string ChooseFolderExecutable(QWidget* parent, const std::vector<std::string>& candidates)
{
    QStringList items;
    for (const auto& candidate : candidates)
        items << FileNameToText(candidate);
    bool chosen = false;
    const QString program = QInputDialog::getItem(parent, "Program to run",
                                                  "The build made several programs. Which one do Run and Debug start?",
                                                  items, 0, false, &chosen);
    return chosen ? TextToFileName(program) : std::string();
}
