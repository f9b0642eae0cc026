#include "tests/core/TestEnv.h"
#include "ui/commands/FileHistory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

std::string MakeFile(const std::string& name)
{
    const std::string path = testenv::Scratch("history") + "" + name;
    fsys::WriteFileAtomically(path, "      end\n");
    return path;
}

}  // namespace

TEST(FileHistory, AddKeepsOneEntryPerFileMostRecentFirstAndSkipsMissingFiles)
{
    TFileHistory history;
    int changes = 0;
    history.OnChange = [&] { ++changes; };
    const std::string a = MakeFile("a.f"), b = MakeFile("b b.f");
    history.Add(a);
    history.Add(b);
    history.Add(a);
    EXPECT_EQ(history.Names(), (std::vector<std::string>{a, b}));
    // The same file by another name (a link) replaces the entry too.
    const std::string link = testenv::Scratch("history") + "link.f";
    ASSERT_EQ(::symlink(b.c_str(), link.c_str()), 0);
    history.Add(link);
    EXPECT_EQ(history.Names(), (std::vector<std::string>{link, a}));
    EXPECT_EQ(changes, 4);
    history.Add(testenv::Scratch("history") + "missing.f");
    history.Add(testenv::Scratch("history"));  // a folder
    EXPECT_EQ(history.Names().size(), 2u);
    EXPECT_EQ(changes, 4);
}

TEST(FileHistory, MenuShowsThirtySixEntriesProjectsFirstNumberedZeroToZ)
{
    TFileHistory history;
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i)
        names.push_back("/p/" + std::to_string(i) + (i % 10 == 3 ? ".FPR" : ".f"));
    names[1] = "/p/R&D.f";
    history.Assign(names);
    const auto entries = history.MenuEntries();
    ASSERT_EQ(entries.size(), 36u);
    // Projects 3, 13, 23, 33 lead; the sources follow in list order.
    EXPECT_EQ(entries[0].Caption, "&0  /p/3.FPR");
    EXPECT_EQ(entries[3].Caption, "&3  /p/33.FPR");
    EXPECT_TRUE(entries[3].Project);
    EXPECT_EQ(entries[4].Caption, "&4  /p/0.f");
    EXPECT_EQ(entries[5].Caption, "&5  /p/R&&D.f");  // the name's own "&" is no access key
    EXPECT_EQ(entries[10].Caption, "&A  /p/7.f");
    EXPECT_EQ(entries[35].Caption, "&Z  /p/35.f");
    EXPECT_EQ(entries[35].Position, 35);
    EXPECT_EQ(entries[0].Position, 3);
}

TEST(FileHistory, NamesThatAreNotUtf8AreKeptByteForByte)
{
    TFileHistory history;
    const std::string odd = MakeFile("-caf\xe9 \"x\".f");
    history.Add(odd);
    ASSERT_EQ(history.Names().size(), 1u);
    EXPECT_EQ(history.Names()[0], odd);
    history.Remove(odd);
    EXPECT_TRUE(history.Empty());
}

TEST(FileHistory, AnUpdateTellsItsChangesOnceAtTheEnd)
{
    TFileHistory history;
    int changes = 0;
    history.OnChange = [&] { ++changes; };
    history.BeginUpdate();
    for (const char* name : {"u1.f", "u2.f", "u1.f"})
        history.Add(MakeFile(name));
    EXPECT_EQ(changes, 0);
    history.EndUpdate();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(history.Names().size(), 2u);
    history.BeginUpdate();
    history.EndUpdate();  // nothing changed: nothing told
    EXPECT_EQ(changes, 1);
}
