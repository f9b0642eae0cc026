// System calls live in platform/: every other folder reaches the system through it, so that EINTR,
// close-on-exec and the like are dealt with in one place.
#include "tests/support/SourceLines.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// A direct call with arguments: member calls such as widget.close() or close() of a window are not the
// system's.
const std::regex& DirectSystemCall()
{
    static const std::regex call(
        R"re((^|[^.>\w])(::)?(pipe2|pipe|eventfd|socketpair|forkpty|openpty|flock|sigaction|kill|close|)re"
        R"re(stat|lstat|fstat|poll|dup2|fcntl|waitpid|access|unlink|chmod)\s*\(\s*[^)\s])re");
    return call;
}

bool CallsTheSystem(std::string line)
{
    if (const auto comment = line.find("//"); comment != std::string::npos)
        line.erase(comment);
    return std::regex_search(line, DirectSystemCall());
}

TEST(SystemCallBoundary, TheCheckTellsSystemCallsFromMemberCalls)
{
    const struct {
        const char* line;
        bool direct;
    } cases[] = {
        {"    ::close(fd);", true},
        {"    close(m_stop);", true},
        {"        kill(-pid, SIGKILL);", true},
        {"    if (pipe2(end, O_CLOEXEC) != 0) {", true},
        {"    fcntl(master, F_SETFL, flags);", true},
        {"    if (::stat(name.c_str(), &st) != 0)", true},
        {"    x = f(eventfd(0, EFD_CLOEXEC));", true},
        {"        main.close();", false},
        {"    if (!window->SubWindow()->close()) {", false},
        {"            close();", false},
        {"    fdio::Close(fd);", false},
        {"    sig::SendToGroup(pid, SIGTERM);", false},
        {"    m_process.kill();", false},
        {"    // close(fd) releases the lock", false},
        {"    struct stat st {};", false},
        {"    waitpid(pid, nullptr, WNOHANG);", true},
        {"    ::unlink(path);", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CallsTheSystem(c.line), c.direct) << c.line;
}

TEST(SystemCallBoundary, NoFolderButPlatformCallsTheSystemDirectly)
{
    const std::string found =
        ProgramSourceLinesWhere({"platform", "tests", "bench", "fuzz", "docs", "scripts"}, CallsTheSystem);
    EXPECT_EQ(found, "") << "move these calls into platform/";
}

}  // namespace
