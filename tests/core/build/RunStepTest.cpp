#include "BuildFixture.h"
#include "build/BuildTexts.h"
#include "build/RunDriver.h"
#include "config/Items.h"
#include "hosting/ConsoleWrapper.h"
#include "platform/Process.h"

#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Writes its arguments, one a line after their count, to ran.txt in its working folder; with the single
// argument "wait" it waits for ever instead.
const char* ArgsSource =
    "      PROGRAM ARGS\n"
    "      INTEGER I\n"
    "      CHARACTER*64 A\n"
    "      OPEN(10, FILE='ran.txt', STATUS='UNKNOWN')\n"
    "      WRITE(10,'(I0)') COMMAND_ARGUMENT_COUNT()\n"
    "      DO 10 I = 1, COMMAND_ARGUMENT_COUNT()\n"
    "        CALL GET_COMMAND_ARGUMENT(I, A)\n"
    "        WRITE(10,'(A)') TRIM(A)\n"
    "   10 CONTINUE\n"
    "      CLOSE(10)\n"
    "      PRINT '(A)', 'ARGS DONE'\n"
    "      IF (A .EQ. 'wait') THEN\n"
    "   20   CALL SLEEP(1)\n"
    "        GOTO 20\n"
    "      END IF\n"
    "      END\n";

using runhost::Host;

// Records the run notifications besides what the fixture records.
class RunNotify : public RecordingNotify {
public:
    std::vector<std::string> Events;
    void RunningChanged(bool running) override { Events.push_back(running ? "running" : "idle"); }
    void ProgramStarted() override { Events.push_back("started"); }
    void ProgramEnded() override { Events.push_back("ended"); }
    void DebuggerStarted() override { Events.push_back("debugger started"); }
    void DebuggerEnded() override { Events.push_back("debugger ended"); }
};

class RunStepTest : public BuildTest {
protected:
    void SetUp() override
    {
        BuildTest::SetUp();
        // A terminal without a window: it runs the command it is given, and its input is empty, so a
        // window that waits for a key closes at once. The real xterm is exercised by the hosting tests.
        std::string term = Root + "term";
        std::ofstream(term) << "#!/bin/sh\n[ \"$1\" = -T ] && shift 2\n[ \"$1\" = -e ] && shift\n"
                               "exec \"$@\" </dev/null >/dev/null 2>&1\n";
        ::chmod(term.c_str(), 0755);
        ::setenv("VELMO_TERMINAL", term.c_str(), 1);
        Source = std::make_unique<TestSource>(Src("args.f"), ArgsSource, true);
    }
    void TearDown() override { ::unsetenv("VELMO_TERMINAL"); }

    void RunWith(Host host) { Config->WriteInteger(Item::RunWith, static_cast<int>(host)); }

    void RunBuild(uint8_t steps, const std::function<void(TRunDriver&)>& whileRunning = {})
    {
        Workers.clear();
        TestProject project(Src("args.fpr"));
        TRunDriver p(&Loop, &Notes, &project, steps, Settings);
        p.SingleSource = Source.get();
        p.WrapperFolder = Root + "bin";
        fsys::CreateDirectories(Root + "bin");
        p.ConsoleOutput = [this](const std::string& text) { Console += text; };
        p.LinkConsole = [this](TConsoleWrapper* client) { Linked.push_back(client != nullptr); };
        p.SendInput = [this] { ++InputSent; };
        p.OnWorker = [this](const TChildThread& w) {
            std::lock_guard<std::mutex> g(Mutex);
            Workers.push_back(w.Arguments);
            Texts.push_back(w.Program + " " + w.Parameters);
        };
        bool ended = false;
        p.OnEnd = [&](TBuildDriver&) { ended = true; };
        p.Resume();
        if (whileRunning)
            whileRunning(p);
        ASSERT_TRUE(Loop.RunUntil([&] { return ended; }, 60s));
        Program = p.OutputProgram();
    }
    std::string Ran() const
    {
        std::string text;
        fsys::ReadFile(Src("ran.txt"), text);
        return text;
    }

    RunNotify Notes;
    std::unique_ptr<TestSource> Source;
    std::vector<std::vector<std::string>> Workers;
    std::vector<std::string> Texts;
    std::string Console;
    std::vector<bool> Linked;
    int InputSent = 0;
};

}  // namespace

