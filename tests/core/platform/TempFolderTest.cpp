#include "platform/TempFolder.h"

#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

TEST(PrivateTempFolder, SharedFoldersGetAPrivateSubfolder)
{
    const std::string root = std::string(std::getenv("TMPDIR")) + "/tf/";
    const std::string own = root + "own", shared = root + "shared";
    fsys::CreateDirectories(own);
    fsys::CreateDirectories(shared);
    ::chmod(own.c_str(), 0700);
    ::chmod(shared.c_str(), 01777);
    const std::string sub = shared + "/velmo-" + std::to_string(::getuid()) + "/";

    EXPECT_EQ(PrivateTempFolder(own), own + "/");
    EXPECT_EQ(PrivateTempFolder(shared), sub);
    struct stat st;
    ASSERT_EQ(::lstat(sub.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A subfolder left open to others is narrowed again.
    ::chmod(sub.c_str(), 0777);
    EXPECT_EQ(PrivateTempFolder(shared), sub);
    ASSERT_EQ(::lstat(sub.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A link planted in its place is never followed.
    ::rmdir(sub.c_str());
    ASSERT_EQ(::symlink(own.c_str(), sub.substr(0, sub.size() - 1).c_str()), 0);
    std::string error;
    EXPECT_EQ(PrivateTempFolder(shared, &error), "");
    EXPECT_NE(error.find("not a private folder"), std::string::npos);

    EXPECT_EQ(PrivateTempFolder(root + "missing", &error), "");
    EXPECT_FALSE(error.empty());
}
