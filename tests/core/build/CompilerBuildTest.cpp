// Builds with the real toolchain: the compiler's diagnostics as messages, builds on several workers in module
// order, and incremental builds.
#include "BuildFixture.h"
#include "config/Items.h"

#include "build/BuildTexts.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <thread>
#include <utime.h>

using namespace std::chrono_literals;

namespace {

// The top-level messages (details left out).
std::vector<TMessageRecord> TopMessages(const RecordingNotify& notify)
{
    std::vector<TMessageRecord> top;
    for (const auto& m : notify.Messages)
        if (m.Kind != KindDetail)
            top.push_back(m);
    return top;
}

// The files the compile steps of the last build were run on, in the order they started.
std::vector<std::string> Compiled(const std::vector<std::string>& commands)
{
    std::vector<std::string> files;
    for (const auto& c : commands)
        if (c.rfind("-S ", 0) == 0) {
            const auto end = c.rfind("\" -o \"");
            const auto start = c.rfind('/', end);
            files.push_back(c.substr(start + 1, end - start - 1));
        }
    return files;
}

// A process that still runs (a zombie waiting for its parent has ended).
bool Alive(const std::string& pid)
{
    std::string stat;
    if (!fsys::ReadFile("/proc/" + pid + "/stat", stat))
        return false;
    const auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

// Sets a file's time a little later than anything the last build made.
void Touch(const std::string& file)
{
    const auto now = std::chrono::system_clock::now() + 2s;
    const auto sec = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    timespec times[2] = {{sec, 0}, {sec, 0}};
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
}

class CompilerBuild : public BuildTest {
protected:
    void SetUp() override
    {
        BuildTest::SetUp();
        Settings.StampFolder = Root + "stamps";
    }
    TestSource& Add(TestProject& project, const std::string& name, const std::string& text, bool onDisk = true)
    {
        project.Sources.push_back(std::make_unique<TestSource>(onDisk ? Src(name) : name, text, onDisk));
        return *project.Sources.back();
    }
    // Builds the program; the sources compiled, in the order they started.
    std::vector<std::string> BuildProgram(TestProject& project)
    {
        Notify = RecordingNotify();
        Build(project, BuildSteps::Program);
        EXPECT_EQ(Notify.Last(), BuildText::Linked) << Notify.Output;
        return Compiled(Commands);
    }
};

}  // namespace

TEST_F(CompilerBuild, CompilerMessagesNameTheirSourceLineAndColumn)
{
    fsys::WriteFileAtomically(Src("bad.inc"), "      INTEGER K\n      K = (1\n");
    struct Expect {
        std::string File;
        int Line, Column;
        std::string Text;
    };
    struct Case {
        const char* Name;
        std::vector<std::pair<std::string, std::string>> Sources;  // name, text; "*" first: unsaved copy
        bool FreeForm;
        std::vector<Expect> Messages;
    };
    const Case cases[] = {
        {"an error in the main program",
         {{"main.f", "      PROGRAM MAIN\n      INTEGER I\n      I = 2 +* 3\n      END\n"}},
         false,
         {{Src("main.f"), 3, 14, "[Error] main.f(3): Syntax error in expression at (1)"}}},
        {"an error in an INCLUDEd file, named by its relative name",
         {{"inc.f", "      PROGRAM MAIN\n      INCLUDE 'bad.inc'\n      END\n"}},
         false,
         {{Src("bad.inc"), 2, 13, "[Error] bad.inc(2): Expected a right parenthesis in expression at (1)"}}},
        {"an error in a module that another source uses",
         {{"shapes.f", "module shapes\ncontains\nsubroutine area(r)\nreal :: r\nr = r *\nend subroutine\n"
                       "end module\n"},
          {"use.f", "program p\nuse shapes\ncall area(1.0)\nend program\n"}},
         true,
         {{Src("shapes.f"), 5, 7, "[Error] shapes.f(5): Invalid character in name at (1)"}}},
        {"an undefined reference at link time",
         {{"link.f", "      PROGRAM MAIN\n      CALL NOTHERE(1)\n      END\n"}},
         false,
         {{Src("link.f"), 2, 0, "[Error] link.f(2): undefined reference to `nothere_'"}}},
        {"subroutines without a main program: the start-up code's reference to main",
         {{"subs.f", "      SUBROUTINE S\n      PRINT *, 1\n      END\n"}},
         false,
         {{"", -1, 0, "[Error] undefined reference to `main'"}}},
        {"an unsaved source: its temporary copy stands for it",
         {{"*Source1.f", "      PROGRAM MAIN\n      X = 1\n      I = X\n      Y = (2\n      END\n"}},
         false,
         {{"Source1.f", 4, 13, "[Error] Source1.f(4): Expected a right parenthesis in expression at (1)"}}},
    };
    for (const int workers : {1, 4}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + ", workers " + std::to_string(workers));
            Config->WriteBool(Item::FreeSourceFormat, c.FreeForm);
            Settings.Workers = workers;
            TestProject project(Src("msgs.fpr"));
            for (const auto& [name, text] : c.Sources) {
                const auto window = reinterpret_cast<EditorHandle>(project.Sources.size() + 0x11);
                Add(project, name[0] == '*' ? name.substr(1) : name, text, name[0] != '*').Window = window;
            }
            Notify = RecordingNotify();
            Build(project, BuildSteps::Program);
            // The final report names the failing tool and its first error, as the tree shows it.
            ASSERT_EQ(Notify.Last().Entry(), strToolFailed);
            EXPECT_EQ(Notify.Last().Arguments()[0], "gfortran");
            EXPECT_EQ(Notify.Last().Arguments()[2], c.Messages[0].Text.substr(c.Messages[0].Text.find("] ") + 2));
            const auto top = TopMessages(Notify);
            ASSERT_EQ(top.size(), c.Messages.size()) << Notify.Output;
            for (size_t i = 0; i < top.size(); ++i) {
                EXPECT_EQ(top[i].FileName, c.Messages[i].File);
                EXPECT_EQ(top[i].Line, c.Messages[i].Line);
                EXPECT_EQ(top[i].Column, c.Messages[i].Column);
                EXPECT_EQ(top[i].Text, c.Messages[i].Text);
                EXPECT_EQ(top[i].Kind, KindError);
                // A message about a source of the build leads to that source's editor; others (an included
                // file) to none, so that the window opens the file.
                const bool ofSource = !c.Messages[i].File.empty() && c.Messages[i].File.find(".inc") == std::string::npos;
                EXPECT_EQ(top[i].Editor, ofSource ? reinterpret_cast<EditorHandle>(0x11) : nullptr);
            }
            // The quoted source line and caret are the message's details; the Output keeps the text as printed.
            // (gfortran quotes no line of an included file it found through the source's folder.)
            if (c.Messages[0].Column > 0 && c.Messages[0].File != Src("bad.inc")) {
                ASSERT_GT(Notify.Messages.size(), top.size());
                EXPECT_EQ(Notify.Messages[1].Kind, KindDetail);
                EXPECT_EQ(Notify.Messages[1].Line, c.Messages[0].Line);
                EXPECT_EQ(Notify.Messages[1].FileName, c.Messages[0].File);
            }
            const std::string& headline = c.Messages[0].Text;
            const size_t said = headline.find("): ") != std::string::npos ? headline.find("): ") + 3 : headline.find("] ") + 2;
            EXPECT_NE(Notify.Output.find(headline.substr(said)), std::string::npos);
            EXPECT_EQ(Notify.LastErrors, static_cast<int>(c.Messages.size()));
            EXPECT_TRUE(FilesIn(Root + "tmp").empty());
        }
    }
}

