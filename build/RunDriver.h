#pragma once
// The build driver with its last two steps: the built program in the host that "Run with" (Item::RunWith)
// chooses, and the debugger.
#include "build/BuildDriver.h"

#include <functional>
#include <string>

class TConsoleWrapper;

class TRunDriver : public TBuildDriver {
public:
    using TBuildDriver::TBuildDriver;
    ~TRunDriver() override { Shutdown(); }

    // The main window's side of a Console Emulator run, all called on the user-interface thread: the
    // output routine, the link of the console input to the running client (nullptr unlinks), and the
    // request to send the Input panel's text (the main window posts itself WM_SENDINPUT).
    std::function<void(const std::string& text)> ConsoleOutput;
    std::function<void(TConsoleWrapper* client)> LinkConsole;
    std::function<void()> SendInput;
    // Where the console wrapper is written for a run; empty: the folder of Velmo's own executable.
    std::string WrapperFolder;

protected:
    void RunSteps() override;

private:
    bool RunStep();
    bool ConsoleRun();
    void DebugStep();
    // Runs a program or the debugger in a terminal window; the worker's result code.
    int RunInWindow(const std::vector<std::string>& argv, const std::string& program, const std::string& parameters,
                const std::string& title, bool holdOpen, void (IBuildNotify::*started)(),
                void (IBuildNotify::*ended)());
    void SetRunning(bool running);

    std::string m_parameters;        // Item::ProgramParameters
    std::string m_debuggerParameters;  // Item::AdditionalDebuggerParameters
    bool m_enableInput = false;      // Item::EnableInput
};
