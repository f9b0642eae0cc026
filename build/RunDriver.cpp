#include "build/RunDriver.h"

#include "build/BuildTexts.h"
#include "build/OutputThread.h"
#include "build/RunHost.h"
#include "config/Config.h"
#include "config/Items.h"
#include "hosting/ConsoleWrapper.h"
#include "hosting/WrapperFile.h"
#include "platform/ChildProcess.h"
#include "platform/FileSystem.h"

#include <memory>
#include <stdexcept>

namespace {
constexpr int InputDelayMs = 500;
}  // namespace

void TRunDriver::RunSteps()
{
    Synchronize([this] {
        if (!m_settings.Config)
            return;
        m_parameters = m_settings.Config->ValueString(Item::ProgramParameters);
        m_debuggerParameters = m_settings.Config->ValueString(Item::AdditionalDebuggerParameters);
        m_enableInput = m_settings.Config->ValueBool(Item::EnableInput);
    });
    if ((m_steps & StepRun) && !RunStep())
        return;
    if (m_steps & StepDebug)
        DebugStep();
}

void TRunDriver::SetRunning(bool running)
{
    m_running = running;
    if (m_notify)
        Synchronize([&] { m_notify->RunningChanged(running); });
}

int TRunDriver::RunInWindow(const std::vector<std::string>& argv, const std::string& program,
                         const std::string& parameters, const std::string& title, bool holdOpen,
                         void (IBuildNotify::*started)(), void (IBuildNotify::*ended)())
{
    TExecuteThread worker(m_main);
    worker.Arguments = argv;
    worker.Program = program;
    worker.Parameters = parameters;
    worker.WorkingFolder = fsys::DirectoryOf(m_program);
    worker.Title = title;
    worker.HoldOpen = holdOpen;
    bool didStart = false;
    worker.OnStart = [&](TBaseThread&) {
        didStart = true;
        if (m_notify)
            (m_notify->*started)();
    };
    if (OnWorker)
        OnWorker(worker);
    int result = RunWorker(worker);
    if (didStart && m_notify)
        Synchronize([&] { (m_notify->*ended)(); });
    return result;
}

bool TRunDriver::RunStep()
{
    Report(BuildText::Running);
    SetRunning(true);
    bool goOn;
    if (m_options.RunHost() == runhost::Host::ConsoleEmulator) {
        goOn = ConsoleRun();
    } else {
        runhost::TRunCommand command;
        std::string error;
        int result = ResultCantStart;
        if (runhost::HostCommand(m_options.RunHost(), m_program, m_parameters,
                                 m_settings.InstallPath, command, &error)) {
            if (!command.temporaryFile.empty())
                AddTemporary(command.temporaryFile);
            // The text as the build step shows it: program and parameters at the first blank
            // after the first quoted part.
            size_t split = command.text.find("\" ");
            std::string program = split == std::string::npos ? command.text : command.text.substr(0, split + 1);
            std::string parameters = split == std::string::npos ? "" : command.text.substr(split + 2);
            result = RunInWindow(command.argv, program, parameters, command.title, command.holdOpen,
                             &IBuildNotify::ProgramStarted, &IBuildNotify::ProgramEnded);
        }
        if (result == ResultCantStart)
            Report(BuildText::CantExecuteCompiledFile);
        else if (result == ResultStopped)
            Report(BuildText::TerminatedByUser);
        goOn = result == ResultDone;
    }
    m_steps &= static_cast<uint8_t>(~StepRun);
    SetRunning(false);
    return goOn;
}

bool TRunDriver::ConsoleRun()
{
    std::string error;
    std::string folder = WrapperFolder.empty() ? fsys::DirectoryOf(fsys::ExecutablePath()) : WrapperFolder;
    std::string wrapper = wrapper_file::Write(folder, &error);
    if (wrapper.empty()) {
        // No wrapper, no run: the driver ends as after an unexpected failure.
        if (m_notify)
            Synchronize([&] { m_notify->AppendOutput(error + "\n"); });
        Report(BuildText::UnknownFailure);
        return false;
    }
    TSignal ended;
    std::unique_ptr<TConsoleWrapper> client;
    bool started = false;
    // The client lives on the user-interface thread, as every object that the main window touches.
    Synchronize([&] {
        client = std::make_unique<TConsoleWrapper>(*m_main);
        client->WrapperFile = wrapper;
        client->ProgramFile = m_program;
        client->Parameters = m_parameters;
        client->WorkingFolder = fsys::DirectoryOf(m_program);
        client->OnTerminate = [&ended](TConsoleWrapper&) { ended.Set(); };
        client->OnOutput = [this](const std::string& text) {
            if (ConsoleOutput)
                ConsoleOutput(text);
        };
        if (LinkConsole)
            LinkConsole(client.get());
        try {
            client->Start();
            started = true;
        } catch (const std::runtime_error&) {
        }
    });
    const auto release = [&] {
        Synchronize([&] {
            client->OnOutput = nullptr;
            client->OnTerminate = nullptr;
            if (LinkConsole)
                LinkConsole(nullptr);
            client.reset();
        });
        wrapper_file::Delete(wrapper);
    };
    if (!started) {
        release();
        Report(BuildText::CantExecuteCompiledFile);
        return false;
    }
    if (m_notify)
        Synchronize([&] { m_notify->ProgramStarted(); });
    if (m_enableInput && WaitAny({StopFd(), ended.Fd()}, InputDelayMs) < 0 && SendInput)
        Synchronize([&] { SendInput(); });
    WaitAny({StopFd(), ended.Fd()});
    bool stopped = !ended.IsSet();
    if (stopped) {
        Synchronize([&] {
            client->OnOutput = nullptr;
            client->OnTerminate = nullptr;
            client->Stop();
        });
        Report(BuildText::TerminatedByUser);
    }
    release();
    if (m_notify)
        Synchronize([&] { m_notify->ProgramEnded(); });
    return !stopped;
}

void TRunDriver::DebugStep()
{
    Report(BuildText::Debugging);
    runhost::TRunCommand command = runhost::DebugCommand(m_settings.DebuggerFile, m_debuggerParameters, m_program);
    std::string program = runhost::Q(m_settings.DebuggerFile);
    int result = RunInWindow(command.argv, program, command.text.substr(program.size() + 1), command.title, false,
                         &IBuildNotify::DebuggerStarted, &IBuildNotify::DebuggerEnded);
    if (result == ResultCantStart)
        Report(BuildText::CantExecuteDebugger);
    else if (result == ResultStopped)
        Report(BuildText::TerminatedByUser);
    m_steps &= static_cast<uint8_t>(~StepDebug);
}
