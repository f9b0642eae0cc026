// The Console Emulator panel.
#include "ui/panels/qt/ConsolePanel.h"

#include "hosting/ConsoleWrapper.h"
#include "ui/panels/ConsoleText.h"
#include "ui/panels/qt/PanelCommand.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QVBoxLayout>

namespace {

constexpr int FrameMs = 16;

// The dock's close: a running build is stopped instead.
class TDockCloseGuard : public QObject {
public:
    TDockCloseGuard(QObject* parent, std::function<bool()> running, std::function<void()> stop)
        : QObject(parent), m_running(std::move(running)), m_stop(std::move(stop))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && m_running && m_running()) {
            event->ignore();
            if (m_stop)
                m_stop();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> m_running;
    std::function<void()> m_stop;
};

bool NavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

}  // namespace

void UseConsoleFont(QsciScintilla& control)
{
    // In points: the control takes a font's size from its point size, and a pixel-sized font has none.
    QFont font("Courier New", 10);
    font.setStyleHint(QFont::Monospace);
    control.setFont(font);
    control.SendScintilla(QsciScintilla::SCI_STYLESETFONT, QsciScintilla::STYLE_DEFAULT, font.family().toUtf8().constData());
    control.SendScintilla(QsciScintilla::SCI_STYLESETSIZEFRACTIONAL, QsciScintilla::STYLE_DEFAULT,
                          static_cast<long>(font.pointSizeF() * 100));
    control.SendScintilla(QsciScintilla::SCI_STYLECLEARALL);
}

TConsoleControl::TConsoleControl(QWidget* parent) : QsciScintilla(parent)
{
    setObjectName("memConsole");
    setUtf8(true);
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setMarginWidth(0, 0);
    setMarginWidth(1, 0);
    setMarginWidth(2, 0);
    setEolMode(EolUnix);
    setWrapMode(WrapNone);
    SendScintilla(SCI_SETUNDOCOLLECTION, static_cast<unsigned long>(0));
    // Nothing here listens to changes, and the control's own handling of each change notice costs time in
    // proportion to the whole text: a program's flood of output would make every piece slower.
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(0));
    UseConsoleFont(*this);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

void TConsoleControl::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    const bool ctrlOnly = mods == Qt::ControlModifier;
    // Under X11, Ctrl+Pause comes as the Break keysym, which Qt gives no key of its own.
    constexpr quint32 BreakKeysym = 0xff6b;
    const bool breakKey = (mods & Qt::ControlModifier) &&
                          (key == Qt::Key_Pause || key == Qt::Key_Cancel || event->nativeVirtualKey() == BreakKeysym);
    if (breakKey || (ctrlOnly && key == Qt::Key_C && !hasSelectedText()) || (mods == Qt::NoModifier && key == Qt::Key_Escape)) {
        if (OnStopKey)
            OnStopKey();
        event->accept();
        return;
    }
    if (ctrlOnly && key == Qt::Key_C) {
        if (OnCopy)
            OnCopy();
        return;
    }
    if (ctrlOnly && key == Qt::Key_A) {
        selectAll();
        return;
    }
    if (ctrlOnly && key == Qt::Key_V) {
        if (OnPaste)
            OnPaste();
        return;
    }
    if (NavigationKey(key)) {
        QsciScintilla::keyPressEvent(event);
        return;
    }
    // A typed character goes to the program; every other key is swallowed.
    const QString text = event->text();
    if (!text.isEmpty() && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && OnType)
        OnType(text);
    event->accept();
}

void TConsoleControl::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty() && OnType)
        OnType(event->commitString());
    event->accept();
}

TConsolePanel::TConsolePanel(QWidget* parent) : QWidget(parent)
{
    setObjectName("ConsoleEmulatorPanel");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_note = new QLabel(this);
    m_note->setObjectName("lblConsoleLimit");
    m_note->hide();
    layout->addWidget(m_note);
    memConsole = new TConsoleControl(this);
    layout->addWidget(memConsole);
    memConsole->OnType = [this](const QString& text) { ConsoleSend(text); };
    memConsole->OnStopKey = [this] {
        if ((m_client || m_sink) && OnStop)
            OnStop();
    };
    memConsole->OnCopy = [this] { CopySelection(); };
    memConsole->OnPaste = [this] { Paste(); };

    popConsole = new QMenu(this);
    popConsole->setObjectName("popConsole");
    actConsoleCopy = AddPanelCommand(this, popConsole, "actConsoleCopy", [this] { CopySelection(); });
    actConsolePaste = AddPanelCommand(this, popConsole, "actConsolePaste", [this] { Paste(); });
    actConsoleClear = AddPanelCommand(this, popConsole, "actConsoleClear", [this] { Clear(); });
    actConsoleSelectAll = AddPanelCommand(this, popConsole, "actConsoleSelectAll", [this] { SelectAll(); });
    memConsole->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memConsole, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        UpdateActions();
        popConsole->popup(memConsole->mapToGlobal(at));
    });

    m_flushTimer.setSingleShot(true);
    connect(&m_flushTimer, &QTimer::timeout, this, [this] { Flush(); });
}

