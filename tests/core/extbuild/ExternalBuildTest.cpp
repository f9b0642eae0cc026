// Folders that bring their own CMake or make build, built with the real cmake, ninja, make and gfortran.
#include "tests/core/build/BuildFixture.h"

#include "build/BuildTexts.h"
#include "config/Items.h"
#include "extbuild/CMakeFileApi.h"
#include "extbuild/ExternalBuild.h"
#include "extbuild/FolderDriver.h"
#include "extbuild/FolderProject.h"
#include "platform/ChildProcess.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/Process.h"
#include "tests/core/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <map>
#include <mutex>

namespace {

// A fresh folder holding the files (relative name -> text).
std::string MakeTree(const std::string& name, const std::map<std::string, std::string>& files)
{
    const std::string top = fsys::MakeTemporaryFolder(testenv::Env("TMPDIR") + "/" + name + "-");
    for (const auto& [file, text] : files) {
        fsys::CreateDirectories(fsys::DirectoryOf(top + file));
        EXPECT_TRUE(fsys::WriteFileAtomically(top + file, text)) << file;
    }
    return top;
}

TFolderProject Project(const std::string& folder)
{
    auto project = TFolderProject::Open(folder, testenv::Scratch("velmo-own"));
    EXPECT_TRUE(project) << folder;
    return project.value_or(TFolderProject{});
}

// A build's whole story: its text, its progress and its diagnostics.
struct TRecorded {
    std::string Output;
    std::vector<std::pair<int, int>> Progress;
    std::vector<TCompilerMessage> Messages;
    TToolResult Result;
    TToolEvents Events()
    {
        return {[this](const std::string& text) { Output += text; },
                [this](int done, int total) { Progress.emplace_back(done, total); },
                [this](std::vector<TCompilerMessage> messages) {
                    for (auto& m : messages)
                        Messages.push_back(std::move(m));
                }};
    }
    const TCompilerMessage* FirstError() const
    {
        for (const auto& m : Messages)
            if (m.Record.Kind == KindError)
                return &m;
        return nullptr;
    }
    // A failed build whose first error names that file and line.
    void ExpectErrorAt(const std::string& file, int line) const
    {
        EXPECT_FALSE(Result.Succeeded());
        const TCompilerMessage* error = FirstError();
        ASSERT_NE(error, nullptr) << Output;
        EXPECT_EQ(error->Record.FileName, file);
        EXPECT_EQ(error->Record.Line, line);
    }
};

TRecorded Build(const TFolderProject& project, bool clean = false)
{
    TRecorded run;
    run.Result = RunBuildPlan(project, PlanBuild(project, clean, 4), run.Events());
    return run;
}

// Two targets: a library with a module, and a program that uses it.
const std::map<std::string, std::string> CMakeTree{
    {"CMakeLists.txt", "cmake_minimum_required(VERSION 3.20)\n"
                       "project(Shapes LANGUAGES Fortran)\n"
                       "add_library(shapes STATIC src/shapes.f90)\n"
                       "add_executable(area app/main.f90)\n"
                       "target_link_libraries(area PRIVATE shapes)\n"},
    {"src/shapes.f90", "module shapes\ncontains\n  real function square(a)\n    real, intent(in) :: a\n"
                       "    square = a * a\n  end function\nend module\n"},
    {"app/main.f90", "program area\n  use shapes\n  print '(F6.2)', square(1.5)\nend program\n"},
};

TEST(FolderProject, TheBuildFileAtTheTopTellsTheKind)
{
    const struct {
        std::vector<std::string> files;
        TFolderBuildKind kind;
    } cases[] = {
        {{"CMakeLists.txt"}, TFolderBuildKind::CMake},
        {{"Makefile"}, TFolderBuildKind::Make},
        {{"GNUmakefile"}, TFolderBuildKind::Make},
        {{"makefile"}, TFolderBuildKind::Make},
        {{"Makefile", "CMakeLists.txt"}, TFolderBuildKind::CMake},
        {{"sub/CMakeLists.txt", "main.f90"}, TFolderBuildKind::None},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> files;
        for (const auto& f : c.files)
            files[f] = "";
        EXPECT_EQ(BuildKindOfFolder(MakeTree("kind", files)), c.kind) << c.files.front();
    }
    EXPECT_FALSE(TFolderProject::Open(MakeTree("none", {{"a.f90", ""}}), testenv::Scratch("velmo-own")));
}

TEST(FolderProject, SourcesAreEveryFortranFileOutsideBuildAndHiddenFolders)
{
    const std::string top = MakeTree("sources", {{"CMakeLists.txt", ""},
                                                 {"a.f", ""},
                                                 {"lib/b.F90", ""},
                                                 {"lib/c.f08", ""},
                                                 {"lib/notes.txt", ""},
                                                 {"build-velmo/gen.f90", ""},
                                                 {"other-build/CMakeCache.txt", ""},
                                                 {"other-build/gen.f90", ""},
                                                 {".git/x.f90", ""}});
    const std::vector<std::string> expected{top + "a.f", top + "lib/b.F90", top + "lib/c.f08"};
    EXPECT_EQ(FortranSourcesOf(Project(top)), expected);
}

TEST(FolderProject, SettingsAreKeptInAFileOfOurOwnBesideTheSources)
{
    const std::string top = MakeTree("settings", {{"Makefile", "all:\n"}});
    TFolderProject project = Project(top);
    project.BuildType = "Release";
    project.Target = "prog";
    project.Executable = top + "prog";
    project.CacheEntries = {"USE_MPI=OFF", "CMAKE_Fortran_FLAGS:STRING=-O1 -g"};
    ASSERT_TRUE(project.Save(testenv::Scratch("velmo-own")));
    EXPECT_TRUE(fsys::FileExists(top + FolderProjectFileName));
    EXPECT_EQ(testenv::FileText(top + "Makefile"), "all:\n");
    const TFolderProject again = Project(top);
    EXPECT_EQ(again.BuildType, "Release");
    EXPECT_EQ(again.Target, "prog");
    EXPECT_EQ(again.Executable, top + "prog");
    EXPECT_EQ(again.CacheEntries, project.CacheEntries);
}

TEST(MakeTargets, ExplicitTargetsAsMakeReadsThemWithTheTextScanAsFallback)
{
    // A target named through variables is seen by make alone; the default goal comes first wherever it stands.
    const std::string top = MakeTree("targets", {{"Makefile", "FC := gfortran\nX ::= 1\n.PHONY: all clean\n"
                                                              "GEN := $(shell echo gen)\n"
                                                              "tool: main.o\n\t$(FC) -o $@ $^\n"
                                                              ".DEFAULT_GOAL := all\n"
                                                              "all: prog tool\nprog: FC = ifort\nprog: main.o\n"
                                                              "%.o: %.f90\n\t$(FC) -c $<\n$(GEN)-data: x\n"
                                                              "clean:\n\trm -f prog\n# note: here\n"}});
    const std::string makefile = top + "Makefile";
    EXPECT_EQ(MakeTargetsOf(makefile), (std::vector<std::string>{"all", "tool", "prog", "clean", "gen-data"}));
    EXPECT_EQ(ScanMakeTargets(makefile), (std::vector<std::string>{"tool", "all", "prog", "clean"}));
    EXPECT_FALSE(TargetsOfMakeDatabase("make: *** No targets.  Stop.\n"));

    // Without make, and with a makefile make cannot read, the scan answers.
    const testenv::EnvVar path("PATH", testenv::Scratch("no-make"));
    EXPECT_EQ(MakeTargetsOf(makefile), ScanMakeTargets(makefile));
}

TEST(CMakeBuild, ConfiguresWithNinjaBuildsAndDescribesItsTargets)
{
    const std::string top = MakeTree("cmake", CMakeTree);
    const TFolderProject project = Project(top);
    const TBuildPlan first = PlanBuild(project, false, 4);
    ASSERT_EQ(first.Error, "");
    ASSERT_EQ(first.Commands.size(), 2u);
    EXPECT_TRUE(first.Commands[0].Configure);

    const TRecorded run = Build(project);
    ASSERT_TRUE(run.Result.Succeeded()) << run.Output;
    EXPECT_TRUE(fsys::FileExists(top + "build-velmo/build.ninja"));
    ASSERT_FALSE(run.Progress.empty()) << run.Output;
    EXPECT_GT(run.Progress.back().second, 1);
    EXPECT_EQ(run.Progress.back().first, run.Progress.back().second);
    EXPECT_EQ(run.FirstError(), nullptr);

    std::string error;
    const auto targets = ReadCodeModel(project.BuildPath(), &error);
    ASSERT_TRUE(targets) << error;
    std::map<std::string, TCMakeTarget> byName;
    for (const auto& t : *targets)
        byName[t.Name] = t;
    ASSERT_TRUE(byName.count("area") && byName.count("shapes"));
    EXPECT_EQ(byName["area"].Type, TCMakeTarget::TType::Executable);
    EXPECT_EQ(byName["shapes"].Type, TCMakeTarget::TType::StaticLibrary);
    EXPECT_EQ(byName["area"].Sources, std::vector<std::string>{top + "app/main.f90"});
    ASSERT_EQ(byName["area"].Artifacts.size(), 1u);
    const auto ran = proc::RunAndCapture({byName["area"].Artifacts[0]}, 60000);
    EXPECT_EQ(ran.ExitCode, 0);
    EXPECT_EQ(ran.Output, "  2.25\n");

    // Built and unchanged: no configure; an edited CMakeLists.txt configures again.
    EXPECT_FALSE(NeedsConfigure(project));
    EXPECT_EQ(PlanBuild(project, false, 4).Commands.size(), 1u);
    ASSERT_TRUE(fsys::WriteFileAtomically(top + "CMakeLists.txt", CMakeTree.at("CMakeLists.txt") + "# edited\n"));
    EXPECT_TRUE(NeedsConfigure(project));
    TFolderProject release = project;
    release.BuildType = "Release";
    ASSERT_TRUE(Build(project).Result.Succeeded());
    EXPECT_FALSE(NeedsConfigure(project));
    EXPECT_TRUE(NeedsConfigure(release));

    // Compile All of one target builds it again from clean.
    TFolderProject one = project;
    one.Target = "shapes";
    const TBuildPlan all = PlanBuild(one, true, 2);
    ASSERT_EQ(all.Commands.size(), 1u);
    const std::vector<std::string> args{"cmake", "--build", project.BuildPath(), "--parallel", "2",
                                        "--target", "shapes", "--clean-first"};
    EXPECT_EQ(all.Commands[0].Arguments, args);
    const TRecorded rebuilt = Build(one, true);
    EXPECT_TRUE(rebuilt.Result.Succeeded()) << rebuilt.Output;
    EXPECT_NE(rebuilt.Output.find("shapes.f90"), std::string::npos) << rebuilt.Output;

    // A compile error leads to its source line.
    ASSERT_TRUE(fsys::WriteFileAtomically(top + "app/main.f90",
                                          "program area\n  use shapes\n  print *, square(1.5\nend program\n"));
    Build(project).ExpectErrorAt(top + "app/main.f90", 3);
}

TEST(CMakeBuild, AConfigureErrorIsAMessageAtItsLine)
{
    const std::string top = MakeTree("cmake-error", {{"CMakeLists.txt", "cmake_minimum_required(VERSION 3.20)\n"
                                                                         "project(Broken LANGUAGES Fortran)\n"
                                                                         "message(FATAL_ERROR \"no such option\")\n"}});
    const TFolderProject project = Project(top);
    const TRecorded run = Build(project);
    run.ExpectErrorAt(top + "CMakeLists.txt", 3);
    ASSERT_NE(run.FirstError(), nullptr);
    EXPECT_EQ(run.FirstError()->Message, "no such option");
    EXPECT_TRUE(NeedsConfigure(project));
}

TEST(CMakeBuild, ABuildFolderThatIsNotOursIsLeftAlone)
{
    std::map<std::string, std::string> files = CMakeTree;
    files["build-velmo/results.dat"] = "precious";
    const std::string top = MakeTree("foreign", files);
    const TRecorded run = Build(Project(top), true);
    EXPECT_FALSE(run.Result.Started);
    EXPECT_NE(run.Result.Error.find("build-velmo"), std::string::npos) << run.Result.Error;
    EXPECT_EQ(testenv::FileText(top + "build-velmo/results.dat"), "precious");
    EXPECT_EQ(fsys::ListFolder(top + "build-velmo").size(), 1u);
}

TEST(ExternalBuild, AMissingToolSaysWhatToInstall)
{
    const std::string tools = testenv::Scratch("only-cmake");
    fsys::RemoveFile(tools + "cmake");
    ASSERT_TRUE(fsys::WriteFileAtomically(tools + "cmake", "#!/bin/sh\n"));
    ASSERT_TRUE(fsys::SetExecutable(tools + "cmake"));
    const testenv::EnvVar path("PATH", tools);
    const struct {
        std::map<std::string, std::string> files;
        const char* says;
    } cases[] = {
        {CMakeTree, "apt-get install ninja-build"},
        {{{"Makefile", "all:\n"}}, "apt-get install make"},
    };
    for (const auto& c : cases) {
        const TBuildPlan plan = PlanBuild(Project(MakeTree("missing", c.files)), false, 1);
        EXPECT_TRUE(plan.Commands.empty());
        EXPECT_NE(plan.Error.find(c.says), std::string::npos) << plan.Error;
    }
}

TEST(MakeBuild, BuildsWithItsTargetAndLeadsErrorsToTheSubMakesFolder)
{
    const std::string top = MakeTree("make", {{"Makefile", "all:\n\t$(MAKE) -C src\nclean:\n\t$(MAKE) -C src clean\n"},
                                              {"src/Makefile", "hello: hello.f90\n\tgfortran -o hello hello.f90\n"
                                                               "clean:\n\trm -f hello\n"},
                                              {"src/hello.f90", "print '(A)', 'hello'\nend\n"}});
    TFolderProject project = Project(top);
    const TRecorded run = Build(project);
    ASSERT_TRUE(run.Result.Succeeded()) << run.Output;
    EXPECT_EQ(proc::RunAndCapture({top + "src/hello"}, 60000).Output, "hello\n");

    const TBuildPlan all = PlanBuild(project, true, 3);
    ASSERT_EQ(all.Commands.size(), 2u);
    EXPECT_EQ(all.Commands[0].Arguments, (std::vector<std::string>{"make", "clean"}));
    EXPECT_EQ(all.Commands[1].Arguments, (std::vector<std::string>{"make", "-j3"}));

    ASSERT_TRUE(fsys::WriteFileAtomically(top + "src/hello.f90", "print '(A)', 'hello'\nx = = 1\nend\n"));
    Build(project, true).ExpectErrorAt(top + "src/hello.f90", 2);
    EXPECT_FALSE(fsys::FileExists(top + "src/hello"));  // the clean ran first
}

bool ProcessGone(int pid)
{
    // Gone, or a zombie that only waits for whoever adopted it.
    const std::string stat = testenv::FileText("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    return stat.empty() || (close != std::string::npos && stat.compare(close, 4, ") Z ") == 0);
}

TEST(ExternalBuild, StopEndsTheWholeToolAndWhatItStarted)
{
    const std::string top = MakeTree("stop", {{"Makefile", "all:\n\t@sleep 120 & echo $$! > sleeper; echo begun; wait\n"}});
    TSignal stop;
    TRecorded run;
    TToolEvents events = run.Events();
    events.Output = [&](const std::string& text) {
        run.Output += text;
        if (run.Output.find("begun") != std::string::npos)
            stop.Set();
    };
    const auto start = std::chrono::steady_clock::now();
    const TToolResult result = RunBuildPlan(Project(top), PlanBuild(Project(top), false, 1), events, stop.Fd());
    EXPECT_TRUE(result.Stopped);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    const std::string pid = testenv::FileText(top + "sleeper");
    ASSERT_FALSE(pid.empty());
    // The kill reaches it at once, but a loaded machine may let it linger a moment.
    bool gone = false;
    for (int i = 0; i < 600 && !(gone = ProcessGone(std::stoi(pid))); ++i)
        WaitAny({}, 50);
    EXPECT_TRUE(gone);
}

}  // namespace

