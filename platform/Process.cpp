// Starting outside programs from an argument vector, never through a shell.
#include "platform/Process.h"

#include "platform/FileSystem.h"
#include "platform/ForkExec.h"
#include "platform/ProcessSpawn.h"

#include <cerrno>
#include <cstdint>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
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

namespace {

void SetNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Runs argv with input on its standard input (none: /dev/null), collecting standard output and, with
// errors, standard error; the program is killed at the time limit or when it writes more than maxOutput.
RunResult Run(const std::vector<std::string>& argv, const std::string* input, int timeoutMs, size_t maxOutput,
              std::string* errors)
{
    RunResult result;
    if (argv.empty())
        return result;
    const std::string program = FindExecutable(argv[0]);
    if (program.empty())
        return result;
    int out[2], err[2] = {-1, -1}, in[2] = {-1, -1};
    if (::pipe2(out, O_CLOEXEC) != 0)
        return result;
    if ((errors && ::pipe2(err, O_CLOEXEC) != 0) || (input && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0)) {
        for (int fd : {out[0], out[1], err[0], err[1], in[0], in[1]})
            if (fd >= 0)
                ::close(fd);
        return result;
    }
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ChildSetup setup;
    setup.stdIn = input ? in[0] : devNull;
    setup.stdOut = out[1];
    setup.stdErr = errors ? err[1] : devNull;
    ForkedChild child = ForkExec(program, argv, setup);
    for (int fd : {out[1], err[1], in[0], devNull})
        if (fd >= 0)
            ::close(fd);
    int status = 0;
    if (child.pid > 0 && AwaitExec(child.report) != 0) {
        WaitForEnd(child.pid, &status);
        child.pid = -1;
    }
    if (child.pid < 0) {
        for (int fd : {out[0], err[0], in[1]})
            if (fd >= 0)
                ::close(fd);
        return result;
    }
    const pid_t pid = child.pid;
    result.Started = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool killed = false;
    size_t written = 0;
    int inFd = in[1], outFd = out[0], errFd = err[0];
    if (inFd >= 0)
        SetNonBlocking(inFd);
    if (inFd >= 0 && input->empty())
        ::close(inFd), inFd = -1;
    char buf[65536];
    while (outFd >= 0 || errFd >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0 || result.Output.size() > maxOutput) {
            ::kill(pid, SIGKILL);
            killed = true;
            break;
        }
        pollfd p[3] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}, {inFd, POLLOUT, 0}};
        const int ready = ::poll(p, 3, static_cast<int>(left.count()));
        if (ready <= 0)
            continue;
        if (p[2].revents) {
            // A socket: a program that has gone gives a failed send, not SIGPIPE.
            const ssize_t n = ::send(inFd, input->data() + written, input->size() - written, MSG_NOSIGNAL);
            if (n > 0)
                written += static_cast<size_t>(n);
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input->size())
                ::close(inFd), inFd = -1;  // all given, or the program stopped reading
        }
        for (int k = 0; k < 2; ++k) {
            int& fd = k == 0 ? outFd : errFd;
            if (!p[k].revents)
                continue;
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ::close(fd);
                fd = -1;
                continue;
            }
            if (k == 0)
                result.Output.append(buf, static_cast<size_t>(n));
            else if (errors->size() < 65536)
                errors->append(buf, static_cast<size_t>(n));
        }
    }
    for (int fd : {outFd, errFd, inFd})
        if (fd >= 0)
            ::close(fd);
    WaitForEnd(pid, &status);
    if (!killed && WIFEXITED(status))
        result.ExitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace

RunResult RunAndCapture(const std::vector<std::string>& argv, int timeoutMs)
{
    return Run(argv, nullptr, timeoutMs, SIZE_MAX, nullptr);
}

RunResult RunWithInput(const std::vector<std::string>& argv, const std::string& input, int timeoutMs,
                       size_t maxOutput, std::string* errors)
{
    return Run(argv, &input, timeoutMs, maxOutput, errors);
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
