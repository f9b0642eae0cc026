#pragma once
// Starting outside programs from an argument vector, never through a shell.
#include <string>
#include <vector>

// Starting outside programs from an argument vector. Nothing here goes through a shell, so a file name
// with blanks, quotes or "$" stays one argument.
namespace proc {

// The program's full path: a name with "/" is taken as it is, others are looked up on PATH (":"-separated,
// an empty entry is the current folder). Empty when no executable file of that name is found.
std::string FindExecutable(const std::string& name);

// Starts argv[0] (looked up on PATH) in folder (empty: the current one) in a session of its own and does
// not wait for it; no zombie is left behind. False with the reason when it could not be started.
bool StartDetached(const std::vector<std::string>& argv, const std::string& folder = std::string(),
                   std::string* error = nullptr);

struct RunResult {
    bool Started = false;
    int ExitCode = -1;     // -1 when it ended by a signal or was stopped at the time limit
    std::string Output;    // standard output; standard error is discarded
};
// Runs argv to its end (or until timeoutMs has passed, when it is killed) and collects its output.
RunResult RunAndCapture(const std::vector<std::string>& argv, int timeoutMs);

// Splits a parameter text at blanks; double quotes group blanks into one argument and are removed.
// With verbatim (one flag per byte of text), a flagged byte is always part of its argument, whatever it
// is: file names inserted into a command line are never split at their blanks or quotes.
std::vector<std::string> SplitParameters(const std::string& text, const std::vector<bool>* verbatim = nullptr);

}  // namespace proc
