#include "BuildFixture.h"
#include "config/Items.h"

#include "build/BuildTexts.h"

#include <thread>

using namespace std::chrono_literals;

TEST_F(BuildTest, PreprocessedAndPlainSourcesOfAProject)
{
    TestProject project(Src("proj.fpr"));
    project.Sources.push_back(std::make_unique<TestSource>(
        Src("a.fpp"), "      PROGRAM MAIN\n#define GREET HELLO\n      CALL GREET\n      END\n", true));
    project.Sources.push_back(std::make_unique<TestSource>(Src("b.f"), HelloSource, true));
    Build(project, BuildSteps::Compile);

    EXPECT_EQ(Notify.Last(), BuildText::Linked);
    const std::string mods = "-J\"" + Src("") + "\" -I\"" + Src("") + "\" ";
    ASSERT_EQ(Commands.size(), 7u);
    EXPECT_EQ(Commands[0], "-E   \"" + Src("a.fpp") + "\" -o \"" + Tmp("a.f") + "\"");
    // The preprocessed copy lives elsewhere: the analyser is told where the source's includes are.
    EXPECT_EQ(Commands[1], "-include=\"" + Src("") + "\" -nonovice -quiet -wrap=999  \"" + Tmp("a.f") + "\" \"" +
                               Src("b.f") + "\"");
    EXPECT_EQ(Commands[2], "-S -g -finit-local-zero " + mods + "-I\"" + Src("") + "\" \"" + Tmp("a.f") +
                               "\" -o \"" + Tmp("a.s") + "\"");
    EXPECT_EQ(Commands[3], "-S -g -finit-local-zero " + mods + "\"" + Src("b.f") + "\" -o \"" + Tmp("b.s") + "\"");
    EXPECT_EQ(Commands[4], "-c  \"" + Tmp("a.s") + "\" -o \"" + Src("a.o") + "\"");
    EXPECT_EQ(Commands[5], "-c  \"" + Tmp("b.s") + "\" -o \"" + Src("b.o") + "\"");
    EXPECT_EQ(Commands[6], "  \"" + Src("a.o") + "\" \"" + Src("b.o") + "\" -o \"" + Src("proj") + "\" ");
    EXPECT_EQ(Programs[0], "\"/usr/bin/gfortran\"");
    EXPECT_EQ(Programs[1], "\"/usr/bin/ftnchek\"");
    EXPECT_EQ(WorkingFolders[0], "/");
    EXPECT_EQ(WorkingFolders[1], Root);
    EXPECT_EQ(LibraryPaths[6], "/usr/lib");

    EXPECT_EQ(Program, Src("proj"));
    EXPECT_EQ(RunProgram(Program), " HELLO\n");
    EXPECT_EQ(FilesIn(Root + "src"), (std::vector<std::string>{"a.fpp", "a.o", "b.f", "b.o", "proj", "proj.fpr"}));
    EXPECT_TRUE(FilesIn(Root + "tmp").empty());
    EXPECT_EQ(Notify.Files, (std::vector<std::string>{"a.fpp", "proj.fpr", "a.fpp", "b.f", "a.fpp", "b.f", "proj"}));
}

TEST_F(BuildTest, UnsavedSourceLivesOnlyInTheTemporaryFolder)
{
    TestProject loose(Src("loose.fpr"), false);
    TestSource source("Source1.f", std::string(MainSource) + HelloSource, false);
    Build(loose, BuildSteps::Compile, &source);
    EXPECT_EQ(Notify.Last(), BuildText::Linked);
    EXPECT_EQ(source.Copies, (std::vector<std::string>{Tmp("Source1.f")}));
    EXPECT_EQ(Program, Tmp("Source1"));
    ASSERT_EQ(Commands.size(), 4u);
    EXPECT_NE(Commands[3].find("\"" + Tmp("Source1.o") + "\" -o \"" + Tmp("Source1") + "\""), std::string::npos);
    EXPECT_TRUE(FilesIn(Root + "tmp").empty());  // copy, assembler file, object, program and module folder
    EXPECT_TRUE(FilesIn(Root + "src").empty());
}

