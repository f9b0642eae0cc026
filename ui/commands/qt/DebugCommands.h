#pragma once
// The in-window debugger in the main window, when the settings choose it over gdb in a terminal: the
// breakpoint gutters of the editor pages (kept per project in its project file), the debugging commands
// (start and continue, the steps, run to cursor, pause, toggle breakpoint), the Call Stack, Locals,
// Watches and Breakpoints panels, the stopped line shown on its page, and the debugged program's
// terminal in the Console Emulator. A session is running work of its project, so Stop ends it.
#include "debug/qt/DebugController.h"
#include "project/ProjectBreakpoints.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QMainWindow;
class IBuildWindow;
class TBreakpointGutter;
class IActions;
class IMainCore;
class TConsolePanel;
class TDebugDocks;
class TProject;
class TStreakSynEdit;

class TDebugCommands : public QObject {
    Q_OBJECT
public:
    struct THost {
        IBuildWindow* Window = nullptr;
        IMainCore* Core = nullptr;
        TConsolePanel* Console = nullptr;
        // Builds the active project again with debug information and debugs it.
        std::function<void()> RebuildWithDebugInformation;
    };
    TDebugCommands(THost host, QObject* parent = nullptr);
    ~TDebugCommands() override;

    // The settings choose the in-window debugger.
    static bool Chosen();
    // Starts a session on the program built for the active project.
    void Start(const std::string& program);
    // F8 while the session is stopped: true when it continued.
    bool ContinueIfStopped();
    void StepOver();
    void StepInto();
    void StepOut();
    void RunToCursor();
    void Pause();
    void ToggleBreakpoint();
    // Ends the session (what Stop does through the running work).
    void Stop();

    // Connects the catalogue's debugging actions and supplies the facts of their rules.
    void UseCatalogue(IActions& catalogue);
    // Gutters on the pages that have none yet (and off every page while the terminal gdb is chosen).
    void AttachPages();

    TDebugController& Controller() { return m_controller; }
    TDebugDocks* Docks() const { return m_docks; }
    TBreakpointGutter* GutterOf(TStreakSynEdit* page) const;
    // The breakpoints kept for the project, after taking in the marks of its open pages.
    std::vector<TStoredBreakpoint> Breakpoints(TProject* project);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Attach(TStreakSynEdit* page);
    // The marks of the project's open pages into what is kept for it (its project file for a named one).
    void Store(TProject* project);
    std::vector<TStoredBreakpoint> Stored(TProject* project) const;
    void Keep(TProject* project, const std::vector<TStoredBreakpoint>& breakpoints);
    void ShowLine(const QString& file, int line);
    void Ended(const QString& message);
    void Placed(const TBreakpointPlace& where, int line);
    TStreakSynEdit* PageOf(const QString& file) const;
    QList<TStreakSynEdit*> Pages() const;
    static QString FileOf(const TStreakSynEdit* page);
    static TProject* ProjectOf(const TStreakSynEdit* page);
    void ShowStatus(const QString& text);

    THost m_host;
    TDebugController m_controller;
    TDebugDocks* m_docks = nullptr;
    QList<QPointer<TStreakSynEdit>> m_pages;  // the pages with a gutter
    std::map<const TStreakSynEdit*, TBreakpointGutter*> m_gutters;
    QPointer<TStreakSynEdit> m_currentPage;    // the page with the current-line mark
    std::vector<TStoredBreakpoint> m_loose;   // of the loose files, kept while Velmo runs
    TProject* m_project = nullptr;            // whose program is debugged
    int m_work = 0;                           // the session's id in the running work
};
