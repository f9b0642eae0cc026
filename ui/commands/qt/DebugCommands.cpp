#include "ui/commands/qt/DebugCommands.h"

#include "app/StartupTexts.h"
#include "app/qt/MessageBoxes.h"
#include "build/RunRegistry.h"
#include "config/Config.h"
#include "config/Items.h"
#include "config/VelmoPath.h"
#include "debug/qt/BreakpointGutter.h"
#include "debug/qt/DebugDocks.h"
#include "debug/qt/ValueHover.h"
#include "editor/qt/StreakSynEdit.h"
#include "lang/StringTable.h"
#include "platform/FileSystem.h"
#include "project/ProjectModel.h"
#include "ui/commands/CommandTable.h"
#include "ui/host/qt/BuildWindow.h"
#include "ui/host/qt/MainHost.h"
#include "ui/panels/qt/ConsolePanel.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QMainWindow>

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The same file, whichever way its name was written (gdb gives the real path).
bool SameFile(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

}  // namespace

TDebugCommands::TDebugCommands(THost host, QObject* parent) : QObject(parent), m_host(std::move(host))
{
    setObjectName("DebugCommands");
    connect(&m_controller, &TDebugController::Ended, this, &TDebugCommands::Ended);
    connect(&m_controller, &TDebugController::BreakpointPlaced, this,
            [this](const TBreakpointPlace& where, int line, bool) { Placed(where, line); });
    connect(&m_controller, &TDebugController::Warning, this, &TDebugCommands::ShowStatus);
    connect(&m_controller, &TDebugController::Stopped, this, [this] {
        const TDebugStop& stop = m_controller.LastStop();
        ShowStatus(Q(FormatText(StringTable[strDebugStoppedAt], {stop.Function, std::to_string(stop.Line)})));
    });
    connect(&m_controller, &TDebugController::ProgramOutput, this, [this](const QByteArray& bytes) {
        if (m_host.Console)
            m_host.Console->ConsoleWrite(bytes.toStdString());
    });
}

TDebugCommands::~TDebugCommands()
{
    qApp->removeEventFilter(this);
    if (m_work)
        RunningWork().Ended(m_work);
    m_work = 0;
    disconnect(&m_controller, nullptr, this, nullptr);
    m_controller.Stop();
}

bool TDebugCommands::Chosen()
{
    return IniConfig && IniConfig->ValueBool(Item::InWindowDebugger);
}

QString TDebugCommands::FileOf(const TStreakSynEdit* page)
{
    return page && page->Entry ? Q(page->Entry->FileName()) : QString();
}

TProject* TDebugCommands::ProjectOf(const TStreakSynEdit* page)
{
    return page && page->Entry ? page->Entry->Project() : nullptr;
}

TBreakpointGutter* TDebugCommands::GutterOf(TStreakSynEdit* page) const
{
    auto it = m_gutters.find(page);
    return it == m_gutters.end() ? nullptr : it->second;
}

QList<TStreakSynEdit*> TDebugCommands::Pages() const
{
    return m_host.Core ? m_host.Core->Pages() : QList<TStreakSynEdit*>();
}

TStreakSynEdit* TDebugCommands::PageOf(const QString& file) const
{
    for (TStreakSynEdit* page : Pages())
        if (SameFile(FileOf(page), file))
            return page;
    return nullptr;
}

void TDebugCommands::AttachPages()
{
    if (!Chosen()) {
        // Back to the terminal gdb: the pages lose their gutters, what they held is kept.
        for (auto [page, gutter] : std::map(m_gutters)) {
            Store(ProjectOf(page));
            gutter->Detach();
            delete gutter;
        }
        m_gutters.clear();
        return;
    }
    for (TStreakSynEdit* page : Pages())
        if (!GutterOf(page))
            Attach(page);
}

void TDebugCommands::Attach(TStreakSynEdit* page)
{
    auto* gutter = new TBreakpointGutter(*page);
    m_gutters[page] = gutter;
    connect(gutter, &QObject::destroyed, this, [this, page] { m_gutters.erase(page); });
    new TValueHover(*page, m_controller);
    const QString file = FileOf(page);
    QVector<TGutterMark> marks;
    for (const TStoredBreakpoint& b : Stored(ProjectOf(page)))
        if (SameFile(Q(b.File), file))
            marks.append({b.Line, Q(b.Condition), b.IgnoreCount});
    gutter->SetMarks(marks);
    auto place = [this, page](int line) {
        const TGutterMark* mark = GutterOf(page) ? GutterOf(page)->MarkAt(line) : nullptr;
        return TBreakpointPlace(FileOf(page), line, mark ? mark->Condition : QString(), mark ? mark->IgnoreCount : 0);
    };
    connect(gutter, &TBreakpointGutter::Toggled, this, [this, page, place](int line, bool on) {
        m_controller.SetBreakpoint(on ? place(line) : TBreakpointPlace(FileOf(page), line), on);
        Store(ProjectOf(page));
    });
    connect(gutter, &TBreakpointGutter::DetailsChanged, this, [this, page, place](int line) {
        m_controller.ChangeBreakpoint(place(line));
        Store(ProjectOf(page));
    });
    // Saved, the file's lines are those of the marks: they are kept as they are now.
    connect(page, &QsciScintilla::modificationChanged, this, [this, page](bool modified) {
        if (!modified)
            Store(ProjectOf(page));
    });
}

