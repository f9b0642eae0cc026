#pragma once
// What the build commands and their notifications need of the main window, so that they can be driven by
// the real frame and by a small window in tests alike.
#include <QString>

class QDockWidget;
class QWidget;
class TStreakSynEdit;
class TConsolePanel;
class TInputPanel;
class TMessagesPanel;
class TOutputPanel;

class IBuildWindow {
public:
    virtual ~IBuildWindow() = default;
    virtual QWidget* MainWidget() = 0;
    virtual void SetStatusMessage(const QString& text) = 0;
    // The desktop manager's switch to and from the running desktop, and whether it is in running mode.
    virtual void SetRunningMode(bool running) = 0;
    virtual bool RunningMode() const = 0;
    // The page of the active editor window; none without one.
    virtual TStreakSynEdit* ActiveEditorControl() const = 0;
    virtual bool HasEditorWindow() const = 0;
    // Any build or run of the active project going on; Stop releases its run lock and detaches the
    // Console Emulator.
    virtual bool IsBuildRunning() const = 0;
    virtual void StopBuild() = 0;
    // The docks of the Output, Messages and Console Emulator panels (none while the window has none).
    virtual QDockWidget* OutputDock() = 0;
    virtual QDockWidget* MessagesDock() = 0;
    virtual QDockWidget* ConsoleDock() = 0;
    // WM_SHOWCONSOLE: show the Console Emulator and give its control the focus.
    virtual void ShowConsole() = 0;
    // Post WM_SHOWCONSOLE and WM_SENDINPUT to the window, to be handled when its loop comes round.
    virtual void PostShowConsole() = 0;
    virtual void PostSendInput() = 0;
};

// The four panels a build writes to; all owned by the main window.
struct TBuildPanels {
    TOutputPanel* Output = nullptr;
    TMessagesPanel* Messages = nullptr;
    TConsolePanel* Console = nullptr;
    TInputPanel* Input = nullptr;
};
