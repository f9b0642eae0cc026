#pragma once
// Child processes, pipes and waitable signals of the POSIX layer.
#include <atomic>
#include <string>
#include <vector>

#include <sys/types.h>

// Child processes, pipes and waitable signals of the POSIX layer. A child is started from an argument
// vector (never through a shell) in a process group of its own, so that ending it ends everything it
// started. Waits are event-driven: a child's end (pidfd), a pipe and a signal are polled together.

// A manual-reset signal that any number of waits can include: once set it stays set, and every poll that
// includes its descriptor wakes at once. A poll that sees the descriptor readable orders nothing for the
// memory model: what the setting thread wrote before Set is visible to another thread once Await has
// returned (release and acquire on a flag of its own, set last, so that the waiter may then free it).
class TSignal {
public:
    TSignal();
    ~TSignal();
    TSignal(const TSignal&) = delete;
    TSignal& operator=(const TSignal&) = delete;

    void Set();
    // True once Set has begun.
    bool IsSet() const;
    // Returns once Set has ended, with everything the setting thread wrote before it visible.
    void Await() const;
    int Fd() const { return m_fd; }

private:
    int m_fd = -1;
    std::atomic<bool> m_set{false};
};

// Waits until one of the descriptors is readable (or hung up); returns its index, -1 on timeout.
// timeoutMs < 0 waits without a limit. Interrupted polls are resumed.
int WaitAny(const std::vector<int>& fds, int timeoutMs = -1);

// A pipe whose both ends are closed on exec; either end may be closed early.
struct TPipe {
    int Read = -1;
    int Write = -1;
    bool Open(std::string* error = nullptr);
    void CloseRead();
    void CloseWrite();
    ~TPipe();
};

struct TSpawnRequest {
    std::vector<std::string> Arguments;      // Arguments[0] is the program; searched on PATH without a "/"
    std::string WorkingFolder;                // empty: the caller's current folder
    const std::vector<char*>* Environment = nullptr;  // null-terminated NAME=value pointers; none: inherit
    int StdIn = -1, StdOut = -1, StdErr = -1;  // -1: inherit the caller's
};

class TChildProcess {
public:
    TChildProcess() = default;
    ~TChildProcess();  // an unreaped child is killed with its group and reaped
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    // Starts the child in a new process group. False with the reason in *error when it cannot be
    // started: missing program, no permission, missing working folder. Without waitForExec the call
    // returns as soon as the child exists; a start that fails after the checks here is then told by
    // StartFailed once the child has ended (it ends at once, with exit code 127).
    bool Spawn(const TSpawnRequest& request, std::string* error = nullptr, bool waitForExec = true);
    bool StartFailed();

    pid_t Pid() const { return m_pid; }
    // Readable once the child has ended (a pidfd); -1 when no child runs.
    int ExitFd() const { return m_pidfd; }
    bool Running() const { return m_pid > 0 && !m_reaped; }

    // Ends the child and everything in its process group at once.
    void KillGroup();
    // Asks the child's process group to end (SIGTERM), so that tools remove their own temporary files,
    // and kills what is left after graceMs.
    void StopGroup(int graceMs);
    // Waits for the child's end and reaps it; the exit code, or 128 + signal number for a signalled end.
    unsigned Wait();
    // Reaps the child when it has ended, ending first whatever it left running in its group; false while
    // it runs.
    bool TryWait(unsigned& exitCode);

private:
    void Finish(int status);

    pid_t m_pid = -1;
    int m_pidfd = -1;
    int m_report = -1;  // read end of the pipe on which the child tells a failed exec
    bool m_startFailed = false;
    bool m_reaped = false;
    unsigned m_exitCode = 0;
};

// Sets the scheduling nice value of the calling thread only; a refused raise is ignored.
void SetCurrentThreadNice(int nice);

// True when the program can be started: an executable file at that path, or, for a name without "/",
// an executable file of that name in a folder of PATH.
bool CanExecute(const std::string& program);
