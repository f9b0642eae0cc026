#include "platform/FileSystem.h"
#include "platform/Process.h"

#include "tests/core/TestEnv.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using testenv::FileText;
using testenv::Scratch;

namespace {

std::string LinkOf(const std::string& path)
{
    char buf[4096];
    const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
    return n < 0 ? std::string() : std::string(buf, static_cast<size_t>(n));
}

bool IsLink(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

TEST(AtomicWrite, WritesThroughLinksAndKeepsThem)
{
    const struct {
        const char* name;
        const char* link;     // the link's text in the folder ("" none: a plain file)
        const char* target;   // the file that the save must write, relative to the folder
        bool targetExists;
    } cases[] = {
        {"plain new file", "", "plain.f", false},
        {"link to a file", "real.f", "real.f", true},
        {"dangling link", "made.f", "made.f", false},
        {"dangling link into a subfolder", "sub/deep.f", "sub/deep.f", false},
        {"link to a link", "hop.f", "last.f", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = Scratch(std::string("links-") + std::to_string(&c - cases));
        fsys::CreateDirectories(dir + "sub");
        const std::string saved = *c.link ? dir + "saved.f" : dir + c.target;
        if (*c.link) {
            ASSERT_EQ(::symlink(c.link, saved.c_str()), 0);
        }
        if (std::string(c.name) == "link to a link") {
            ASSERT_EQ(::symlink("last.f", (dir + "hop.f").c_str()), 0);
        }
        if (c.targetExists) {
            ASSERT_TRUE(fsys::WriteFileAtomically(dir + c.target, "old"));
        }
        std::string error;
        ASSERT_TRUE(fsys::WriteFileAtomically(saved, "new text", &error)) << error;
        EXPECT_EQ(FileText(dir + c.target), "new text");
        if (*c.link) {
            EXPECT_TRUE(IsLink(saved));
            EXPECT_EQ(LinkOf(saved), c.link);
        }
    }
}

TEST(AtomicWrite, LinkLoopIsRefusedAndKept)
{
    const std::string dir = Scratch("loop");
    ASSERT_EQ(::symlink("b.f", (dir + "a.f").c_str()), 0);
    ASSERT_EQ(::symlink("a.f", (dir + "b.f").c_str()), 0);
    std::string error;
    EXPECT_FALSE(fsys::WriteFileAtomically(dir + "a.f", "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(LinkOf(dir + "a.f"), "b.f");
}

TEST(AtomicWrite, StaleTemporariesOfKilledSavesGoOthersStay)
{
    const std::string dir = Scratch("stale");
    // What a save killed before its rename leaves, one that a running save holds, and files of the user.
    const std::string stale = dir + ".prog.f.velmo-Ab12Cd", held = dir + ".other.f.velmo-Xy34Zw";
    const std::string own[] = {dir + ".prog.f.Ab12Cd", dir + ".prog.f.velmo-toolong1", dir + "prog.f.velmo-Ab12Cd"};
    for (const std::string& p : {stale, held, own[0], own[1], own[2]})
        std::ofstream(p) << "part";
    const int holder = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    ASSERT_TRUE(fsys::WriteFileAtomically(dir + "prog.f", "saved"));
    EXPECT_FALSE(fsys::FileExists(stale));
    EXPECT_TRUE(fsys::FileExists(held));
    for (const std::string& p : own)
        EXPECT_TRUE(fsys::FileExists(p)) << p;
    ::close(holder);
}

// The order of the calls that make a save survive a power cut, seen from outside the process.
TEST(AtomicWrite, SyncsTheFileBeforeTheRenameAndTheFolderAfterIt)
{
    const std::string strace = proc::FindExecutable("strace");
    if (strace.empty())
        GTEST_SKIP() << "no strace";
    const std::string dir = Scratch("traced");
    const std::string log = dir + "calls.log", target = dir + "prog.f";
    const auto run = proc::RunAndCapture({strace, "-qq", "-o", log, "-e", "trace=openat,fsync,fdatasync,rename,renameat,renameat2",
                                          VELMO_BIN_DIR "/write_atomically", target, "text"},
                                         20000);
    ASSERT_EQ(run.ExitCode, 0);
    EXPECT_EQ(FileText(target), "text");
    std::istringstream calls(FileText(log));
    const std::regex created(R"re(^openat\(.*"(.*/\.prog\.f\.velmo-\w{6})", .*O_CREAT.*\)\s*= (\d+))re");
    const std::regex folder(R"re(^openat\(.*")re" + dir + R"re(", .*O_DIRECTORY.*\)\s*= (\d+))re");
    const std::regex sync(R"re(^f(data)?sync\((\d+)\)\s*= 0)re");
    const std::regex renamed(R"re(^rename(at2?)?\(.*"(.*/\.prog\.f\.velmo-\w{6})", .*"([^"]*)".*\)\s*= 0)re");
    std::string tempFd, folderFd;
    bool fileSynced = false, renamedAfterSync = false, folderSynced = false;
    for (std::string line; std::getline(calls, line);) {
        std::smatch m;
        if (std::regex_search(line, m, created))
            tempFd = m[2];
        else if (renamedAfterSync && std::regex_search(line, m, folder))
            folderFd = m[1];
        else if (std::regex_search(line, m, sync)) {
            fileSynced = fileSynced || (!tempFd.empty() && m[2] == tempFd && !renamedAfterSync);
            folderSynced = folderSynced || (!folderFd.empty() && m[2] == folderFd);
        } else if (std::regex_search(line, m, renamed))
            renamedAfterSync = fileSynced && m[3] == target;
    }
    EXPECT_TRUE(fileSynced) << FileText(log);
    EXPECT_TRUE(renamedAfterSync) << FileText(log);
    EXPECT_TRUE(folderSynced) << FileText(log);
}
