#pragma once
// The build side of the main window: the Messages, Output, Console Emulator and Input Data panels in the
// frame's docks with their context commands, and the Run commands driving them. Made by the frame, whose
// child it is.
#include "ui/host/qt/BuildWindow.h"
#include "ui/host/qt/MainHost.h"

#include <QObject>

#include <memory>

class QAction;
class QTimer;
class TDebugCommands;
class TRunCommands;

class TFrameBuild : public QObject, public IBuildWindow, public IMainModule {
public:
    explicit TFrameBuild(IMainCore& frame);
    ~TFrameBuild() override;

    TRunCommands& Commands() { return *m_commands; }
    TDebugCommands& Debugger() { return *m_debug; }
    // The Console Emulator's maximise button: into ConsoleEmulatorDock over the editor windows, and back
    // into the dock it came from (floating when it floated).
    void ToggleConsoleMaximized();
    bool ConsoleMaximized() const;
    const TBuildPanels& Panels() const { return m_panels; }

    // IBuildWindow
    QWidget* MainWidget() override;
    void SetStatusMessage(const QString& text) override;
    void SetRunningMode(bool running) override;
    bool RunningMode() const override;
    TStreakSynEdit* ActiveEditorControl() const override;
    bool HasEditorWindow() const override;
    bool IsBuildRunning() const override;
    void StopBuild() override;
    QDockWidget* OutputDock() override;
    QDockWidget* MessagesDock() override;
    QDockWidget* ConsoleDock() override;
    void ShowConsole() override;
    void PostShowConsole() override;
    void PostSendInput() override;

    // IMainModule: the panels' own settings; Stop detaches the Console Emulator, whose attached program
    // keeps Ctrl+F4 for Stop.
    void LoadSettings() override;
    void SaveSettings() override;
    void StoppingBuild() override;
    bool HoldsRunningProgram() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* StopAction() const;
    void AddConsoleStopButton();
    void UseCommandActions(IActions& catalogue);
    void UseCatalogue(IActions& catalogue);
    void RefreshMaximizeButton();

    IMainCore& m_frame;
    TBuildPanels m_panels;
    std::unique_ptr<TRunCommands> m_commands;
    std::unique_ptr<TDebugCommands> m_debug;
    class QToolButton* m_maximize = nullptr;
};
