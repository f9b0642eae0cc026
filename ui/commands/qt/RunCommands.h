#pragma once
// The Run commands: Compile, Execute, Analyze, Run, Debug, Stop and the five Run with commands. Each
// build gets a driver of its own with its own progress dialog and end handler, registered with the
// running work (build/RunRegistry) under the entry that holds the run lock of its project.
#include "build/BuildSettings.h"
#include "ui/host/qt/BuildWindow.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class TCustomSource;
class TProject;
class TQtMainThread;
class TRunDriver;
class TBuildNotifier;
class TfrmBuildProgress;
class TConsoleWrapper;
class TChildThread;

class TRunCommands : public QObject {
public:
    TRunCommands(IBuildWindow& window, TBuildPanels panels, QObject* parent = nullptr);
    ~TRunCommands() override;

    void Compile();
    // Compile with every source compiled again, whatever its object.
    void CompileAll();
    void Execute();
    void Analyze();
    void Run();
    void Debug();
    void Stop() { StopBuild(); }
    // Writes Item::RunWith (0 PIF, 1 batch file, 2 directly, 3 command prompt, 4 Console Emulator),
    // then runs when Run is enabled.
    void RunWith(int host);

    // The command table's enabling rules of the commands.
    bool CanCompile() const;  // also Run
    bool CanExecute() const;
    bool CanAnalyze() const;
    bool CanDebug() const;
    // The window's: any build of the active project, and releasing its run lock.
    bool IsBuildRunning() const;
    void StopBuild();
    // WM_SENDINPUT: the Input Data text to the program.
    void SendInput();

    // Connects the catalogue's actions by name (actCompile, actCompileAll, actRun, actAnalyze, actCompileandRun,
    // actDebug, actStop, actRunWithPIF, actRunWithBAT, actRunDirectly, actRunWithCommandPrompt,
    // actRunWithEmulator); missing ones are skipped. The catalogue enables and checks them; a command still
    // checks its rule when it runs.
    void ConnectActions(const std::function<QAction*(const char* name)>& action);
    // The action names of the five Run with commands, by the value of Item::RunWith they set.
    static const char* RunWithAction(int host);

    // What a build is given of the installation; by default read from the installation objects.
    std::function<TBuildSettings()> Settings;
    // Where the console wrapper is written for a run; empty: beside Velmo's executable.
    std::string WrapperFolder;
    // After a build's end handler has run (tests and benchmarks).
    std::function<void()> OnBuildEnded;
    // Handed to each driver: called on its thread with each worker before it starts (benchmarks).
    std::function<void(const TChildThread&)> OnWorker;
    // The in-window debugger, when the settings choose it over gdb in a terminal: Debug compiles the
    // program and hands it to Start, and F8 continues its stopped session (Continue says whether it did).
    struct TInWindowDebugger {
        std::function<bool()> Chosen;
        std::function<bool()> Continue;
        std::function<void(const std::string& program)> Start;
    };
    TInWindowDebugger InWindowDebugger;
    // Debug again with debug information on and every source compiled again.
    void DebugAgain();
    // Every driver that has not ended yet (an ended one is freed a turn of the loop later).
    int RunningDrivers() const;

    TCustomSource* ActiveEntry() const;

private:
    struct TRun;
    // thenDebug: a clean build's program goes to the in-window debugger.
    void Build(uint8_t steps, bool fullBuild = false, bool thenDebug = false);
    // The modified pages of a folder project's files saved before its own build reads them; false when one
    // was not.
    bool SaveFolderSources(TProject& project);
    // A connected action's command, checked against its rule.
    void RunCommand(int kind);
    void Ended(TRun* run);
    bool Enabled(const char* command) const;
    static TBuildSettings InstalledSettings();

    IBuildWindow& m_window;
    TBuildPanels m_panels;
    std::unique_ptr<TQtMainThread> m_mainThread;
    std::vector<std::unique_ptr<TRun>> m_runs;
    bool m_closing = false;
};
