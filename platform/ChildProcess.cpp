#include "platform/ChildProcess.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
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
}

bool TChildProcess::Spawn(const TSpawnRequest& request, std::string* error)
{
    if (request.Arguments.empty() || request.Arguments[0].empty()) {
        if (error)
            *error = "no program";
        return false;
    }
    std::vector<char*> argv;
    for (const auto& a : request.Arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    if (request.StdIn >= 0)
        posix_spawn_file_actions_adddup2(&actions, request.StdIn, 0);
    if (request.StdOut >= 0)
        posix_spawn_file_actions_adddup2(&actions, request.StdOut, 1);
    if (request.StdErr >= 0)
        posix_spawn_file_actions_adddup2(&actions, request.StdErr, 2);
    // Descriptors that other parts of the program opened without close-on-exec must not leak into tools.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (!request.WorkingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, request.WorkingFolder.c_str());

    // A new process group, default signal handling and an empty signal mask, whatever the caller set up.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGUSR1, SIGUSR2})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    char** envp = request.Environment ? const_cast<char**>(request.Environment->data()) : environ;
    pid_t pid = -1;
    const bool search = request.Arguments[0].find('/') == std::string::npos;
    const int rc = search ? ::posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), envp)
                          : ::posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        if (error)
            *error = fsys::ErrnoText(rc);
        return false;
    }
    m_pid = pid;
    m_reaped = false;
    m_exitCode = 0;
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
        int status = 0;
        const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
        if (r == 0)
            return false;
        if (r == m_pid)
            Finish(status);
        else {
            m_reaped = true;
            m_exitCode = 1;
        }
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
