// The build side of the main window.
#include "ui/frame/qt/FrameBuild.h"

#include "config/Config.h"
#include "config/Items.h"
#include "config/qt/WindowSettings.h"
#include "editor/qt/FrmEditor.h"
#include "editor/qt/StreakSynEdit.h"
#include "project/ProjectModel.h"
#include "project/qt/DesktopManager.h"
#include "ui/commands/CommandTable.h"
#include "ui/panels/qt/ConsolePanel.h"
#include "ui/panels/qt/InputPanel.h"
#include "ui/panels/qt/MessageNavigation.h"
#include "ui/panels/qt/MessagesPanel.h"
#include "ui/panels/qt/OutputPanel.h"
#include "ui/commands/qt/DebugCommands.h"
#include "ui/panels/qt/PanelCommand.h"
#include "ui/commands/qt/RunCommands.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

TFrameBuild::TFrameBuild(IMainCore& frame) : QObject(frame.Window()), m_frame(frame)
{
    setObjectName("FrameBuild");
    m_panels.Output = new TOutputPanel;
    m_panels.Messages = new TMessagesPanel;
    m_panels.Console = new TConsolePanel;
    m_panels.Input = new TInputPanel(IniConfig);
    UseCommandActions(frame.Actions());
    auto* enabled = new QToolButton;
    enabled->setDefaultAction(m_panels.Input->actEnableInput);
    enabled->setAutoRaise(true);
    enabled->setToolButtonStyle(Qt::ToolButtonTextOnly);
    frame.AddPanelTitleButton(frame.PanelDock("tbrInput"), enabled);
    if (QDockWidget* console = frame.PanelDock("tbrConsoleEmulator")) {
        m_maximize = new QToolButton;
        m_maximize->setObjectName("ConsoleMaximizeButton");
        m_maximize->setAutoRaise(true);
        frame.AddPanelTitleButton(console, m_maximize);
        connect(m_maximize, &QToolButton::clicked, this, [this] { ToggleConsoleMaximized(); });
        // The glyph follows the panel whichever way it changes docks.
        connect(console, &QDockWidget::topLevelChanged, this, [this] { RefreshMaximizeButton(); });
        connect(console, &QDockWidget::dockLocationChanged, this, [this] { RefreshMaximizeButton(); });
        RefreshMaximizeButton();
    }

    m_commands = std::make_unique<TRunCommands>(*this, m_panels);
    TDebugCommands::THost debugHost;
    debugHost.Window = this;
    debugHost.Core = &frame;
    debugHost.Console = m_panels.Console;
    debugHost.RebuildWithDebugInformation = [this] { m_commands->DebugAgain(); };
    m_debug = std::make_unique<TDebugCommands>(debugHost);
    m_commands->InWindowDebugger = {&TDebugCommands::Chosen, [this] { return m_debug->ContinueIfStopped(); },
                                    [this](const std::string& program) { m_debug->Start(program); }};
    UseCatalogue(m_frame.Actions());
    AddConsoleStopButton();
    // Stop's keys work from every window of Velmo while a build runs, also while "Minimize on run" has
    // hidden the frame whose shortcut they are.
    qApp->installEventFilter(this);
    frame.InstallPanel(frame.PanelDock("tbrOutput"), m_panels.Output, m_panels.Output->popOutput);
    frame.InstallPanel(frame.PanelDock("tbrMessages"), m_panels.Messages, m_panels.Messages->popMessages);
    frame.InstallPanel(frame.PanelDock("tbrConsoleEmulator"), m_panels.Console, m_panels.Console->popConsole);
    frame.InstallPanel(frame.PanelDock("tbrInput"), m_panels.Input, m_panels.Input->popInput);

    m_panels.Console->OnStop = [this] { StopBuild(); };
    if (QDockWidget* console = frame.PanelDock("tbrConsoleEmulator"))
        m_panels.Console->GuardDock(console, [this] { return IsBuildRunning(); }, [this] { StopBuild(); });
    m_panels.Messages->ActiveTarget = [this] {
        TMessageList::TActive active;
        if (TStreakSynEdit* page = ActiveEditorControl(); page && page->Entry) {
            active.FileName = page->Entry->FileName();
            active.Editor = EditorWindow(page->Entry);
        }
        return active;
    };
    m_panels.Messages->OnNavigate = [this](const TMessageRecord& record) {
        ShowMessageSource(record, ActiveEditorControl());
    };

    frame.AddModule(this, this);
    LoadSettings();
}