TEST_F(CompilerBuild, WarningsAreCountedAndTheBuildGoesOn)
{
    Config->WriteString(Item::AdditionalCompilerOptionsParameters, "-Wconversion");
    TestProject project(Src("warn.fpr"));
    Add(project, "warn.f", "      PROGRAM MAIN\n      X = 3.7\n      I = X\n      PRINT *, I\n      END\n");
    Build(project, BuildSteps::Compile);
    EXPECT_EQ(Notify.Last(), BuildText::Linked);
    const auto top = TopMessages(Notify);
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(top.back().Kind, KindWarning);
    EXPECT_EQ(top.back().Line, 3);
    EXPECT_EQ(top.back().Column, 10);
    EXPECT_GE(Notify.LastHits, 1);  // the analyser's hits and the compiler's warnings together
}

TEST_F(CompilerBuild, ModuleOrderOnSeveralWorkers)
{
    Config->WriteBool(Item::FreeSourceFormat, true);
    Config->WriteString(Item::AdditionalCompilerOptionsParameters, "-Wconversion");
    Settings.Workers = 4;
    // Project order is the reverse of the order the modules need: top uses middle uses bottom (through an
    // included file). Each source warns once, so that its output can be found.
    const auto source = [](const std::string& unit, const std::string& uses) {
        return "module " + unit + "\n" + uses + "contains\nsubroutine " + unit +
               "_s\ninteger :: i\ni = 2.5\nprint *, i\nend subroutine\nend module\n";
    };
    fsys::WriteFileAtomically(Src("bottom.inc"), "use bottom\n");
    TestProject project(Src("chain.fpr"));
    Add(project, "top.f", source("top", "use middle\n"));
    Add(project, "middle.f", source("middle", "include 'bottom.inc'\n"));
    Add(project, "bottom.f", source("bottom", ""));
    Add(project, "main.f", "program p\nuse top\ncall top_s\nend program\n");
    EXPECT_EQ(BuildProgram(project), (std::vector<std::string>{"bottom.f", "middle.f", "top.f", "main.f"}));
    // Output and messages in project order all the same.
    const auto pos = [&](const char* f) { return Notify.Output.find(Src(f)); };
    EXPECT_LT(pos("top.f"), pos("middle.f"));
    EXPECT_LT(pos("middle.f"), pos("bottom.f"));
    const auto top = TopMessages(Notify);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].FileName, Src("top.f"));
    EXPECT_EQ(top[2].FileName, Src("bottom.f"));
    EXPECT_EQ(Notify.LastHits, 3);

    // A cycle is reported before anything is compiled; a module no source defines is a warning.
    TestProject cycle(Src("cycle.fpr"));
    Add(cycle, "ca.f", "module ca\nuse cb\nend module\n");
    Add(cycle, "cb.f", "module cb\nuse ca\nend module\n");
    Add(cycle, "cc.f", "program p\nuse nowhere\nend program\n");
    Notify = RecordingNotify();
    Build(cycle, BuildSteps::Program);
    EXPECT_EQ(Notify.Last(), BuildText::ModulesInCycle("ca.f uses cb of cb.f; cb.f uses ca of ca.f"));
    EXPECT_TRUE(Compiled(Commands).empty());
    const auto messages = TopMessages(Notify);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Kind, KindWarning);
    EXPECT_EQ(messages[0].Text, "[Warning] cc.f(2): Module 'nowhere' is defined by no source of the project");
    EXPECT_EQ(messages[1].Kind, KindError);
    EXPECT_EQ(messages[1].FileName, Src("ca.f"));
    EXPECT_EQ(messages[1].Line, 2);
    EXPECT_EQ(messages[1].Text, "[Error] ca.f(2): Modules used in a cycle: ca.f uses cb of cb.f; cb.f uses ca of ca.f");
    EXPECT_EQ(Notify.LastErrors, 1);
}