// The driver of a folder project, as the window runs it: the folder's build with its reports, then its program.
class FolderDriverTest : public BuildTest {
protected:
    void SetUp() override
    {
        BuildTest::SetUp();
        Config->WriteInteger(Item::RunWith, static_cast<int>(runhost::Host::ConsoleEmulator));
        fsys::CreateDirectories(Root + "bin");
    }
    // Runs the steps to the driver's end; the program's console output is kept.
    int Run(const TFolderProject& folder, uint8_t steps, bool fullBuild = false)
    {
        Notes = RecordingNotify();
        Console.clear();
        TFolderDriver p(&Loop, &Notes, folder, steps, Settings);
        p.FullBuild = fullBuild;
        p.WrapperFolder = Root + "bin";
        p.ConsoleOutput = [this](const std::string& text) { Console += text; };
        p.ChooseExecutable = [this](const std::vector<std::string>& candidates) {
            Offered = candidates;
            return candidates.back();
        };
        p.KeepExecutable = [this](const std::string& program) { Kept = program; };
        p.OnWorker = [this](const TChildThread& worker) {
            const std::lock_guard<std::mutex> lock(WorkersMutex);
            Workers.push_back(worker.Program + " " + worker.Parameters);
        };
        bool ended = false;
        p.OnEnd = [&](TBuildDriver&) { ended = true; };
        p.Resume();
        EXPECT_TRUE(Loop.RunUntil([&] { return ended; }, std::chrono::seconds(300)));
        return p.ReturnValue();
    }
    RecordingNotify Notes;
    std::string Console, Kept;
    std::vector<std::string> Offered;
    std::mutex WorkersMutex;
    std::vector<std::string> Workers;  // what the run and debug steps started
};

