// The Run commands.
#include "ui/commands/qt/RunCommands.h"

#include "app/StartupTexts.h"
#include "app/qt/MessageBoxes.h"
#include "app/qt/QtMainThread.h"
#include "build/RunDriver.h"
#include "build/RunRegistry.h"
#include "build/qt/FrmBuildProgress.h"
#include "config/BuildPreferences.h"
#include "config/Config.h"
#include "config/Items.h"
#include "config/VelmoPath.h"
#include "editor/qt/StreakSynEdit.h"
#include "extbuild/FolderDriver.h"
#include "lang/StringTable.h"
#include "project/ProjectModel.h"
#include "ui/commands/CommandTable.h"
#include "ui/commands/qt/BuildNotifier.h"
#include "ui/commands/qt/FolderCommands.h"
#include "ui/panels/qt/ConsolePanel.h"
#include "ui/panels/qt/InputPanel.h"
#include "ui/panels/qt/MessagesPanel.h"
#include "ui/panels/qt/OutputPanel.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDockWidget>
#include <QMetaObject>
#include <QPointer>
#include <QUrl>

#include <algorithm>

namespace {

constexpr int ConsoleEmulatorHost = 4;

enum CommandKind { cmdCompile, cmdCompileAll, cmdExecute, cmdAnalyze, cmdRun, cmdDebug, cmdStop, cmdRunWith0 };

struct TCommandName {
    const char* name;
    int kind;
};
const TCommandName kCommands[] = {
    {"actCompile", cmdCompile}, {"actCompileAll", cmdCompileAll}, {"actRun", cmdExecute}, {"actAnalyze", cmdAnalyze},
    {"actCompileandRun", cmdRun}, {"actDebug", cmdDebug}, {"actStop", cmdStop},
    {"actRunWithPIF", cmdRunWith0}, {"actRunWithBAT", cmdRunWith0 + 1}, {"actRunDirectly", cmdRunWith0 + 2},
    {"actRunWithCommandPrompt", cmdRunWith0 + 3}, {"actRunWithEmulator", cmdRunWith0 + 4},
};

bool Resolves(int item) { return VelmoExtension && !VelmoExtension->GetFile(item).empty(); }

int RunWithSetting() { return IniConfig ? IniConfig->ValueInt(Item::RunWith) : 0; }

}  // namespace

struct TRunCommands::TRun {
    std::unique_ptr<TBuildNotifier> notify;
    std::unique_ptr<TRunDriver> driver;
    TCustomSource* holder = nullptr;
    int work = 0;  // its place in the registry of running work
    QPointer<TfrmBuildProgress> dialog;
    bool ended = false;
    bool thenDebug = false;
};

TRunCommands::TRunCommands(IBuildWindow& window, TBuildPanels panels, QObject* parent)
    : QObject(parent), m_window(window), m_panels(panels), m_mainThread(std::make_unique<TQtMainThread>(this))
{
    Settings = InstalledSettings;
}

