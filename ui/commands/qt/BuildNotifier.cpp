// The window's side of one build.
#include "ui/commands/qt/BuildNotifier.h"

#include "build/qt/FrmBuildProgress.h"
#include "config/Config.h"
#include "config/Items.h"
#include "editor/qt/EditorPages.h"
#include "editor/qt/StreakSynEdit.h"
#include "platform/DesktopWindows.h"
#include "project/ProjectModel.h"
#include "ui/panels/qt/ConsolePanel.h"
#include "ui/panels/qt/MessagesPanel.h"
#include "ui/panels/qt/OutputPanel.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

namespace {

bool Setting(int item) { return IniConfig && IniConfig->ValueBool(item); }

QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

// The window manager puts a window that it maps in front of the others, with the focus, and it maps the
// frame some time after the frame asked for it (long after, on a busy machine): lowering the frame and
// giving the focus back before that are undone. So both are done again once the frame is on the screen,
// once; the object goes with it.
class TBehindWhenShown : public QObject {
public:
    TBehindWhenShown(QWidget* frame, uint32_t focused) : QObject(frame), m_frame(frame), m_focused(focused)
    {
        if (QWindow* handle = frame->windowHandle())
            handle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* handle = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && handle && handle->isExposed()) {
            handle->removeEventFilter(this);
            m_frame->lower();
            if (m_focused) {
                QGuiApplication::sync();
                TDesktopWindows().Activate(m_focused);
            }
            deleteLater();
        }
        return false;
    }

private:
    QWidget* m_frame;
    uint32_t m_focused;
};

TBuildNotifier::TBuildNotifier(IBuildWindow& window, TBuildPanels panels, TfrmBuildProgress* dialog, bool consoleRun)
    : m_window(window), m_panels(panels), m_dialog(dialog), m_consoleRun(consoleRun)
{
}

TBuildNotifier::~TBuildNotifier() = default;

void TBuildNotifier::ReportProgress(const TBuildText& message, const std::string& file, int errors, int hits,
                                    int lines, bool bold)
{
    if (m_detached)
        return;
    const std::string shown = message.Text();
    m_window.SetStatusMessage(FromUtf8(shown));
    if (m_dialog)
        m_dialog->ReportProgress(shown, file, errors, hits, lines, bold);
}

void TBuildNotifier::AppendOutput(const std::string& text)
{
    if (m_detached)
        return;
    if (m_panels.Output)
        m_panels.Output->AppendOutput(text);
}

void TBuildNotifier::BeginMessages()
{
    if (m_detached)
        return;
    if (m_panels.Messages)
        m_panels.Messages->BeginMessages();
}

MessageNode TBuildNotifier::AddMessage(MessageNode parent, const TMessageRecord& record)
{
    return m_panels.Messages && !m_detached ? m_panels.Messages->AddMessage(parent, record) : nullptr;
}

void TBuildNotifier::EndMessages()
{
    if (m_detached)
        return;
    if (m_panels.Messages)
        m_panels.Messages->EndMessages();
}

EditorHandle TBuildNotifier::ActiveEditor()
{
    TStreakSynEdit* page = m_detached ? nullptr : m_window.ActiveEditorControl();
    return page && page->Entry ? static_cast<EditorHandle>(EditorWindow(page->Entry)) : nullptr;
}

void TBuildNotifier::RunningChanged(bool running)
{
    if (m_detached)
        return;
    m_window.SetRunningMode(running);
    if (!running) {
        GiveFocusBack();
        m_keepFocus.reset();
    }
}

void TBuildNotifier::GiveFocusBack()
{
    if (!m_keepFocus || !m_focused)
        return;
    // The frame's own requests (its mapping) reach the window manager first: the request comes from
    // another connection, which the display server does not order with Qt's.
    QGuiApplication::sync();
    m_keepFocus->Activate(m_focused);
}

void TBuildNotifier::CloseDialog()
{
    if (m_dialog)
        m_dialog->CloseNow();
}

void TBuildNotifier::ProgramStarted()
{
    if (m_detached)
        return;
    CloseDialog();
    if (m_consoleRun) {
        // The emulator stays in sight while the program runs, above every window when it floats.
        if (QDockWidget* dock = m_window.ConsoleDock()) {
            m_consoleKeptVisible = true;
            if (dock->isFloating()) {
                dock->setWindowFlag(Qt::WindowStaysOnTopHint, true);
                dock->show();
            }
        }
    }
    if (Setting(Item::MinimizeOnRun)) {
        m_window.MainWidget()->hide();
        if (m_consoleRun)
            m_window.PostShowConsole();
    }
}

void TBuildNotifier::RestoreApplication(bool toFront)
{
    QWidget* main = m_window.MainWidget();
    if (main->isMinimized())
        main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
    const bool hidden = !main->isVisible();
    main->show();
    if (toFront) {
        main->raise();
        return;
    }
    main->lower();
    if (hidden)
        new TBehindWhenShown(main, m_focused);
}

void TBuildNotifier::ProgramEnded()
{
    if (m_detached)
        return;
    // A program's terminal window waits for a key once the program has ended, saying so: the frame comes
    // back behind it, not over it.
    const bool toFront = m_consoleRun;
    if (!toFront) {
        // The window with the focus (the terminal, put in front at the start) keeps it while the frame
        // comes back and its desktop changes back.
        m_keepFocus = std::make_unique<TDesktopWindows>();
        m_focused = m_keepFocus->ActiveWindow();
    }
    if (Setting(Item::MinimizeOnRun))
        RestoreApplication(toFront);
    GiveFocusBack();
    if (m_consoleKeptVisible) {
        m_consoleKeptVisible = false;
        if (QDockWidget* dock = m_window.ConsoleDock(); dock && dock->isFloating()) {
            const bool visible = dock->isVisible();
            dock->setWindowFlag(Qt::WindowStaysOnTopHint, false);
            dock->setVisible(visible);
        }
    }
    if (toFront)
        m_window.MainWidget()->activateWindow();
}

void TBuildNotifier::DebuggerStarted()
{
    if (m_detached)
        return;
    CloseDialog();
    if (Setting(Item::MinimizeOnDebug))
        m_window.MainWidget()->showMinimized();
}

void TBuildNotifier::DebuggerEnded()
{
    if (m_detached)
        return;
    if (Setting(Item::MinimizeOnDebug))
        RestoreApplication(true);
    m_window.MainWidget()->activateWindow();
}
