// Folders that bring their own build, opened as projects of the project model.
#include "PageFixture.h"

#include "platform/ChildProcess.h"
#include "platform/Folders.h"
#include "platform/Process.h"
#include "project/Session.h"

#include <filesystem>
#include <unistd.h>

namespace {

using namespace pagefixture;

// A folder of a CMake build with sources in two folders and a build folder whose files are not sources.
std::string MakeFolder(const std::string& dir)
{
    for (const auto& [file, text] : std::initializer_list<std::pair<std::string, std::string>>{
             {"CMakeLists.txt", "project(P LANGUAGES Fortran)\n"},
             {"src/a.f90", "module a\nend module\n"},
             {"src/old.f", "      END\n"},
             {"notes.txt", "x\n"},
             {"build-velmo/gen.f90", "end\n"}}) {
        fsys::CreateDirectories(fsys::DirectoryOf(dir + file));
        EXPECT_TRUE(fsys::WriteFileAtomically(dir + file, text));
    }
    return dir;
}

std::vector<std::string> SourceNames(const TProject& project)
{
    std::vector<std::string> names;
    for (const TSource* s : project.Sources())
        names.push_back(s->FileName());
    return names;
}

TEST_F(ProjectModelTest, AFolderOpensAsAProjectOfItsFortranSourcesWithItsSettingsBesideThem)
{
    const std::string top = MakeFolder(Dir + "shapes/");
    Manager->OwnFolder = Dir + "own/";
    TProject* project = Manager->OpenFolder(top);
    ASSERT_NE(project, nullptr);
    ASSERT_NE(project->Folder(), nullptr);
    EXPECT_EQ(project->Folder()->Kind, TFolderBuildKind::CMake);
    EXPECT_EQ(SourceNames(*project), (std::vector<std::string>{top + "src/a.f90", top + "src/old.f"}));
    EXPECT_EQ(project->ProjectSource()->DisplayName(), "shapes/");
    EXPECT_FALSE(project->ProjectSource()->GetModified());
    EXPECT_EQ(Manager->ActiveProject(), project);
    EXPECT_EQ(Manager->OpenFolder(top.substr(0, top.size() - 1)), project);  // open already
    EXPECT_EQ(Manager->OpenFolder(Dir), nullptr);                            // no build of its own

    // A new file joins on the next look; the settings are written beside the sources, which stay as they are.
    ASSERT_TRUE(fsys::WriteFileAtomically(top + "src/b.f08", "end\n"));
    project->AddNewFolderSources();
    EXPECT_EQ(project->SourceCount(), 3);
    project->Folder()->BuildType = "Release";
    ASSERT_TRUE(project->ProjectSource()->SaveAs(""));
    EXPECT_EQ(project->ProjectSource()->FileName(), top + FolderProjectFileName);
    EXPECT_NE(ReadAll(top + FolderProjectFileName).find("buildtype=Release"), std::string::npos);
    EXPECT_EQ(ReadAll(top + "CMakeLists.txt"), "project(P LANGUAGES Fortran)\n");

    // The session keeps the folder and opens it again with its settings.
    const std::vector<std::string> lines = session::Lines(*Manager, nullptr);
    Manager.reset();
    Manager = std::make_unique<TProjectManager>();
    Manager->OwnFolder = Dir + "own/";
    const session::TRestored restored = session::Restore(*Manager, lines);
    EXPECT_TRUE(restored.Opened);
    ASSERT_NE(Manager->FindFolder(top), nullptr);
    EXPECT_EQ(Manager->FindFolder(top)->Folder()->BuildType, "Release");
    EXPECT_EQ(Manager->FindFolder(top)->SourceCount(), 3);
}

// As root every folder is writable, so the folder is opened by a user who may not write it: this test
// program again, run as nobody, with only this case, in a folder of /tmp that nobody can reach (the test's own
// temporary folders are the owner's alone).
TEST_F(ProjectModelTest, AFolderTheUserMayNotWriteKeepsItsSettingsInVelmosOwnFolder)
{
    namespace fs = std::filesystem;
    const char* asOther = "VELMO_TEST_AS_OTHER_USER";
    if (geteuid() == 0 && testenv::Env(asOther).empty()) {
        if (!CanExecute("setpriv"))
            GTEST_SKIP() << "setpriv (util-linux) is needed to run this case as another user";
        const std::string shared = fsys::MakeTemporaryFolder("/tmp/velmo-folder-test-");
        ASSERT_FALSE(shared.empty());
        const std::string top = MakeFolder(shared + "readonly/");
        const std::string own = shared + "own/", tmp = shared + "tmp/";
        fsys::CreateDirectories(own);
        fsys::CreateDirectories(tmp);
        fs::permissions(shared, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
        for (const std::string& open : {own, tmp})
            fs::permissions(open, fs::perms::all);
        for (const auto& entry : fs::recursive_directory_iterator(top))
            fs::permissions(entry.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
        fs::permissions(top, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
        proc::RunResult run;
        {
            const testenv::EnvVar as(asOther, top);
            const testenv::EnvVar ownFolder("VELMO_TEST_OWN_FOLDER", own);
            const testenv::EnvVar childTmp("TMPDIR", tmp);
            run = proc::RunAndCapture({"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                       fsys::ExecutablePath(),
                                       "--gtest_filter=*AFolderTheUserMayNotWriteKeepsItsSettings*"},
                                      120000);
        }
        EXPECT_EQ(run.ExitCode, 0) << run.Output;
        EXPECT_NE(run.Output.find("[  PASSED  ] 1 test"), std::string::npos) << run.Output;
        EXPECT_FALSE(fsys::EntryExists(top + FolderProjectFileName));
        std::error_code ignored;
        fs::remove_all(shared, ignored);
        return;
    }
    std::string top = testenv::Env(asOther), own = testenv::Env("VELMO_TEST_OWN_FOLDER");
    if (top.empty()) {
        // Not root: a folder without write permission says the same.
        top = MakeFolder(Dir + "readonly/");
        own = Dir + "own/";
        fs::permissions(top, fs::perms::owner_read | fs::perms::owner_exec);
    }
    Manager->OwnFolder = own;
    TProject* project = Manager->OpenFolder(top);
    ASSERT_NE(project, nullptr);
    project->Folder()->Target = "area";
    ASSERT_NO_THROW(project->SaveFolderSettings());
    const std::string file = project->ProjectSource()->FileName();
    EXPECT_TRUE(file.starts_with(own)) << file;
    EXPECT_FALSE(fsys::EntryExists(top + FolderProjectFileName));
    EXPECT_NE(ReadAll(file).find("target=area"), std::string::npos);
    Manager.reset();
    Manager = std::make_unique<TProjectManager>();
    Manager->OwnFolder = own;
    EXPECT_EQ(Manager->OpenFolder(top)->Folder()->Target, "area");
    if (testenv::Env(asOther).empty())
        fs::permissions(top, fs::perms::owner_all);
}

}  // namespace
