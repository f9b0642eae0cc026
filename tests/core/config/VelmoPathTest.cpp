#include "config/Config.h"
#include "config/Items.h"
#include "config/VelmoPath.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"

#include "tests/core/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace testenv;

void WriteExecutable(const std::string& path)
{
    fsys::WriteFileAtomically(path, "#!/bin/sh\nexit 0\n");
    ::chmod(path.c_str(), 0755);
}

TEST(VelmoPath, FreshInstallDerivesFromTheExecutableFolderAndWritesBack)
{
    const std::string install = Scratch("fresh-install");
    fsys::CreateDirectories(install + "Bin");
    fsys::CreateDirectories(install + "Doc");
    const std::string ini = install + "velmo.ini";
    {
        TIniConfig cfg(ini);
        TVelmoPath paths(cfg, install);
        EXPECT_EQ(paths.GetPath(Item::InstallPath), install);
        EXPECT_EQ(paths.GetPath(Item::BinPath), install + "Bin/");
        EXPECT_EQ(paths.GetPath(Item::DocPath), install + "Doc/");
        EXPECT_EQ(paths.GetPath(Item::LanguagePath), "");  // no Lang folder
    }
    TIniConfig again(ini);
    EXPECT_EQ(again.ReadString(Item::InstallPath), install);
    EXPECT_EQ(again.ReadString(Item::BinPath), install + "Bin/");
    EXPECT_TRUE(again.File().HasKey("Install", "Language Path"));  // all nine, empty ones too
    EXPECT_EQ(again.ReadString(Item::LanguagePath), "");
    // The next run takes it from the store; deleted while running, it is derived anew at the next call
    // (the compiler's folder on PATH).
    TVelmoPath paths(again, install);
    EXPECT_EQ(paths.GetPath(Item::BinPath), install + "Bin/");
    ::rmdir((install + "Bin").c_str());
    EXPECT_EQ(paths.GetPath(Item::BinPath), fsys::DirectoryOf(proc::FindExecutable("gfortran")));
    again.Flush();
}

