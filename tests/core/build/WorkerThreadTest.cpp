#include "build/OutputThread.h"
#include "platform/FileSystem.h"
#include "platform/MainThreadLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Runs a worker to its end the way a driver does, with the main thread's loop turning meanwhile.
int RunToEnd(MainThreadLoop& loop, TMutexThread& worker, std::chrono::milliseconds limit = 10s)
{
    worker.Resume();
    EXPECT_TRUE(loop.RunUntil([&] { return worker.Finished(); }, limit));
    return worker.WaitFor();
}

void Shell(TChildThread& t, const std::string& script)
{
    t.Program = "/bin/sh";
    t.Parameters = "-c '" + script + "'";
    t.Arguments = {"/bin/sh", "-c", script};
}

// Running, or ended but not yet reaped by whoever inherited it.
bool Alive(pid_t pid)
{
    std::string stat;
    std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/stat"), stat);
    return !stat.empty() && stat.find(") Z") == std::string::npos;
}

}  // namespace

TEST(OutputThread, ExitCodesAndBothStreams)
{
    struct Case {
        const char* script;
        const char* output;
        unsigned exitCode;
    } cases[] = {
        {"exit 1", "", 1},
        {"echo to-error >&2", "to-error\n", 0},
        {"echo out; echo err >&2; exit 3", "out\nerr\n", 3},
        {"read x || echo eof", "eof\n", 0},  // standard input reads end of input
    };
    for (const auto& c : cases) {
        MainThreadLoop loop;
        TOutputThread t(&loop);
        Shell(t, c.script);
        bool done = false;
        t.OnDone = [&](TBaseThread&) { done = true; };
        EXPECT_EQ(RunToEnd(loop, t), ResultDone) << c.script;
        EXPECT_TRUE(done);
        EXPECT_EQ(t.Output(), c.output) << c.script;
        EXPECT_EQ(t.ExitCode, c.exitCode) << c.script;
    }
}

TEST(OutputThread, NoOutputIsLostAtTheEnd)
{
    // More than many chunks, the last bytes written right before the end.
    MainThreadLoop loop;
    TOutputThread t(&loop);
    Shell(t, "head -c 3000000 /dev/zero | tr \"\\\\000\" x; printf END");
    EXPECT_EQ(RunToEnd(loop, t), ResultDone);
    ASSERT_EQ(t.Output().size(), 3000003u);
    EXPECT_EQ(t.Output().substr(2999995), "xxxxxEND");
}

TEST(OutputThread, WhatTheToolLeftRunningEndsWithIt)
{
    // A background child keeps the output pipe open; it must not hold the worker or outlive it.
    const std::string pidFile = std::string(std::getenv("TMPDIR")) + "/bg.pid";
    MainThreadLoop loop;
    TOutputThread t(&loop);
    Shell(t, "sleep 30 & echo $! > " + pidFile + "; echo started");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunToEnd(loop, t), ResultDone);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(t.Output(), "started\n");
    pid_t bg = 0;
    std::ifstream(pidFile) >> bg;
    ASSERT_GT(bg, 0);
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(Alive(bg));
}