std::vector<TStoredBreakpoint> TDebugCommands::Stored(TProject* project) const
{
    if (!project)
        return {};
    if (project->StandAlone() || !project->ProjectSource())
        return m_loose;
    return projbreak::Read(project->ProjectSource()->ProjectFile());
}

void TDebugCommands::Keep(TProject* project, const std::vector<TStoredBreakpoint>& breakpoints)
{
    if (project->StandAlone() || !project->ProjectSource()) {
        m_loose = breakpoints;
        return;
    }
    TIniFile& file = project->ProjectSource()->ProjectFile();
    if (projbreak::Read(file) == breakpoints)
        return;
    projbreak::Write(file, breakpoints);
    project->ProjectSource()->SettingsModified();
}

void TDebugCommands::Store(TProject* project)
{
    if (!project)
        return;
    std::vector<TStoredBreakpoint> kept = Stored(project);
    for (const auto& [page, gutter] : m_gutters) {
        if (ProjectOf(page) != project)
            continue;
        const QString file = FileOf(page);
        if (file.isEmpty() || !QFileInfo(file).isAbsolute())
            continue;
        // The open page's marks stand for its file.
        std::erase_if(kept, [&](const TStoredBreakpoint& b) { return SameFile(Q(b.File), file); });
        for (const TGutterMark& mark : gutter->Marks())
            kept.push_back({file.toStdString(), mark.Line, mark.Condition.toStdString(), mark.IgnoreCount, true});
    }
    Keep(project, kept);
}

std::vector<TStoredBreakpoint> TDebugCommands::Breakpoints(TProject* project)
{
    Store(project);
    return Stored(project);
}

void TDebugCommands::Start(const std::string& program)
{
    TProject* project = ProjectManager ? ProjectManager->ActiveProject() : nullptr;
    if (!project || m_controller.IsActive())
        return;
    AttachPages();
    QVector<TBreakpointPlace> places;
    for (const TStoredBreakpoint& b : Breakpoints(project))
        if (b.Enabled)
            places.append(TBreakpointPlace(Q(b.File), b.Line, Q(b.Condition), b.IgnoreCount));
    if (!m_docks && m_host.Core) {
        IMainCore* core = m_host.Core;
        m_docks = new TDebugDocks(*core->Window(), m_controller, [core](const char* name, const QString& caption) {
            return core->AddPanel(name, caption, ("pop" + std::string(name + 3)).c_str(), Qt::BottomDockWidgetArea);
        });
        m_docks->ShowLine = [this](const QString& file, int line) { ShowLine(file, line); };
    }
    std::string gdb = VelmoExtension ? VelmoExtension->GetFile(Item::DebuggerExtension) : std::string();
    if (gdb.empty())
        gdb = "gdb";
    if (m_host.Console) {
        m_host.Console->Clear();
        // What the user types in the Console Emulator is the program's input; the terminal's erase
        // character is DEL.
        m_host.Console->AttachSink([this](const std::string& typed) {
            m_controller.WriteProgramInput(typed == "\b" ? QByteArray("\x7f") : QByteArray::fromStdString(typed));
        });
    }
    QString error;
    if (!m_controller.Start(Q(program), Q(fsys::DirectoryOf(program)), places, &error, Q(gdb))) {
        if (m_host.Console)
            m_host.Console->Attach(nullptr);
        ShowMessageBox(Q(FormatText(StringTable[strDebugEnded], {error.toStdString()})), msg::Error, msg::OK);
        return;
    }
    m_project = project;
    TStreakSynEdit* active = m_host.Window ? m_host.Window->ActiveEditorControl() : nullptr;
    const void* holder = project->StandAlone() ? static_cast<const void*>(active ? active->Entry : nullptr)
                                               : static_cast<const void*>(project->ProjectSource());
    m_work = RunningWork().Start(project, holder, [this] { m_controller.Stop(); });
    for (QDockWidget* dock : {m_docks->CallStackDock(), m_docks->LocalsDock(), m_docks->WatchesDock(),
                              m_docks->BreakpointsDock()})
        if (dock)
            dock->show();
    if (m_host.Window)
        m_host.Window->ShowConsole();
}

