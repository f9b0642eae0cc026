// Starting child processes that keep chosen descriptors or lead a session on a terminal (what the console
// wrapper needs), with an argument vector, never through a shell; and waiting for them through a process
// descriptor, so that a child's end can be polled together with pipes and stop signals.
#include "platform/ProcessSpawn.h"

#include "platform/ChildProcess.h"
#include "platform/ForkExec.h"

#include <cerrno>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace proc {

pid_t Spawn(const std::vector<std::string>& argv, const SpawnOptions& options, int* error)
{
    if (argv.empty()) {
        if (error)
            *error = ENOENT;
        return -1;
    }
    ChildSetup setup;
    setup.grouping = options.newProcessGroup ? Grouping::NewGroup : Grouping::Inherit;
    setup.terminal = options.terminal;
    setup.inherit = options.inherit;
    setup.placed = options.placed;
    setup.workingFolder = options.workingFolder;
    setup.environment = options.environment;
    ForkedChild child = ForkExec(argv[0], argv, setup);
    int err = child.error;
    if (child.pid > 0 && (err = AwaitExec(child.report)) != 0) {
        // The start failed: the child has ended already.
        WaitForEnd(child.pid);
        child.pid = -1;
    }
    if (child.pid < 0 && error)
        *error = err;
    return child.pid;
}

pid_t WaitForEnd(pid_t pid, int* status)
{
    pid_t r;
    while ((r = ::waitpid(pid, status, 0)) < 0 && errno == EINTR) {
    }
    return r;
}

void ReapIfEnded(pid_t pid)
{
    ::waitpid(pid, nullptr, WNOHANG);
}

int OpenProcessFd(pid_t pid)
{
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

bool WaitProcessFd(int pidfd, int timeoutMs)
{
    return WaitAny({pidfd}, timeoutMs) == 0;
}

bool HasEnded(int pidfd)
{
    return WaitProcessFd(pidfd, 0);
}

}  // namespace proc
