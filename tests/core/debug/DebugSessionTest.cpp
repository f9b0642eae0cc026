// The session against the real gdb and small gfortran programs built with debug information, and against
// stand-ins for a gdb that misbehaves.
#include "debug/DebugSession.h"
#include "platform/FdIo.h"
#include "platform/ProcessSession.h"
#include "tests/core/FortranFixture.h"
#include "tests/support/DebugSources.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

// Long enough for a machine with every core busy.
constexpr int StopWaitMs = 120000;

using debugfixture::MainSource;
using debugfixture::ShowSource;

const char* ReadSource = R"(program r
  implicit none
  integer :: k
  k = 0
  read (*, *) k
  print *, 'got', k * 2
end program r
)";

std::string WriteFile(const std::string& name, const std::string& text)
{
    const std::string path = fixture::ScratchFolder() + name;
    std::ofstream(path) << text;
    return path;
}

// Builds the sources with -g into one program in $TMPDIR.
std::string DebugProgram(const std::string& name, const std::vector<std::pair<std::string, const char*>>& sources)
{
    std::string cmd = "cd '" + fixture::ScratchFolder() + "' && gfortran -g -O0 -o " + name;
    for (const auto& [file, text] : sources) {
        WriteFile(file, text);
        cmd += " " + file;
    }
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return fixture::ScratchFolder() + name;
}

// A stand-in for gdb: a shell script that answers as told.
std::string FakeGdb(const std::string& name, const std::string& body)
{
    const std::string path = WriteFile(name, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
    return path;
}

// Reads the program's terminal until text appears in what it wrote.
std::string ReadUntil(int fd, const std::string& text)
{
    std::string seen;
    char buffer[4096];
    while (seen.find(text) == std::string::npos && fdio::WaitReadable(fd, StopWaitMs)) {
        const ssize_t got = fdio::Read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        seen.append(buffer, got);
    }
    return seen;
}

// True while some process (not a zombie) belongs to the session.
bool SessionHasProcesses(pid_t session)
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") == std::string::npos && proc::SessionOf(std::stoi(name)) == session &&
            !fixture::ProcessGone(std::stoi(name)))
            return true;
    }
    return false;
}

TDebugStop NextStop(TDebugSession& session)
{
    auto stop = session.WaitForStop(StopWaitMs);
    EXPECT_TRUE(stop.has_value()) << "no stop; session " << session.EndMessage();
    return stop.value_or(TDebugStop{});
}

// gdb on the program of MainSource and ShowSource, started in the scratch folder.
bool StartOnTwoFiles(TDebugSession& session, std::string* error)
{
    TDebugStart start;
    start.Program = DebugProgram("steps", {{"p.f90", MainSource}, {"q.f90", ShowSource}});
    start.WorkingFolder = fixture::ScratchFolder();
    return session.Start(start, error);
}

TEST(DebugSession, BreakStepAcrossFilesAndReadArrays)
{
    TDebugSession session;
    std::string error;
    ASSERT_TRUE(StartOnTwoFiles(session, &error)) << error;
    EXPECT_TRUE(session.HasDebugInfo());

    // Line 4 holds only declarations: gdb moves the breakpoint to the first line with code.
    auto moved = session.InsertBreakpoint("p.f90", 4, "", &error);
    ASSERT_TRUE(moved) << error;
    EXPECT_EQ(moved->Line, 5);
    auto bp = session.InsertBreakpoint("p.f90", 11, "", &error);
    ASSERT_TRUE(bp) << error;
    // A file gdb does not know yet (a library loaded later) gets a pending breakpoint.
    auto pending = session.InsertBreakpoint("nosuchfile.f90", 3, "", &error);
    ASSERT_TRUE(pending) << error;
    EXPECT_TRUE(pending->Pending);
    ASSERT_TRUE(session.DeleteBreakpoint(pending->Number, &error)) << error;
    ASSERT_TRUE(session.DeleteBreakpoint(moved->Number, &error)) << error;

    ASSERT_TRUE(session.Run(&error)) << error;
    TDebugStop stop = NextStop(session);
    EXPECT_EQ(stop.Reason, "breakpoint-hit");
    EXPECT_EQ(stop.File, "p.f90");
    EXPECT_EQ(stop.Line, 11);
    EXPECT_EQ(session.State(), EDebugState::Stopped);

    const auto locals = session.Locals(0);
    auto local = [&](const std::string& name) {
        for (const auto& v : locals)
            if (v.Name == name)
                return v;
        ADD_FAILURE() << "no local " << name;
        return TDebugVariable{};
    };
    EXPECT_EQ(FortranArrayBounds(local("a").Type), (std::vector<std::pair<long, long>>{{0, 9}, {-2, 2}}));
    EXPECT_EQ(local("i").Value, "10");
    EXPECT_EQ(session.Evaluate("a(2:5,1)", 0, &error).value_or(error), "(12, 13, 14, 15)");
    EXPECT_FALSE(session.Evaluate("nosuch + 1", 0, &error));
    EXPECT_NE(error.find("nosuch"), std::string::npos) << error;

    // Array elements come in pages: the columns of the last dimension, then the elements of one column.
    auto array = session.CreateVarObject("a", 0, &error);
    ASSERT_TRUE(array) << error;
    EXPECT_EQ(array->Children, 5);
    const auto columns = session.VarChildren(array->Id, 3, 5);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].Expression, "1");
    const auto cells = session.VarChildren(columns[0].Id, 7, 9);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].Expression, "7");
    EXPECT_EQ(cells[0].Value, "17");
    session.DeleteVarObject(array->Id);

    ASSERT_TRUE(session.StepOver(&error)) << error;
    EXPECT_EQ(NextStop(session).Line, 12);
    ASSERT_TRUE(session.StepInto(&error)) << error;
    stop = NextStop(session);
    EXPECT_EQ(stop.File, "q.f90");
    EXPECT_EQ(stop.Function, "show");
    const auto frames = session.Frames();
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0].Function, "show");
    EXPECT_EQ(frames[1].Line, 12);
    EXPECT_EQ(session.Evaluate("n", 1, &error).value_or(error), "3");

    ASSERT_TRUE(session.StepOut(&error)) << error;
    stop = NextStop(session);
    EXPECT_EQ(stop.File, "p.f90");
    EXPECT_EQ(session.Evaluate("n", 0, &error).value_or(error), "4");

    ASSERT_TRUE(session.Continue(&error)) << error;
    stop = NextStop(session);
    EXPECT_EQ(stop.Reason, "exited-normally");
    EXPECT_EQ(session.State(), EDebugState::Exited);
    EXPECT_NE(ReadUntil(session.ProgramTerminal(), "done").find("done"), std::string::npos);

    const int gdb = session.GdbPid();
    session.Stop();
    EXPECT_TRUE(fixture::ProcessGone(gdb));
}