TEST_F(RunStepTest, EveryHostRunsTheProgramInItsFolderWithItsParameters)
{
    Config->WriteString(Item::ProgramParameters, "\"a b\" c");
    for (Host host : {Host::PifFile, Host::BatchFile, Host::Direct, Host::CommandInterpreter, Host::ConsoleEmulator}) {
        SCOPED_TRACE(static_cast<int>(host));
        RunWith(host);
        ::unlink(Src("ran.txt").c_str());
        Notes = RunNotify();
        Console.clear();
        RunBuild(BuildSteps::Program | StepRun);
        EXPECT_EQ(Ran(), host == Host::ConsoleEmulator ? "3\na\nb\nc\n" : "2\na b\nc\n");  // Tarvik re-splits at blanks
        EXPECT_EQ(Notes.Events, (std::vector<std::string>{"running", "started", "ended", "idle"}));
        EXPECT_EQ(Notes.Progress.back(), BuildText::Running);
        if (host == Host::ConsoleEmulator) {
            EXPECT_EQ(Console, "ARGS DONE\r\n");
            EXPECT_EQ(Linked, (std::vector<bool>{true, false}));
            EXPECT_FALSE(fsys::FileExists(Root + "bin/tarvik"));  // written for the run, then deleted
        } else {
            ASSERT_FALSE(Texts.empty());
            const std::string q = "\"" + Program + "\"";
            if (host == Host::PifFile) {
                EXPECT_EQ(Texts.back(), "\"" + Program + ".pif\" ");
            } else if (host == Host::BatchFile) {
                EXPECT_EQ(Texts.back(), "\"" + Root + "RunWith.sh\" " + q + " \"a b\" c");
            } else if (host == Host::Direct) {
                EXPECT_EQ(Texts.back(), q + " \"a b\" c");
            }
            EXPECT_FALSE(fsys::FileExists(Program + ".pif"));  // a temporary file of the build
        }
    }
    EXPECT_TRUE(fsys::FileExists(Root + "RunWith.sh"));
}

TEST_F(RunStepTest, StopEndsTheProgramInEitherKindOfHost)
{
    Config->WriteString(Item::ProgramParameters, "wait");
    for (Host host : {Host::Direct, Host::ConsoleEmulator}) {
        SCOPED_TRACE(static_cast<int>(host));
        RunWith(host);
        ::unlink(Src("ran.txt").c_str());
        Notes = RunNotify();
        RunBuild(BuildSteps::Program | StepRun, [&](TRunDriver& p) {
            EXPECT_TRUE(Loop.RunUntil([&] { return Ran() == "1\nwait\n"; }, 30s));
            p.Stop();
        });
        EXPECT_EQ(Notes.Last(), BuildText::TerminatedByUser);
        EXPECT_EQ(Notes.Events, (std::vector<std::string>{"running", "started", "ended", "idle"}));
        EXPECT_FALSE(fsys::FileExists(Root + "bin/tarvik"));
        EXPECT_EQ(proc::RunAndCapture({"pgrep", "-f", "^" + Program + "( |$)"}, 5000).Output, "");
    }
}

TEST_F(RunStepTest, InputPanelTextIsSentHalfASecondAfterTheStart)
{
    RunWith(Host::ConsoleEmulator);
    Config->WriteString(Item::ProgramParameters, "wait");
    Config->WriteBool(Item::EnableInput, true);
    RunBuild(BuildSteps::Program | StepRun, [&](TRunDriver& p) {
        auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(Loop.RunUntil([&] { return InputSent == 1; }, 10s));
        EXPECT_GE(std::chrono::steady_clock::now() - start, 450ms);
        p.Stop();
    });
    EXPECT_EQ(InputSent, 1);
}

TEST_F(RunStepTest, ProgramThatCannotStartAndTheDebugStep)
{
    RunWith(Host::Direct);
    // Run only, with nothing built: the compiled file cannot be executed.
    RunBuild(StepRun);
    EXPECT_EQ(Notes.Last(), BuildText::CantExecuteCompiledFile);
    EXPECT_EQ(Notes.Events, (std::vector<std::string>{"running", "idle"}));

    // The debugger runs the program with its symbols: gdb's own batch run proves both.
    Config->WriteString(Item::AdditionalDebuggerParameters, "-nx -batch -ex run");
    Settings.DebuggerFile = "/usr/bin/gdb";
    Notes = RunNotify();
    ::unlink(Src("ran.txt").c_str());
    RunBuild(BuildSteps::Program | StepDebug);
    EXPECT_EQ(Notes.Last(), BuildText::Debugging);
    EXPECT_EQ(Notes.Events, (std::vector<std::string>{"debugger started", "debugger ended"}));
    ASSERT_FALSE(Texts.empty());
    EXPECT_EQ(Texts.back(), "\"/usr/bin/gdb\" -nx -batch -ex run \"--exec=" + Program + "\" \"--symbols=" + Program + "\"");
    EXPECT_EQ(Ran(), "0\n");

    Settings.DebuggerFile = Root + "no-gdb";
    Notes = RunNotify();
    RunBuild(StepDebug);
    EXPECT_EQ(Notes.Last(), BuildText::CantExecuteDebugger);
}
