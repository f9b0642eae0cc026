#include "platform/FileLock.h"
#include "platform/FileSystem.h"

#include "tests/core/TestEnv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

TEST(FileLock, ASecondHolderFindsItTakenUntilTheFirstGoes)
{
    const std::string path = testenv::Scratch("file-lock") + "velmo.lock";
    auto first = std::make_unique<fsys::TFileLock>();
    EXPECT_EQ(first->TryLock(path), fsys::TFileLock::TResult::Held);
    fsys::TFileLock second;
    EXPECT_EQ(second.TryLock(path), fsys::TFileLock::TResult::Taken);
    EXPECT_FALSE(second.IsHeld());
    first.reset();
    EXPECT_EQ(second.TryLock(path), fsys::TFileLock::TResult::Held);
}

TEST(FileLock, ALinkOrAMissingFolderIsNoLock)
{
    const std::string folder = testenv::Scratch("file-lock-link");
    ASSERT_TRUE(fsys::WriteFileAtomically(folder + "target", ""));
    ASSERT_EQ(::symlink((folder + "target").c_str(), (folder + "link").c_str()), 0);
    fsys::TFileLock viaLink, nowhere;
    EXPECT_EQ(viaLink.TryLock(folder + "link"), fsys::TFileLock::TResult::Failed);
    EXPECT_EQ(nowhere.TryLock(folder + "missing/velmo.lock"), fsys::TFileLock::TResult::Failed);
}

TEST(FileStatus, TellsFilesFoldersAndOthersApart)
{
    const std::string folder = testenv::Scratch("file-status");
    ASSERT_TRUE(fsys::WriteFileAtomically(folder + "five", "12345"));
    ASSERT_EQ(::mkfifo((folder + "fifo").c_str(), 0600), 0);
    using K = fsys::TFileStatus::TKind;
    const auto file = fsys::StatusOf(folder + "five");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Kind, K::Regular);
    EXPECT_EQ(file->Size, 5u);
    EXPECT_EQ(fsys::StatusOf(folder)->Kind, K::Folder);
    EXPECT_EQ(fsys::StatusOf(folder + "fifo")->Kind, K::Other);
    int err = 0;
    EXPECT_FALSE(fsys::StatusOf(folder + "missing", &err));
    EXPECT_EQ(err, ENOENT);
}