TEST(OutputThread, StopEndsTheChildAtOnce)
{
    MainThreadLoop loop;
    TOutputThread t(&loop);
    Shell(t, "echo begun; exec sleep 30");
    bool failed = false;
    t.OnFailure = [&](TBaseThread&) { failed = true; };
    t.Resume();
    std::this_thread::sleep_for(100ms);
    const auto start = std::chrono::steady_clock::now();
    t.Stop();
    EXPECT_TRUE(loop.RunUntil([&] { return t.Finished(); }, 30s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(t.WaitFor(), ResultStopped);
    EXPECT_TRUE(failed);
    EXPECT_EQ(t.ExitCode, 0u);
}

TEST(OutputThread, OnTheCallersThreadItsOutputAndTheCallersStop)
{
    // Run where it is called, the tool's output still arrives whole, and the caller's stop signal, set from
    // another thread, ends a tool that would run for long at once.
    MainThreadLoop loop;
    TOutputThread quick(&loop);
    Shell(quick, "echo one; echo two >&2");
    EXPECT_EQ(quick.RunHere(), ResultDone);
    EXPECT_EQ(quick.Output(), "one\ntwo\n");

    TSignal callerStop;
    TOutputThread slow(&loop);
    Shell(slow, "echo begun; exec sleep 30");
    slow.CallerStopFd = callerStop.Fd();
    std::thread stopper([&] {
        std::this_thread::sleep_for(100ms);
        callerStop.Set();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(slow.RunHere(), ResultStopped);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    stopper.join();
    EXPECT_TRUE(slow.Finished());
}

TEST(OutputThread, StopDuringTheLinkLeavesNoFileOfTheTool)
{
    const std::string dir = std::string(std::getenv("TMPDIR")) + "/link stop/";
    fsys::CreateDirectories(dir + "tmp");
    fsys::CreateDirectories(dir + "bin");
    std::ofstream(dir + "p.f") << "      PROGRAM P\n      PRINT *, 1\n      END\n";
    ASSERT_EQ(std::system(("gfortran -c -o '" + dir + "p.o' '" + dir + "p.f'").c_str()), 0);
    // A linker that waits, so that the stop comes while gfortran's temporaries exist.
    std::ofstream(dir + "bin/ld") << "#!/bin/sh\n: > '" << dir << "linking'\nexec sleep 30\n";
    ::chmod((dir + "bin/ld").c_str(), 0755);
    MainThreadLoop loop;
    TOutputThread t(&loop);
    t.Environment.SetValue("PATH", "/usr/bin:/bin");
    t.Environment.SetValue("TMPDIR", dir + "tmp");
    t.Program = "/usr/bin/gfortran";
    t.Arguments = {t.Program, "-B" + dir + "bin/", "-o", dir + "p", dir + "p.o"};
    t.Resume();
    for (int i = 0; i < 200 && !fsys::FileExists(dir + "linking"); ++i)
        std::this_thread::sleep_for(25ms);
    ASSERT_TRUE(fsys::FileExists(dir + "linking"));
    t.Stop();
    EXPECT_TRUE(loop.RunUntil([&] { return t.Finished(); }, 30s));
    EXPECT_EQ(t.WaitFor(), ResultStopped);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir + "tmp"))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{});
}

TEST(OutputThread, MissingProgramCannotStart)
{
    MainThreadLoop loop;
    TOutputThread t(&loop);
    t.Arguments = {"/nonexistent/tool"};
    bool failed = false;
    t.OnFailure = [&](TBaseThread&) { failed = true; };
    EXPECT_EQ(RunToEnd(loop, t), ResultCantStart);
    EXPECT_TRUE(failed);
}

TEST(OutputThread, PriorityIsTheWorkersNotTheTools)
{
    MainThreadLoop loop;
    TOutputThread t(&loop);
    t.SetPriority(0);  // idle
    Shell(t, "cut -d\" \" -f19 /proc/self/stat");
    EXPECT_EQ(RunToEnd(loop, t), ResultDone);
    EXPECT_EQ(t.Output(), "0\n");
    EXPECT_EQ(TMutexThread::NiceForPriority(0), 19);
    EXPECT_EQ(TMutexThread::NiceForPriority(3), 0);
    EXPECT_EQ(TMutexThread::NiceForPriority(6), -20);
}

TEST(OutputThread, EnvironmentAndWorkingFolderReachTheChild)
{
    MainThreadLoop loop;
    TOutputThread t(&loop);
    t.WorkingFolder = "/";
    t.Environment.SetValue("ONLY", "this");
    Shell(t, "pwd; env | grep -c =");
    EXPECT_EQ(RunToEnd(loop, t), ResultDone);
    EXPECT_EQ(t.Output(), "/\n2\n");  // ONLY and the PWD the shell sets itself
}

TEST(ExecuteThread, StartStopAndFailure)
{
    MainThreadLoop loop;
    {
        TExecuteThread t(&loop);
        t.InTerminal = false;
        t.Arguments = {"/nonexistent/program"};
        bool started = false;
        t.OnStart = [&](TBaseThread&) { started = true; };
        EXPECT_EQ(RunToEnd(loop, t), ResultCantStart);
        EXPECT_FALSE(started);
    }
    {
        TExecuteThread t(&loop);
        t.InTerminal = false;
        Shell(t, "exit 4");
        EXPECT_EQ(RunToEnd(loop, t), ResultDone);
        EXPECT_EQ(t.ExitCode, 4u);
    }
    {
        TExecuteThread t(&loop);
        t.InTerminal = false;
        t.Arguments = {"/bin/sleep", "30"};
        bool started = false;
        t.OnStart = [&](TBaseThread&) { started = true; };
        t.Resume();
        EXPECT_TRUE(loop.RunUntil([&] { return started; }, 30s));
        t.Stop();
        EXPECT_TRUE(loop.RunUntil([&] { return t.Finished(); }, 30s));
        EXPECT_EQ(t.WaitFor(), ResultStopped);
    }
}

TEST(ExecuteThread, ProgramInATerminalWindow)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "no X display";
    const std::string mark = std::string(std::getenv("TMPDIR")) + "/arg's file";
    MainThreadLoop loop;
    TExecuteThread t(&loop);
    t.Arguments = {"/bin/touch", mark};
    t.Title = "probe";
    EXPECT_EQ(RunToEnd(loop, t, 20s), ResultDone);
    EXPECT_TRUE(std::ifstream(mark).good());
}
