// Starting outside programs from an argument vector, never through a shell.
#include "platform/Process.h"

#include "platform/FileSystem.h"
#include "platform/ForkExec.h"
#include "platform/ProcessSpawn.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace proc {

namespace {

bool IsExecutableFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindExecutable(const std::string& name)
{
    if (name.empty())
        return {};
    if (name.find('/') != std::string::npos)
        return IsExecutableFile(name) ? name : std::string();
    const char* pathVar = std::getenv("PATH");
    const std::string path = pathVar ? pathVar : "/usr/local/bin:/usr/bin:/bin";
    size_t pos = 0;
    while (true) {
        size_t end = path.find(':', pos);
        std::string dir = path.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        std::string candidate = dir.empty() ? "./" + name : fsys::IncludeTrailingSeparator(dir) + name;
        if (IsExecutableFile(candidate))
            return dir.empty() ? fsys::AbsolutePath(candidate) : candidate;
        if (end == std::string::npos)
            return {};
        pos = end + 1;
    }
}

bool StartDetached(const std::vector<std::string>& argv, const std::string& folder, std::string* error)
{
    if (argv.empty()) {
        if (error)
            *error = "nothing to start";
        return false;
    }
    const std::string program = FindExecutable(argv[0]);
    if (program.empty()) {
        if (error)
            *error = argv[0] + ": program not found";
        return false;
    }
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ChildSetup setup;
    setup.grouping = Grouping::Detached;
    setup.stdIn = devNull;
    setup.workingFolder = folder;
    ForkedChild middle = ForkExec(program, argv, setup);
    if (devNull >= 0)
        ::close(devNull);
    if (middle.pid < 0) {
        if (error)
            *error = fsys::ErrnoText(middle.error);
        return false;
    }
    int status = 0;
    WaitForEnd(middle.pid, &status);
    if (const int childErr = AwaitExec(middle.report)) {
        if (error)
            *error = program + ": " + fsys::ErrnoText(childErr);
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (error)
            *error = "could not create the process";
        return false;
    }
    return true;
}

RunResult RunAndCapture(const std::vector<std::string>& argv, int timeoutMs)
{
    RunResult result;
    if (argv.empty())
        return result;
    const std::string program = FindExecutable(argv[0]);
    if (program.empty())
        return result;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return result;
    // Standard input reads nothing and standard error is discarded.
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ChildSetup setup;
    setup.stdIn = devNull;
    setup.stdOut = out[1];
    setup.stdErr = devNull;
    ForkedChild child = ForkExec(program, argv, setup);
    ::close(out[1]);
    if (devNull >= 0)
        ::close(devNull);
    int status = 0;
    if (child.pid > 0 && AwaitExec(child.report) != 0) {
        WaitForEnd(child.pid, &status);
        child.pid = -1;
    }
    if (child.pid < 0) {
        ::close(out[0]);
        return result;
    }
    const pid_t pid = child.pid;
    result.Started = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool killed = false;
    char buf[4096];
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            ::kill(pid, SIGKILL);
            killed = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        result.Output.append(buf, static_cast<size_t>(n));
    }
    ::close(out[0]);
    WaitForEnd(pid, &status);
    if (!killed && WIFEXITED(status))
        result.ExitCode = WEXITSTATUS(status);
    return result;
}

std::vector<std::string> SplitParameters(const std::string& text, const std::vector<bool>* verbatim)
{
    std::vector<std::string> out;
    std::string current;
    bool inArg = false, quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (verbatim && i < verbatim->size() && (*verbatim)[i]) {
            current += c;
            inArg = true;
        } else if (c == '"') {
            quoted = !quoted;
            inArg = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inArg)
                out.push_back(current);
            current.clear();
            inArg = false;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (inArg)
        out.push_back(current);
    return out;
}

}  // namespace proc