TEST_F(FolderDriverTest, CompileAndRunBuildTheFolderThenStartItsProgram)
{
    const std::string top = MakeTree("process", CMakeTree);
    TFolderProject folder = Project(top);
    EXPECT_EQ(Run(folder, BuildSteps::CompileAndRun), ResultDone) << Notes.Output;
    EXPECT_NE(Notes.Output.find("$ cmake -S " + top), std::string::npos) << Notes.Output;
    EXPECT_NE(Notes.Output.find("$ cmake --build "), std::string::npos) << Notes.Output;
    EXPECT_TRUE(std::any_of(Notes.Files.begin(), Notes.Files.end(),
                            [](const std::string& f) { return f.starts_with("[") && f.ends_with("]"); }))
        << "no [done/total] progress";
    EXPECT_NE(std::find(Notes.Progress.begin(), Notes.Progress.end(), BuildText::Compiled), Notes.Progress.end());
    // The only program of the build is taken without a question, and kept.
    EXPECT_TRUE(Offered.empty());
    EXPECT_EQ(Kept, folder.BuildPath() + "area");
    EXPECT_EQ(Console, "  2.25\r\n");

    // A compile error stops before the run and leads to its line; so does a configure error.
    ASSERT_TRUE(fsys::WriteFileAtomically(top + "src/shapes.f90", "module shapes\n  real :: = 1\nend module\n"));
    EXPECT_EQ(Run(folder, BuildSteps::CompileAndRun), ResultFailed);
    EXPECT_EQ(Console, "");
    ASSERT_FALSE(Notes.Messages.empty()) << Notes.Output;
    EXPECT_EQ(Notes.Messages.front().FileName, top + "src/shapes.f90");
    EXPECT_EQ(Notes.Messages.front().Line, 2);
    EXPECT_GE(Notes.LastErrors, 1);
}