TFrameBuild::~TFrameBuild()
{
    qApp->removeEventFilter(this);
    m_debug.reset();
    m_commands.reset();
}

QAction* TFrameBuild::StopAction() const
{
    return m_frame.Actions().Action("actStop");
}

void TFrameBuild::AddConsoleStopButton()
{
    // The emulator floats in view while the frame is hidden during a run: Stop goes on its title bar.
    QAction* stop = StopAction();
    QDockWidget* console = m_frame.PanelDock("tbrConsoleEmulator");
    if (!stop || !console)
        return;
    auto* button = new QToolButton;
    button->setObjectName("ConsoleStopButton");
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setDefaultAction(stop);
    m_frame.AddPanelTitleButton(console, button);
}

bool TFrameBuild::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    // A key press that reaches a widget was no shortcut of the window that has the focus.
    QAction* stop = StopAction();
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    if (stop && stop->shortcuts().contains(pressed) && IsBuildRunning()) {
        StopBuild();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TFrameBuild::UseCommandActions(IActions& catalogue)
{
    // Each panel command is the command's one action, the catalogue's: it runs the panel's handler.
    TConsolePanel* console = m_panels.Console;
    TOutputPanel* output = m_panels.Output;
    TMessagesPanel* messages = m_panels.Messages;
    TInputPanel* input = m_panels.Input;
    QAction** const own[] = {
        &console->actConsoleCopy,  &console->actConsolePaste, &console->actConsoleClear,
        &console->actConsoleSelectAll, &output->actCopyToClipboard, &output->actClearOutput,
        &output->actSelectFont,    &messages->actCopyMessagesToClipborad, &messages->actClearMessages,
        &input->actInputUndo,      &input->actInputRedo,      &input->actInputCut,
        &input->actInputCopy,      &input->actInputPaste,     &input->actInputClear,
        &input->actInputSelectAll,
    };
    for (QAction** action : own)
        UsePanelCommand(*action, catalogue.Action((*action)->objectName().toStdString()));
    input->UseEnableInput(catalogue.Action("actEnableInput"));
}

void TFrameBuild::UseCatalogue(IActions& catalogue)
{
    m_debug->UseCatalogue(catalogue);
    // The catalogue enables and checks its actions; the commands run them.
    m_commands->ConnectActions([&catalogue](const char* name) { return catalogue.Action(name); });
    for (int host = 0; host <= 4; ++host)
        catalogue.SetCheck(TRunCommands::RunWithAction(host),
                           [host] { return IniConfig && IniConfig->ValueInt(Item::RunWith) == host; });
    TConsolePanel* console = m_panels.Console;
    TOutputPanel* output = m_panels.Output;
    TMessagesPanel* messages = m_panels.Messages;
    TInputPanel* input = m_panels.Input;
    catalogue.SetFact(TRule::Messages, [messages] { return messages->TopLevelCount() > 0; });
    catalogue.SetFact(TRule::Output, [output] { return !output->IsEmpty(); });
    catalogue.SetFact(TRule::ConsoleSelection, [console] { return console->memConsole->hasSelectedText(); });
    catalogue.SetFact(TRule::InputUndo, [input] { return input->memInput->isUndoAvailable(); });
    catalogue.SetFact(TRule::InputRedo, [input] { return input->memInput->isRedoAvailable(); });
    catalogue.SetFact(TRule::InputSelection, [input] { return input->memInput->hasSelectedText(); });
    catalogue.SetFact(TRule::InputPaste, [input] {
        return input->memInput->SendScintilla(QsciScintilla::SCI_CANPASTE) != 0;
    });
    const auto popup = [&catalogue](const char* name, QMenu*& menu) {
        if (QMenu* shared = catalogue.Popup(name))
            menu = shared;
    };
    popup("popConsole", console->popConsole);
    popup("popOutput", output->popOutput);
    popup("popMessages", messages->popMessages);
    popup("popInput", input->popInput);
}

bool TFrameBuild::ConsoleMaximized() const
{
    QDockWidget* console = m_frame.PanelDock("tbrConsoleEmulator");
    TDockSite* maximized = FindDockSite(m_frame.Window(), "ConsoleEmulatorDock");
    return console && maximized && CurrentDockSite(console) == maximized;
}

void TFrameBuild::ToggleConsoleMaximized()
{
    QDockWidget* console = m_frame.PanelDock("tbrConsoleEmulator");
    TDockSite* maximized = FindDockSite(m_frame.Window(), "ConsoleEmulatorDock");
    if (!console || !maximized)
        return;
    if (!ConsoleMaximized()) {
        // Remember where it came from (none when it floats), then fill the client area with it.
        TDockSite* from = CurrentDockSite(console);
        m_frame.SetConsoleRestoreDock(from ? from->objectName() : QString());
        DockPanelInto(console, maximized);
        console->setVisible(true);
    } else {
        TDockSite* back = FindDockSite(m_frame.Window(), m_frame.ConsoleRestoreDock());
        DockPanelInto(console, back && back != maximized ? back : nullptr);
    }
    RefreshMaximizeButton();
}

void TFrameBuild::RefreshMaximizeButton()
{
    if (m_maximize)
        m_maximize->setIcon(m_maximize->style()->standardIcon(ConsoleMaximized() ? QStyle::SP_TitleBarNormalButton
                                                                                 : QStyle::SP_TitleBarMaxButton));
}

void TFrameBuild::LoadSettings()
{
    if (!IniConfig)
        return;
    m_panels.Output->LoadFont(*IniConfig);
    m_panels.Messages->SetAutoExpand(IniConfig->ValueBool(Item::AutoExpandMessages));
    m_panels.Input->actEnableInput->setChecked(IniConfig->ValueBool(Item::EnableInput));
    const int limit = IniConfig->ValueInt(Item::PanelLineLimit);
    m_panels.Output->SetLineLimit(limit);
    m_panels.Console->SetLineLimit(limit);
}

void TFrameBuild::SaveSettings()
{
    if (IniConfig)
        m_panels.Output->SaveFont(*IniConfig);
}

QWidget* TFrameBuild::MainWidget() { return m_frame.Window(); }
void TFrameBuild::SetStatusMessage(const QString& text) { m_frame.SetStatusMessage(text); }

void TFrameBuild::SetRunningMode(bool running)
{
    if (TDesktopManager* desktops = m_frame.DesktopManager())
        desktops->SetMode(running ? TDesktopManager::Running : TDesktopManager::Normal);
}

bool TFrameBuild::RunningMode() const
{
    TDesktopManager* desktops = m_frame.DesktopManager();
    return desktops && desktops->Mode() == TDesktopManager::Running;
}

TStreakSynEdit* TFrameBuild::ActiveEditorControl() const { return m_frame.ActiveEditorControl(); }
bool TFrameBuild::HasEditorWindow() const { return !m_frame.EditorWindows().isEmpty(); }
bool TFrameBuild::IsBuildRunning() const { return m_frame.IsBuildRunning(); }
void TFrameBuild::StopBuild() { m_frame.StopBuild(); }
QDockWidget* TFrameBuild::OutputDock() { return m_frame.PanelDock("tbrOutput"); }
QDockWidget* TFrameBuild::MessagesDock() { return m_frame.PanelDock("tbrMessages"); }
QDockWidget* TFrameBuild::ConsoleDock() { return m_frame.PanelDock("tbrConsoleEmulator"); }

void TFrameBuild::ShowConsole()
{
    if (QDockWidget* dock = m_frame.PanelDock("tbrConsoleEmulator"))
        dock->show();
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    // The console's own window takes the keyboard: when the emulator floats, a panel shown after it (or
    // the window manager) would otherwise keep the keys that the user types for the program.
    QWidget* window = m_panels.Console->memConsole->window();
    window->raise();
    window->activateWindow();
    m_panels.Console->memConsole->setFocus();
}

// Both wait until the window's loop comes round, behind whatever it has to do before.
void TFrameBuild::PostShowConsole() { QMetaObject::invokeMethod(this, [this] { ShowConsole(); }, Qt::QueuedConnection); }
void TFrameBuild::PostSendInput() { QMetaObject::invokeMethod(this, [this] { m_commands->SendInput(); }, Qt::QueuedConnection); }

void TFrameBuild::StoppingBuild() { m_panels.Console->Attach(nullptr); }
bool TFrameBuild::HoldsRunningProgram() const { return m_panels.Console->Attached() != nullptr; }
