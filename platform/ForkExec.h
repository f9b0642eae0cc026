#pragma once
// The one place where Velmo starts a child process: every front end (build tools, the console wrapper,
// terminal windows, detached programs, captured runs) describes the child and this starts and sets it up.
#include <string>
#include <utility>
#include <sys/types.h>
#include <vector>

namespace proc {

enum class Grouping {
    Inherit,     // stays in the caller's process group
    NewGroup,    // leads a new process group, so that a signal reaches it and its children alone
    NewSession,  // leads a new session (and group), with no controlling terminal unless one is given
    Detached,    // a grandchild in a session of its own, re-parented at once: nobody has to reap it
};

struct ChildSetup {
    Grouping grouping = Grouping::Inherit;
    // When >= 0: the child leads a new session with this terminal as its controlling terminal and as its
    // standard input, output and error (StdIn/StdOut/StdErr are then ignored).
    int terminal = -1;
    int stdIn = -1, stdOut = -1, stdErr = -1;  // -1: the caller's
    // Descriptors that the child keeps under their own numbers; every other one from 3 up is closed.
    std::vector<int> inherit;
    // {descriptor, number}: the child gets the descriptor under that number (below 10, a shell can name it
    // in a redirection). Numbers must not be another pair's descriptor.
    std::vector<std::pair<int, int>> placed;
    std::string workingFolder;                        // empty: the caller's current folder
    const std::vector<char*>* environment = nullptr;  // NAME=value pointers ending in null; none: inherit
};

struct ForkedChild {
    pid_t pid = -1;   // for Grouping::Detached the short-lived middle process, which the caller reaps
    int report = -1;  // read end of the pipe on which a failed start is told; see AwaitExec
    int error = 0;    // errno when no child could be forked
};

// Starts a child (a clone that borrows this process's memory until its exec; a fork for Grouping::Detached
// and in a build with AddressSanitizer or ThreadSanitizer)
// and, in it, executes file (a path, never searched) with argv. Signal dispositions and
// the signal mask start at their defaults whatever the caller set up.
ForkedChild ForkExec(const std::string& file, const std::vector<std::string>& argv, const ChildSetup& setup);

// Waits until the child has executed its program or failed to; 0, or the errno of the failed step.
// Closes the report descriptor and sets it to -1.
int AwaitExec(int& report);

}  // namespace proc
