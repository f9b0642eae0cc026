// The one place where Velmo starts a child process.
#include "platform/ForkExec.h"

#include "platform/Sanitizers.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

extern char** environ;

namespace proc {

namespace {

void ClearCloseOnExec(int fd)
{
    const int flags = ::fcntl(fd, F_GETFD);
    if (flags >= 0)
        ::fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC);
}

// Runs in the child between fork and exec: async-signal-safe calls only, nothing allocated.
[[noreturn]] void StartChild(const char* file, char* const* argv, char* const* envp, const char* folder,
                             const ChildSetup& setup, int maxFd, int report)
{
    if (setup.grouping == Grouping::Detached) {
        ::setsid();
        const pid_t child = ::fork();
        if (child != 0)
            ::_exit(child < 0 ? 1 : 0);
    }
    // Ignored signals and a blocked mask survive exec: the program must not inherit Velmo's.
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP)
            ::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    int fail = 0;
    int standard[3] = {setup.stdIn, setup.stdOut, setup.stdErr};
    if (setup.terminal >= 0) {
        ::setsid();
        ::ioctl(setup.terminal, TIOCSCTTY, 0);
        standard[0] = standard[1] = standard[2] = setup.terminal;
    } else if (setup.grouping == Grouping::NewSession) {
        ::setsid();
    } else if (setup.grouping == Grouping::NewGroup) {
        ::setpgid(0, 0);
    }
    for (int i = 0; i < 3 && !fail; ++i) {
        if (standard[i] == i)
            ClearCloseOnExec(i);
        else if (standard[i] >= 0 && ::dup2(standard[i], i) < 0)
            fail = errno;
    }
    // Descriptors that other parts of the program opened without close-on-exec must not leak into the
    // child; the report pipe stays open until the exec.
    if (::syscall(SYS_close_range, 3u, ~0u, 4u /* CLOSE_RANGE_CLOEXEC */) != 0)
        for (int fd = 3; fd < maxFd; ++fd)
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    for (int fd : setup.inherit)
        ClearCloseOnExec(fd);
    for (const auto& [fd, number] : setup.placed) {
        if (fd == number)
            ClearCloseOnExec(fd);
        else if (!fail && ::dup2(fd, number) < 0)
            fail = errno;
    }
    if (!fail && folder && ::chdir(folder) != 0)
        fail = errno;
    if (!fail) {
        ::execve(file, argv, envp);
        fail = errno;
    }
    while (::write(report, &fail, sizeof fail) < 0 && errno == EINTR) {
    }
    ::_exit(127);
}

struct TChildStart {
    const char* file;
    char* const* argv;
    char* const* envp;
    const char* folder;
    const ChildSetup* setup;
    int maxFd;
    int report;
};

int RunChild(void* arg)
{
    const auto* s = static_cast<const TChildStart*>(arg);
    StartChild(s->file, s->argv, s->envp, s->folder, *s->setup, s->maxFd, s->report);
}

constexpr size_t ChildStackSize = 64 * 1024;

}  // namespace

ForkedChild ForkExec(const std::string& file, const std::vector<std::string>& args, const ChildSetup& setup)
{
    ForkedChild result;
    // Everything the child needs is prepared here.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    char* const* envp = setup.environment ? setup.environment->data() : environ;
    const char* folder = setup.workingFolder.empty() ? nullptr : setup.workingFolder.c_str();
    rlimit files{};
    const int maxFd = ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < 65536
                          ? static_cast<int>(files.rlim_cur)
                          : 65536;
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        result.error = errno;
        return result;
    }
    // Out of the way of the low numbers that a placed descriptor may take in the child.
    if (report[1] < 10) {
        const int high = ::fcntl(report[1], F_DUPFD_CLOEXEC, 10);
        if (high >= 0) {
            ::close(report[1]);
            report[1] = high;
        }
    }
    pid_t pid = -1;
    int forkError = 0;
    if (setup.grouping == Grouping::Detached || sanitize::TracksStacks) {
        // The middle process of a detached start forks again, which needs a copy of its own. Under a
        // sanitizer that tracks each thread's stack, a child on a stack of ours aborts in its hooks.
        sigset_t all, old;
        sigfillset(&all);
        ::pthread_sigmask(SIG_SETMASK, &all, &old);
        pid = ::fork();
        if (pid == 0)
            StartChild(file.c_str(), argv.data(), envp, folder, setup, maxFd, report[1]);
        forkError = errno;
        ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    } else {
        // The child borrows this process's memory until its exec, as posix_spawn's does, on a stack of its
        // own, with this thread waiting: a copy of the memory would cost a copy of the page tables, for which
        // the forks of parallel build workers queue behind each other (measured: a fifth of a parallel
        // build of small files). Every signal stays blocked until the child has set them to their defaults,
        // so no handler of this process ever runs in it.
        TChildStart start{file.c_str(), argv.data(), envp, folder, &setup, maxFd, report[1]};
        void* stack = ::mmap(nullptr, ChildStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK,
                             -1, 0);
        if (stack == MAP_FAILED) {
            forkError = errno;
        } else {
            sigset_t all, old;
            sigfillset(&all);
            ::pthread_sigmask(SIG_SETMASK, &all, &old);
            pid = ::clone(RunChild, static_cast<char*>(stack) + ChildStackSize, CLONE_VM | CLONE_VFORK | SIGCHLD,
                          &start);
            forkError = errno;
            ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
            ::munmap(stack, ChildStackSize);
        }
    }
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        result.error = forkError;
        return result;
    }
    result.pid = pid;
    result.report = report[0];
    return result;
}

int AwaitExec(int& report)
{
    if (report < 0)
        return 0;
    // The pipe closes on a successful exec (or the child's end); otherwise it carries the reason.
    int childErrno = 0;
    ssize_t n;
    while ((n = ::read(report, &childErrno, sizeof childErrno)) < 0 && errno == EINTR) {
    }
    ::close(report);
    report = -1;
    return n == static_cast<ssize_t>(sizeof childErrno) ? (childErrno ? childErrno : EIO) : 0;
}

}  // namespace proc