TEST_F(CompilerBuild, AwaitedSourcesStartFirstThenTheLargest)
{
    Config->WriteBool(Item::FreeSourceFormat, true);
    Settings.Workers = 2;
    std::string big = "subroutine big\n";
    for (int i = 0; i < 200; ++i)
        big += "print *, " + std::to_string(i) + "\n";
    TestProject project(Src("sizes.fpr"));
    Add(project, "small.f", "subroutine small\nend subroutine\n");
    Add(project, "user.f", "program p\nuse m\ncall small\ncall big\nend program\n");
    Add(project, "big.f", big + "end subroutine\n");
    Add(project, "m.f", "module m\nend module\n");
    const auto compiled = BuildProgram(project);
    ASSERT_EQ(compiled.size(), 4u);
    EXPECT_EQ(compiled[0], "m.f");
    EXPECT_EQ(compiled[1], "big.f");
}

TEST_F(CompilerBuild, FirstFailureLetsRunningFilesFinishAndStartsNoOther)
{
    // The compiler goes on with slow.f (which warns) only once bad.f has failed.
    const std::string wrapper = Root + "slow-gfortran", failed = Root + "bad-failed";
    ::unlink(failed.c_str());
    fsys::WriteFileAtomically(wrapper, "#!/bin/sh\ncase \"$*\" in\n"
                                       "*slow.f*) i=0; while [ ! -e '" + failed + "' ] && [ $i -lt 200 ]; do sleep 0.05;"
                                       " i=$((i+1)); done; sleep 0.5;;\n"
                                       "*bad.f*) /usr/bin/gfortran \"$@\"; rc=$?; : > '" + failed + "'; exit $rc;;\n"
                                       "esac\nexec /usr/bin/gfortran \"$@\"\n");
    ::chmod(wrapper.c_str(), 0755);
    Settings.CompilerFile = wrapper;
    Settings.Workers = 2;
    Config->WriteString(Item::AdditionalCompilerOptionsParameters, "-Wconversion");
    TestProject project(Src("first.fpr"));
    Add(project, "slow.f", "      SUBROUTINE SLOW\n      I = 2.5\n      PRINT *, I\n      END\n");
    Add(project, "bad.f", "      SUBROUTINE BAD\n      I = (1\n      END\n");
    Add(project, "later.f", "      SUBROUTINE LATER\n      END\n");
    Build(project, BuildSteps::Program);
    EXPECT_EQ(Notify.Last(), BuildText::ToolFailed(fsys::FileNameOf(wrapper), "bad.f",
                                                   "bad.f(2): Expected a right parenthesis in expression at (1)"));
    EXPECT_EQ(Compiled(Commands), (std::vector<std::string>{"slow.f", "bad.f"}));
    const auto top = TopMessages(Notify);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].FileName, Src("slow.f"));  // project order, though bad.f ended first
    EXPECT_EQ(top[0].Kind, KindWarning);
    EXPECT_EQ(top[1].FileName, Src("bad.f"));
    EXPECT_EQ(FilesIn(Root + "src"), (std::vector<std::string>{"bad.f", "first.fpr", "later.f", "slow.f"}));
    EXPECT_TRUE(FilesIn(Root + "tmp").empty());
}