void TDebugCommands::Ended(const QString& message)
{
    if (m_work)
        RunningWork().Ended(m_work);
    m_work = 0;
    if (m_host.Console)
        m_host.Console->Attach(nullptr);
    ShowLine(QString(), 0);
    if (message.isEmpty())
        return ShowStatus(QString());
    if (m_controller.LackedDebugInfo()) {
        const QString ask = Q(FormatText(StringTable[strDebugNoDebugInfo], {}));
        if (ShowMessageBox(ask, msg::Confirmation, msg::YesNo) == msg::mrYes && m_host.RebuildWithDebugInformation)
            m_host.RebuildWithDebugInformation();
        return;
    }
    ShowStatus(Q(FormatText(StringTable[strDebugEnded], {message.toStdString()})));
}

void TDebugCommands::ShowLine(const QString& file, int line)
{
    if (m_currentPage)
        if (TBreakpointGutter* gutter = GutterOf(m_currentPage))
            gutter->SetCurrentLine(0);
    m_currentPage = nullptr;
    if (file.isEmpty() || line < 1)
        return;
    TStreakSynEdit* page = PageOf(file);
    if (!page && m_host.Core && QFileInfo(file).isFile() && m_host.Core->OpenFile(file))
        page = m_host.Core->ActiveEditorControl();
    if (!page)
        return;
    if (!GutterOf(page))
        Attach(page);
    m_currentPage = page;
    GutterOf(page)->SetCurrentLine(line);
    page->setCursorPosition(line - 1, 0);
}

void TDebugCommands::Placed(const TBreakpointPlace& where, int line)
{
    if (line < 1 || line == where.Line)
        return;
    // A line without code: gdb put the breakpoint on the next one with code, and so does the mark.
    if (TStreakSynEdit* page = PageOf(where.File))
        if (TBreakpointGutter* gutter = GutterOf(page)) {
            gutter->MoveMark(where.Line, line);
            Store(ProjectOf(page));
        }
}

void TDebugCommands::ShowStatus(const QString& text)
{
    if (m_host.Window)
        m_host.Window->SetStatusMessage(text);
}

bool TDebugCommands::ContinueIfStopped()
{
    return m_controller.IsStopped() && m_controller.Continue();
}

void TDebugCommands::StepOver()
{
    if (!m_controller.StepOver())
        ShowStatus(m_controller.LastError());
}

void TDebugCommands::StepInto()
{
    if (!m_controller.StepInto())
        ShowStatus(m_controller.LastError());
}

void TDebugCommands::StepOut()
{
    if (!m_controller.StepOut())
        ShowStatus(m_controller.LastError());
}

void TDebugCommands::RunToCursor()
{
    TStreakSynEdit* page = m_host.Window ? m_host.Window->ActiveEditorControl() : nullptr;
    if (!page || FileOf(page).isEmpty())
        return;
    int line = 0, index = 0;
    page->getCursorPosition(&line, &index);
    if (!m_controller.RunToLine({FileOf(page), line + 1}))
        ShowStatus(m_controller.LastError());
}

void TDebugCommands::Pause()
{
    m_controller.Pause();
}

void TDebugCommands::ToggleBreakpoint()
{
    TStreakSynEdit* page = m_host.Window ? m_host.Window->ActiveEditorControl() : nullptr;
    if (!page || !Chosen())
        return;
    if (!GutterOf(page))
        Attach(page);
    GutterOf(page)->ToggleAtCursor();
}

void TDebugCommands::Stop()
{
    m_controller.Stop();
}

void TDebugCommands::UseCatalogue(IActions& catalogue)
{
    const std::pair<const char*, void (TDebugCommands::*)()> commands[] = {
        {"actStepOver", &TDebugCommands::StepOver},       {"actStepInto", &TDebugCommands::StepInto},
        {"actStepOut", &TDebugCommands::StepOut},         {"actRunToCursor", &TDebugCommands::RunToCursor},
        {"actPause", &TDebugCommands::Pause},             {"actToggleBreakpoint", &TDebugCommands::ToggleBreakpoint},
    };
    for (const auto& [name, command] : commands) {
        if (QAction* action = catalogue.Action(name))
            connect(action, &QAction::triggered, this, [this, command = command] { (this->*command)(); });
        // Shown while the in-window debugger is chosen.
        catalogue.SetVisible(name, &TDebugCommands::Chosen);
    }
    catalogue.SetFact(TRule::DebugStep, [this] { return m_controller.IsStopped(); });
    catalogue.SetFact(TRule::DebugPause, [this] { return m_controller.IsRunning(); });
    catalogue.SetFact(TRule::Breakpoint, &TDebugCommands::Chosen);
    // A page shown gets its gutter (or loses it once the terminal gdb is chosen again).
    qApp->installEventFilter(this);
}

bool TDebugCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && qobject_cast<TStreakSynEdit*>(watched) &&
        (Chosen() != !m_gutters.empty() || (Chosen() && !GutterOf(static_cast<TStreakSynEdit*>(watched)))))
        // Once the page belongs to its entry, which it may not yet when it is first shown.
        QMetaObject::invokeMethod(this, [this] { AttachPages(); }, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}