// An installed program (<prefix>/bin/velmo) finds its data under <prefix>/share/velmo; beside the program
// (the build folder) wins, and only a folder named bin looks there.
TEST(VelmoPath, LanguageAndDocFoldersOfAnInstallationUnderAPrefix)
{
    struct Row {
        const char* name;
        const char* program;  // the executable's folder under the scratch root
        std::vector<const char*> folders;
        const char* lang;  // expected, under the scratch root; "" for none
        const char* doc;
    };
    const Row rows[] = {
        {"prefix", "usr/bin", {"usr/bin", "usr/share/velmo/Lang", "usr/share/velmo/Doc"},
         "usr/share/velmo/Lang/", "usr/share/velmo/Doc/"},
        {"beside wins", "usr/bin", {"usr/bin/Lang", "usr/share/velmo/Lang", "usr/share/velmo/Doc"},
         "usr/bin/Lang/", "usr/share/velmo/Doc/"},
        {"not a bin folder", "opt/velmo", {"opt/velmo", "opt/share/velmo/Lang"}, "", ""},
        {"nothing shipped", "usr/local/bin", {"usr/local/bin"}, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string root = Scratch(std::string("prefix-") + row.name);
        for (const char* folder : row.folders)
            fsys::CreateDirectories(root + folder);
        TIniConfig cfg(root + "velmo.ini");
        TVelmoPath paths(cfg, root + row.program);
        EXPECT_EQ(paths.GetPath(Item::LanguagePath), row.lang[0] ? root + row.lang : std::string());
        EXPECT_EQ(paths.GetPath(Item::DocPath), row.doc[0] ? root + row.doc : std::string());
    }
}

TEST(VelmoPath, StoredFoldersWinWhileTheyExist)
{
    const std::string install = Scratch("exe-folder");
    const std::string other = Scratch("other-install");
    fsys::CreateDirectories(other + "Bin");
    TIniConfig cfg(install + "velmo.ini");
    cfg.WriteString(Item::InstallPath, other.substr(0, other.size() - 1));  // as the user wrote it, without a slash
    cfg.WriteString(Item::DocPath, install + "no-such-folder/");
    TVelmoPath paths(cfg, install);
    EXPECT_EQ(paths.GetPath(Item::InstallPath), other.substr(0, other.size() - 1));
    EXPECT_EQ(paths.GetPath(Item::BinPath), other + "Bin/");
    EXPECT_EQ(paths.GetPath(Item::DocPath), "");  // neither the stored folder nor <install>Doc/ exists
    cfg.Flush();
}

TEST(VelmoPath, TempFolderFromTmpTempTmpdirElseAPrivateFolderNeverBesideTheProgram)
{
    const std::string install = Scratch("temp-install");
    const std::string temp = Scratch("temp-TEMP");
    const std::string tmpdir = Scratch("temp-TMPDIR");
    const std::string runtime = Scratch("temp-runtime");
    ::chmod(runtime.c_str(), 0700);
    const std::string missing = install + "missing";
    const std::string uid = std::to_string(::geteuid());
    struct Row {
        const char* name;
        std::optional<std::string> tmp, tempVar, tmpdirVar, runtimeVar;
        bool ownTmp;
        std::string expected;
    };
    const Row rows[] = {
        {"TMP missing, TEMP exists", missing, temp, tmpdir, runtime, false, temp},
        {"TMP wins", temp, tmpdir, std::nullopt, runtime, false, temp},
        {"only TMPDIR", std::nullopt, std::nullopt, tmpdir, runtime, false, tmpdir},
        {"none: the runtime folder's own", std::nullopt, missing, missing, runtime, false,
         runtime + "velmo-" + uid + "/"},
        {"none: not the installation's Tmp", std::nullopt, std::nullopt, std::nullopt, runtime, true,
         runtime + "velmo-" + uid + "/"},
        {"none and no runtime folder: /tmp's own", std::nullopt, std::nullopt, std::nullopt, missing, false,
         "/tmp/velmo-" + uid + "/"},
        {"without a trailing slash", temp.substr(0, temp.size() - 1), std::nullopt, std::nullopt, runtime, false,
         temp},
    };
    for (const auto& r : rows) {
        EnvVar a("TMP", r.tmp), b("TEMP", r.tempVar), c("TMPDIR", r.tmpdirVar), d("XDG_RUNTIME_DIR", r.runtimeVar);
        if (r.ownTmp)
            fsys::CreateDirectories(install + "Tmp");
        else
            ::rmdir((install + "Tmp").c_str());
        TDefaultConfig store;
        TVelmoPath paths(store, install);
        EXPECT_EQ(paths.GetPath(Item::TempPath), r.expected) << r.name;
        EXPECT_EQ(fsys::DirectoryExists(install + "Tmp"), r.ownTmp) << r.name;
        struct stat st {};
        ASSERT_EQ(::stat(r.expected.c_str(), &st), 0) << r.name;
        const std::string own = "/velmo-" + uid + "/";
        if (r.expected.size() > own.size() && r.expected.compare(r.expected.size() - own.size(), own.size(), own) == 0)
            EXPECT_EQ(st.st_mode & 0777, 0700u) << r.name;
    }
    // A relative name is made absolute.
    ASSERT_EQ(::chdir(install.c_str()), 0);
    fsys::CreateDirectories(install + "rel");
    EnvVar a("TMP", std::string("rel"));
    TDefaultConfig store;
    TVelmoPath paths(store, install);
    EXPECT_EQ(paths.GetPath(Item::TempPath), install + "rel/");
}

TEST(VelmoPath, ToolchainFromTheSystemWhenTheInstallationHasNone)
{
    const std::string install = Scratch("system-toolchain");
    TDefaultConfig store;
    TVelmoPath paths(store, install);
    TVelmoExtension ext(store, paths);
    const std::string gfortran = proc::FindExecutable("gfortran");
    ASSERT_FALSE(gfortran.empty()) << "gfortran must be installed";
    EXPECT_EQ(paths.GetPath(Item::BinPath), fsys::DirectoryOf(gfortran));
    EXPECT_EQ(ext.GetFile(Item::CompilerExtension), gfortran);
    EXPECT_EQ(ext.GetFile(Item::AnalyzerExtension), proc::FindExecutable("ftnchek"));
    EXPECT_EQ(ext.GetFile(Item::DebuggerExtension), proc::FindExecutable("gdb"));
    // "Lib Path" is the compiler's own library folder, and the files that the components check looks
    // for (items 58 and 59) are really there.
    const std::string lib = paths.GetPath(Item::LibPath);
    ASSERT_FALSE(lib.empty());
    EXPECT_TRUE(fsys::FileExists(lib + "libgcc.a"));
    TIniConfig cfg(install + "velmo.ini");
    for (const auto& name : cfg.Strings(Item::InstallBinFiles))
        EXPECT_TRUE(fsys::FileExists(paths.GetPath(Item::BinPath) + name)) << name;
    for (const auto& name : cfg.Strings(Item::InstallLibFiles))
        EXPECT_TRUE(fsys::FileExists(lib + name)) << name;
    cfg.Flush();
}

TEST(VelmoPath, ComponentsInTheInstallationComeFirstAndMissingOnesAreEmpty)
{
    const std::string install = Scratch("own-toolchain");
    fsys::CreateDirectories(install + "Bin");
    fsys::CreateDirectories(install + "Lib");
    WriteExecutable(install + "Bin/gfortran");
    EnvVar path("PATH", install + "Bin");  // no ftnchek or gdb anywhere
    TIniConfig cfg(install + "velmo.ini");
    {
        TVelmoPath paths(cfg, install);
        TVelmoExtension ext(cfg, paths);
        EXPECT_EQ(paths.GetPath(Item::LibPath), install + "Lib/");
        EXPECT_EQ(ext.GetFile(Item::CompilerExtension), install + "Bin/gfortran");
        EXPECT_EQ(ext.GetFile(Item::AnalyzerExtension), "");  // the Analyze command stays disabled
        EXPECT_EQ(ext.GetFile(Item::DebuggerExtension), "");
        EXPECT_EQ(ext.GetFile(Item::HelpExtension), "");
        // The components check names ftnchek among the files the Bin folder lacks.
        StringList missing;
        for (const auto& name : cfg.Strings(Item::InstallBinFiles))
            if (!fsys::FileExists(paths.GetPath(Item::BinPath) + name))
                missing.push_back(name);
        EXPECT_EQ(missing, (StringList{"as", "cpp", "ftnchek", "ld"}));
    }
    EXPECT_EQ(cfg.ReadString(Item::CompilerExtension), install + "Bin/gfortran");  // written back at destruction
    EXPECT_EQ(cfg.ReadString(Item::AnalyzerExtension), "");
    EXPECT_TRUE(cfg.File().HasKey("Install", "Parlex Extension"));
    cfg.Flush();
}

TEST(VelmoPath, TranslationToolFromTheInstallationOrItsSettingsFile)
{
    const std::string install = Scratch("parlex-install");
    const std::string elsewhere = Scratch("parlex-elsewhere");
    const std::string settings = std::string(std::getenv("XDG_CONFIG_HOME")) + "/velmo/parlex.ini";
    TDefaultConfig store;
    TVelmoPath paths(store, install);
    {
        TVelmoExtension ext(store, paths);
        EXPECT_EQ(ext.GetFile(Item::ParlexExtension), "");
    }
    WriteExecutable(elsewhere + "parlex");
    fsys::CreateDirectories(fsys::DirectoryOf(settings));
    fsys::WriteFileAtomically(settings, "[Parlex]\nInstallPath=" + elsewhere.substr(0, elsewhere.size() - 1) + "\n");
    {
        TVelmoExtension ext(store, paths);
        EXPECT_EQ(ext.GetFile(Item::ParlexExtension), elsewhere + "parlex");
    }
    WriteExecutable(install + "parlex");
    {
        TVelmoExtension ext(store, paths);
        EXPECT_EQ(ext.GetFile(Item::ParlexExtension), install + "parlex");
    }
    std::remove(settings.c_str());
}

TEST(VelmoFormat, CachedTextsAndWriteBackOfNonEmptyOnes)
{
    const std::string ini = Scratch("formats") + "velmo.ini";
    {
        TIniConfig cfg(ini);
        cfg.WriteString(Item::DebuggerFormat, "");
        {
            TVelmoFormat formats(cfg);
            EXPECT_EQ(formats.GetFormat(Item::AnalyzerFormat), "-nonovice -quiet -wrap=999 %s %s");
            EXPECT_EQ(formats.GetFormat(Item::DebuggerFormat), "");
            cfg.WriteString(Item::DebuggerFormat, "-q %s %s");  // an empty cache is read again
            EXPECT_EQ(formats.GetFormat(Item::DebuggerFormat), "-q %s %s");
            cfg.WriteString(Item::AnalyzerFormat, "changed");  // a filled one is not
            EXPECT_EQ(formats.GetFormat(Item::AnalyzerFormat), "-nonovice -quiet -wrap=999 %s %s");
            cfg.File().DeleteKey("Advanced", "Compiler Format");
        }
        EXPECT_EQ(cfg.ReadString(Item::AnalyzerFormat), "-nonovice -quiet -wrap=999 %s %s");
        EXPECT_TRUE(cfg.File().HasKey("Advanced", "Compiler Format"));
    }
}

}  // namespace
