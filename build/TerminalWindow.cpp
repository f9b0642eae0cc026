#include "build/TerminalWindow.h"

#include "platform/Descriptors.h"
#include "platform/FdIo.h"
#include "platform/Process.h"
#include "platform/ProcessSession.h"
#include "platform/ProcessSpawn.h"
#include "platform/Signals.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>


TTerminalWindow::~TTerminalWindow()
{
    fdio::Close(m_endRead);
    if (m_pid > 0) {
        if (m_pidfd >= 0 && proc::HasEnded(m_pidfd))
            proc::WaitForEnd(m_pid);
        else
            // The window stays open for the user; a helper reaps the terminal when it closes.
            std::thread([pid = m_pid] { proc::WaitForEnd(pid); }).detach();
    }
    fdio::Close(m_pidfd);
}

std::string TTerminalWindow::TerminalProgram()
{
    const char* chosen = std::getenv("VELMO_TERMINAL");
    return proc::FindExecutable(chosen && *chosen ? chosen : "xterm");
}

std::vector<std::string> TTerminalWindow::TerminalArguments(const std::string& terminal,
                                                            const std::vector<std::string>& argv,
                                                            const TOptions& options)
{
    // "$0" "$@" passes every argument through unchanged. The shell's id comes first, so that a stop can
    // find the program's session; the end is reported before the window waits for its key, and the
    // descriptor is closed so that nothing in the window keeps it.
    const std::string fd = std::to_string(EndDescriptor);
    std::string script = "echo $$ >&" + fd + "; \"$0\" \"$@\" " + fd + ">&-; s=$?; echo $s >&" + fd + "; exec " + fd +
                         ">&-";
    // Held open, the window says why it stays and how it goes.
    if (options.holdOpen)
        script += std::string("; printf '\\n%s' '") + EndedText +
                  "'; stty raw -echo 2>/dev/null; dd bs=1 count=1 >/dev/null 2>&1; stty sane 2>/dev/null";
    std::vector<std::string> out{terminal, "-T", options.title, "-e", "/bin/sh", "-c", script};
    out.insert(out.end(), argv.begin(), argv.end());
    return out;
}

bool TTerminalWindow::Start(const std::vector<std::string>& argv, const TOptions& options, int* error)
{
    std::string terminal = TerminalProgram();
    if (terminal.empty()) {
        if (error)
            *error = ENOENT;
        return false;
    }
    int end[2];
    if (!fdio::MakePipe(end)) {
        if (error)
            *error = errno;
        return false;
    }
    proc::SpawnOptions spawn;
    spawn.placed = {{end[1], EndDescriptor}};
    spawn.newProcessGroup = true;
    spawn.workingFolder = options.workingFolder;
    spawn.environment = options.environment;
    m_pid = proc::Spawn(TerminalArguments(terminal, argv, options), spawn, error);
    fdio::Close(end[1]);
    if (m_pid < 0) {
        fdio::Close(end[0]);
        return false;
    }
    m_endRead = end[0];
    m_pidfd = proc::OpenProcessFd(m_pid);
    return true;
}

bool TTerminalWindow::ReadReport(int timeoutMs)
{
    // The shell's two lines: its process id, then the program's exit status. The end of the pipe without
    // a status (the window has gone) ends the run as well.
    if (!fdio::WaitReadable(m_endRead, timeoutMs))
        return false;
    char buf[64];
    const ssize_t n = fdio::Read(m_endRead, buf, sizeof buf);
    if (n <= 0) {
        m_ended = true;
        return true;
    }
    m_report.append(buf, static_cast<size_t>(n));
    size_t lf;
    while ((lf = m_report.find('\n')) != std::string::npos) {
        const int value = std::atoi(m_report.substr(0, lf).c_str());
        m_report.erase(0, lf + 1);
        if (++m_lines == 1) {
            const pid_t session = proc::SessionOf(value);
            // A terminal that runs its command in Velmo's own session leaves only its group to stop.
            if (session > 1 && session != proc::SessionOf(getpid()))
                m_session = session;
        } else {
            m_status = value;
            m_ended = true;
        }
    }
    return true;
}

bool TTerminalWindow::Wait(int timeoutMs)
{
    using namespace std::chrono;
    const auto until = steady_clock::now() + milliseconds(timeoutMs);
    while (!m_ended && m_endRead >= 0) {
        int left = timeoutMs < 0 ? -1
                                 : static_cast<int>(std::max<long long>(
                                       0, duration_cast<milliseconds>(until - steady_clock::now()).count()));
        if (!ReadReport(left))
            return false;
    }
    return true;
}

bool TTerminalWindow::Stop()
{
    // The session is known once the shell has started; a stop right after the start waits for that.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (m_session < 0 && m_lines == 0 && !m_ended && m_endRead >= 0 && std::chrono::steady_clock::now() < until)
        ReadReport(100);
    bool ended = true;
    if (m_session > 0)
        ended = proc::EndSession(m_session, 1000);
    if (m_pid > 0 && !(m_pidfd >= 0 && proc::HasEnded(m_pidfd))) {
        sig::SendToGroup(m_pid, SIGTERM);
        if (m_pidfd < 0 || !proc::WaitProcessFd(m_pidfd, 1000))
            sig::SendToGroup(m_pid, SIGKILL);
        if (m_pidfd >= 0)
            proc::WaitProcessFd(m_pidfd, 1000);
    }
    if (m_session < 0 && m_lines == 0 && !m_ended)
        ended = m_pidfd >= 0 && proc::HasEnded(m_pidfd);  // the shell never started
    return ended;
}

TDesktopWindows* TTerminalWindow::Desktop()
{
    if (!m_desktop)
        m_desktop = std::make_unique<TDesktopWindows>();
    return m_desktop->Connected() ? m_desktop.get() : nullptr;
}

bool TTerminalWindow::BringBackToFront()
{
    TDesktopWindows* desktop = Desktop();
    if (!desktop)
        return true;
    const uint32_t window = desktop->WindowOf(m_pid);
    if ((window && desktop->ActiveWindow() == window) || !desktop->FocusIsOursOrNowhere())
        return true;
    return BringToFront();
}

bool TTerminalWindow::BringToFront()
{
    TDesktopWindows* desktop = Desktop();
    if (!desktop)
        return true;
    const uint32_t window = desktop->WindowOf(m_pid);
    if (!window || !desktop->Activate(window))
        return false;
    // The window manager takes its time: until it has done it, whoever asks which window has the focus
    // (the frame, when it comes back after the program) would be told another one.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (desktop->ActiveWindow() != window && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return true;
}
