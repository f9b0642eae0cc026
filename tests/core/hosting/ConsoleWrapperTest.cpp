#include "tests/core/FortranFixture.h"
#include "hosting/ConsoleWrapper.h"
#include "hosting/WrapperFile.h"
#include "platform/ProcessSpawn.h"
#include "platform/FileSystem.h"
#include "platform/MainThreadLoop.h"

#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;
using fixture::FortranProgram;

namespace {

const char* HelloSource = "program hello\n  print '(A)', 'Hello from Fortran'\nend program\n";
const char* AskSource =
    "program ask\n  integer :: n\n  write(*,'(A)',advance='no') 'Number? '\n  read(*,*) n\n"
    "  write(*,'(A,I0)') 'Got ', n\nend program\n";
// Prints its working folder, then the count of its arguments and the arguments.
const char* WhereSource =
    "program where\n  character(len=512) :: d, a\n  integer :: i\n  call getcwd(d)\n  print '(A)', trim(d)\n"
    "  write(*,'(I0)',advance='no') command_argument_count()\n  do i = 1, command_argument_count()\n"
    "    call get_command_argument(i, a)\n    write(*,'(A,A)',advance='no') ' ', trim(a)\n  end do\n"
    "  print *\nend program\n";
const char* StderrSource = "program err\n  write(0,'(A)') 'to stderr'\nend program\n";
// Prints its process number, then waits for ever (sleeping, so that it costs no processor time).
const char* ForeverSource =
    "program forever\n  write(*,'(A,I0)') 'pid ', getpid()\n  do\n    call sleep(1)\n  end do\nend program\n";
// The same, but deaf to the interrupt, so only the kill after the grace time ends it.
const char* DeafSource =
    "program deaf\n  intrinsic signal\n  integer :: r\n  r = signal(2, 1)\n"
    "  write(*,'(A,I0)') 'pid ', getpid()\n  do\n    call sleep(1)\n  end do\nend program\n";

std::string Tarvik()
{
    return std::string(VELMO_BIN_DIR) + "/tarvik";
}

struct HostedRun {
    MainThreadLoop loop;
    std::unique_ptr<TConsoleWrapper> client = std::make_unique<TConsoleWrapper>(loop);
    std::string output;
    int terminated = 0;
    size_t outputAtTerminate = 0;

    explicit HostedRun(const std::string& program, const std::string& parameters = "")
    {
        client->WrapperFile = Tarvik();
        client->ProgramFile = program;
        client->Parameters = parameters;
        client->OnOutput = [this](const std::string& text) { output += text; };
        client->OnTerminate = [this](TConsoleWrapper&) {
            ++terminated;
            outputAtTerminate = output.size();
        };
    }
    bool WaitOutput(const std::string& part)
    {
        return loop.RunUntil([&] { return output.find(part) != std::string::npos; }, 60s);
    }
    bool WaitEnd() { return loop.RunUntil([&] { return terminated > 0; }, 60s); }
    int ProgramPid()
    {
        auto at = output.find("pid ");
        return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + 4);
    }
};

}  // namespace

TEST(ConsoleWrapper, ProgramThatPrintsAndEnds)
{
    HostedRun run(FortranProgram("hello", HelloSource));
    run.client->Start();
    EXPECT_TRUE(run.client->IsRunning());
    EXPECT_EQ(run.client->CommandLine().substr(0, 9), "\"tarvik\" ");
    ASSERT_TRUE(run.WaitEnd());
    run.loop.RunFor(200ms);
    EXPECT_EQ(run.terminated, 1);
    EXPECT_EQ(run.output, "Hello from Fortran\r\n");
    EXPECT_EQ(run.outputAtTerminate, run.output.size());  // all output came before the end
    EXPECT_EQ(run.client->LastMessage(), console::WM_CONSOLE_ENDED);
    EXPECT_FALSE(run.client->IsRunning());
    run.client->WriteInput("x");  // after the end: nothing happens
    run.client->Stop();
    run.client->Start();
    EXPECT_FALSE(run.client->IsRunning());
    EXPECT_EQ(run.terminated, 1);
}