TEST(DebugSession, RunToLineConditionsAndTheBreakpointList)
{
    TDebugSession session;
    std::string error;
    ASSERT_TRUE(StartOnTwoFiles(session, &error)) << error;
    auto inLoop = session.InsertBreakpoint("p.f90", 8, "i == 4 .and. j == 1", &error);
    ASSERT_TRUE(inLoop) << error;
    EXPECT_EQ(inLoop->Condition, "i == 4 .and. j == 1");
    ASSERT_TRUE(session.Run(&error)) << error;
    TDebugStop stop = NextStop(session);
    EXPECT_EQ(stop.Line, 8);
    EXPECT_EQ(session.Evaluate("i", 0, &error).value_or(error), "4");
    EXPECT_EQ(session.Evaluate("j", 0, &error).value_or(error), "1");
    const auto list = session.Breakpoints();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Hits, 1);

    ASSERT_TRUE(session.EnableBreakpoint(inLoop->Number, false, &error)) << error;
    ASSERT_TRUE(session.RunToLine("p.f90", 13, &error)) << error;
    EXPECT_EQ(NextStop(session).Line, 13);
    const int programPid = session.ProgramPid();
    ASSERT_GT(programPid, 0);
    const int gdb = session.GdbPid();
    // Stopping while the program is alive ends it as well as gdb.
    session.Stop();
    EXPECT_TRUE(fixture::ProcessGone(programPid));
    EXPECT_TRUE(fixture::ProcessGone(gdb));
    EXPECT_FALSE(session.Request("-break-list").Ok);
}

TEST(DebugSession, ABreakpointInASourceChangedSinceTheBuildIsFlagged)
{
    TDebugSession session;
    std::string error;
    ASSERT_TRUE(StartOnTwoFiles(session, &error)) << error;
    auto fresh = session.InsertBreakpoint("q.f90", 4, "", &error);
    ASSERT_TRUE(fresh) << error;
    EXPECT_FALSE(fresh->SourceChanged);
    const std::string source = fixture::ScratchFolder() + "q.f90";
    std::filesystem::last_write_time(source, std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    auto changed = session.InsertBreakpoint("q.f90", 5, "", &error);
    ASSERT_TRUE(changed) << error;
    EXPECT_TRUE(changed->SourceChanged);
}

// Ignores SIGINT and SIGTERM, leaves a child behind and spins: Pause and Stop must still work.
const char* StubbornSource = R"(program spin
  implicit none
  integer :: k
  call signal(2, 1)
  call signal(15, 1)
  call execute_command_line('sleep 600 &')
  k = 0
  do
    k = k + 1
    if (k > 1000000) k = 0
  end do
end program spin
)";