TEST_F(BuildTest, ModifiedSourceIsBuiltFromItsCopyAndStillFindsItsIncludes)
{
    fsys::WriteFileAtomically(Src("greet.inc"), "      PRINT *, 'INCLUDED'\n");
    TestProject project(Src("inc.fpr"));
    project.Sources.push_back(std::make_unique<TestSource>(Src("inc.f"), MainSource, true));
    project.Sources.back()->Modify("      PROGRAM MAIN\n      INCLUDE 'greet.inc'\n      END\n");
    Build(project, BuildSteps::Compile);
    EXPECT_EQ(Notify.Last(), BuildText::Linked) << Notify.Output;
    EXPECT_EQ(RunProgram(Src("inc")), " INCLUDED\n");
    EXPECT_EQ(FilesIn(Root + "src"), (std::vector<std::string>{"greet.inc", "inc", "inc.f", "inc.fpr", "inc.o"}));
    EXPECT_TRUE(FilesIn(Root + "tmp").empty());
}

TEST_F(BuildTest, BuildFilesNeverReplaceOthers)
{
    // Two sources of one name in different folders, both with unsaved changes, and a file of the user's in
    // the temporary folder under the name the first one's copy would take.
    fsys::CreateDirectories(Src("one"));
    fsys::CreateDirectories(Src("two"));
    fsys::WriteFileAtomically(Tmp("util.f"), "the user's own file\n");
    TestProject project(Src("same.fpr"));
    project.Sources.push_back(std::make_unique<TestSource>(Src("main.f"), "      PROGRAM MAIN\n      CALL ONE\n"
                                                           "      CALL TWO\n      END\n", true));
    project.Sources.push_back(std::make_unique<TestSource>(Src("one/util.f"), "", true));
    project.Sources.back()->Modify("      SUBROUTINE ONE\n      PRINT *, 'ONE'\n      END\n");
    project.Sources.push_back(std::make_unique<TestSource>(Src("two/util.f"), "", true));
    project.Sources.back()->Modify("      SUBROUTINE TWO\n      PRINT *, 'TWO'\n      END\n");
    Build(project, BuildSteps::Compile);
    EXPECT_EQ(Notify.Last(), BuildText::Linked) << Notify.Output;
    EXPECT_EQ(RunProgram(Src("same")), " ONE\n TWO\n");
    const auto& one = project.Sources[1]->Copies;
    const auto& two = project.Sources[2]->Copies;
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(two.size(), 1u);
    EXPECT_NE(one[0], two[0]);
    EXPECT_NE(one[0], Tmp("util.f"));
    std::string kept;
    ASSERT_TRUE(fsys::ReadFile(Tmp("util.f"), kept));
    EXPECT_EQ(kept, "the user's own file\n");
    EXPECT_EQ(FilesIn(Root + "tmp"), (std::vector<std::string>{"util.f"}));  // the build's own folders are gone
}

TEST_F(BuildTest, SavedSourcesOfOneNameInTwoFoldersLinkTogether)
{
    fsys::CreateDirectories(Src("one"));
    fsys::CreateDirectories(Src("two"));
    TestProject project(Src("saved.fpr"));
    project.Sources.push_back(std::make_unique<TestSource>(Src("main.f"), "      PROGRAM MAIN\n      CALL ONE\n"
                                                           "      CALL TWO\n      END\n", true));
    project.Sources.push_back(
        std::make_unique<TestSource>(Src("one/util.f"), "      SUBROUTINE ONE\n      PRINT *, 'ONE'\n      END\n", true));
    project.Sources.push_back(
        std::make_unique<TestSource>(Src("two/util.f"), "      SUBROUTINE TWO\n      PRINT *, 'TWO'\n      END\n", true));
    Build(project, BuildSteps::Compile);
    EXPECT_EQ(Notify.Last(), BuildText::Linked) << Notify.Output;
    EXPECT_EQ(RunProgram(Src("saved")), " ONE\n TWO\n");
}

