#include "project/Desktop.h"

#include "config/Config.h"
#include "config/Items.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Folder(const char* name)
{
    const std::string dir = std::string(std::getenv("TMPDIR")) + "/" + name + "/";
    fsys::CreateDirectories(dir);
    return dir;
}

std::string Read(const std::string& path)
{
    std::string bytes;
    fsys::ReadFile(path, bytes);
    return bytes;
}

TEST(Desktop, NamesThatWouldLeaveTheFolderAreRefused)
{
    struct Row {
        std::string name;
        bool valid;
    } rows[] = {{"Coding", true},     {"my desk", true}, {"-x", true},   {"Bühne", true}, {"it's \"q\"", true},
                {"", false},          {".", false},      {"..", false},  {"a/b", false},  {"../up", false},
                {std::string("a\0b", 3), false}};
    for (const Row& r : rows)
        EXPECT_EQ(IsValidDesktopName(r.name), r.valid) << r.name;
}

TEST(Desktop, NamedDesktopReadsItsFileAndFallsBackToTheStore)
{
    const std::string dir = Folder("named");
    TIniConfig store(dir + "velmo.ini");
    store.WriteValue(Item::FilesWindow, SettingValue("0,,,,,1,2,3,4"));
    store.WriteValue(Item::Statusbar, SettingValue(false));
    fsys::WriteFileAtomically(dir + "Coding.dsk", "[Desktop]\nMessages window=1,BottomMiddleDock\nStatusbar=1\n");
    TDesktopNormal desk("Coding", dir, store);
    EXPECT_EQ(desk.ReadItem(Item::MessagesWindow).AsString(), "1,BottomMiddleDock");
    EXPECT_EQ(desk.ReadItem(Item::FilesWindow).AsString(), "0,,,,,1,2,3,4");  // missing key: the store's value
    EXPECT_TRUE(desk.ReadItem(Item::Statusbar).AsBool());

    // Saving writes all thirteen keys into one section, through a rename.
    TDesktopNormalDefaultSettings defaults;
    desk.Assign(defaults);
    ASSERT_TRUE(desk.Save());
    TIniFile written(dir + "Coding.dsk");
    ASSERT_TRUE(written.Load());
    ASSERT_EQ(written.Sections().size(), 1u);
    EXPECT_EQ(written.Sections()[0].Name, "Desktop");
    EXPECT_EQ(written.Sections()[0].Entries.size(), 13u);
    EXPECT_EQ(*written.Find("Desktop", "Statusbar"), "1");
    EXPECT_EQ(*written.Find("Desktop", "Files window"), "1,LeftMiddleDock,LeftMiddleDock,,,,,112,");
}

TEST(Desktop, BadDesktopFilesReadAsEmptyAndStayUntouched)
{
    const std::string dir = Folder("bad");
    TIniConfig store(dir + "velmo.ini");
    store.WriteValue(Item::OutputWindow, SettingValue("1,BottomMiddleDock,BottomMiddleDock,,,,,,77"));
    using namespace std::string_literals;  // the bytes hold a NUL: the literal gives their count
    const std::string garbage = "\x00\xff[Desktop\n=\n\x01\x02Output window"s;
    struct Row {
        const char* name;
        std::string bytes;
        bool readAsEmpty;
    } rows[] = {
        {"garbage", garbage, true},
        {"truncated", "[Desktop]\nOutput window=1,Left", false},  // what is there is read
        {"words", "[Desktop]\nStatusbar=yes please\n", true},
    };
    for (const Row& r : rows) {
        fsys::WriteFileAtomically(dir + r.name + ".dsk", r.bytes);
        TDesktopNormal desk(r.name, dir, store);
        if (r.readAsEmpty)
            EXPECT_EQ(desk.ReadItem(Item::OutputWindow).AsString(), "1,BottomMiddleDock,BottomMiddleDock,,,,,,77") << r.name;
        else
            EXPECT_EQ(desk.ReadItem(Item::OutputWindow).AsString(), "1,Left") << r.name;
        EXPECT_TRUE(desk.ReadItem(Item::Statusbar).AsBool()) << r.name;  // not a number: the store's value
        EXPECT_EQ(Read(dir + r.name + ".dsk"), r.bytes) << r.name;
    }

    // A huge file is not read into memory; a pipe is not waited on. Both stay as they are.
    const std::string huge = dir + "huge.dsk";
    {
        const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 100 << 20), 0);
        ::close(fd);
    }
    TDesktopNormal big("huge", dir, store);
    EXPECT_FALSE(big.LoadProblem().empty());
    EXPECT_EQ(big.ReadItem(Item::OutputWindow).AsString(), "1,BottomMiddleDock,BottomMiddleDock,,,,,,77");
    struct stat st {};
    ASSERT_EQ(::stat(huge.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 100 << 20);

    const std::string fifo = dir + "fifo.dsk";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    TDesktopNormal pipe("fifo", dir, store);
    EXPECT_FALSE(pipe.LoadProblem().empty());
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(Desktop, RunningDefaultHidesTheBuildPanelsAndPlacesTheConsole)
{
    const std::string dir = Folder("running");
    TIniConfig store(dir + "velmo.ini");
    store.WriteValue(Item::MainToolbar, SettingValue("1,LeftOuterDock,LeftOuterDock,,,,,,"));
    TDesktopNormalDefault normal(store);
    TDesktopRunningDefault running(
        store, [&]() -> const TDesktop& { return normal; }, [] { return TDesktopRunningDefault::TScreen{1280, 1024}; });
    for (int item : {Item::FilesWindow, Item::MessagesWindow, Item::OutputWindow})
        EXPECT_EQ(running.ReadItem(item).AsString(), "0") << item;
    EXPECT_EQ(running.ReadItem(Item::MainToolbar).AsString(), "1,LeftOuterDock,LeftOuterDock,,,,,,");
    store.WriteValue(Item::MinimizeOnRun, SettingValue(false));
    EXPECT_EQ(running.ReadItem(Item::ConsoleEmulatorWindow).AsString(), "1,ConsoleEmulatorDock,ConsoleEmulatorDock");
    store.WriteValue(Item::MinimizeOnRun, SettingValue(true));
    EXPECT_EQ(running.ReadItem(Item::ConsoleEmulatorWindow).AsString(), "1,,,,,340,312,600,400");
    EXPECT_TRUE(running.IsDefault());
    EXPECT_FALSE(TDesktopNormal("x", dir, store).IsDefault());
}

}  // namespace
