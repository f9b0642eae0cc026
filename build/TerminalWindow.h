#pragma once
// A program run inside a terminal window (xterm, or the emulator that VELMO_TERMINAL names). The run ends
// when the program ends, not when the window closes: the window's shell reports the end on a pipe, so a
// window that is kept open, or an emulator that lives on, does not keep the run going.
#include "platform/DesktopWindows.h"

#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class TTerminalWindow {
public:
    struct TOptions {
        std::string title;
        std::string workingFolder;  // empty: the caller's
        bool holdOpen = false;      // after the program: the window waits for a key before it closes
        const std::vector<char*>* environment = nullptr;  // NAME=value, null-terminated; none: inherit
    };

    TTerminalWindow() = default;
    ~TTerminalWindow();  // leaves a window that is still open alone; reaps the terminal when it has gone
    TTerminalWindow(const TTerminalWindow&) = delete;
    TTerminalWindow& operator=(const TTerminalWindow&) = delete;

    // The terminal program: VELMO_TERMINAL when set, else xterm on PATH; "" when there is none.
    static std::string TerminalProgram();
    // The terminal's argument vector for running argv with the options. The window's shell writes its
    // process id and then the program's exit status, one line each, to descriptor EndDescriptor.
    static std::vector<std::string> TerminalArguments(const std::string& terminal, const std::vector<std::string>& argv,
                                                      const TOptions& options);
    // One digit: dash takes no other number in a redirection.
    static constexpr int EndDescriptor = 3;

    // Opens the window running argv. False (the child could not be created) when no terminal is found or
    // it cannot be started; *error holds the errno value then.
    bool Start(const std::vector<std::string>& argv, const TOptions& options, int* error = nullptr);
    // Readable once the program has ended or the window has gone.
    int EndFd() const { return m_endRead; }
    // True when the program has ended within the time (negative: without limit).
    bool Wait(int timeoutMs);
    // The program's exit status when it ended on its own and reported it.
    std::optional<int> ExitStatus() const { return m_status; }
    // Ends the program and everything it started (its session), whatever signals they ignore, then closes
    // the window. True when nothing of the run is left.
    bool Stop();
    pid_t TerminalProcess() const { return m_pid; }
    // Asks the window manager to put the terminal's window in front with the keyboard focus, once it
    // shows one: the window manager may open a window that the user did not click for behind the one
    // that has the focus. True once asked (or when there is no window manager to ask); call it until then.
    bool BringToFront();
    // The same once the program has ended, for a window that was in front: asked again only while the
    // focus is with nobody or with Velmo's own frame (hidden during the run, the window manager may still
    // name it), never taken from another program's window. True once nothing is left to do.
    bool BringBackToFront();

    // What the window shows when the program has ended and it waits for its key.
    static constexpr const char* EndedText = "[The program has ended. Press any key to close this window.]";

private:
    pid_t m_pid = -1;
    int m_pidfd = -1;
    int m_endRead = -1;
    bool m_ended = false;
    std::optional<int> m_status;
    std::string m_report;   // what the shell has written so far
    int m_lines = 0;        // complete lines of it
    pid_t m_session = -1;   // the shell's session, in which the program runs
    std::unique_ptr<TDesktopWindows> m_desktop;  // made at the first BringToFront

    bool ReadReport(int timeoutMs);
    TDesktopWindows* Desktop();  // the display's window manager; null without one
};
