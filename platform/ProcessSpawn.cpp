#include "platform/ProcessSpawn.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace proc {

pid_t Spawn(const std::vector<std::string>& args, const SpawnOptions& options, int* error)
{
    if (args.empty()) {
        if (error)
            *error = ENOENT;
        return -1;
    }
    // Everything the child needs is prepared here: after fork only async-signal-safe calls are allowed.
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const char* folder = options.workingFolder.empty() ? nullptr : options.workingFolder.c_str();
    char* const* envp = options.environment ? options.environment->data() : environ;

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        if (error)
            *error = errno;
        return -1;
    }
    pid_t pid = fork();
    if (pid == 0) {
        int err = 0;
        if (options.terminal >= 0) {
            setsid();
            ioctl(options.terminal, TIOCSCTTY, 0);
            dup2(options.terminal, 0);
            dup2(options.terminal, 1);
            dup2(options.terminal, 2);
            if (options.terminal > 2)
                close(options.terminal);
        } else if (options.newProcessGroup) {
            setpgid(0, 0);
        }
        for (int fd : options.inherit) {
            int flags = fcntl(fd, F_GETFD);
            if (flags >= 0)
                fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC);
        }
        for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGHUP, SIGTERM, SIGCHLD})
            signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (folder && chdir(folder) != 0) {
            err = errno;
        } else {
            execve(argv[0], argv.data(), envp);
            err = errno;
        }
        (void)!write(report[1], &err, sizeof err);
        _exit(127);
    }
    int forkError = errno;
    close(report[1]);
    if (pid < 0) {
        close(report[0]);
        if (error)
            *error = forkError;
        return -1;
    }
    int err = 0;
    ssize_t n;
    while ((n = read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (n > 0) {  // the exec failed: the child has ended already
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        if (error)
            *error = err;
        return -1;
    }
    return pid;
}

int OpenProcessFd(pid_t pid)
{
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

bool WaitProcessFd(int pidfd, int timeoutMs)
{
    pollfd p{pidfd, POLLIN, 0};
    for (;;) {
        int r = poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        return r > 0;
    }
}

bool HasEnded(int pidfd)
{
    return WaitProcessFd(pidfd, 0);
}

}  // namespace proc
