#include "build/RunHost.h"
#include "build/TerminalWindow.h"
#include "hosting/PIFFile.h"
#include "platform/ProcessSpawn.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"

#include "tests/core/FortranFixture.h"
#include "tests/support/XWindows.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace runhost;
using namespace std::chrono_literals;

namespace {

// Writes its arguments, one a line after their count, to ran.txt in its working folder.
const char* ArgsSource =
    "program args\n  integer :: i, u\n  character(len=256) :: a\n"
    "  open(newunit=u, file='ran.txt', status='replace')\n  write(u,'(I0)') command_argument_count()\n"
    "  do i = 1, command_argument_count()\n    call get_command_argument(i, a)\n    write(u,'(A)') trim(a)\n"
    "  end do\n  close(u)\nend program\n";

// The program, built into a folder whose name has a blank, as users' folders do.
std::string ArgsProgram()
{
    static std::string path;
    if (path.empty()) {
        std::string built = fixture::FortranProgram("args", ArgsSource);
        std::string dir = fixture::ScratchFolder() + "run dir/";
        fsys::CreateDirectories(dir);
        path = dir + "args";
        std::string bytes;
        fsys::ReadFile(built, bytes);
        fsys::WriteFileAtomically(path, bytes);
        chmod(path.c_str(), 0755);
    }
    return path;
}

std::string Install()
{
    std::string dir = fixture::ScratchFolder() + "install/";
    fsys::CreateDirectories(dir);
    return dir;
}

}  // namespace

TEST(RunHost, CommandTexts)
{
    const std::string prog = "/w/my dir/prog";
    setenv("SHELL", "/bin/bash", 1);
    struct Case {
        Host host;
        const char* parameters;
        std::string text;
        std::vector<std::string> argv;
    };
    std::string batch = Install() + "RunWith.sh";
    for (const Case& c : {
             Case{Host::BatchFile, "a b", Q(batch) + " " + Q(prog) + " a b", {"/bin/sh", batch, prog, "a", "b"}},
             Case{Host::Direct, "", Q(prog), {prog}},
             Case{Host::Direct, "\"x y\" z", Q(prog) + " \"x y\" z", {prog, "x y", "z"}},
             Case{Host::CommandInterpreter, "", "\"/bin/bash\" -c " + Q(prog), {"/bin/bash", "-c", "\"$0\" \"$@\"", prog}},
         }) {
        SCOPED_TRACE(c.text);
        TRunCommand cmd;
        ASSERT_TRUE(HostCommand(c.host, prog, c.parameters, Install(), cmd));
        EXPECT_EQ(cmd.text, c.text);
        EXPECT_EQ(cmd.argv, c.argv);
        EXPECT_EQ(cmd.workingFolder, "/w/my dir/");
    }
    TRunCommand console;
    EXPECT_FALSE(HostCommand(Host::ConsoleEmulator, prog, "", Install(), console));

    // Only a Bourne-family login shell can take the program as "$0" "$@"; any other runs it through sh.
    for (const auto& [login, used] : std::vector<std::pair<const char*, const char*>>{
             {"/usr/bin/zsh", "/usr/bin/zsh"}, {"/usr/bin/fish", "/bin/sh"}, {"/bin/tcsh", "/bin/sh"},
             {"bash", "/bin/sh"}, {"", "/bin/sh"}}) {
        setenv("SHELL", login, 1);
        EXPECT_EQ(CommandInterpreter(), used) << login;
    }
    setenv("SHELL", "/bin/bash", 1);

    // The debugger gets --exec= and the full path in quotes after the additional parameters, and the
    // program again as its symbol file.
    TRunCommand debug = DebugCommand("/usr/bin/gdb", "-q", prog);
    EXPECT_EQ(debug.text, "\"/usr/bin/gdb\" -q \"--exec=/w/my dir/prog\" \"--symbols=/w/my dir/prog\"");
    EXPECT_EQ(debug.argv, (std::vector<std::string>{"/usr/bin/gdb", "-q", "--exec=" + prog, "--symbols=" + prog}));
}

// A window held open after the program says why it stays and how it goes, after the program's output; one
// that closes with the program says nothing. The window's shell script runs here without a terminal, with
// a key waiting on its input.
TEST(RunHost, HeldWindowSaysThatAKeyClosesIt)
{
    for (bool hold : {true, false}) {
        SCOPED_TRACE(hold);
        const std::vector<std::string> args =
            TTerminalWindow::TerminalArguments("xterm", {"/bin/echo", "output"}, {"t", "", hold});
        ASSERT_GE(args.size(), 7u);
        ASSERT_EQ(args[4], "/bin/sh");
        std::string script = args[6], quoted;
        for (char c : script)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        const std::string command = "printf x | /bin/sh -c '" + quoted + "' /bin/echo output 3>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_TRUE(pipe);
        std::string shown;
        char buf[256];
        while (size_t n = fread(buf, 1, sizeof buf, pipe))
            shown.append(buf, n);
        pclose(pipe);
        const size_t output = shown.find("output"), ended = shown.find(TTerminalWindow::EndedText);
        ASSERT_NE(output, std::string::npos) << shown;
        if (hold)
            EXPECT_TRUE(ended != std::string::npos && ended > output) << shown;
        else
            EXPECT_EQ(ended, std::string::npos) << shown;
    }
}

