#include "platform/ForkExec.h"
#include "platform/Process.h"

#include "tests/core/TestEnv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

using namespace testenv;

// Runs the child to its end with its standard output on a pipe; the output.
std::string RunChild(const std::vector<std::string>& argv, proc::ChildSetup setup)
{
    int out[2];
    EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
    setup.stdOut = out[1];
    proc::ForkedChild child = proc::ForkExec(argv[0], argv, setup);
    ::close(out[1]);
    EXPECT_GT(child.pid, 0);
    EXPECT_EQ(proc::AwaitExec(child.report), 0);
    std::string text;
    char buf[256];
    ssize_t n;
    while ((n = ::read(out[0], buf, sizeof buf)) > 0)
        text.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    ::waitpid(child.pid, nullptr, 0);
    return text;
}

TEST(ForkExec, ChildKeepsOnlyChosenDescriptors)
{
    // Neither descriptor is close-on-exec: only the chosen one may reach the child.
    int kept[2], leaked[2];
    ASSERT_EQ(::pipe(kept), 0);
    ASSERT_EQ(::pipe(leaked), 0);
    proc::ChildSetup setup;
    setup.inherit = {kept[1]};
    const std::string script = "[ -e /proc/self/fd/" + std::to_string(kept[1]) + " ] && echo kept; [ -e /proc/self/fd/" +
                               std::to_string(leaked[1]) + " ] && echo leaked; echo end";
    EXPECT_EQ(RunChild({"/bin/sh", "-c", script}, setup), "kept\nend\n");
    for (int fd : {kept[0], kept[1], leaked[0], leaked[1]})
        ::close(fd);
}

TEST(ForkExec, ChildOfAProcessWithManyDescriptorsGetsOnlyItsPlacedOne)
{
    // A running Velmo holds many descriptors, none of them meant for tools; the one a child needs goes to a
    // fixed low number. Descriptors are taken up to past 1000, none close-on-exec.
    std::vector<int> held;
    for (int i = 0; i < 1000; ++i) {
        const int fd = ::open("/dev/null", O_RDONLY);
        ASSERT_GE(fd, 0);
        held.push_back(fd);
    }
    int end[2];
    ASSERT_EQ(::pipe(end), 0);
    proc::ChildSetup setup;
    setup.placed = {{end[1], 3}};
    const std::string script = "[ -e /proc/self/fd/" + std::to_string(held.back()) + " ] && echo leaked; [ -e /proc/self/fd/" +
                               std::to_string(end[1]) + " ] && echo unplaced; echo done >&3; echo end";
    EXPECT_EQ(RunChild({"/bin/sh", "-c", script}, setup), "end\n");
    ::close(end[1]);
    char buf[16] = {};
    EXPECT_EQ(::read(end[0], buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "done\n");
    ::close(end[0]);
    for (int fd : held)
        ::close(fd);
}

TEST(ForkExec, ChildStartsWithDefaultSignalsWhateverTheCallerSetUp)
{
    struct sigaction ignore {}, oldPipe {}, oldUsr {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &oldPipe);
    ::sigaction(SIGUSR2, &ignore, &oldUsr);
    sigset_t blocked, oldMask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    ::pthread_sigmask(SIG_BLOCK, &blocked, &oldMask);
    for (auto grouping : {proc::Grouping::Inherit, proc::Grouping::NewGroup, proc::Grouping::NewSession}) {
        proc::ChildSetup setup;
        setup.grouping = grouping;
        EXPECT_EQ(RunChild({"/bin/grep", "-E", "^Sig(Ign|Blk)", "/proc/self/status"}, setup),
                  "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
    }
    ::pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    ::sigaction(SIGPIPE, &oldPipe, nullptr);
    ::sigaction(SIGUSR2, &oldUsr, nullptr);
}

TEST(ForkExec, FailedStartIsToldWithItsReason)
{
    const std::string dir = Scratch("forkexec");
    fsys::WriteFileAtomically(dir + "plain", "not executable");
    struct Case {
        std::string file, folder;
        int error;
    };
    for (const auto& c : {Case{dir + "missing", "", ENOENT}, Case{dir + "plain", "", EACCES},
                          Case{"/bin/true", dir + "no-folder", ENOENT}}) {
        proc::ChildSetup setup;
        setup.workingFolder = c.folder;
        proc::ForkedChild child = proc::ForkExec(c.file, {c.file}, setup);
        ASSERT_GT(child.pid, 0);
        EXPECT_EQ(proc::AwaitExec(child.report), c.error) << c.file;
        EXPECT_EQ(child.report, -1);
        int status = 0;
        ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
        EXPECT_EQ(WEXITSTATUS(status), 127);
    }
}

}  // namespace
