#include "config/Config.h"
#include "config/IniTextForm.h"
#include "config/Items.h"
#include "platform/FileSystem.h"

#include "tests/core/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace testenv;

std::string TempIni(const std::string& name)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/" + name;
}

TEST(ConfigTable, HasAllItemsWithUniqueKeys)
{
    for (int a = 0; a < ConfigItemCount; ++a)
        for (int b = a + 1; b < ConfigItemCount; ++b)
            EXPECT_FALSE(std::string(ItemSection(a)) == ItemSection(b) && std::string(ItemKey(a)) == ItemKey(b))
                << a << " and " << b;
    EXPECT_STREQ(ItemKey(Item::RunWith), "Run with");
    EXPECT_STREQ(ItemSection(Item::InstallBinFiles), "Install\\Bin");
    EXPECT_EQ(ItemKind(Item::PrintLeftMargin), ConfigKind::Float);
}

TEST(ConfigStore, FreshStartGivesDefaultsAndMaterialisesLists)
{
    const std::string path = TempIni("fresh.ini");
    std::remove(path.c_str());
    {
        TIniConfig cfg(path);
        EXPECT_EQ(cfg.ReadValue(Item::RunWith).AsInt(), 0);
        EXPECT_EQ(cfg.ReadValue(Item::Zoom).AsInt(), 100);
        EXPECT_TRUE(cfg.ReadValue(Item::Statusbar).AsBool());
        EXPECT_EQ(cfg.ReadValue(Item::AnalyzerFormat).AsString(), "-nonovice -quiet -wrap=999 %s %s");
        EXPECT_DOUBLE_EQ(cfg.ReadValue(Item::PrintHeaderFooterInternalMargin).AsFloat(), 0.5);
        StringList bin;
        cfg.ReadStrings(Item::InstallBinFiles, bin);
        EXPECT_EQ(bin, (StringList{"as", "cpp", "ftnchek", "gfortran", "ld"}));
    }
    std::string text;
    ASSERT_TRUE(fsys::ReadFile(path, text));
    EXPECT_EQ(text, "[Install\\Bin]\nB0=as\nB1=cpp\nB2=ftnchek\nB3=gfortran\nB4=ld\n\n");
}

TEST(ConfigStore, TypedFormsInTheFile)
{
    const std::string path = TempIni("forms.ini");
    fsys::WriteFileAtomically(path, "[General]\nZoom=abc\n[Run]\n");
    {
        TIniConfig cfg(path);
        EXPECT_EQ(cfg.ReadValue(Item::Zoom).AsInt(), 100);
        cfg.WriteValue(Item::FullPathInWindowTitle, SettingValue(true));
        cfg.WriteValue(Item::Zoom, SettingValue("$1F"));  // converted to the item's kind before it is written
        EXPECT_EQ(cfg.ReadInteger(Item::Zoom), 31);
        cfg.WriteValue(Item::LanguageFile, SettingValue(""));
        EXPECT_EQ(cfg.ReadValue(Item::LanguageFile).AsString(), "");  // present and empty: not the default
        cfg.WriteValue(Item::ThemeName, SettingValue(""));
        EXPECT_EQ(cfg.ReadString(Item::ThemeName), "");  // item 15 defaults to "Aluminum"
    }
    const std::string text = FileText(path);
    EXPECT_NE(text.find("Full path in window title=1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Zoom=31\n"), std::string::npos) << text;
    // Sections in the order they first appeared, an empty line after each.
    EXPECT_EQ(text.rfind("[General]\n", 0), 0u) << text;
    EXPECT_LT(text.find("[Run]\n"), text.find("[Desktop]\n"));
}