TEST(RunHost, BatchFileIsWrittenOnlyWhenAbsent)
{
    std::string dir = fixture::ScratchFolder() + "batch-install/";
    fsys::CreateDirectories(dir);
    ASSERT_TRUE(EnsureBatchFile(dir));
    std::string text;
    ASSERT_TRUE(fsys::ReadFile(dir + "RunWith.sh", text));
    EXPECT_EQ(text, BatchFileText);
    ASSERT_TRUE(fsys::WriteFileAtomically(dir + "RunWith.sh", "#!/bin/sh\n# mine\n\"$@\"\n"));
    ASSERT_TRUE(EnsureBatchFile(dir));
    ASSERT_TRUE(fsys::ReadFile(dir + "RunWith.sh", text));
    EXPECT_EQ(text, "#!/bin/sh\n# mine\n\"$@\"\n");
    std::string error;
    EXPECT_FALSE(EnsureBatchFile(dir + "missing/", &error));
    EXPECT_FALSE(error.empty());
}

TEST(RunHost, PifHostWritesThePifAndRunsWhatItSays)
{
    std::string prog = ArgsProgram();
    TRunCommand cmd;
    ASSERT_TRUE(HostCommand(Host::PifFile, prog, "\"a b\" c", Install(), cmd));
    std::string pif = fsys::DirectoryOf(prog) + "args.pif";
    EXPECT_EQ(cmd.text, Q(pif));
    EXPECT_EQ(cmd.temporaryFile, pif);
    EXPECT_EQ(cmd.argv, (std::vector<std::string>{prog, "a b", "c"}));
    EXPECT_EQ(cmd.workingFolder, fsys::DirectoryOf(prog));
    EXPECT_EQ(cmd.title, "args");
    EXPECT_TRUE(cmd.holdOpen);
    TPIFFile file(pif);
    EXPECT_FALSE(file.GetCloseOnExit());
    EXPECT_EQ(file.GetProgram(), "./args");
    EXPECT_EQ(file.GetParameters(), "\"a b\" c");

    // An existing PIF is the template: what else it holds stays.
    std::string bytes = file.Bytes();
    bytes[0x20] = 0x11;
    ASSERT_TRUE(fsys::WriteFileAtomically(pif, bytes));
    ASSERT_TRUE(HostCommand(Host::PifFile, prog, "", Install(), cmd));
    std::string again;
    ASSERT_TRUE(fsys::ReadFile(pif, again));
    EXPECT_EQ(again[0x20], 0x11);
    EXPECT_EQ(cmd.argv, (std::vector<std::string>{prog}));

    // A PIF that cannot be written: the program runs directly.
    std::string error;
    ASSERT_TRUE(HostCommand(Host::PifFile, "/no/such/folder/prog", "-n", Install(), cmd, &error));
    EXPECT_EQ(cmd.text, "\"/no/such/folder/prog\" -n");
    EXPECT_TRUE(cmd.temporaryFile.empty());
    EXPECT_FALSE(error.empty());
}

TEST(RunHost, DebuggerLoadsTheProgramsSymbols)
{
    std::string dir = fixture::ScratchFolder();
    std::ofstream(dir + "dbg.f90") << "program dbg\n  print *, 'x'\nend program\n";
    ASSERT_EQ(std::system(("gfortran -g -o '" + dir + "dbg' '" + dir + "dbg.f90'").c_str()), 0);
    TRunCommand cmd = DebugCommand("/usr/bin/gdb", "-nx -batch -ex \"info line dbg.f90:2\"", dir + "dbg");
    std::string text = proc::RunAndCapture(cmd.argv, 20000).Output;
    EXPECT_NE(text.find("Line 2 of \"" ), std::string::npos) << text;
}

