#include "build/OutputThread.h"

#include "build/TerminalWindow.h"
#include "platform/FdIo.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <unistd.h>

void TOutputThread::Execute()
{
    SetReturnValue(ResultFailed);
    m_output.clear();
    if (Terminated()) {
        // Stopped before it began: nothing is started only to be ended.
        SetReturnValue(ResultStopped);
        DoFailure();
        return;
    }

    TPipe out, in;
    if (!out.Open() || !in.Open()) {
        SetReturnValue(ResultPipe);
        DoFailure();
        return;
    }
    // Nothing is ever written to the child's standard input: it reads end of input.
    in.CloseWrite();

    TSpawnRequest request = SpawnRequest();
    request.StdIn = in.Read;
    request.StdOut = out.Write;
    request.StdErr = out.Write;
    TChildProcess child;
    // Not waiting for the exec spares a sleep and a wake per tool; a late start failure is told below.
    if (!child.Spawn(request, nullptr, false)) {
        SetReturnValue(ResultCantStart);
        DoFailure();
        return;
    }
    // Lowered only now, so that the tool itself starts at normal priority.
    ApplyPriority();
    in.CloseRead();
    out.CloseWrite();

    bool eof = false, ended = false, failed = false;
    std::string chunk(ChunkSize, '\0');
    while (!Terminated() && !(eof && ended)) {
        std::vector<int> fds{StopFd()};
        if (CallerStopFd >= 0)
            fds.push_back(CallerStopFd);
        const size_t stops = fds.size();
        if (!eof)
            fds.push_back(out.Read);
        if (!ended && child.ExitFd() >= 0)
            fds.push_back(child.ExitFd());
        // Without a pidfd the child's end is looked at every 10 ms.
        const int which = WaitAny(fds, !ended && child.ExitFd() < 0 ? 10 : -1);
        if (which >= 0 && static_cast<size_t>(which) < stops) {
            Stop();
            break;
        }
        const int fd = which < 0 ? -1 : fds[static_cast<size_t>(which)];
        if (fd == out.Read) {
            const ssize_t n = fdio::Read(out.Read, chunk.data(), chunk.size());
            if (n > 0) {
                // Zero bytes would cut the text short wherever it is passed on as C text; only they go.
                for (ssize_t i = 0; i < n; ++i)
                    if (chunk[static_cast<size_t>(i)] != '\0')
                        m_output += chunk[static_cast<size_t>(i)];
            } else if (n == 0) {
                eof = true;
                // End of output mostly means the tool has ended: take its end without another wait.
                unsigned code = 0;
                if (!ended && child.TryWait(code)) {
                    ended = true;
                    ExitCode = code;
                }
            } else if (errno != EAGAIN) {
                failed = true;
                break;
            }
        } else if (!ended) {
            unsigned code = 0;
            if (child.TryWait(code)) {
                ended = true;
                ExitCode = code;
            }
        }
    }
    if (failed || Terminated()) {
        // gfortran's driver and collect2 remove their temporary files when asked to end.
        if (Terminated())
            child.StopGroup(StopGraceMs);
        else
            child.KillGroup();
        child.Wait();
        ExitCode = 0;
        SetReturnValue(failed && !Terminated() ? ResultReadFailed : ResultStopped);
        DoFailure();
        return;
    }
    if (child.StartFailed()) {
        ExitCode = 0;
        SetReturnValue(ResultCantStart);
        DoFailure();
        return;
    }
    SetReturnValue(ResultDone);
    DoDone();
}

void TExecuteThread::Execute()
{
    SetReturnValue(ResultFailed);
    if (Terminated()) {
        SetReturnValue(ResultStopped);
        DoFailure();
        return;
    }
    std::vector<std::string> argv = Arguments;
    if (argv.empty() || !CanExecute(argv[0])) {
        SetReturnValue(ResultCantStart);
        DoFailure();
        return;
    }
    if (InTerminal) {
        ExecuteInTerminal();
        return;
    }
    TSpawnRequest request = SpawnRequest();
    request.Arguments = argv;
    TChildProcess child;
    if (!child.Spawn(request)) {
        SetReturnValue(ResultCantStart);
        DoFailure();
        return;
    }
    if (OnStart)
        Synchronize([this] { OnStart(*this); });

    unsigned code = 0;
    while (!Terminated() && !child.TryWait(code))
        WaitAny({StopFd(), child.ExitFd()}, child.ExitFd() < 0 ? 10 : -1);
    if (Terminated()) {
        child.KillGroup();
        child.Wait();
        ExitCode = 0;
        SetReturnValue(ResultStopped);
        DoFailure();
        return;
    }
    ExitCode = code;
    SetReturnValue(ResultDone);
}

void TExecuteThread::ExecuteInTerminal()
{
    // The window reports the program's end itself: a window kept open for the user, or a terminal that
    // lives on, does not keep the run going.
    TTerminalWindow window;
    TTerminalWindow::TOptions options{Title.empty() ? Arguments[0] : Title, WorkingFolder, HoldOpen,
                                      SpawnRequest().Environment};
    if (!window.Start(Arguments, options)) {
        SetReturnValue(ResultCantStart);
        DoFailure();
        return;
    }
    if (OnStart)
        Synchronize([this] { OnStart(*this); });
    // The window is asked to the front once it is there, while that is worth waiting for.
    const auto frontUntil = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool inFront = false;
    while (!Terminated() && !window.Wait(0)) {
        if (!inFront)
            inFront = window.BringToFront() || std::chrono::steady_clock::now() > frontUntil;
        WaitAny({StopFd(), window.EndFd()}, inFront ? -1 : 50);
    }
    // A program that ended before its window showed leaves the window waiting for its key: that window
    // still comes to the front, before the frame comes back. One that was in front is put there again
    // when the window manager has lost track of it meanwhile (on a busy machine it may still name the
    // frame, hidden during the run, as the active window, and the frame would then take the front back).
    const auto heldUntil = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool held = !HoldOpen;
    while (!held && !Terminated() && std::chrono::steady_clock::now() < heldUntil) {
        held = inFront ? window.BringBackToFront() : window.BringToFront();
        if (!held)
            WaitAny({StopFd()}, 50);
    }
    if (Terminated() && !window.Wait(0)) {
        ExitCode = 0;
        // A program that outlives the stop is no stopped run.
        SetReturnValue(window.Stop() ? ResultStopped : ResultFailed);
        DoFailure();
        return;
    }
    ExitCode = static_cast<unsigned>(window.ExitStatus().value_or(0));
    SetReturnValue(ResultDone);
}