TEST_F(CompilerBuild, AFailureNamesTheFileThatFailedNotTheLastStarted)
{
    // bad.f, the largest, starts first and fails while slow.f, started after it, is still compiling.
    const std::string wrapper = Root + "slow-gfortran";
    fsys::WriteFileAtomically(wrapper, "#!/bin/sh\ncase \"$*\" in *slow.f*) sleep 0.5;; esac\n"
                                       "exec /usr/bin/gfortran \"$@\"\n");
    ::chmod(wrapper.c_str(), 0755);
    Settings.CompilerFile = wrapper;
    Settings.Workers = 2;
    TestProject project(Src("names.fpr"));
    Add(project, "slow.f", "      SUBROUTINE SLOW\n      END\n");
    Add(project, "bad.f", "      SUBROUTINE BAD\n      I = (1\n      J = 2\n      K = 3\n      END\n");
    Build(project, BuildSteps::Program);
    EXPECT_EQ(Compiled(Commands), (std::vector<std::string>{"bad.f", "slow.f"}));
    ASSERT_EQ(Notify.Last().Entry(), strToolFailed);
    EXPECT_EQ(Notify.Last().Arguments()[1], "bad.f");
    ASSERT_FALSE(Notify.Files.empty());
    EXPECT_EQ(Notify.Files.back(), "bad.f");
}

TEST_F(CompilerBuild, TheAnalyserRunsBesideTheCompilesAndIsHeardFirst)
{
    // The analyser goes on only once a compile has started (or gives up waiting): it says which it was.
    const std::string started = Root + "compile-started", beside = Root + "beside";
    const std::string analyser = Root + "waiting-ftnchek", compiler = Root + "marking-gfortran";
    fsys::WriteFileAtomically(analyser, "#!/bin/sh\ni=0\nwhile [ ! -e '" + started + "' ] && [ $i -lt 200 ]; do"
                                        " sleep 0.05; i=$((i+1)); done\n[ -e '" + started + "' ] && : > '" + beside +
                                        "'\nexec /usr/bin/ftnchek \"$@\"\n");
    fsys::WriteFileAtomically(compiler, "#!/bin/sh\ncase \"$1\" in -S) : > '" + started + "';; esac\n"
                                        "exec /usr/bin/gfortran \"$@\"\n");
    ::chmod(analyser.c_str(), 0755);
    ::chmod(compiler.c_str(), 0755);
    Settings.AnalyzerFile = analyser;
    Settings.CompilerFile = compiler;
    Settings.Workers = 3;
    Config->WriteString(Item::AdditionalCompilerOptionsParameters, "-Wconversion");
    struct Case {
        const char* name;
        bool ignoreErrors;
        const char* text;  // of b.f; a.f warns in its compile
        TBuildText last;
    } cases[] = {
        {"the analysis goes on to the link", true, "      SUBROUTINE B\n      END\n", BuildText::Linked},
        {"its errors end the build and the compiles with it", false, "      SUBROUTINE B\n      X = 1\n",
         BuildText::ErrorsEncountered},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(started.c_str());
        ::unlink(beside.c_str());
        Config->WriteBool(Item::IgnoreAnalyzerErrors, c.ignoreErrors);
        TestProject project(Src("beside.fpr"));
        Add(project, "a.f", "      PROGRAM MAIN\n      I = 2.5\n      PRINT *, I\n      END\n");
        Add(project, "b.f", c.text);
        Notify = RecordingNotify();
        Build(project, BuildSteps::Compile);
        EXPECT_TRUE(fsys::FileExists(beside)) << "the compiles waited for the analysis";
        ASSERT_EQ(Notify.Last(), c.last) << Notify.Output;
        // Heard as if the analysis had run first: its steps before any compile's, its messages first.
        const auto at = [&](const TBuildText& step) {
            return std::find(Notify.Progress.begin(), Notify.Progress.end(), step) - Notify.Progress.begin();
        };
        EXPECT_LT(at(BuildText::RunningAnalyzer), at(BuildText::Analyzing));
        const auto top = TopMessages(Notify);
        ASSERT_FALSE(top.empty());
        if (c.ignoreErrors) {
            EXPECT_LT(at(BuildText::Analyzing), at(BuildText::Compiling));
            // The compiler's warning, after the analyser's.
            EXPECT_NE(top.back().Text.find("a.f(2): Change of value in conversion"), std::string::npos) << top.back().Text;
        } else {
            // Nothing of the compiles that were under way is shown.
            EXPECT_EQ(at(BuildText::Compiling), static_cast<std::ptrdiff_t>(Notify.Progress.size()));
            EXPECT_EQ(Notify.Output.find("-Wconversion"), std::string::npos) << Notify.Output;
            EXPECT_TRUE(std::any_of(top.begin(), top.end(), [](const TMessageRecord& m) {
                return m.Text == "[Error] b.f(2): missing END statement inserted at end of file";
            }));
            EXPECT_TRUE(std::none_of(top.begin(), top.end(), [](const TMessageRecord& m) {
                return m.Text.find("conversion") != std::string::npos;
            }));
        }
        EXPECT_TRUE(FilesIn(Root + "tmp").empty());
    }
}