TEST(ConfigStore, StringListsMaterialiseAndRestoreDefaults)
{
    TIniConfig cfg(TempIni("lists.ini"));
    StringList warn;
    cfg.ReadStrings(Item::WarningWords, warn);
    EXPECT_EQ(warn, (StringList{"WARNING", "NONPORTABLE"}));
    EXPECT_EQ(*cfg.File().Find("Advanced\\Warning", "Warning1"), "NONPORTABLE");
    cfg.WriteStrings(Item::WarningWords, {"W1", "W2", "W3"});
    cfg.ReadStrings(Item::WarningWords, warn);
    EXPECT_EQ(warn, (StringList{"W1", "W2", "W3"}));
    cfg.WriteStrings(Item::WarningWords, {});
    EXPECT_FALSE(cfg.File().HasSection("Advanced\\Warning"));
    cfg.ReadStrings(Item::WarningWords, warn);
    EXPECT_EQ(warn, (StringList{"WARNING", "NONPORTABLE"}));
    cfg.File().Write("History", "H0", "a.f");  // every key of the section is a line, in file order
    cfg.File().Write("History", "Other", "b.f");
    cfg.ReadStrings(Item::History, warn);
    EXPECT_EQ(warn, (StringList{"a.f", "b.f"}));
    cfg.Flush();
}

struct FakeHeader : IStoredStream {
    std::string bytes;
    std::string SaveToStream() const override { return bytes; }
    void LoadFromStream(const std::string& b) override { bytes = b; }
};

TEST(ConfigStore, StoredItemsAsUpperCaseHexWithinTheLimit)
{
    TIniConfig cfg(TempIni("stored.ini"));
    cfg.WriteStored(Item::HistoryFind, StringList{"ab", "\xC3\xA9"});
    EXPECT_EQ(*cfg.File().Find("Changes", "Find"), "61620D0AC3A90D0A");
    cfg.WriteStored(Item::HistoryProgramParameters, StringList{"-x"});
    StringList list;
    EXPECT_EQ(cfg.ReadStored(Item::HistoryFind, list), 8);
    EXPECT_EQ(list, (StringList{"ab", "\xC3\xA9"}));

    // 2048 bytes are kept, 2049 are not and the value from before stays.
    StringList fits{std::string(2046, 'a')}, tooLong{std::string(2047, 'b')};
    cfg.WriteStored(Item::HistoryFind, fits);
    EXPECT_EQ(cfg.File().Find("Changes", "Find")->size(), 4096u);
    cfg.WriteStored(Item::HistoryFind, tooLong);
    EXPECT_EQ(cfg.ReadStored(Item::HistoryFind, list), 2048);
    EXPECT_EQ(list, fits);

    // An empty history removes only its own key.
    cfg.WriteStored(Item::HistoryFind, StringList{});
    EXPECT_FALSE(cfg.File().HasKey("Changes", "Find"));
    EXPECT_TRUE(cfg.File().HasKey("Changes", "Program parameters"));

    // Present but empty, or not hexadecimal: 0 and the list is left alone.
    cfg.File().Write("Changes", "Find", "");
    list = {"keep"};
    EXPECT_EQ(cfg.ReadStored(Item::HistoryFind, list), 0);
    EXPECT_EQ(list, StringList{"keep"});
    cfg.File().Write("Changes", "Find", "ZZ41");
    EXPECT_EQ(cfg.ReadStored(Item::HistoryFind, list), 0);
    EXPECT_EQ(list, StringList{"keep"});
    // Absent with an empty default: 0, left alone; with a default: materialised in the file.
    EXPECT_EQ(cfg.ReadStored(Item::HistoryReplaceFind, list), 0);
    EXPECT_EQ(list, StringList{"keep"});
    EXPECT_EQ(cfg.ReadStored(Item::HistoryFontSize, list), 63);  // the default text, lines joined by CR LF
    EXPECT_EQ(list.front(), "6");
    EXPECT_EQ(list.back(), "50");
    EXPECT_EQ(cfg.File().Find("Changes", "Font size")->substr(0, 6), "360D0A");
    // Lines may end in CR LF, CR or LF.
    cfg.File().Write("Changes", "Find", "610D620A630D0A64");
    cfg.ReadStored(Item::HistoryFind, list);
    EXPECT_EQ(list, (StringList{"a", "b", "c", "d"}));

    // A header's own stream form survives a round trip.
    FakeHeader header, back;
    header.bytes = std::string("\0\x01\xFFtext", 7);
    cfg.WriteStored(Item::PrintHeaderText, header);
    EXPECT_EQ(cfg.ReadStored(Item::PrintHeaderText, back), 7);
    EXPECT_EQ(back.bytes, header.bytes);
    cfg.Flush();
}