TEST(ConsoleWrapper, PromptComesBeforeTypingAndEachTypedByteIsEchoedOnce)
{
    HostedRun run(FortranProgram("ask", AskSource));
    run.client->Start();
    ASSERT_TRUE(run.WaitOutput("Number? "));
    EXPECT_EQ(run.output, "Number? ");
    for (const char* c : {"4", "2", "\r"})
        run.client->WriteInput(c);
    ASSERT_TRUE(run.WaitEnd());
    EXPECT_EQ(run.output, "Number? 42\r\nGot 42\r\n");
    EXPECT_EQ(run.terminated, 1);
}

TEST(ConsoleWrapper, ZeroBytesNeverReachTheText)
{
    HostedRun run(FortranProgram("nul", "program nul\n  print '(A)', 'A' // char(0) // 'B' // char(0)\nend program\n"));
    run.client->Start();
    ASSERT_TRUE(run.WaitEnd());
    EXPECT_EQ(run.output, "AB\r\n");
}

// A paste far larger than the terminal's input buffer, into a program that prompts before each read: its
// prompts must flow while the rest of the paste waits, or neither side ever moves again.
TEST(ConsoleWrapper, LargePasteIntoAProgramThatPromptsBeforeEachRead)
{
    const char* source = "program paste\n  character(len=100) :: line\n  integer :: n\n  n = 0\n  do\n"
                         "    write(*,'(A)',advance='no') '> '\n    read(*,'(A)') line\n"
                         "    if (line == 'end') exit\n    n = n + 1\n  end do\n  print '(A,I0)', 'lines ', n\nend program\n";
    HostedRun run(FortranProgram("paste", source));
    run.client->Start();
    ASSERT_TRUE(run.WaitOutput("> "));
    std::string paste;
    for (int i = 0; i < 1000; ++i)
        paste += std::string(79, 'x') + "\r";
    run.client->WriteInput(paste + "end\r");
    EXPECT_TRUE(run.loop.RunUntil([&] { return run.terminated > 0; }, 30s));
    EXPECT_NE(run.output.find("lines 1000\r\n"), std::string::npos) << run.output.size();
}

TEST(ConsoleWrapper, StandardErrorReachesTheSameOutput)
{
    HostedRun run(FortranProgram("err", StderrSource));
    run.client->Start();
    ASSERT_TRUE(run.WaitEnd());
    EXPECT_EQ(run.output, "to stderr\r\n");
}

TEST(ConsoleWrapper, AllOutputComesBeforeTheEndEvenWhenTheMainThreadLagsBehind)
{
    // More output than the relay pipe holds, and a main thread that stalls near the end for longer than
    // Tarvik's drain pause: nothing may be lost, nor arrive after OnTerminate.
    const char* source = "program flood\n  integer :: i\n  do i = 1, 40000\n"
                         "    write(*,'(A)') repeat('x', 80)\n  end do\nend program\n";
    HostedRun run(FortranProgram("flood", source));
    bool stalled = false;
    run.client->OnOutput = [&](const std::string& text) {
        if (!stalled && run.output.size() >= 40000u * 82 - 1100000) {
            stalled = true;
            std::this_thread::sleep_for(700ms);
        }
        run.output += text;
    };
    run.client->Start();
    ASSERT_TRUE(run.WaitEnd());
    EXPECT_EQ(run.output.size(), 40000u * 82);
    EXPECT_EQ(run.outputAtTerminate, run.output.size());
}

