#include "app/ShellUtils.h"
#include "platform/FileSystem.h"

#include "tests/core/TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace testenv;

TEST(Shell, NamesAndFiles)
{
    EXPECT_EQ(IncludeTrailingBackslash(""), "");
    EXPECT_EQ(IncludeTrailingBackslash("/a"), "/a/");
    EXPECT_EQ(IncludeTrailingBackslash("/a/"), "/a/");
    {
        EnvVar v("VELMO_TEST_VAR", std::string(1000, 'v'));
        EXPECT_EQ(GetEnvVar("VELMO_TEST_VAR"), std::string(1000, 'v'));
    }
    EXPECT_EQ(GetEnvVar("VELMO_TEST_VAR"), "");

    const std::string dir = Scratch("samefile");
    fsys::WriteFileAtomically(dir + "a.f", "x");
    fsys::WriteFileAtomically(dir + "b.f", "x");
    ASSERT_EQ(::link((dir + "a.f").c_str(), (dir + "hard.f").c_str()), 0);
    ASSERT_EQ(::symlink("a.f", (dir + "soft.f").c_str()), 0);
    EXPECT_TRUE(SameFile(dir + "a.f", dir + "a.f"));
    EXPECT_TRUE(SameFile(dir + "a.f", dir + "hard.f"));
    EXPECT_TRUE(SameFile(dir + "soft.f", dir + "a.f"));
    EXPECT_TRUE(SameFile(dir + "a.f", dir + "./a.f"));
    EXPECT_FALSE(SameFile(dir + "a.f", dir + "b.f"));
    EXPECT_FALSE(SameFile(dir + "a.f", dir + "A.F"));  // names are case-sensitive here
    EXPECT_TRUE(SameFile(dir + "gone.f", dir + "gone.f"));
    EXPECT_FALSE(SameFile(dir + "gone.f", dir + "gone2.f"));
}

TEST(Shell, TempFolderOrder)
{
    const std::string a = Scratch("tf-a"), b = Scratch("tf-b"), c = Scratch("tf-c");
    const std::string missing = a + "missing";
    struct Row {
        std::optional<std::string> tmp, temp, tmpdir;
        std::string expected;
    };
    const Row rows[] = {
        {a, b, c, a},
        {missing, b, c, b},
        {missing, missing, c.substr(0, c.size() - 1), c},
        {std::nullopt, std::nullopt, std::nullopt, "/tmp/"},
        {missing, "", missing, "/tmp/"},
    };
    for (const auto& r : rows) {
        EnvVar x("TMP", r.tmp), y("TEMP", r.temp), z("TMPDIR", r.tmpdir);
        EXPECT_EQ(TempFolder(), r.expected);
    }
}

TEST(Shell, SpecialFoldersFollowXdg)
{
    const std::string home = Env("HOME");
    const std::string config = Env("XDG_CONFIG_HOME");
    EXPECT_EQ(SpecialFolder(SpecialFolderDesktop), home + "/Desktop");
    EXPECT_EQ(SpecialFolder(SpecialFolderPersonal), home);
    fsys::WriteFileAtomically(config + "/user-dirs.dirs",
                              "# written by xdg-user-dirs-update\n"
                              "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                              "XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n"
                              "XDG_MUSIC_DIR=relative\n");
    EXPECT_EQ(SpecialFolder(SpecialFolderDesktop), home + "/Schreibtisch");
    EXPECT_EQ(SpecialFolder(SpecialFolderPersonal), "/srv/docs");
    std::remove((config + "/user-dirs.dirs").c_str());
    const std::string apps = Env("XDG_DATA_HOME") + "/applications";
    EXPECT_EQ(SpecialFolder(SpecialFolderStartMenu), apps);
    EXPECT_TRUE(fsys::DirectoryExists(apps));
    EXPECT_EQ(SpecialFolder(SpecialFolderPrograms), apps);
    EXPECT_EQ(SpecialFolder(SpecialFolderAppData), config);
    EXPECT_EQ(SpecialFolder(99), "");
}