struct FakeProject : IConfigProject {
    TIniFile file;
    int modified = 0;
    TIniFile& SettingsFile() override { return file; }
    void SettingsModified() override { ++modified; }
};

TEST(ConfigStore, ProjectOverlay)
{
    TIniConfig cfg(TempIni("overlay.ini"));
    FakeProject project;
    cfg.WriteValue(Item::DebugInformation, SettingValue(false));
    cfg.ActiveProject = &project;
    EXPECT_FALSE(cfg.ReadValue(Item::DebugInformation).AsBool());  // the project lacks the key: the INI value
    project.file.Write("Project", "Debug information", "1");
    EXPECT_TRUE(cfg.ReadValue(Item::DebugInformation).AsBool());

    cfg.WriteValue(Item::FreeSourceFormat, SettingValue(true));
    EXPECT_EQ(project.modified, 1);
    EXPECT_EQ(*project.file.Find("Project", ItemKey(Item::FreeSourceFormat)), "1") << project.file.Text();
    EXPECT_FALSE(cfg.File().HasKey("Project", ItemKey(Item::FreeSourceFormat)));
    // Only a change counts (the options dialog writes every item on OK): the same value again, or the value
    // the project reads from the settings file anyway, leaves the project as it was.
    cfg.WriteValue(Item::FreeSourceFormat, SettingValue(true));
    cfg.WriteValue(Item::InitializeLocalVarsTo0, SettingValue(cfg.ReadValue(Item::InitializeLocalVarsTo0).AsBool()));
    EXPECT_EQ(project.modified, 1);
    EXPECT_FALSE(project.file.HasKey("Project", ItemKey(Item::InitializeLocalVarsTo0)));

    cfg.SetAsDefault = true;
    cfg.WriteValue(Item::AdditionalGlobalOptionsParameters, SettingValue("-Wall"));
    EXPECT_EQ(*project.file.Find("Project", ItemKey(Item::AdditionalGlobalOptionsParameters)), "-Wall");
    EXPECT_EQ(cfg.ReadString(Item::AdditionalGlobalOptionsParameters), "-Wall");
    cfg.SetAsDefault = false;

    // Typed reads never consult the overlay; items outside 114..127 never use it.
    EXPECT_FALSE(cfg.ReadBool(Item::DebugInformation));
    cfg.WriteValue(Item::Zoom, SettingValue(50));
    EXPECT_EQ(cfg.ReadInteger(Item::Zoom), 50);
    EXPECT_FALSE(project.file.HasKey("General", "Zoom"));
    cfg.ActiveProject = nullptr;
    EXPECT_FALSE(cfg.ReadValue(Item::DebugInformation).AsBool());
    cfg.Flush();
}

TEST(ConfigStore, FileWrittenOnceAtDestructionThroughARename)
{
    const std::string dir = TempIni("atomic");
    fsys::CreateDirectories(dir);
    const std::string path = dir + "/velmo.ini";
    fsys::WriteFileAtomically(path, "[General]\nZoom=90\n");
    ::chmod(path.c_str(), 0640);
    struct stat before {};
    ::stat(path.c_str(), &before);
    {
        TIniConfig cfg(path);
        cfg.WriteValue(Item::Zoom, SettingValue(120));
        EXPECT_EQ(FileText(path), "[General]\nZoom=90\n");  // nothing on disk until the end
    }
    EXPECT_EQ(FileText(path), "[General]\nZoom=120\n\n");
    struct stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_NE(before.st_ino, after.st_ino);  // a new file renamed over the old one
    EXPECT_EQ(after.st_mode & 0777, 0640u);
    int entries = 0;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            entries += e->d_name[0] != '.';
        ::closedir(d);
    }
    EXPECT_EQ(entries, 1);  // no temporary file left behind
}

