// Tarvik: hosts the user's console program on a pseudo-terminal for Velmo's Console Emulator. It forwards
// what the program writes to Velmo, types what Velmo sends, and reports the program's end. It prints
// nothing of its own. Exit codes: 0 normal end or stop, 1 the program cannot be started, 2 too few
// arguments.
#include "hosting/ConsoleProtocol.h"
#include "platform/Descriptors.h"
#include "platform/FdIo.h"
#include "platform/ProcessSpawn.h"
#include "platform/PseudoTerminal.h"
#include "platform/Signals.h"
#include "wrapper/ConsoleHandler.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace console;

int main(int argc, char** argv)
{
    MessageQueue queue;  // the main thread's message queue, first of all
    std::vector<std::string> rawArgs(argv + 1, argv + argc);
    if (rawArgs.size() < 4)
        return ExitTooFewArguments;
    auto args = ParseWrapperArguments(rawArgs);
    if (!args)
        return ExitTooFewArguments;
    sig::Ignore(SIGPIPE);
    // Velmo's descriptors are for Tarvik alone, never for the program.
    fdio::SetCloseOnExec(args->inputFd);
    fdio::SetCloseOnExec(args->outputFd);
    fdio::SetCloseOnExec(args->controlFd);

    // The hidden console: 80 x 25 like a console window, with backspace (8) as the erase key, since that
    // is what Velmo sends for it.
    int master = -1, slave = -1;
    if (!pty::Open(25, 80, 8, master, slave))
        return ExitCannotStart;

    // The program leads a new session on the terminal: the terminal is its controlling terminal and its
    // process group is its own, so a stop signal reaches it and its children alone.
    proc::SpawnOptions options;
    options.terminal = slave;
    pid_t pid = proc::Spawn(ProgramArguments(*args), options);
    fdio::Close(slave);  // from now on only the program holds it, so its end shows as the terminal's end
    if (pid < 0)
        return ExitCannotStart;
    int pidfd = proc::OpenProcessFd(pid);
    fdio::SetNonBlocking(master);

    auto* handler = new TConsoleHandler(master, args->inputFd, args->outputFd);

    int stopWait = fdio::MakeEvent();
    std::thread waiter([pidfd, stopWait, &queue] {
        pollfd fds[2] = {{pidfd, POLLIN, 0}, {stopWait, POLLIN, 0}};
        fdio::Poll(fds, 2, -1);
        if (fds[0].revents & POLLIN)
            queue.Post(WM_CONSOLE_ENDED);
    });

    for (;;) {
        auto message = queue.Take(args->controlFd);
        if (!message && queue.PeerGone()) {
            // Velmo has gone, and with it the only view of this terminal: hang it up, as closing a
            // terminal window does, rather than leave an unseen program running.
            sig::SendToGroup(pid, SIGHUP);
            if (!proc::WaitProcessFd(pidfd, 1000))
                sig::SendToGroup(pid, SIGKILL);
            proc::WaitProcessFd(pidfd, 1000);
            break;
        }
        if (!message)
            continue;
        if (*message == WM_CONSOLE_STOP) {
            sig::SendToGroup(pid, SIGINT);
            if (!proc::WaitProcessFd(pidfd, 1000)) {
                sig::SendToGroup(pid, SIGKILL);
                proc::WaitProcessFd(pidfd, 1000);
            }
            PostMessage(args->controlFd, WM_CONSOLE_STOPPED);
            break;
        }
        if (*message == WM_CONSOLE_ENDED) {
            // Everything the program wrote goes out before its end is reported.
            handler->DrainOutput(std::chrono::milliseconds(200));
            PostMessage(args->controlFd, WM_CONSOLE_ENDED);
            break;
        }
    }
    // Every thread is told to end and joined before the process ends.
    std::uint64_t one = 1;
    fdio::Write(stopWait, &one, sizeof one);
    waiter.join();
    delete handler;
    proc::ReapIfEnded(pid);
    _exit(ExitNormal);
}