TEST(DebugSession, PauseAndStopReachAProgramThatIgnoresSignalsAndForks)
{
    const std::string program = DebugProgram("spin", {{"spin.f90", StubbornSource}});
    TDebugSession session;
    std::string error;
    TDebugStart start;
    start.Program = program;
    ASSERT_TRUE(session.Start(start, &error)) << error;
    // Past the signal calls and the child's start, into the loop, before the pause.
    ASSERT_TRUE(session.InsertBreakpoint("spin.f90", 7, "", &error)) << error;
    ASSERT_TRUE(session.Run(&error)) << error;
    EXPECT_EQ(NextStop(session).Line, 7);
    ASSERT_TRUE(session.Continue(&error)) << error;
    ASSERT_TRUE(session.Pause(&error)) << error;
    const TDebugStop stop = NextStop(session);
    EXPECT_EQ(stop.Reason, "signal-received");
    EXPECT_EQ(stop.File, "spin.f90");
    const int pid = session.ProgramPid();
    const pid_t group = proc::SessionOf(pid);
    ASSERT_EQ(group, pid) << "the program leads a session of its own on its terminal";
    session.Stop();
    EXPECT_TRUE(fixture::ProcessGone(pid));
    EXPECT_FALSE(SessionHasProcesses(group)) << "the program's child is left";
}

TEST(DebugSession, TheProgramReadsItsInputFromItsOwnTerminal)
{
    const std::string program = DebugProgram("reads", {{"r.f90", ReadSource}});
    TDebugSession session;
    std::string error;
    TDebugStart start;
    start.Program = program;
    ASSERT_TRUE(session.Start(start, &error)) << error;
    ASSERT_TRUE(session.InsertBreakpoint("r.f90", 4, "", &error)) << error;
    ASSERT_TRUE(session.Run(&error)) << error;
    EXPECT_EQ(NextStop(session).Line, 4);
    ASSERT_TRUE(session.Continue(&error)) << error;
    const std::string typed = "21\n";
    ASSERT_TRUE(fdio::WriteAll(session.ProgramTerminal(), typed.data(), typed.size()));
    EXPECT_NE(ReadUntil(session.ProgramTerminal(), "42").find("got"), std::string::npos);
    EXPECT_EQ(NextStop(session).Reason, "exited-normally");
}

TEST(DebugSession, AProgramWithoutDebugInformationIsTold)
{
    const std::string program = fixture::FortranProgram("nodebug", "program n\nprint *, 1\nend program n\n");
    TDebugSession session;
    std::string error;
    TDebugStart start;
    start.Program = program;
    ASSERT_TRUE(session.Start(start, &error)) << error;
    EXPECT_FALSE(session.HasDebugInfo());
}

// Answers every command with "done" under its token, as gdb does, then misbehaves as the test says.
const char* Answering = R"(while read -r line; do
  token=${line%%-*}
  case "$line" in
    *exec-run*) BEHAVIOUR ;;
    *) echo "${token}^done" ;;
  esac
done
)";

std::string Misbehaving(const std::string& name, const std::string& behaviour)
{
    std::string body = Answering;
    body.replace(body.find("BEHAVIOUR"), 9, behaviour);
    return FakeGdb(name, body);
}

TEST(DebugSession, AMisbehavingGdbEndsTheSessionWithAMessage)
{
    std::string error;
    {
        // gdb that is not there or ends at once
        TDebugSession session;
        TDebugStart start;
        start.Gdb = fixture::ScratchFolder() + "no-such-gdb";
        EXPECT_FALSE(session.Start(start, &error));
        start.Gdb = FakeGdb("gdb-exits", "exit 3\n");
        EXPECT_FALSE(session.Start(start, &error));
        EXPECT_NE(error.find("exit code 3"), std::string::npos) << error;
    }
    const struct {
        const char* name;
        const char* behaviour;
        const char* message;
    } cases[] = {
        {"gdb-crashes", "kill -SEGV $$", "unexpectedly"},
        {"gdb-hangs", "sleep 600", "did not answer in time"},
        {"gdb-garbles", "echo '^done,'; echo \"99${token}^done\"; echo '*stopped,reason=\"x'; sleep 600",
         "did not answer in time"},
    };
    for (const auto& c : cases) {
        TDebugSession session;
        TDebugStart start;
        start.Gdb = Misbehaving(c.name, c.behaviour);
        start.ReplyTimeoutMs = 3000;
        ASSERT_TRUE(session.Start(start, &error)) << c.name << ": " << error;
        EXPECT_FALSE(session.Run(&error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        const int gdb = session.GdbPid();
        session.Stop();
        EXPECT_TRUE(fixture::ProcessGone(gdb)) << c.name;
        EXPECT_EQ(session.State(), EDebugState::Ended);
    }
}

TEST(DebugSession, AFloodingGdbIsSkippedNotHoarded)
{
    // One endless line, then a proper reply: the session stays usable and memory stays bounded.
    const std::string gdb = Misbehaving("gdb-floods", "head -c 100000000 /dev/zero | tr '\\0' x; echo; echo \"${token}^running\"");
    TDebugSession session;
    std::string error;
    TDebugStart start;
    start.Gdb = gdb;
    ASSERT_TRUE(session.Start(start, &error)) << error;
    EXPECT_TRUE(session.Run(&error)) << error;
    EXPECT_TRUE(session.Request("-gdb-version").Ok);
}

}  // namespace
