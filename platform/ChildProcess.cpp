#include "platform/ChildProcess.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

TSignal::TSignal() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

TSignal::~TSignal()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void TSignal::Set()
{
    // The counter is never read down, so the descriptor stays readable: a manual-reset signal.
    const uint64_t one = 1;
    while (::write(m_fd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

bool TSignal::IsSet() const
{
    pollfd p{m_fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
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
    if (m_report >= 0 && m_reaped) {
        // The child has ended, so its end of the pipe is closed: the read cannot block.
        int childErrno = 0;
        m_startFailed = ::read(m_report, &childErrno, sizeof childErrno) == static_cast<ssize_t>(sizeof childErrno);
        ::close(m_report);
        m_report = -1;
    }
    return m_startFailed;
}

// The program file for a name without "/": the first executable of that name in a folder of PATH.
static std::string ResolveProgram(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return program;
    const char* path = ::getenv("PATH");
    const std::string list = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    for (;;) {
        const size_t colon = list.find(':', start);
        std::string dir = list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string::npos)
            return program;
        start = colon + 1;
    }
}

bool TChildProcess::Spawn(const TSpawnRequest& request, std::string* error, bool waitForExec)
{
    if (request.Arguments.empty() || request.Arguments[0].empty()) {
        if (error)
            *error = "no program";
        return false;
    }
    // Everything the child needs is prepared here: between fork and exec only async-signal-safe calls.
    const std::string file = ResolveProgram(request.Arguments[0]);
    if (!waitForExec && (!CanExecute(file) || (!request.WorkingFolder.empty() &&
                                               !fsys::DirectoryExists(request.WorkingFolder)))) {
        if (error)
            *error = fsys::ErrnoText(ENOENT);
        return false;
    }
    std::vector<char*> argv;
    for (const auto& a : request.Arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    char** envp = request.Environment ? const_cast<char**>(request.Environment->data()) : environ;
    const char* folder = request.WorkingFolder.empty() ? nullptr : request.WorkingFolder.c_str();
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        if (error)
            *error = fsys::ErrnoText(errno);
        return false;
    }

    // fork rather than vfork or posix_spawn: measured, the tools run markedly faster when the child starts
    // as a copy than when it borrows the parent's memory and processor until exec.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        int fail = 0;
        const int in = request.StdIn, out = request.StdOut, err = request.StdErr;
        if ((in >= 0 && ::dup2(in, 0) < 0) || (out >= 0 && ::dup2(out, 1) < 0) || (err >= 0 && ::dup2(err, 2) < 0))
            fail = errno;
        // Descriptors that other parts of the program opened without close-on-exec must not leak into tools.
        ::syscall(SYS_close_range, 3u, ~0u, 4u /* CLOSE_RANGE_CLOEXEC */);
        if (!fail && folder && ::chdir(folder) != 0)
            fail = errno;
        for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGUSR1, SIGUSR2})
            ::signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (!fail) {
            ::execve(file.c_str(), argv.data(), envp);
            fail = errno;
        }
        while (::write(report[1], &fail, sizeof fail) < 0 && errno == EINTR) {
        }
        ::_exit(127);
    }
    ::close(report[1]);
    if (pid < 0) {
        const int e = errno;
        ::close(report[0]);
        if (error)
            *error = fsys::ErrnoText(e);
        return false;
    }
    m_pid = pid;
    m_reaped = false;
    m_exitCode = 0;
    m_startFailed = false;
    if (!waitForExec) {
        m_report = report[0];
    } else {
        // The report pipe closes on a successful exec; otherwise it carries the reason.
        int childErrno = 0;
        ssize_t n;
        while ((n = ::read(report[0], &childErrno, sizeof childErrno)) < 0 && errno == EINTR) {
        }
        ::close(report[0]);
        if (n == static_cast<ssize_t>(sizeof childErrno)) {
            Wait();
            m_pid = -1;
            if (error)
                *error = fsys::ErrnoText(childErrno);
            return false;
        }
    }
    // The child is not reaped before this, so the pid cannot have been reused.
    m_pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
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
    pid_t r;
    while ((r = ::waitpid(m_pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (r == m_pid)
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

static bool IsExecutableFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool CanExecute(const std::string& program)
{
    if (program.empty())
        return false;
    if (program.find('/') != std::string::npos)
        return IsExecutableFile(program);
    const char* path = ::getenv("PATH");
    std::string list = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    for (;;) {
        const size_t colon = list.find(':', start);
        std::string dir = list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (dir.empty())
            dir = ".";
        if (IsExecutableFile(dir + "/" + program))
            return true;
        if (colon == std::string::npos)
            return false;
        start = colon + 1;
    }
}
