#pragma once
// The X desktop's window manager, asked through a display connection of our own (the EWMH properties):
// which top-level window a process shows, and bringing it to the front. Without an X display or a window
// manager that lists its windows nothing is found and nothing happens.
#include <sys/types.h>

#include <cstdint>

struct xcb_connection_t;

class TDesktopWindows {
public:
    TDesktopWindows();  // connects to the display that DISPLAY names
    ~TDesktopWindows();
    TDesktopWindows(const TDesktopWindows&) = delete;
    TDesktopWindows& operator=(const TDesktopWindows&) = delete;

    bool Connected() const { return m_connection != nullptr; }
    // The window manager's window of the process (by its _NET_WM_PID); 0 while it lists none.
    uint32_t WindowOf(pid_t pid);
    // The window that has the focus, as the window manager says; 0 for none.
    uint32_t ActiveWindow();
    // Asks the window manager to raise the window and give it the keyboard focus, as a taskbar does when
    // the user picks a window. False without a connection or a window.
    bool Activate(uint32_t window);
    // Whether the focus is with no window or with one of this process's, as the window manager says (it
    // may still name a window of ours that was hidden meanwhile). False without a connection.
    bool FocusIsOursOrNowhere();

private:
    xcb_connection_t* m_connection = nullptr;
    uint32_t m_root = 0;
    uint32_t Atom(const char* name);
};