TEST_F(FolderDriverTest, AMakeBuildOffersItsProgramsAndAFailureWithoutDiagnosticsSaysWhy)
{
    const std::string top = MakeTree("process-make", {{"Makefile", "all: one two\none: one.f90\n\tgfortran -o one one.f90\n"
                                                                   "two: two.f90\n\tgfortran -o two two.f90\n"
                                                                   "broken:\n\t@exit 3\n"},
                                                      {"run.sh", "#!/bin/sh\n"},
                                                      {"one.f90", "print '(A)', 'one'\nend\n"},
                                                      {"two.f90", "print '(A)', 'two'\nend\n"}});
    ASSERT_TRUE(fsys::SetExecutable(top + "run.sh"));
    TFolderProject folder = Project(top);
    Config->WriteString(Item::ProgramParameters, "");
    EXPECT_EQ(Run(folder, BuildSteps::CompileAndRun), ResultDone) << Notes.Output;
    EXPECT_EQ(Offered, (std::vector<std::string>{top + "one", top + "two"}));  // no script among them
    EXPECT_EQ(Kept, top + "two");

    folder.Executable = "one";  // named against the folder the build runs in
    EXPECT_EQ(Run(folder, StepRun), ResultDone);
    EXPECT_EQ(Console, "one\r\n");

    folder.Target = "broken";
    EXPECT_EQ(Run(folder, BuildSteps::Compile), ResultFailed);
    ASSERT_EQ(Notes.Messages.size(), 1u);
    EXPECT_NE(Notes.Messages[0].Text.find("make ended with exit status 2"), std::string::npos)
        << Notes.Messages[0].Text;
}