TEST(Association, RoundTripInsideTheUsersMimeDefaults)
{
    const std::string mimeapps = Env("XDG_CONFIG_HOME") + "/mimeapps.list";
    const std::string entry = Env("XDG_DATA_HOME") + "/applications/velmo3-file.desktop";
    EXPECT_EQ(DesktopEntryId("Velmo3.File"), "velmo3-file.desktop");
    EXPECT_FALSE(IsAssociated(".f", "Velmo3.File"));  // no mimeapps.list at all

    const std::string before = "# mine\n[Added Associations]\ntext/x-fortran=emacs.desktop;\n\n"
                               "[Default Applications]\ntext/plain=gedit.desktop\n"
                               "text/x-fortran=kate.desktop;gedit.desktop;\n\n[Removed Associations]\nx/y=z.desktop\n";
    fsys::WriteFileAtomically(mimeapps, before);
    EXPECT_FALSE(IsAssociated(".f", "Velmo3.File"));

    const std::string program = "/opt/my velmo/velmo";
    EXPECT_TRUE(Associate(program, ".f", "Velmo3.File", true, "Velmo 3.0 Source File"));
    EXPECT_TRUE(IsAssociated(".f", "Velmo3.File"));
    EXPECT_TRUE(IsAssociated(".F", "velmo3.file"));
    EXPECT_EQ(FileText(mimeapps),
              "# mine\n[Added Associations]\ntext/x-fortran=emacs.desktop;\n\n"
              "[Default Applications]\ntext/plain=gedit.desktop\ntext/x-fortran=velmo3-file.desktop;\n\n"
              "[Removed Associations]\nx/y=z.desktop\n");
    const std::string desktop = FileText(entry);
    EXPECT_NE(desktop.find("Exec=\"/opt/my velmo/velmo\" %F\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("MimeType=text/x-fortran;\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("Name=Velmo 3.0 Source File\n"), std::string::npos) << desktop;

    // Another program takes ".f" over.
    std::string text = FileText(mimeapps);
    text.replace(text.find("velmo3-file.desktop"), 19, "kate.desktop");
    fsys::WriteFileAtomically(mimeapps, text);
    EXPECT_FALSE(IsAssociated(".f", "Velmo3.File"));

    // Associating again keeps a single line; a file without the group gets one.
    EXPECT_TRUE(Associate(program, ".f", "Velmo3.File", false, "d"));
    EXPECT_TRUE(Associate(program, ".f", "Velmo3.File", false, "d"));
    text = FileText(mimeapps);
    EXPECT_EQ(text.find("text/x-fortran=velmo3-file.desktop"), text.rfind("text/x-fortran=velmo3-file.desktop"));
    fsys::WriteFileAtomically(mimeapps, "[Added Associations]\na/b=c.desktop;");
    EXPECT_TRUE(Associate(program, ".f", "Velmo3.File", false, "d"));
    EXPECT_EQ(FileText(mimeapps),
              "[Added Associations]\na/b=c.desktop;\n\n[Default Applications]\ntext/x-fortran=velmo3-file.desktop;\n");
    EXPECT_FALSE(Associate(program, ".txt", "Velmo3.File", false, "d"));

    // A mimeapps.list kept elsewhere through a link stays a link.
    const std::string kept = Scratch("dotfiles") + "mimeapps.list";
    fsys::WriteFileAtomically(kept, "[Default Applications]\ntext/x-fortran=kate.desktop;\n");
    std::remove(mimeapps.c_str());
    ASSERT_EQ(::symlink(kept.c_str(), mimeapps.c_str()), 0);
    EXPECT_TRUE(Associate(program, ".f", "Velmo3.File", false, "d"));
    struct stat st {};
    ASSERT_EQ(::lstat(mimeapps.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(FileText(kept), "[Default Applications]\ntext/x-fortran=velmo3-file.desktop;\n");
    std::remove(mimeapps.c_str());
}

TEST(Association, ClassEntryThatCannotBeWrittenLeavesOnlyTheDefault)
{
    const std::string mimeapps = Env("XDG_CONFIG_HOME") + "/mimeapps.list";
    const std::string entry = Env("XDG_DATA_HOME") + "/applications/velmo3-blocked.desktop";
    std::remove(mimeapps.c_str());
    // A folder in the entry's place: the entry cannot be written, whoever runs the test.
    fsys::CreateDirectories(entry);
    EXPECT_FALSE(Associate("/usr/bin/velmo", ".f", "Velmo3.Blocked", true, "d"));
    EXPECT_TRUE(fsys::DirectoryExists(entry));
    EXPECT_TRUE(IsAssociated(".f", "Velmo3.Blocked"));
    EXPECT_EQ(FileText(mimeapps), "[Default Applications]\ntext/x-fortran=velmo3-blocked.desktop;\n");
}

TEST(Shortcut, DesktopEntryFiles)
{
    const std::string dir = Scratch("shortcuts");
    const std::string link = dir + "Velmo 3.0.desktop";
    ASSERT_TRUE(CreateShortcut(link, "Velmo 3.0", "/opt/v/velmo", "/opt/v/velmo.png", "/opt/v",
                               "-x \"a b\" 100%"));
    EXPECT_EQ(FileText(link), "[Desktop Entry]\nType=Application\nName=Velmo 3.0\nComment=Velmo 3.0\n"
                              "Exec=\"/opt/v/velmo\" \"-x\" \"a b\" \"100%%\"\nPath=/opt/v\nTerminal=false\n"
                              "Icon=/opt/v/velmo.png\n");
    struct stat st {};
    ::stat(link.c_str(), &st);
    EXPECT_TRUE(st.st_mode & S_IXUSR);

    ASSERT_TRUE(CreateShortcut(dir + "Velmo 3.0 on the Web.desktop", "", "https://velmo.example.org/",
                               "", "", ""));
    EXPECT_EQ(FileText(dir + "Velmo 3.0 on the Web.desktop"),
              "[Desktop Entry]\nType=Link\nName=Velmo 3.0 on the Web\nURL=https://velmo.example.org/\n");
    // A special character of the Exec quoting and the value escapes together.
    ASSERT_TRUE(CreateShortcut(dir + "odd.desktop", "", "/a\\b/$x`y\"z", "", "", ""));
    EXPECT_NE(FileText(dir + "odd.desktop").find("Exec=\"/a\\\\\\\\b/\\\\$x\\\\`y\\\\\"z\"\n"), std::string::npos)
        << FileText(dir + "odd.desktop");
    EXPECT_FALSE(CreateShortcut(dir + "missing/x.desktop", "", "/bin/true", "", "", ""));
}

TEST(Shell, OpenDocumentStartsWithoutAShell)
{
    const std::string dir = Scratch("opendocument");
    // Documents go to xdg-open as one argument, whatever the name holds.
    const std::string bin = Scratch("fake-desktop");
    fsys::WriteFileAtomically(bin + "xdg-open", "#!/bin/sh\nprintf '%s|' \"$@\" > \"" + dir + "opening\"\n"
                                                "mv \"" + dir + "opening\" \"" + dir + "opened\"\n");
    ::chmod((bin + "xdg-open").c_str(), 0755);
    {
        EnvVar path("PATH", bin + ":/usr/bin:/bin");
        ASSERT_TRUE(OpenDocument("my file; $(rm -rf x).txt"));
        EXPECT_EQ(WaitForFile(dir + "opened"), "my file; $(rm -rf x).txt|");
    }
    EnvVar path("PATH", dir + "nothing-here");
    EXPECT_FALSE(OpenDocument("https://velmo.example.org/"));
}

}  // namespace