TRunCommands::~TRunCommands()
{
    // A driver waits for this thread in its calls: stop each and let the loop turn until they have ended.
    // The loop may run end handlers and queued frees meanwhile, so the runs leave m_runs first and the
    // handlers, seeing m_closing, leave the half-destroyed window alone.
    m_closing = true;
    std::vector<std::unique_ptr<TRun>> runs = std::move(m_runs);
    m_runs.clear();
    for (auto& run : runs) {
        run->notify->Detach();
        run->driver->Stop();
        RunningWork().Ended(run->work);
    }
    for (auto& run : runs)
        while (!run->driver->Finished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // An end handler still queued would reach a freed driver.
    QCoreApplication::removePostedEvents(this);
    runs.clear();
}

int TRunCommands::RunningDrivers() const
{
    return static_cast<int>(std::count_if(m_runs.begin(), m_runs.end(), [](const auto& run) { return !run->ended; }));
}

TBuildSettings TRunCommands::InstalledSettings()
{
    TBuildSettings s;
    if (VelmoExtension) {
        s.AnalyzerFile = VelmoExtension->GetFile(Item::AnalyzerExtension);
        s.CompilerFile = VelmoExtension->GetFile(Item::CompilerExtension);
        s.DebuggerFile = VelmoExtension->GetFile(Item::DebuggerExtension);
    }
    if (VelmoPath) {
        s.InstallPath = VelmoPath->GetPath(Item::InstallPath);
        s.BinPath = VelmoPath->GetPath(Item::BinPath);
        s.LibPath = VelmoPath->GetPath(Item::LibPath);
        s.TempPath = VelmoPath->GetPath(Item::TempPath);
    }
    if (VelmoFormat) {
        s.AnalyzerFormat = VelmoFormat->GetFormat(Item::AnalyzerFormat);
        s.CompilerFormat = VelmoFormat->GetFormat(Item::CompilerFormat);
        s.DebuggerFormat = VelmoFormat->GetFormat(Item::DebuggerFormat);
    }
    s.Config = IniConfig;
    if (IniConfig) {
        const TBuildPreferences build = TBuildPreferences::Read(IniConfig->File());
        s.Workers = build.WorkerCount();
        s.Incremental = build.Incremental;
    }
    return s;
}

TCustomSource* TRunCommands::ActiveEntry() const
{
    TStreakSynEdit* page = m_window.ActiveEditorControl();
    return page ? page->Entry : nullptr;
}

bool TRunCommands::IsBuildRunning() const { return m_window.IsBuildRunning(); }

bool TRunCommands::Enabled(const char* command) const
{
    // The rule is the command table's, decided on the facts the Run rules read.
    const TCommandDef* def = FindCommand(command);
    if (!def)
        return false;
    TCommandFacts f;
    TProject* project = ProjectManager ? ProjectManager->ActiveProject() : nullptr;
    f.Entry = ActiveEntry() != nullptr;
    f.Windows = m_window.HasEditorWindow();
    f.NamedProject = project && !project->StandAlone();
    f.NamedProjectHasSource = f.NamedProject && project->SourceCount() > 0;
    f.FolderProject = project && project->Folder();
    f.Building = IsBuildRunning();
    f.Compiler = Resolves(Item::CompilerExtension);
    f.Analyzer = Resolves(Item::AnalyzerExtension);
    f.Debugger = Resolves(Item::DebuggerExtension);
    return RuleHolds(def->Rule, f);
}

bool TRunCommands::CanCompile() const { return Enabled("actCompile"); }
bool TRunCommands::CanExecute() const { return Enabled("actRun"); }
bool TRunCommands::CanAnalyze() const { return Enabled("actAnalyze"); }
bool TRunCommands::CanDebug() const { return Enabled("actDebug"); }

void TRunCommands::Compile() { Build(BuildSteps::Compile); }
void TRunCommands::CompileAll() { Build(BuildSteps::Compile, true); }
void TRunCommands::Execute() { Build(BuildSteps::Execute); }
void TRunCommands::Analyze() { Build(BuildSteps::Analyze); }
void TRunCommands::Run() { Build(BuildSteps::CompileAndRun); }
void TRunCommands::Debug()
{
    if (InWindowDebugger.Chosen && InWindowDebugger.Chosen() && InWindowDebugger.Start)
        Build(BuildSteps::Compile, false, true);
    else
        Build(BuildSteps::Debug);
}

void TRunCommands::DebugAgain()
{
    if (IniConfig)
        IniConfig->WriteValue(Item::DebugInformation, SettingValue(true));
    Build(BuildSteps::Compile, true, true);
}

void TRunCommands::RunWith(int host)
{
    if (IniConfig)
        IniConfig->WriteValue(Item::RunWith, SettingValue(static_cast<int32_t>(host)));
    if (CanCompile())
        Run();
}

void TRunCommands::StopBuild() { m_window.StopBuild(); }

void TRunCommands::SendInput()
{
    if (m_panels.Console && m_panels.Input)
        m_panels.Console->ConsoleSend(m_panels.Input->InputText());
}

void TRunCommands::Build(uint8_t steps, bool fullBuild, bool thenDebug)
{
    if (((steps & StepDebug) || thenDebug) && !Resolves(Item::DebuggerExtension)) {
        const QString text = QString::fromStdString(
            FormatText(StringTable[strMsgExtensionNotFound], {starttext::WebAddress, starttext::ProductName}));
        if (ShowMessageBox(text, msg::Information, msg::YesNo) == msg::mrYes)
            QDesktopServices::openUrl(QUrl(starttext::WebAddress));
        return;
    }
    TProject* project = ProjectManager ? ProjectManager->ActiveProject() : nullptr;
    if (!project)
        return;
    TCustomSource* entry = ActiveEntry();
    if (project->StandAlone() && !entry)
        return;
    if (project->Folder() && !SaveFolderSources(*project))
        return;
    if (m_panels.Messages)
        m_panels.Messages->Clear();
    if (m_panels.Output)
        m_panels.Output->Clear();

    QWidget* main = m_window.MainWidget();
    auto* dialog = new TfrmBuildProgress(main);
    TStreakSynEdit* page = m_window.ActiveEditorControl();
    dialog->ReportProgress(StringTable[strRunningAnalyzer], {}, -1, -1, page ? page->lines() : 0, false);

    const bool consoleRun = (steps & StepRun) && RunWithSetting() == ConsoleEmulatorHost;
    auto run = std::make_unique<TRun>();
    TRun* r = run.get();
    r->dialog = dialog;
    r->thenDebug = thenDebug;
    r->notify = std::make_unique<TBuildNotifier>(m_window, m_panels, dialog, consoleRun);
    TBuildSettings settings = Settings ? Settings() : InstalledSettings();
    if (TFolderProject* folder = project->Folder(); folder && steps != BuildSteps::Analyze) {
        // The folder's own build makes the program; Analyze alone reads the sources as any project's.
        auto driver = std::make_unique<TFolderDriver>(m_mainThread.get(), r->notify.get(), *folder, steps, settings);
        driver->ChooseExecutable = [main](const std::vector<std::string>& candidates) {
            return ChooseFolderExecutable(main, candidates);
        };
        driver->KeepExecutable = [project](const std::string& program) {
            if (ProjectManager && ProjectManager->IndexOfProject(project) >= 0 && project->Folder()) {
                project->Folder()->Executable = program;
                try {
                    project->SaveFolderSettings();
                } catch (const EFileError&) {
                    // Kept for this session; the next Run asks again.
                }
            }
        };
        r->driver = std::move(driver);
    } else {
        if (folder)
            settings.IncludeFolders = TFolderDriver::IncludeFoldersOf(*folder);
        r->driver = std::make_unique<TRunDriver>(m_mainThread.get(), r->notify.get(), &project->BuildProject(), steps,
                                                  std::move(settings));
    }
    r->driver->WrapperFolder = WrapperFolder;
    r->driver->OnWorker = OnWorker;
    r->driver->FullBuild = fullBuild;
    if (project->StandAlone())
        r->driver->SingleSource = entry;
    // While the window closes the panels may be gone: a driver that still reports is heard by no one, but
    // a console still there lets go of the client.
    QPointer<TConsolePanel> console = m_panels.Console;
    r->driver->ConsoleOutput = [this, console](const std::string& text) {
        if (console && !m_closing)
            console->ConsoleWrite(text);
    };
    r->driver->LinkConsole = [console](TConsoleWrapper* client) {
        if (console)
            console->Attach(client);
    };
    // WM_SENDINPUT: posted, handled when the window's loop comes round.
    r->driver->SendInput = [this] {
        if (!m_closing)
            m_window.PostSendInput();
    };
    // The run lock belongs to the project's own entry, or to the loose file that is built.
    r->holder = project->StandAlone() ? entry : project->ProjectSource();
    r->work = RunningWork().Start(project, r->holder, [r] { r->driver->Stop(); });
    r->driver->OnEnd = [this, r](TBuildDriver&) { Ended(r); };
    dialog->OnCancel = [this, r] {
        // The dialog's own driver: the same as Stop for the build it shows.
        if (!r->ended)
            RunningWork().StopHolder(r->holder);
    };
    m_runs.push_back(std::move(run));
    // The sources are taken now, so that the tools start while the dialog is still being shown.
    r->driver->TakeSources();
    r->driver->Resume();

    dialog->exec();

    // The dialog has closed: by OK after the end, or because the program or the debugger started.
    const bool otherHostRunning = IsBuildRunning() && RunWithSetting() != ConsoleEmulatorHost;
    if (!otherHostRunning) {
        auto autoshow = [](QDockWidget* dock, bool hasContent, int item) {
            if (dock && hasContent && dock->isHidden() && IniConfig && IniConfig->ValueBool(item))
                dock->show();
        };
        autoshow(m_window.OutputDock(), m_panels.Output && !m_panels.Output->IsEmpty(), Item::AutoshowOutputWindow);
        autoshow(m_window.MessagesDock(), m_panels.Messages && m_panels.Messages->TopLevelCount() > 0,
                 Item::AutoshowMessagesWindow);
    }
    if (m_window.RunningMode() && RunWithSetting() == ConsoleEmulatorHost)
        m_window.PostShowConsole();
}

bool TRunCommands::SaveFolderSources(TProject& project)
{
    // The folder's own build reads the files on disk, so what the pages of its files hold is saved first: its
    // sources, and any other file of the folder open in a page (CMakeLists.txt, a makefile, an included file).
    const std::string& top = project.Folder()->Folder;
    for (int p = 0; ProjectManager && p < ProjectManager->ProjectCount(); ++p)
        for (TSource* source : ProjectManager->ProjectAt(p)->Sources()) {
            if (!source->GetModified() || !source->FileName().starts_with(top))
                continue;
            try {
                if (!source->SaveAs(""))
                    return false;
            } catch (const EFileError& e) {
                ShowMessageBox(QString::fromStdString(e.what()), msg::Error, msg::Bit(msg::OK));
                return false;
            }
        }
    project.AddNewFolderSources();
    return true;
}

void TRunCommands::Ended(TRun* run)
{
    run->ended = true;
    if (m_closing)
        return;
    QString status;
    if (run->dialog) {
        run->dialog->Finished();
        // A build that ended without an error needs no OK: its counts stay in the status bar.
        const bool clean = run->driver->ReturnValue() == ResultDone && run->dialog->Errors() == 0;
        if (clean && IniConfig && IniConfig->ValueBool(Item::CloseProgressWhenDone)) {
            status = run->dialog->Summary();
            run->dialog->accept();
        }
    }
    // This driver's share of the lock only: other drivers of the same entry keep theirs.
    RunningWork().Ended(run->work);
    if (run->thenDebug && run->driver->ReturnValue() == ResultDone && InWindowDebugger.Start) {
        const std::string program = run->driver->OutputProgram();
        QMetaObject::invokeMethod(this, [this, program] { InWindowDebugger.Start(program); }, Qt::QueuedConnection);
    }
    m_window.SetStatusMessage(status);
    // Freed once its end handler has returned.
    QMetaObject::invokeMethod(this, [this, run] {
        std::erase_if(m_runs, [run](const auto& r) { return r.get() == run; });
        if (OnBuildEnded)
            OnBuildEnded();
    }, Qt::QueuedConnection);
}

const char* TRunCommands::RunWithAction(int host)
{
    for (const TCommandName& c : kCommands)
        if (c.kind == cmdRunWith0 + host)
            return c.name;
    return nullptr;
}

void TRunCommands::ConnectActions(const std::function<QAction*(const char* name)>& action)
{
    for (const TCommandName& c : kCommands) {
        QAction* a = action(c.name);
        if (!a)
            continue;
        const int kind = c.kind;
        if (kind >= cmdRunWith0)
            a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, kind] {
            // A build runs its progress dialog modally: started from inside the click of a toolbar button,
            // the button would stay pressed, its drop-down arrow shifted, until the dialog closed. The
            // command therefore runs once the click has been handled; Stop acts at once.
            if (kind == cmdStop) {
                StopBuild();
                return;
            }
            QMetaObject::invokeMethod(this, [this, kind] { RunCommand(kind); }, Qt::QueuedConnection);
        });
    }
}

void TRunCommands::RunCommand(int kind)
{
    switch (kind) {
    case cmdCompile: if (CanCompile()) Compile(); break;
    case cmdCompileAll: if (CanCompile()) CompileAll(); break;
    case cmdExecute: if (CanExecute()) Execute(); break;
    case cmdAnalyze: if (CanAnalyze()) Analyze(); break;
    case cmdRun: if (CanCompile()) Run(); break;
    case cmdDebug:
        // F8 continues a stopped in-window session; without a debugger the command asks about the website.
        if (InWindowDebugger.Continue && InWindowDebugger.Continue())
            break;
        if (!Resolves(Item::DebuggerExtension) || CanDebug())
            Debug();
        break;
    default: RunWith(kind - cmdRunWith0); break;
    }
}