TEST_F(CompilerBuild, StopDuringAParallelBuildEndsEveryWorker)
{
    // Each compile leaves its process ids behind and then takes its time.
    const std::string pids = Root + "pids";
    ::unlink(pids.c_str());
    const std::string wrapper = Root + "slow-gfortran";
    fsys::WriteFileAtomically(wrapper, "#!/bin/sh\ncase \"$1\" in -S) echo $$ >> '" + pids +
                                           "'; sleep 30 & echo $! >> '" + pids + "'; wait;; esac\n"
                                           "exec /usr/bin/gfortran \"$@\"\n");
    ::chmod(wrapper.c_str(), 0755);
    Settings.CompilerFile = wrapper;
    Settings.Workers = 3;
    TestProject project(Src("stop.fpr"));
    for (const char* name : {"a.f", "b.f", "c.f", "d.f"})
        Add(project, name, HelloSource);
    project.Sources[1]->Modify(HelloSource);  // one temporary copy in the build too
    std::chrono::steady_clock::duration took{};
    Build(project, BuildSteps::Compile, nullptr, [&](TBuildDriver& p) {
        // The shells write no event to wake the loop: look at their file now and then.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        std::string text;
        while (SplitLines(text).size() < 6 && std::chrono::steady_clock::now() < deadline) {
            Loop.RunFor(10ms);
            fsys::ReadFile(pids, text);
        }
        ASSERT_GE(SplitLines(text).size(), 6u) << text;
        const auto start = std::chrono::steady_clock::now();
        p.Stop();
        Loop.RunUntil([&] { return p.Finished(); }, 10s);
        took = std::chrono::steady_clock::now() - start;
    });
    EXPECT_EQ(Notify.Last(), BuildText::TerminatedByUser) << Notify.Output;
    EXPECT_LT(took, 2s);
    EXPECT_EQ(Compiled(Commands).size(), 3u);  // the fourth never started
    std::string text;
    ASSERT_TRUE(fsys::ReadFile(pids, text));
    // A killed process takes a moment to go once the kill is sent.
    for (const auto& pid : SplitLines(text)) {
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        while (!pid.empty() && Alive(pid) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        if (!pid.empty())
            EXPECT_FALSE(Alive(pid)) << "process " << pid << " outlived the stop";
    }
    EXPECT_TRUE(FilesIn(Root + "tmp").empty());
    EXPECT_EQ(FilesIn(Root + "src"), (std::vector<std::string>{"a.f", "b.f", "c.f", "d.f", "stop.fpr"}));
}

TEST_F(CompilerBuild, IncrementalBuildsCompileOnlyWhatChanged)
{
    Settings.Incremental = true;
    Settings.Workers = 4;
    fsys::WriteFileAtomically(Src("shared.inc"), "      INTEGER N\n      PARAMETER (N = 3)\n");
    TestProject project(Src("inc.fpr"));
    Add(project, "main.f", "      PROGRAM MAIN\n      CALL ONE\n      CALL TWO\n      CALL THREE\n      END\n");
    Add(project, "one.f", "      SUBROUTINE ONE\n      INCLUDE 'shared.inc'\n      PRINT *, N\n      END\n");
    Add(project, "two.f", "      SUBROUTINE TWO\n      INCLUDE 'shared.inc'\n      PRINT *, N * 2\n      END\n");
    Add(project, "three.f", "      SUBROUTINE THREE\n      PRINT *, 'THREE'\n      END\n");
    const auto run = [&] { return RunProgram(Src("inc")); };
    const auto build = [&](uint8_t steps = BuildSteps::Program) {
        Notify = RecordingNotify();
        Build(project, steps);
        EXPECT_EQ(Notify.Last(), BuildText::Linked) << Notify.Output;
        auto files = Compiled(Commands);
        std::sort(files.begin(), files.end());
        return files;
    };
    using Files = std::vector<std::string>;
    EXPECT_EQ(build(), (Files{"main.f", "one.f", "three.f", "two.f"}));
    EXPECT_EQ(run(), "           3\n           6\n THREE\n");

    // Nothing changed: no tool runs at all (not even the linker).
    EXPECT_EQ(build(), Files{});
    EXPECT_TRUE(Commands.empty());

    // A changed include rebuilds its users only, and the program follows.
    fsys::WriteFileAtomically(Src("shared.inc"), "      INTEGER N\n      PARAMETER (N = 5)\n");
    EXPECT_EQ(build(), (Files{"one.f", "two.f"}));
    EXPECT_EQ(run(), "           5\n          10\n THREE\n");

    // An unsaved change is always built; other options rebuild all; so does Compile All.
    project.Sources[3]->Modify("      SUBROUTINE THREE\n      PRINT *, 'NEW'\n      END\n");
    EXPECT_EQ(build(), Files{"three.f"});
    EXPECT_EQ(run(), "           5\n          10\n NEW\n");
    Config->WriteBool(Item::InitializeLocalVarsTo0, false);
    EXPECT_EQ(build().size(), 4u);
    EXPECT_EQ(build(), Files{"three.f"});
    Notify = RecordingNotify();
    {
        // Compile All.
        Commands.clear();
        TBuildDriver p(&Loop, &Notify, &project, BuildSteps::Program, Settings);
        p.FullBuild = true;
        bool ended = false;
        p.OnEnd = [&](TBuildDriver&) { ended = true; };
        p.OnWorker = [&](const TChildThread& w) { Commands.push_back(w.Parameters); };
        p.Resume();
        ASSERT_TRUE(Loop.RunUntil([&] { return ended; }, 60s));
    }
    EXPECT_EQ(Compiled(Commands).size(), 4u);

    // An object that is not the one the build made (touched by hand) is made again.
    Touch(Src("one.o"));
    EXPECT_EQ(build(), (Files{"one.f", "three.f"}));
}

TEST_F(CompilerBuild, IncrementalBuildsJudgeSourcesByWhatTheyHoldNotByTheirTimes)
{
    Settings.Incremental = true;
    Settings.Workers = 2;
    TestProject project(Src("times.fpr"));
    Add(project, "main.f", "      PROGRAM MAIN\n      CALL SAY\n      END\n");
    Add(project, "say.f", "      SUBROUTINE SAY\n      PRINT *, 'AAAA'\n      END\n");
    const auto say = [](const char* word) {
        return std::string("      SUBROUTINE SAY\n      PRINT *, '") + word + "'\n      END\n";
    };
    const auto mtime = [](const std::string& file) { return fsys::StampOf(file)->Modified; };
    const auto setTime = [](const std::string& file, int64_t ns) {
        timespec times[2] = {{ns / 1000000000, ns % 1000000000}, {ns / 1000000000, ns % 1000000000}};
        ::utimensat(AT_FDCWD, file.c_str(), times, 0);
    };
    using Files = std::vector<std::string>;
    ASSERT_EQ(BuildProgram(project).size(), 2u);
    ASSERT_EQ(RunProgram(Src("times")), " AAAA\n");

    // Each: a new text put in place with a time that does not look newer than the object's.
    struct Case {
        const char* how;
        const char* word;
        std::function<void(int64_t before)> time;  // given the source's time before the change
    } cases[] = {
        {"with a time long past (cp -p, an unpacked archive)", "BBBB",
         [&](int64_t) { setTime(Src("say.f"), mtime(Src("say.f")) - 86400ll * 1000000000); }},
        {"with its object's very time", "CCCC", [&](int64_t) { setTime(Src("say.f"), mtime(Src("say.o"))); }},
        {"with the same size and the old time back (rsync -t)", "DDDD",
         [&](int64_t before) { setTime(Src("say.f"), before); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const int64_t before = mtime(Src("say.f"));
        fsys::WriteFileAtomically(Src("say.f"), say(c.word));
        c.time(before);
        EXPECT_EQ(BuildProgram(project), Files{"say.f"});
        EXPECT_EQ(RunProgram(Src("times")), std::string(" ") + c.word + "\n");
    }
    // A time alone is no change.
    Touch(Src("say.f"));
    EXPECT_EQ(BuildProgram(project), Files{});

    // Saved while its compile runs (here: between the compile and the assembler, after the compiler read
    // it): the program has the text the compiler read, and the next build compiles the new one.
    Notify = RecordingNotify();
    Commands.clear();
    {
        fsys::WriteFileAtomically(Src("say.f"), say("EEEE"));
        TBuildDriver p(&Loop, &Notify, &project, BuildSteps::Program, Settings);
        bool ended = false;
        p.OnEnd = [&](TBuildDriver&) { ended = true; };
        p.OnWorker = [&](const TChildThread& w) {
            if (w.Parameters.rfind("-c ", 0) == 0 && w.Parameters.find("say.s") != std::string::npos)
                fsys::WriteFileAtomically(Src("say.f"), say("FFFF"));
        };
        p.Resume();
        ASSERT_TRUE(Loop.RunUntil([&] { return ended; }, 60s));
    }
    ASSERT_EQ(Notify.Last(), BuildText::Linked) << Notify.Output;
    EXPECT_EQ(RunProgram(Src("times")), " EEEE\n");
    EXPECT_EQ(BuildProgram(project), Files{"say.f"});
    EXPECT_EQ(RunProgram(Src("times")), " FFFF\n");
    EXPECT_EQ(BuildProgram(project), Files{});
}

TEST_F(CompilerBuild, AReusedObjectShowsWhatItsCompileSaid)
{
    Settings.Incremental = true;
    Config->WriteString(Item::AdditionalCompilerOptionsParameters, "-Wconversion");
    TestProject project(Src("said.fpr"));
    Add(project, "main.f", "      PROGRAM MAIN\n      X = 3.7\n      I = X\n      CALL TWO\n      END\n");
    Add(project, "two.f", "      SUBROUTINE TWO\n      Y = 1.5\n      J = Y\n      PRINT *, J\n      END\n");
    Add(project, "quiet.f", "      SUBROUTINE QUIET\n      END\n");
    struct Shown {
        std::string output;
        std::vector<std::string> messages;
        int errors, hits;
    };
    const auto same = [](const Shown& a, const Shown& b) {
        EXPECT_EQ(a.output, b.output);
        EXPECT_EQ(a.messages, b.messages);
        EXPECT_EQ(a.errors, b.errors);
        EXPECT_EQ(a.hits, b.hits);
    };
    const auto build = [&](size_t compiled) {
        EXPECT_EQ(BuildProgram(project).size(), compiled);
        Shown shown{Notify.Output, {}, Notify.LastErrors, Notify.LastHits};
        for (const auto& m : Notify.Messages)
            shown.messages.push_back(std::to_string(m.Kind) + " " + m.FileName + " " + std::to_string(m.Line) + ":" +
                                     std::to_string(m.Column) + " " + m.Text);
        return shown;
    };
    for (const int workers : {1, 3}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        Settings.Workers = workers;
        FullBuild = true;
        const Shown full = build(3);
        ASSERT_EQ(full.hits, 2);
        ASSERT_NE(full.output.find("two.f:3"), std::string::npos) << full.output;
        FullBuild = false;
        same(build(0), full);
        // One source compiled again, the others' texts shown from what they said last time, in project order.
        fsys::WriteFileAtomically(Src("quiet.f"), "      SUBROUTINE QUIET\n      PRINT *, " + std::to_string(workers) +
                                                      "\n      END\n");
        same(build(1), full);
    }
}

TEST_F(CompilerBuild, IncrementalBuildsFollowModules)
{
    Settings.Incremental = true;
    Settings.Workers = 3;
    Config->WriteBool(Item::FreeSourceFormat, true);
    // Two users of m (one through an included file), which uses base: m is the most awaited source, but
    // base comes before it.
    fsys::WriteFileAtomically(Src("m.inc"), "use m\n");
    TestProject project(Src("mods.fpr"));
    Add(project, "p.f", "program p\nuse m\ncall hi\nend program\n");
    Add(project, "q.f", "subroutine q\ninclude 'm.inc'\ncall hi\nend subroutine\n");
    Add(project, "m.f", "module m\nuse base\ncontains\nsubroutine hi\nprint *, 'HI'\nend subroutine\nend module\n");
    Add(project, "base.f", "module base\ninteger :: k = 1\nend module\n");
    const auto build = [&] {
        Notify = RecordingNotify();
        Build(project, BuildSteps::Program);
        EXPECT_EQ(Notify.Last(), BuildText::Linked) << Notify.Output;
        auto files = Compiled(Commands);
        std::sort(files.begin(), files.end());
        return files;
    };
    using Files = std::vector<std::string>;
    EXPECT_EQ(build(), (Files{"base.f", "m.f", "p.f", "q.f"}));
    EXPECT_EQ(build(), Files{});
    // The module's source changed but not its interface: the compiler keeps the module file, so its users
    // stay as they are.
    fsys::WriteFileAtomically(Src("m.f"), "module m\nuse base\ncontains\nsubroutine hi\nprint *, 'HELLO'\n"
                                          "end subroutine\nend module\n");
    EXPECT_EQ(build(), Files{"m.f"});
    // A new interface reaches the users.
    fsys::WriteFileAtomically(Src("m.f"), "module m\nuse base\ncontains\nsubroutine hi\nprint *, 'HELLO'\n"
                                          "end subroutine\nsubroutine bye\nend subroutine\nend module\n");
    EXPECT_EQ(build(), (Files{"m.f", "p.f", "q.f"}));
    // A module file that is gone is made again by its source; its users read the same module file as
    // before, so they stay.
    ::unlink(Src("m.mod").c_str());
    EXPECT_EQ(build(), Files{"m.f"});
    EXPECT_EQ(build(), Files{});
}

// Each module file a source makes, the submodule files among them, is made again when it alone is gone.
TEST_F(CompilerBuild, IncrementalBuildsRemakeAMissingSubmoduleFile)
{
    Settings.Incremental = true;
    Settings.Workers = 2;
    Config->WriteBool(Item::FreeSourceFormat, true);
    TestProject project(Src("smods.fpr"));
    Add(project, "p.f", "program p\nuse b\ncall t\nend program\n");
    Add(project, "b.f", "module b\ninterface\nmodule subroutine t\nend subroutine\nend interface\nend module\n");
    Add(project, "bs.f", "submodule (b) bs\ncontains\nmodule procedure t\nprint *, 'T'\nend procedure\n"
                         "end submodule\n");
    const auto build = [&] {
        auto files = BuildProgram(project);
        std::sort(files.begin(), files.end());
        return files;
    };
    using Files = std::vector<std::string>;
    EXPECT_EQ(build(), (Files{"b.f", "bs.f", "p.f"}));
    ASSERT_TRUE(fsys::FileExists(Src("b.smod")));
    EXPECT_EQ(build(), Files{});
    struct Row {
        const char* gone;
        Files remade;
    };
    for (const Row& r : {Row{"b.smod", {"b.f"}}, Row{"b@bs.smod", {"bs.f"}}, Row{"b.mod", {"b.f"}}}) {
        ::unlink(Src(r.gone).c_str());
        EXPECT_EQ(build(), r.remade) << r.gone;
        EXPECT_TRUE(fsys::FileExists(Src(r.gone))) << r.gone;
        EXPECT_EQ(build(), Files{}) << r.gone;
    }
    EXPECT_EQ(RunProgram(Src("smods")), " T\n");
}

TEST_F(CompilerBuild, IncrementalBuildsReuseAnUnchangedAnalysis)
{
    Settings.Incremental = true;
    Settings.Workers = 2;
    fsys::WriteFileAtomically(Src("dims.inc"), "      INTEGER K\n");
    TestProject project(Src("an.fpr"));
    TestSource& main = Add(project, "main.f",
                           "      PROGRAM MAIN\n      INCLUDE 'dims.inc'\n      INTEGER UNUSED\n      REAL X\n"
                           "      X = 3.5\n      K = X\n      PRINT *, K\n      CALL HELLO\n      END\n");
    Add(project, "hello.f", HelloSource);
    // Whether the analyser ran, and every message the build showed.
    const auto build = [&](std::vector<std::string>& shown) {
        Notify = RecordingNotify();
        Build(project, BuildSteps::Compile);
        EXPECT_EQ(Notify.Last(), BuildText::Linked) << Notify.Output;
        EXPECT_NE(std::find(Notify.Progress.begin(), Notify.Progress.end(), BuildText::RunningAnalyzer),
                  Notify.Progress.end());
        shown.clear();
        for (const auto& m : Notify.Messages)
            shown.push_back(std::to_string(m.Kind) + " " + m.FileName + " " + std::to_string(m.Line) + ":" +
                            std::to_string(m.Column) + " " + m.Text);
        return std::any_of(Programs.begin(), Programs.end(),
                           [](const std::string& p) { return p.find("ftnchek") != std::string::npos; });
    };
    const auto truncation = [](const std::vector<std::string>& shown) {
        return std::any_of(shown.begin(), shown.end(),
                           [](const std::string& m) { return m.find("truncated") != std::string::npos; });
    };
    std::vector<std::string> fresh, again;
    EXPECT_TRUE(build(fresh));
    ASSERT_TRUE(truncation(fresh));
    ASSERT_GE(fresh.size(), 3u);  // the list line under its header too
    const int hits = Notify.LastHits;
    // Nothing changed: the same messages and counts, without running the analyser.
    EXPECT_FALSE(build(again));
    EXPECT_EQ(again, fresh);
    EXPECT_EQ(Notify.LastHits, hits);

    // Whatever the analyser reads or is told makes it run again, and its new findings are shown.
    struct Case {
        const char* change;
        std::function<void()> make;
        bool truncation;
    } cases[] = {
        {"an included file", [&] { fsys::WriteFileAtomically(Src("dims.inc"), "      REAL K\n"); }, false},
        {"back again", [&] { fsys::WriteFileAtomically(Src("dims.inc"), "      INTEGER K\n"); }, true},
        {"a preferences file", [&] { fsys::WriteFileAtomically(Root + ".ftnchekrc", "notruncation\n"); }, false},
        {"its options", [&] {
             ::unlink((Root + ".ftnchekrc").c_str());
             Config->WriteString(Item::AdditionalAnalyzerParameters, "-notruncation");
         }, false},
        {"Compile All", [&] { FullBuild = true; }, false},
        {"an unsaved change", [&] {
             FullBuild = false;
             Config->WriteString(Item::AdditionalAnalyzerParameters, "");
             main.Modify("      PROGRAM MAIN\n      INTEGER K\n      K = 2\n      PRINT *, K\n      CALL HELLO\n"
                         "      END\n");
         }, false},
    };
    for (const auto& c : cases) {
        c.make();
        EXPECT_TRUE(build(fresh)) << c.change;
        EXPECT_EQ(truncation(fresh), c.truncation) << c.change;
    }
    EXPECT_TRUE(build(again)) << "an unsaved source is analysed every time";
}
