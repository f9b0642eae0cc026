#pragma once
// Starting child processes that keep chosen descriptors or lead a session on a terminal (what the console
// wrapper needs), with an argument vector, never through a shell; and waiting for them through
// a process descriptor, so that a child's end can be polled together with pipes and stop signals.
#include <string>
#include <utility>
#include <sys/types.h>
#include <vector>

namespace proc {

struct SpawnOptions {
    // Descriptors that the child keeps under their own numbers; every other one from 3 up is closed.
    std::vector<int> inherit;
    // {descriptor, number}: the child gets the descriptor under that number (see ChildSetup::placed).
    std::vector<std::pair<int, int>> placed;
    // When >= 0: the child leads a new session with this terminal as its controlling terminal and as its
    // standard input, output and error.
    int terminal = -1;
    // The child leads a new process group (so that a signal can reach it and its children alone).
    bool newProcessGroup = false;
    // Working folder of the child; empty keeps the parent's.
    std::string workingFolder;
    // NAME=value pointers ending in a null pointer; none: the parent's environment.
    const std::vector<char*>* environment = nullptr;
};

// Starts argv[0] (a path, not searched on PATH) with the arguments. -1 when the child cannot be started
// (fork failed, missing file, no permission to execute); *error then holds the errno value.
pid_t Spawn(const std::vector<std::string>& argv, const SpawnOptions& options, int* error = nullptr);

// Reaps the child pid: waitpid(2) that waits on after a signal. The pid, or -1 (errno set) when there was
// none to reap; *status gets the wait status.
pid_t WaitForEnd(pid_t pid, int* status = nullptr);

// Reaps the child pid if it has ended, without waiting.
void ReapIfEnded(pid_t pid);

// A descriptor that polls readable once the process has ended; -1 when the kernel offers none.
int OpenProcessFd(pid_t pid);
// True when the process of pidfd has ended within the time (negative: without limit).
bool WaitProcessFd(int pidfd, int timeoutMs);
// True when the process has ended (it is not reaped).
bool HasEnded(int pidfd);

}  // namespace proc