TEST_F(BuildTest, ModulesOfOneSourceAreFoundByTheNext)
{
    Config->WriteBool(Item::FreeSourceFormat, true);  // free form
    TestProject project(Src("mods.fpr"));
    project.Sources.push_back(std::make_unique<TestSource>(
        Src("m.f"), "module greet\ncontains\nsubroutine hi\nprint *, 'MOD'\nend subroutine\nend module\n", true));
    project.Sources.push_back(
        std::make_unique<TestSource>(Src("p.f"), "program p\nuse greet\ncall hi\nend program\n", true));
    Build(project, BuildSteps::Program);
    EXPECT_EQ(Notify.Last(), BuildText::Linked) << Notify.Output;
    EXPECT_EQ(RunProgram(Src("mods")), " MOD\n");
    EXPECT_TRUE(fsys::FileExists(Src("greet.mod")));
}

TEST_F(BuildTest, AnalyserErrorsStopTheBuildWhenNotIgnored)
{
    Config->WriteBool(Item::IgnoreAnalyzerErrors, false);
    TestProject project(Src("bad.fpr"));
    project.Sources.push_back(std::make_unique<TestSource>(Src("bad.f"), "      PROGRAM BAD\n      X = 1\n", true));
    Build(project, BuildSteps::Compile);
    EXPECT_EQ(Notify.Last(), BuildText::ErrorsEncountered);
    EXPECT_EQ(Commands.size(), 1u);  // the analyser only: no compile step ran
    EXPECT_EQ(Notify.Begins, 1);
    EXPECT_EQ(Notify.Ends, 1);
    ASSERT_FALSE(Notify.Messages.empty());
    EXPECT_EQ(Notify.Messages[0].Kind, KindError);
    EXPECT_EQ(Notify.Messages[0].Text, "[Error] bad.f(2): missing END statement inserted at end of file");

    // Ignored (the default): the same source goes on to the compiler.
    Config->WriteBool(Item::IgnoreAnalyzerErrors, true);
    Notify = RecordingNotify();
    Build(project, BuildSteps::Analyze);
    EXPECT_EQ(Notify.Last(), BuildText::Analyzed);
    EXPECT_EQ(Notify.LastErrors, 1);
}

TEST_F(BuildTest, AssemblerOptionsAndTheConsoleHostsLinkEnvironment)
{
    Config->WriteString(Item::AdditionalAssemblerOptionsParameters, "-a -b");
    Config->WriteInteger(Item::RunWith, static_cast<int>(runhost::Host::ConsoleEmulator));
    TestProject project(Src("asm.fpr"));
    project.Sources.push_back(std::make_unique<TestSource>(Src("asm.f"), std::string(MainSource) + HelloSource, true));
    Build(project, BuildSteps::Program);
    ASSERT_EQ(Commands.size(), 2u);
    EXPECT_EQ(Commands[1], "-c  -Wa,-a,-b \"" + Tmp("asm.s") + "\" -o \"" + Src("asm.o") + "\"");
    EXPECT_EQ(LibraryPaths[1], "/usr/lib");
    // "as" rejects -b, so this build fails at the assembler, with its text in the output and its reason in
    // the report.
    ASSERT_EQ(Notify.Last().Entry(), strToolFailed);
    EXPECT_EQ(Notify.Last().Arguments()[1], "asm.f");
    EXPECT_NE(Notify.Last().Arguments()[2].find("-b"), std::string::npos) << Notify.Last().Arguments()[2];
    EXPECT_NE(Notify.Output.find("-b"), std::string::npos);
    EXPECT_FALSE(fsys::FileExists(Src("asm.o")));

    Config->WriteString(Item::AdditionalAssemblerOptionsParameters, "-a");
    Notify = RecordingNotify();
    Build(project, BuildSteps::Program);
    EXPECT_EQ(Notify.Last(), BuildText::Linked);
    EXPECT_TRUE(fsys::FileExists(Src("asm.o")));  // the object lands beside its source, not in "/"
    ASSERT_EQ(LibraryPaths.size(), 3u);
    EXPECT_EQ(LibraryPaths[2], "");  // no LIBRARY_PATH for the link of a console-emulator run
    EXPECT_NE(Notify.Output.find("GAS LISTING"), std::string::npos);
}