TEST_F(FolderDriverTest, DebugRunsTheDebuggerOnTheFoldersProgramAfterItsBuild)
{
    if (!CanExecute("gdb"))
        GTEST_SKIP() << "gdb is not installed";
    // A terminal without a window: it runs the command it is given (the real one has tests of its own).
    const std::string term = Root + "term";
    ASSERT_TRUE(fsys::WriteFileAtomically(term, "#!/bin/sh\n[ \"$1\" = -T ] && shift 2\n[ \"$1\" = -e ] && shift\n"
                                                "exec \"$@\" </dev/null >/dev/null 2>&1\n"));
    ASSERT_TRUE(fsys::SetExecutable(term));
    const testenv::EnvVar terminal("VELMO_TERMINAL", term);
    Config->WriteString(Item::AdditionalDebuggerParameters, "-nx -batch -ex run");
    Settings.DebuggerFile = "/usr/bin/gdb";
    const TFolderProject folder = Project(MakeTree("debug", CMakeTree));
    EXPECT_EQ(Run(folder, BuildSteps::Debug), ResultDone) << Notes.Output;
    EXPECT_EQ(Notes.Last(), BuildText::Debugging);
    const std::string program = folder.BuildPath() + "area";
    ASSERT_FALSE(Workers.empty());
    EXPECT_NE(Workers.back().find("\"--exec=" + program + "\""), std::string::npos) << Workers.back();
}
