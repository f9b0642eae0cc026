// Child processes, pipes and waitable signals of the POSIX layer.
#include "platform/ChildProcess.h"

#include "platform/FdIo.h"
#include "platform/FileSystem.h"
#include "platform/ForkExec.h"
#include "platform/Process.h"
#include "platform/ProcessSession.h"
#include "platform/ProcessSpawn.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>


TSignal::TSignal() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

TSignal::~TSignal()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void TSignal::Set()
{
    // The counter is never read down, so the descriptor stays readable: a manual-reset signal. The flag
    // comes last: a thread that sees it may free the signal at once.
    const uint64_t one = 1;
    fdio::Write(m_fd, &one, sizeof one);
    m_set.store(true, std::memory_order_release);
}

bool TSignal::IsSet() const
{
    if (m_set.load(std::memory_order_acquire))
        return true;
    pollfd p{m_fd, POLLIN, 0};
    return fdio::Poll(&p, 1, 0) > 0;
}

void TSignal::Await() const
{
    while (!m_set.load(std::memory_order_acquire))
        WaitAny({m_fd});
}

int WaitAny(const std::vector<int>& fds, int timeoutMs)
{
    std::vector<pollfd> p;
    p.reserve(fds.size());
    for (int fd : fds)
        p.push_back(pollfd{fd, POLLIN, 0});
    for (;;) {
        const int n = ::poll(p.data(), p.size(), timeoutMs);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return -1;
        for (size_t i = 0; i < p.size(); ++i)
            if (p[i].revents)
                return static_cast<int>(i);
        return -1;
    }
}

bool TPipe::Open(std::string* error)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        if (error)
            *error = fsys::ErrnoText(errno);
        return false;
    }
    Read = fds[0];
    Write = fds[1];
    return true;
}

void TPipe::CloseRead()
{
    if (Read >= 0)
        ::close(Read);
    Read = -1;
}

void TPipe::CloseWrite()
{
    if (Write >= 0)
        ::close(Write);
    Write = -1;
}

TPipe::~TPipe()
{
    CloseRead();
    CloseWrite();
}

TChildProcess::~TChildProcess()
{
    if (Running()) {
        KillGroup();
        Wait();
    }
    if (m_pidfd >= 0)
        ::close(m_pidfd);
    if (m_report >= 0)
        ::close(m_report);
}

bool TChildProcess::StartFailed()
{
    // Once the child has ended its end of the pipe is closed: the read cannot block.
    if (m_report >= 0 && m_reaped)
        m_startFailed = proc::AwaitExec(m_report) != 0;
    return m_startFailed;
}

bool TChildProcess::Spawn(const TSpawnRequest& request, std::string* error, bool waitForExec)
{
    if (request.Arguments.empty() || request.Arguments[0].empty()) {
        if (error)
            *error = "no program";
        return false;
    }
    const std::string resolved = proc::FindExecutable(request.Arguments[0]);
    // With waitForExec a missing program is told by the exec itself, with its own reason.
    const std::string& file = resolved.empty() ? request.Arguments[0] : resolved;
    if (!waitForExec && (resolved.empty() || (!request.WorkingFolder.empty() &&
                                               !fsys::DirectoryExists(request.WorkingFolder)))) {
        if (error)
            *error = fsys::ErrnoText(ENOENT);
        return false;
    }
    proc::ChildSetup setup;
    setup.grouping = proc::Grouping::NewGroup;
    setup.stdIn = request.StdIn;
    setup.stdOut = request.StdOut;
    setup.stdErr = request.StdErr;
    setup.workingFolder = request.WorkingFolder;
    setup.environment = request.Environment;
    proc::ForkedChild child = proc::ForkExec(file, request.Arguments, setup);
    if (child.pid < 0) {
        if (error)
            *error = fsys::ErrnoText(child.error);
        return false;
    }
    m_pid = child.pid;
    m_reaped = false;
    m_exitCode = 0;
    m_startFailed = false;
    if (!waitForExec) {
        m_report = child.report;
    } else if (const int childErrno = proc::AwaitExec(child.report)) {
        Wait();
        m_pid = -1;
        if (error)
            *error = fsys::ErrnoText(childErrno);
        return false;
    }
    // The child is not reaped before this, so the pid cannot have been reused.
    m_pidfd = proc::OpenProcessFd(child.pid);
    return true;
}

void TChildProcess::KillGroup()
{
    if (!Running())
        return;
    // The group exists while its leader is unreaped, so this reaches no stranger's processes.
    ::kill(-m_pid, SIGKILL);
    ::kill(m_pid, SIGKILL);
}

void TChildProcess::StopGroup(int graceMs)
{
    if (!Running())
        return;
    proc::EndGroup(m_pid, graceMs);
    KillGroup();
}

void TChildProcess::Finish(int status)
{
    m_reaped = true;
    if (WIFEXITED(status))
        m_exitCode = static_cast<unsigned>(WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        m_exitCode = 128u + static_cast<unsigned>(WTERMSIG(status));
    else
        m_exitCode = 1;
}

unsigned TChildProcess::Wait()
{
    if (m_pid <= 0 || m_reaped)
        return m_exitCode;
    int status = 0;
    if (proc::WaitForEnd(m_pid, &status) == m_pid)
        Finish(status);
    else {
        m_reaped = true;  // reaped elsewhere: nothing is left to wait for
        m_exitCode = 1;
    }
    return m_exitCode;
}

bool TChildProcess::TryWait(unsigned& exitCode)
{
    if (m_pid <= 0)
        return false;
    if (!m_reaped) {
        // Look without reaping: while the ended child is unreaped its group id stays its own, so whatever
        // it left running in the group can be ended before the group id can go to anyone else.
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0)
            return false;
        ::kill(-m_pid, SIGKILL);
        Wait();
    }
    exitCode = m_exitCode;
    return true;
}

void SetCurrentThreadNice(int nice)
{
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), nice);
}

bool CanExecute(const std::string& program)
{
    return !proc::FindExecutable(program).empty();
}