// The hosts in real terminal windows: needs an X display (the test command starts Xvfb).
class RunHostWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display || TTerminalWindow::TerminalProgram().empty())
            GTEST_SKIP() << "no X display or no terminal";
        // A running Velmo holds descriptors up to about 21: the window's own then gets a two-digit number.
        while (m_held.empty() || m_held.back() < 24)
            m_held.push_back(dup(2));
    }
    void TearDown() override
    {
        for (int fd : m_held)
            close(fd);
    }
    std::vector<int> m_held;
    static std::string Ran(const std::string& folder)
    {
        std::string text;
        fsys::ReadFile(folder + "ran.txt", text);
        return text;
    }
    // The terminal window of that title, once it has shown.
    static std::string Window(const std::string& title)
    {
        std::string id;
        WaitUntil([&] {
            const auto ids = xwindows::Find("^" + title + "$");
            id = ids.empty() ? std::string() : ids.front();
            return !id.empty();
        });
        return id;
    }
    // Polls: the limit only ends a broken run, since on a loaded machine a terminal takes long to start.
    static bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 60s)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }
};

TEST_F(RunHostWindow, HostsRunTheProgramWithItsArgumentsAndKeepTheWindowAsTheyShould)
{
    std::string prog = ArgsProgram();
    std::string folder = fsys::DirectoryOf(prog);
    setenv("SHELL", "/bin/sh", 1);
    for (Host host : {Host::PifFile, Host::Direct, Host::CommandInterpreter, Host::BatchFile}) {
        SCOPED_TRACE(static_cast<int>(host));
        unlink((folder + "ran.txt").c_str());
        TRunCommand cmd;
        ASSERT_TRUE(HostCommand(host, prog, "\"a b\" c", Install(), cmd));
        cmd.title = "velmo-run-" + std::to_string(static_cast<int>(host));
        TTerminalWindow window;
        ASSERT_TRUE(window.Start(cmd.argv, {cmd.title, cmd.workingFolder, cmd.holdOpen}));
        if (host == Host::BatchFile) {
            // The batch file's program has run, but the run waits for a key in the window.
            ASSERT_TRUE(WaitUntil([&] { return Ran(folder) == "2\na b\nc\n"; }));
            EXPECT_FALSE(window.Wait(300));
            std::string id = Window(cmd.title);
            ASSERT_FALSE(id.empty());
            xwindows::PressKey(id);
        }
        ASSERT_TRUE(window.Wait(60000));
        EXPECT_EQ(window.ExitStatus(), 0);
        EXPECT_EQ(Ran(folder), "2\na b\nc\n");
        if (cmd.holdOpen) {
            // The run has ended but the window stays for the user to read, until a key is pressed.
            std::string id = Window(cmd.title);
            ASSERT_FALSE(id.empty());
            xwindows::PressKey(id);
            EXPECT_TRUE(WaitUntil([&] { return fixture::ProcessGone(window.TerminalProcess()); }));
        }
    }
}

TEST_F(RunHostWindow, StopEndsTheProgramAndWhatItStartedWhateverItIgnores)
{
    // Each program leaves a child in the background and records both ids.
    const struct {
        const char* name;
        const char* ignores;
    } programs[] = {{"plain", ""}, {"deaf", "trap '' HUP TERM INT; "}};
    for (const auto& program : programs) {
        SCOPED_TRACE(program.name);
        std::string dir = fixture::ScratchFolder();
        std::ofstream(dir + "sleeper.sh") << "#!/bin/sh\n" << program.ignores
                                          << "sleep 60 & echo $$ $! > \"$1.part\"; mv \"$1.part\" \"$1\"; wait\n";
        chmod((dir + "sleeper.sh").c_str(), 0755);
        TTerminalWindow window;
        ASSERT_TRUE(window.Start({dir + "sleeper.sh", dir + "sleeper.pid"}, {"velmo-stop", dir, true}));
        std::string pids;
        ASSERT_TRUE(WaitUntil([&] { return fsys::ReadFile(dir + "sleeper.pid", pids) && !pids.empty(); }));
        EXPECT_FALSE(window.Wait(100));
        EXPECT_TRUE(window.Stop());
        EXPECT_TRUE(window.Wait(30000));
        EXPECT_FALSE(window.ExitStatus());
        int shell = 0, child = 0;
        ASSERT_EQ(std::sscanf(pids.c_str(), "%d %d", &shell, &child), 2);
        EXPECT_TRUE(fixture::ProcessGone(shell));
        EXPECT_TRUE(fixture::ProcessGone(child));
        kill(child, SIGKILL);
        kill(shell, SIGKILL);
    }
}

TEST(RunHost, NoTerminalMeansTheChildCannotBeCreated)
{
    setenv("VELMO_TERMINAL", "no-such-terminal-here", 1);
    TTerminalWindow window;
    int error = 0;
    EXPECT_FALSE(window.Start({"/bin/true"}, {"t", "", false}, &error));
    EXPECT_EQ(error, ENOENT);
    unsetenv("VELMO_TERMINAL");
}