TEST_F(BuildTest, ToolFailures)
{
    TestProject project(Src("fail.fpr"));
    project.Sources.push_back(
        std::make_unique<TestSource>(Src("fail.f"), "      PROGRAM FAIL\n      CALL \n      END\n", true));
    Build(project, BuildSteps::Program);
    // The report names the tool, the file and the first error, as the Messages panel shows it.
    EXPECT_EQ(Notify.Last(), BuildText::ToolFailed("gfortran", "fail.f", "fail.f(2): Syntax error in CALL statement at (1)"));
    EXPECT_NE(Notify.Output.find("fail.f:2"), std::string::npos) << Notify.Output;
    EXPECT_EQ(Commands.size(), 1u);

    // Compilers that fail with nothing the parser takes for a message: their own words still say why.
    const auto fake = [&](const std::string& name, const std::string& script) {
        fsys::WriteFileAtomically(Root + name, "#!/bin/sh\n" + script + "\n");
        ::chmod((Root + name).c_str(), 0755);
        return Root + name;
    };
    struct Case {
        uint8_t steps;
        std::string compiler, analyzer;
        TBuildText status;
    } cases[] = {
        {BuildSteps::Program, Root + "no-gfortran", Settings.AnalyzerFile, BuildText::CantExecuteCompiler},
        {BuildSteps::Analyze, Settings.CompilerFile, Root + "no-ftnchek", BuildText::CantExecuteAnalyzer},
        {BuildSteps::Program, fake("says-error", "echo working; echo 'pass 3 found 1 ERROR'; echo more; exit 1"),
         Settings.AnalyzerFile, BuildText::ToolFailed("says-error", "fail.f", "pass 3 found 1 ERROR")},
        {BuildSteps::Program, fake("crashes", "echo; echo '  Segmentation fault in pass 3'; exit 4"),
         Settings.AnalyzerFile, BuildText::ToolFailed("crashes", "fail.f", "  Segmentation fault in pass 3")},
        {BuildSteps::Program, fake("silent", "exit 3"), Settings.AnalyzerFile,
         BuildText::ToolFailed("silent", "fail.f", "exit status 3")},
    };
    for (const auto& c : cases) {
        Settings.CompilerFile = c.compiler;
        Settings.AnalyzerFile = c.analyzer;
        Notify = RecordingNotify();
        Build(project, c.steps);
        EXPECT_EQ(Notify.Last(), c.status);
    }
    EXPECT_TRUE(FilesIn(Root + "tmp").empty());

    // No folder for the build's own files: the report says why.
    fsys::WriteFileAtomically(Root + "a-file", "");
    Settings.TempPath = Root + "a-file/tmp";
    Notify = RecordingNotify();
    Build(project, BuildSteps::Program);
    ASSERT_EQ(Notify.Last().Entry(), strCannotWriteBuildFiles);
    EXPECT_FALSE(Notify.Last().Arguments()[0].empty());
    EXPECT_NE(Notify.Output.find(Notify.Last().Arguments()[0]), std::string::npos);
}

