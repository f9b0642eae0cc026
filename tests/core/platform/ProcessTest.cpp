#include "platform/FileSystem.h"
#include "platform/PrivateFolder.h"
#include "platform/Process.h"

#include "tests/core/TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace testenv;

TEST(Process, RunsAnArgumentVectorWithoutAShell)
{
    auto r = proc::RunAndCapture({"printf", "%s|", "a b", "$(x)", "\"q\""}, 5000);
    EXPECT_TRUE(r.Started);
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Output, "a b|$(x)|\"q\"|");
    EXPECT_EQ(proc::RunAndCapture({"sh", "-c", "exit 3"}, 5000).ExitCode, 3);
    EXPECT_FALSE(proc::RunAndCapture({"no-such-program-here"}, 5000).Started);

    const auto start = std::chrono::steady_clock::now();
    auto slow = proc::RunAndCapture({"sleep", "20"}, 200);
    EXPECT_EQ(slow.ExitCode, -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(Process, StartsDetachedInTheGivenFolder)
{
    const std::string dir = Scratch("detached");
    const std::string marker = dir + "marker";
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(proc::StartDetached({"sh", "-c", "pwd > \"$1\".tmp; sleep 1; mv \"$1\".tmp \"$1\"", "sh", marker}, dir));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));  // not waited for
    std::string text;
    for (int i = 0; i < 100 && !fsys::ReadFile(marker, text); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(text, dir.substr(0, dir.size() - 1) + "\n");

    std::string error;
    EXPECT_FALSE(proc::StartDetached({"no-such-program-here"}, "", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(proc::StartDetached({"true"}, dir + "missing-folder", &error));
}

TEST(Process, FindsExecutablesOnPath)
{
    EXPECT_EQ(proc::FindExecutable("sh").back(), 'h');
    EXPECT_EQ(proc::FindExecutable("/bin/sh"), "/bin/sh");
    const std::string dir = Scratch("pathsearch");
    fsys::WriteFileAtomically(dir + "plain", "not executable");
    const char* old = std::getenv("PATH");
    const std::string saved = old ? old : "";
    ::setenv("PATH", (dir + ":/usr/bin:/bin").c_str(), 1);
    EXPECT_EQ(proc::FindExecutable("plain"), "");
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(proc::SplitParameters("a \"b c\"  d\"e f\" \"\""),
              (std::vector<std::string>{"a", "b c", "de f", ""}));
}

TEST(PrivateBuildFolder, SharedFoldersGetAPrivateSubfolder)
{
    const std::string shared = Scratch("shared-tmp");
    ::chmod(shared.c_str(), 01777);
    const std::string own = shared + "velmo-" + std::to_string(::geteuid()) + "/";
    EXPECT_EQ(fsys::PrivateBuildFolder(shared), own);
    struct stat st {};
    ASSERT_EQ(::lstat(own.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ::chmod(own.c_str(), 0755);  // loosened by someone: tightened again
    EXPECT_EQ(fsys::PrivateBuildFolder(shared.substr(0, shared.size() - 1)), own);
    ::lstat(own.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A planted link in the subfolder's place is refused, never followed.
    const std::string trap = Scratch("trap-shared");
    ::chmod(trap.c_str(), 01777);
    const std::string target = Scratch("attacker-target");
    const std::string planted = trap + "velmo-" + std::to_string(::geteuid());
    ASSERT_EQ(::symlink(target.c_str(), planted.c_str()), 0);
    std::string error;
    EXPECT_EQ(fsys::PrivateBuildFolder(trap, &error), "");
    EXPECT_FALSE(error.empty());

    // A folder of this user alone is used as it is.
    const std::string mine = Scratch("mine");
    ::chmod(mine.c_str(), 0700);
    EXPECT_EQ(fsys::PrivateBuildFolder(mine), mine);
    EXPECT_EQ(fsys::PrivateBuildFolder(mine + "missing"), "");
}

}  // namespace