TEST(ConfigStore, WriteFailureIsReportedAndLeavesTheOldFile)
{
    // The INI's folder is replaced by a file: the write cannot happen.
    const std::string dir = TempIni("gone");
    fsys::CreateDirectories(dir);
    TIniConfig cfg(dir + "/velmo.ini");
    cfg.WriteValue(Item::Zoom, SettingValue(5));
    ::rmdir(dir.c_str());
    fsys::WriteFileAtomically(dir, "not a folder");
    std::string error;
    EXPECT_FALSE(cfg.Flush(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(FileText(dir), "not a folder");
}

TEST(ConfigStore, UnreadableFileIsNeverOverwritten)
{
    // Permission bits do not stop the superuser; a folder in the INI's place cannot be read by anyone.
    const std::string path = TempIni("locked.ini");
    const bool root = ::geteuid() == 0;
    if (root) {
        fsys::CreateDirectories(path);
    } else {
        fsys::WriteFileAtomically(path, "[General]\nZoom=77\n");
        ::chmod(path.c_str(), 0200);
    }
    {
        TIniConfig cfg(path);
        ASSERT_FALSE(cfg.LoadError().empty());
        EXPECT_EQ(cfg.ReadValue(Item::Zoom).AsInt(), 100);
        cfg.WriteValue(Item::Zoom, SettingValue(1));
        std::string error;
        EXPECT_FALSE(cfg.Flush(&error));
        EXPECT_EQ(error, cfg.LoadError());  // refused, not attempted
    }
    if (root) {
        EXPECT_TRUE(fsys::DirectoryExists(path));
    } else {
        ::chmod(path.c_str(), 0600);
        EXPECT_EQ(FileText(path), "[General]\nZoom=77\n");
    }
}

// The program's own file that exists but cannot be used sends the settings to the per-user file and says
// so; a folder in its place cannot be read even by the superuser. (Files that only their mode bits lock are
// tried by the end-to-end script, as a user other than root.)
TEST(ConfigStore, AnOwnFileThatCannotBeReadSendsTheSettingsToTheFallback)
{
    const std::string own = TempIni("own-folder.ini"), fallback = TempIni("fallback/velmo.ini");
    fsys::CreateDirectories(own);
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "an earlier session saved the settings" : "first time");
        {
            TIniConfig cfg(own, fallback);
            const TSettingsMoved& moved = cfg.Moved();
            EXPECT_EQ(moved.OwnFile, own);
            EXPECT_EQ(moved.Why.rfind("cannot be read (", 0), 0u) << moved.Why;
            EXPECT_EQ(moved.ReadFrom, saved ? fallback : "");
            EXPECT_EQ(moved.SaveTo, fallback);
            EXPECT_TRUE(cfg.LoadError().empty());
            EXPECT_EQ(cfg.ReadValue(Item::Zoom).AsInt(), saved ? 55 : 100);
            cfg.WriteValue(Item::Zoom, SettingValue(55));
            EXPECT_TRUE(cfg.Flush());
        }
        EXPECT_TRUE(fsys::DirectoryExists(own));
        EXPECT_NE(FileText(fallback).find("Zoom=55"), std::string::npos);
    }
    // A file that can be read and written, or none yet, is the place itself.
    const std::string usable = TempIni("usable.ini"), missing = TempIni("missing.ini");
    ASSERT_TRUE(fsys::WriteFileAtomically(usable, "[General]\nZoom=77\n"));
    for (const std::string& file : {usable, missing}) {
        TIniConfig cfg(file, fallback);
        EXPECT_TRUE(cfg.Moved().OwnFile.empty());
        EXPECT_EQ(cfg.FileName(), file);
        EXPECT_EQ(cfg.ReadValue(Item::Zoom).AsInt(), file == usable ? 77 : 100);
    }
}

TEST(ConfigStore, OversizedFileIsRefusedAndKept)
{
    const std::string path = TempIni("huge.ini");
    std::string text = "[General]\nZoom=77\n";
    text += "[Filler]\n";
    while (text.size() <= TIniFile::MaxFileBytes)
        text += "key" + std::to_string(text.size()) + "=value\n";
    ASSERT_TRUE(fsys::WriteFileAtomically(path, text));
    {
        TIniConfig cfg(path);
        EXPECT_NE(cfg.LoadError().find("too large"), std::string::npos) << cfg.LoadError();
        EXPECT_EQ(cfg.ReadValue(Item::Zoom).AsInt(), 100);
        cfg.WriteValue(Item::Zoom, SettingValue(1));
    }
    EXPECT_TRUE(FileText(path) == text);
}

}  // namespace
