#include "platform/FileSystem.h"
#include "platform/Folders.h"

#include "tests/core/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace testenv;

TEST(Folders, TemporaryFoldersAreNewAndPrivate)
{
    const std::string base = Scratch("temporary");
    const std::string a = fsys::MakeTemporaryFolder(base + "build-");
    const std::string b = fsys::MakeTemporaryFolder(base + "build-");
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(a.back(), '/');
    EXPECT_EQ(a.rfind(base + "build-", 0), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(a.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(fsys::MakeTemporaryFolder(base + "no/such/"), "");
}

TEST(Folders, ListingAndRemovingTheFilesOfAFolder)
{
    const std::string dir = Scratch("walk");
    const std::string outside = Scratch("outside") + "kept.txt";
    ASSERT_TRUE(fsys::WriteFileAtomically(outside, "x"));
    const std::vector<std::string> names = {"a b.mod", "-lead.mod", "\xC3\xA9t\xC3\xA9.mod", "'q\".mod"};
    for (const auto& n : names)
        ASSERT_TRUE(fsys::WriteFileAtomically(dir + n, "m"));
    ASSERT_EQ(::symlink(outside.c_str(), (dir + "link").c_str()), 0);
    ASSERT_EQ(::symlink((dir + "nowhere").c_str(), (dir + "dangling").c_str()), 0);

    std::vector<std::string> listed = fsys::ListFolder(dir);
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> expected = names;
    expected.insert(expected.end(), {"link", "dangling"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(fsys::ListFolder(dir + "missing").empty());

    // A dangling link is taken: a file written under its name would land where it points.
    EXPECT_TRUE(fsys::EntryExists(dir + "dangling"));
    EXPECT_FALSE(fsys::FileExists(dir + "dangling"));
    EXPECT_FALSE(fsys::EntryExists(dir + "nowhere"));

    // Links go as links: what they point at stays.
    EXPECT_TRUE(fsys::RemoveFolderAndFiles(dir));
    EXPECT_FALSE(fsys::EntryExists(dir));
    EXPECT_TRUE(fsys::FileExists(outside));

    // A folder that holds a folder stays, and so does what that holds.
    const std::string nested = Scratch("nested");
    ASSERT_TRUE(fsys::CreateDirectories(nested + "sub"));
    ASSERT_TRUE(fsys::WriteFileAtomically(nested + "sub/x.mod", "m"));
    EXPECT_FALSE(fsys::RemoveFolderAndFiles(nested));
    EXPECT_TRUE(fsys::FileExists(nested + "sub/x.mod"));
    EXPECT_FALSE(fsys::RemoveFile(nested + "missing"));
}

}  // namespace
