#include "build/TerminalWindow.h"

#include "platform/FdIo.h"
#include "platform/Process.h"
#include "platform/ProcessSpawn.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>


TTerminalWindow::~TTerminalWindow()
{
    if (m_endRead >= 0)
        close(m_endRead);
    if (m_pid > 0) {
        if (m_pidfd >= 0 && proc::HasEnded(m_pidfd))
            proc::WaitForEnd(m_pid);
        else
            // The window stays open for the user; a helper reaps the terminal when it closes.
            std::thread([pid = m_pid] { proc::WaitForEnd(pid); }).detach();
    }
    if (m_pidfd >= 0)
        close(m_pidfd);
}

std::string TTerminalWindow::TerminalProgram()
{
    const char* chosen = std::getenv("VELMO_TERMINAL");
    return proc::FindExecutable(chosen && *chosen ? chosen : "xterm");
}

std::vector<std::string> TTerminalWindow::TerminalArguments(const std::string& terminal,
                                                            const std::vector<std::string>& argv,
                                                            const TOptions& options, int endFd)
{
    // "$0" "$@" passes every argument through unchanged. The end is reported before the window waits for
    // its key, and the descriptor is closed so that nothing in the window keeps it.
    const std::string fd = std::to_string(endFd);
    std::string script = "\"$0\" \"$@\" " + fd + ">&-; s=$?; echo $s >&" + fd + "; exec " + fd + ">&-";
    if (options.holdOpen)
        script += "; stty raw -echo 2>/dev/null; dd bs=1 count=1 >/dev/null 2>&1; stty sane 2>/dev/null";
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
    if (pipe2(end, O_CLOEXEC) != 0) {
        if (error)
            *error = errno;
        return false;
    }
    proc::SpawnOptions spawn;
    spawn.inherit = {end[1]};
    spawn.newProcessGroup = true;
    spawn.workingFolder = options.workingFolder;
    spawn.environment = options.environment;
    m_pid = proc::Spawn(TerminalArguments(terminal, argv, options, end[1]), spawn, error);
    close(end[1]);
    if (m_pid < 0) {
        close(end[0]);
        return false;
    }
    m_endRead = end[0];
    m_pidfd = proc::OpenProcessFd(m_pid);
    return true;
}

bool TTerminalWindow::Wait(int timeoutMs)
{
    if (m_ended)
        return true;
    if (m_endRead < 0)
        return true;
    if (!fdio::WaitReadable(m_endRead, timeoutMs))
        return false;
    char buf[32];
    ssize_t n = fdio::Read(m_endRead, buf, sizeof buf - 1);
    if (n > 0) {
        buf[n] = '\0';
        m_status = std::atoi(buf);
    }
    m_ended = true;
    return true;
}

void TTerminalWindow::Stop()
{
    if (m_pid <= 0 || (m_pidfd >= 0 && proc::HasEnded(m_pidfd)))
        return;
    kill(-m_pid, SIGTERM);
    if (m_pidfd < 0 || !proc::WaitProcessFd(m_pidfd, 1000))
        kill(-m_pid, SIGKILL);
    if (m_pidfd >= 0)
        proc::WaitProcessFd(m_pidfd, 1000);
}