TEST_F(BuildTest, SourcesOfNoBuiltKindAreReportedNotHandedToTheLinker)
{
    // Files the toolchain takes no part in (an included file, notes): the build takes none of them and
    // says so.
    TestProject project(Src("none.fpr"));
    project.Sources.push_back(std::make_unique<TestSource>(Src("common.inc"), "      INTEGER N\n", true));
    project.Sources.push_back(std::make_unique<TestSource>(Src("notes.txt"), "to do\n", true, true));
    TestSource loose("prog.txt", "program prog\nend program\n", false);
    struct Case {
        uint8_t steps;
        IBuildSource* single;
        TBuildText status;
    } cases[] = {
        {BuildSteps::Compile, nullptr, BuildText::NoFileToBuild},
        {BuildSteps::CompileAndRun, &loose, BuildText::NoFileToBuild},
        {BuildSteps::Debug, nullptr, BuildText::NoFileToBuild},
        {BuildSteps::Analyze, nullptr, BuildText::Analyzed},  // nothing to analyse is no failure
    };
    for (const auto& c : cases) {
        Notify = RecordingNotify();
        Build(project, c.steps, c.single);
        EXPECT_EQ(Notify.Last(), c.status) << int(c.steps);
        EXPECT_TRUE(Commands.empty()) << Commands.front();
        EXPECT_TRUE(FilesIn(Root + "tmp").empty());
    }
    EXPECT_EQ(FilesIn(Root + "src"), (std::vector<std::string>{"common.inc", "none.fpr", "notes.txt"}));
}

TEST_F(BuildTest, AwkwardFileNames)
{
    const std::string dir = Root + "src/my \"dir\" ü/";
    fsys::CreateDirectories(dir);
    TestProject project(dir + "-proj é.fpr");
    project.Sources.push_back(std::make_unique<TestSource>(dir + "-main 'q' ñ.f", MainSource, true));
    project.Sources.push_back(std::make_unique<TestSource>(dir + "he\"llo.f", HelloSource, true));
    Build(project, BuildSteps::Compile);
    EXPECT_EQ(Notify.Last(), BuildText::Linked) << Notify.Output;
    EXPECT_EQ(RunProgram(dir + "-proj é"), " HELLO\n");
    EXPECT_TRUE(fsys::FileExists(dir + "-main 'q' ñ.o"));
    EXPECT_TRUE(fsys::FileExists(dir + "he\"llo.o"));
}

TEST_F(BuildTest, StopWhileCompiling)
{
    // A compiler that takes its time: a wrapper that sleeps before compiling.
    const std::string slow = Root + "slow-gfortran";
    fsys::WriteFileAtomically(slow, "#!/bin/sh\ncase \"$1\" in -S) sleep 30;; esac\nexec /usr/bin/gfortran \"$@\"\n");
    ::chmod(slow.c_str(), 0755);
    Settings.CompilerFile = slow;
    TestProject project(Src("stop.fpr"));
    project.Sources.push_back(std::make_unique<TestSource>(Src("one.f"), MainSource, true));
    project.Sources.push_back(std::make_unique<TestSource>(Src("two.f"), HelloSource, true, true));
    std::chrono::steady_clock::duration stopTook{};
    Build(project, BuildSteps::Compile, nullptr, [&](TBuildDriver& p) {
        ASSERT_TRUE(Loop.RunUntil([&] { return !Notify.Progress.empty() && Notify.Last() == BuildText::Compiling; },
                                  10s));
        Loop.RunFor(100ms);
        const auto start = std::chrono::steady_clock::now();
        p.Stop();
        Loop.RunUntil([&] { return p.Finished(); }, 10s);
        stopTook = std::chrono::steady_clock::now() - start;
    });
    EXPECT_EQ(Notify.Last(), BuildText::TerminatedByUser);
    EXPECT_LT(stopTook, 2s);
    EXPECT_EQ(FilesIn(Root + "src"), (std::vector<std::string>{"one.f", "stop.fpr", "two.f"}));
    EXPECT_TRUE(FilesIn(Root + "tmp").empty());
}

TEST_F(BuildTest, StopBeforeTheBuildStartsRunsNoTool)
{
    TestProject project(Src("early.fpr"));
    project.Sources.push_back(std::make_unique<TestSource>(Src("early.f"), MainSource, true));
    Build(project, BuildSteps::Compile, nullptr, [](TBuildDriver& p) { p.Stop(); });
    EXPECT_EQ(Notify.Last(), BuildText::TerminatedByUser);
    EXPECT_FALSE(fsys::FileExists(Src("early.o")));
}