TEST(ConsoleWrapper, ProgramRunsInTheWorkingFolderWithItsParameters)
{
    std::string folder = fixture::ScratchFolder() + "work dir";
    ASSERT_TRUE(fsys::CreateDirectories(folder));
    HostedRun run(FortranProgram("where", WhereSource), "-n \"5 6\"");
    run.client->WorkingFolder = folder;
    run.client->Start();
    const std::string& line = run.client->CommandLine();
    EXPECT_EQ(line.substr(line.size() - 15), "where\" -n \"5 6\"");
    ASSERT_TRUE(run.WaitEnd());
    // The quoted parameter reaches the program split at its blank, as Tarvik joins and splits again.
    EXPECT_EQ(run.output, folder + "\r\n3 -n 5 6\r\n");
}

TEST(ConsoleWrapper, StopEndsAProgramThatRunsForEverAndOneThatIgnoresTheInterrupt)
{
    for (const auto& [name, source, atLeast] :
         {std::tuple{"forever", ForeverSource, 0ms}, std::tuple{"deaf", DeafSource, 900ms}}) {
        SCOPED_TRACE(name);
        HostedRun run(FortranProgram(name, source));
        run.client->Start();
        ASSERT_TRUE(run.WaitOutput("\r\n"));
        int pid = run.ProgramPid();
        ASSERT_GT(pid, 0);
        pid_t tarvik = run.client->WrapperProcess();
        auto before = std::chrono::steady_clock::now();
        run.client->Stop();
        auto took = std::chrono::steady_clock::now() - before;
        EXPECT_GE(took, atLeast);
        EXPECT_LT(took, 3s);
        // Stop waits for Tarvik or the message thread, whichever ends first: Tarvik's notice may still be
        // on its way to the message thread.
        EXPECT_TRUE(run.loop.RunUntil([&] { return run.client->LastMessage() == console::WM_CONSOLE_STOPPED; }, 30s))
            << run.client->LastMessage();
        EXPECT_EQ(run.terminated, 1);
        EXPECT_FALSE(run.client->IsRunning());
        EXPECT_TRUE(fixture::ProcessGone(pid));
        run.loop.RunFor(100ms);
        EXPECT_EQ(run.terminated, 1);
        run.client.reset();
        EXPECT_TRUE(fixture::ProcessGone(tarvik));
    }
}

TEST(ConsoleWrapper, MissingProgramEndsTheRunWithoutOutput)
{
    HostedRun run(fixture::ScratchFolder() + "no-such-program");
    run.client->Start();
    ASSERT_TRUE(run.WaitEnd());
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.terminated, 1);
}

TEST(ConsoleWrapper, WrapperExitCodes)
{
    // Tarvik on its own: a program it cannot start gives 1, too few arguments give 2.
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    std::string hello = FortranProgram("hello", HelloSource);
    for (const auto& c : {Case{{"0", "1", "2", fixture::ScratchFolder() + "missing"}, 1},
                          Case{{"0", "1", "2"}, 2}, Case{{}, 2}}) {
        std::vector<std::string> argv{Tarvik()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        pid_t pid = proc::Spawn(argv, {});
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.code);
    }
}

TEST(ConsoleWrapper, WrapperHangsUpWhenVelmoHasGone)
{
    // Velmo's ends of the three channels close (as when Velmo dies): the program, which nobody can see
    // or stop any more, is hung up and Tarvik ends.
    std::string forever = FortranProgram("forever", ForeverSource);
    int output[2], input[2], control[2];
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input), 0);
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, control), 0);
    proc::SpawnOptions options;
    options.inherit = {input[1], output[1], control[1]};
    pid_t tarvik = proc::Spawn({Tarvik(), std::to_string(input[1]), std::to_string(output[1]),
                                std::to_string(control[1]), forever},
                               options);
    ASSERT_GT(tarvik, 0);
    close(output[1]);
    close(input[1]);
    close(control[1]);
    std::string seen;
    char buf[256];
    while (seen.find("\r\n") == std::string::npos) {
        ssize_t n = read(output[0], buf, sizeof buf);
        ASSERT_GT(n, 0);
        seen.append(buf, static_cast<size_t>(n));
    }
    int pid = std::atoi(seen.c_str() + seen.find("pid ") + 4);
    close(output[0]);
    close(input[0]);
    close(control[0]);
    int status = 0;
    ASSERT_EQ(waitpid(tarvik, &status, 0), tarvik);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(fixture::ProcessGone(pid));
}