void TConsolePanel::UpdateActions()
{
    actConsoleCopy->setEnabled(memConsole->hasSelectedText());
    const QMimeData* data = QApplication::clipboard()->mimeData();
    actConsolePaste->setEnabled(data && data->hasText());
}

void TConsolePanel::ConsoleWrite(const std::string& text)
{
    m_pending += text;
    if (m_flushTimer.isActive())
        return;
    if (!m_sinceFlush.isValid() || m_sinceFlush.elapsed() >= FrameMs)
        Flush();
    else
        m_flushTimer.start(FrameMs - static_cast<int>(m_sinceFlush.elapsed()));
}

void TConsolePanel::Flush()
{
    m_flushTimer.stop();
    m_sinceFlush.start();
    if (m_pending.empty())
        return;
    QsciScintilla& c = *memConsole;
    const long lastLine = c.SendScintilla(QsciScintilla::SCI_GETLINECOUNT) - 1;
    const long start = c.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, lastLine);
    const long length = c.SendScintilla(QsciScintilla::SCI_GETLENGTH);
    std::string tail(static_cast<size_t>(length - start), '\0');
    if (!tail.empty())
        c.SendScintilla(QsciScintilla::SCI_GETTEXTRANGE, start, length, tail.data());
    ApplyConsoleOutput(tail, m_pending);
    m_pending.clear();
    c.SendScintilla(QsciScintilla::SCI_SETREADONLY, static_cast<unsigned long>(0));
    c.SendScintilla(QsciScintilla::SCI_SETTARGETRANGE, start, length);
    c.SendScintilla(QsciScintilla::SCI_REPLACETARGET, static_cast<unsigned long>(tail.size()), tail.data());
    // The oldest lines go once the limit is passed; down to nine tenths of it, so that the text is not
    // moved for every piece of a program that prints without end.
    const long lines = c.SendScintilla(QsciScintilla::SCI_GETLINECOUNT);
    if (m_lineLimit > 0 && lines > m_lineLimit) {
        const long keep = std::max(1L, static_cast<long>(m_lineLimit) * 9 / 10);
        const long cut = c.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, lines - keep);
        c.SendScintilla(QsciScintilla::SCI_DELETERANGE, static_cast<unsigned long>(0), cut);
        m_note->setText(QString("Older output was dropped: the Console Emulator keeps the last %1 lines.").arg(m_lineLimit));
        m_note->show();
    }
    c.SendScintilla(QsciScintilla::SCI_SETREADONLY, static_cast<unsigned long>(1));
    c.SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
}

void TConsolePanel::ConsoleSend(const QString& text)
{
    for (const char32_t u : text.toUcs4()) {
        if (!m_client && !m_sink)
            return;
        if (u != 8 && u != 13 && u < 32)
            continue;
        const std::string typed = QString::fromUcs4(&u, 1).toStdString();
        if (m_client)
            m_client->WriteInput(typed);
        else
            m_sink(typed);
    }
}

void TConsolePanel::GuardDock(QDockWidget* dock, std::function<bool()> isBuildRunning, std::function<void()> stopBuild)
{
    dock->installEventFilter(new TDockCloseGuard(dock, std::move(isBuildRunning), std::move(stopBuild)));
}

QString TConsolePanel::Text()
{
    Flush();
    return memConsole->text();
}

void TConsolePanel::Clear()
{
    m_pending.clear();
    memConsole->SendScintilla(QsciScintilla::SCI_SETREADONLY, static_cast<unsigned long>(0));
    memConsole->SendScintilla(QsciScintilla::SCI_CLEARALL);
    memConsole->SendScintilla(QsciScintilla::SCI_SETREADONLY, static_cast<unsigned long>(1));
    m_note->hide();
}

void TConsolePanel::SelectAll() { memConsole->selectAll(); }

void TConsolePanel::CopySelection()
{
    if (memConsole->hasSelectedText())
        memConsole->copy();
}

void TConsolePanel::Paste()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data && data->hasText())
        ConsoleSend(data->text());
}
