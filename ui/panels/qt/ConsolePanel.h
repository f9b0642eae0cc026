#pragma once
// The Console Emulator panel: a minimal terminal that appends the hosted program's output and sends the
// user's typing to it through the console wrapper client while a program is attached.
#include "editor/qt/QsciHeaders.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class TConsoleWrapper;

// The read-only control: keys stop the program, scroll or select; typed characters go to the program.
// The monospace face of the Console Emulator and the Input Data panel, set on every style of the control.
void UseConsoleFont(QsciScintilla& control);

class TConsoleControl : public QsciScintilla {
public:
    explicit TConsoleControl(QWidget* parent);
    std::function<void(const QString&)> OnType;
    std::function<void()> OnStopKey;
    std::function<void()> OnCopy, OnPaste;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
};

class TConsolePanel : public QWidget {
public:
    explicit TConsolePanel(QWidget* parent = nullptr);

    // The program's output, in the order it came: shown at once when the control was written to a frame
    // or more ago, else collected and shown with the next frame, so a fast program never floods the
    // event loop and nothing runs inside the call.
    void ConsoleWrite(const std::string& text);
    // Shows what is still collected.
    void Flush();
    // Sends backspace, carriage return and characters from the blank up, one at a time, while attached.
    void ConsoleSend(const QString& text);

    // The running client (the panel's tag); nullptr detaches, from a sink too.
    void Attach(TConsoleWrapper* client)
    {
        m_client = client;
        m_sink = nullptr;
    }
    TConsoleWrapper* Attached() const { return m_client; }
    // A program on a terminal of Velmo's own (the debugged one) takes the typing instead of a client.
    void AttachSink(std::function<void(const std::string& typed)> sink)
    {
        m_client = nullptr;
        m_sink = std::move(sink);
    }
    // Asked by Esc, Ctrl+C without a selection and Ctrl+Break while attached: stop the build.
    std::function<void()> OnStop;
    // The most lines kept; the oldest go first (at least 1; 0 or less: no limit).
    void SetLineLimit(int lines) { m_lineLimit = lines; }
    int LineLimit() const { return m_lineLimit; }

    // The dock's close button stops a running build instead of closing while isBuildRunning says so.
    void GuardDock(QDockWidget* dock, std::function<bool()> isBuildRunning, std::function<void()> stopBuild);

    // Shows the panel's text as one string ('\n' between lines), after showing what is collected.
    QString Text();
    void Clear();
    void SelectAll();
    void CopySelection();
    void Paste();

    TConsoleControl* memConsole;
    QMenu* popConsole;
    QAction* actConsoleCopy;
    QAction* actConsolePaste;
    QAction* actConsoleClear;
    QAction* actConsoleSelectAll;

private:
    void UpdateActions();

    TConsoleWrapper* m_client = nullptr;
    std::function<void(const std::string& typed)> m_sink;
    QLabel* m_note;
    std::string m_pending;
    QTimer m_flushTimer;
    QElapsedTimer m_sinceFlush;
    int m_lineLimit = 100000;
};