TEST(ConsoleWrapper, WrapperKilledFromOutsideStillEndsTheRun)
{
    HostedRun run(FortranProgram("forever", ForeverSource));
    run.client->Start();
    ASSERT_TRUE(run.WaitOutput("\r\n"));
    int pid = run.ProgramPid();
    kill(run.client->WrapperProcess(), SIGKILL);
    ASSERT_TRUE(run.WaitEnd());
    EXPECT_EQ(run.terminated, 1);
    EXPECT_FALSE(run.client->IsRunning());
    // The terminal went with Tarvik, and the hang-up ended the program.
    EXPECT_TRUE(run.loop.RunUntil([&] { return fixture::ProcessGone(pid); }, 30s));
}

TEST(ConsoleWrapper, FreeingTheClientWhileTheProgramRunsLeavesNothingBehind)
{
    HostedRun run(FortranProgram("forever", ForeverSource));
    run.client->Start();
    ASSERT_TRUE(run.WaitOutput("\r\n"));
    int pid = run.ProgramPid();
    pid_t tarvik = run.client->WrapperProcess();
    auto before = std::chrono::steady_clock::now();
    run.client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 3s);
    EXPECT_TRUE(fixture::ProcessGone(tarvik));
    EXPECT_TRUE(fixture::ProcessGone(pid));
    run.loop.RunFor(100ms);  // calls still queued for the freed client must not run
}

TEST(ConsoleWrapper, ClientFreedByItsOwnEndHandler)
{
    HostedRun run(FortranProgram("hello", HelloSource));
    run.client->OnTerminate = [&](TConsoleWrapper&) {
        ++run.terminated;
        run.client.reset();
    };
    run.client->Start();
    ASSERT_TRUE(run.WaitEnd());
    EXPECT_FALSE(run.client);
}

TEST(ConsoleWrapper, StartFailureIsReported)
{
    HostedRun run(FortranProgram("hello", HelloSource));
    run.client->WrapperFile = fixture::ScratchFolder() + "no-tarvik-here";
    try {
        run.client->Start();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Error creating console wrapper");
    }
    EXPECT_FALSE(run.client->IsRunning());
    EXPECT_NO_THROW(run.client->Start());
}

TEST(WrapperFile, EmbeddedTarvikIsWrittenRunsAndIsDeleted)
{
    std::string built;
    ASSERT_TRUE(fsys::ReadFile(Tarvik(), built));
    EXPECT_EQ(wrapper_file::EmbeddedBytes(), built);

    std::string folder = fixture::ScratchFolder() + "velmo-bin";
    ASSERT_TRUE(fsys::CreateDirectories(folder));
    std::string path = wrapper_file::Write(folder);
    EXPECT_EQ(path, folder + "/tarvik");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);

    HostedRun run(FortranProgram("hello", HelloSource));
    run.client->WrapperFile = path;
    run.client->Start();
    ASSERT_TRUE(run.WaitEnd());
    EXPECT_EQ(run.output, "Hello from Fortran\r\n");
    EXPECT_TRUE(wrapper_file::Delete(path));
    EXPECT_FALSE(fsys::FileExists(path));

    // A folder that cannot be written (here: one that does not exist): the per-user runtime folder.
    std::string fallback = wrapper_file::Write(folder + "/missing");
    EXPECT_EQ(fallback, wrapper_file::RuntimeFolder() + "tarvik");
    EXPECT_TRUE(fsys::FileExists(fallback));
    struct stat rt;
    ASSERT_EQ(stat(wrapper_file::RuntimeFolder().c_str(), &rt), 0);
    EXPECT_EQ(rt.st_mode & 0777, 0700u);
    EXPECT_TRUE(wrapper_file::Delete(fallback));
}
