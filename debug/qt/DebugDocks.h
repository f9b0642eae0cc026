#pragma once
// The debugger's panels as dockable panels of a main window (Call Stack, Locals, Watches, Breakpoints),
// kept in step with the session: at every stop they are refreshed and the window is asked to show the
// line; a double click on a frame shows that frame's line and locals.
#include <QObject>
#include <QString>

#include <functional>

class QDockWidget;
class TArrayView;
class QMainWindow;
class TDebugController;
class TCallStackPanel;
class TLocalsPanel;
class TWatchesPanel;
class TBreakpointsPanel;

class TDebugDocks : public QObject {
    Q_OBJECT
public:
    // Makes a dock of that name and caption in the window; by default a plain QDockWidget at the bottom.
    using TDockMaker = std::function<QDockWidget*(const char* name, const QString& caption)>;
    TDebugDocks(QMainWindow& window, TDebugController& controller, TDockMaker makeDock = {});

    // Shows a source line (an empty file clears the current-line marks); set by the window.
    std::function<void(const QString& file, int line)> ShowLine;

    // An Array view of the expression in the frame shown, as a window of its own above the main window.
    TArrayView* OpenArrayView(QMainWindow& window, const QString& expression);

    TCallStackPanel* CallStack() const { return m_stack; }
    TLocalsPanel* Locals() const { return m_locals; }
    TWatchesPanel* Watches() const { return m_watches; }
    TBreakpointsPanel* Breakpoints() const { return m_breakpoints; }
    QDockWidget* CallStackDock() const { return m_stackDock; }
    QDockWidget* LocalsDock() const { return m_localsDock; }
    QDockWidget* WatchesDock() const { return m_watchesDock; }
    QDockWidget* BreakpointsDock() const { return m_breakpointsDock; }

private:
    QDockWidget* AddDock(QMainWindow& window, const QString& title, const char* name, QWidget* panel);

    TDebugController& m_controller;
    TDockMaker m_makeDock;
    TCallStackPanel* m_stack;
    TLocalsPanel* m_locals;
    TWatchesPanel* m_watches;
    TBreakpointsPanel* m_breakpoints;
    QDockWidget* m_stackDock = nullptr;
    QDockWidget* m_localsDock = nullptr;
    QDockWidget* m_watchesDock = nullptr;
    QDockWidget* m_breakpointsDock = nullptr;
    int m_frame = 0;
};
