// Starts a program under the current X display and reports when its main window has been painted in full
// and how much memory the process then holds. Usage:
//   startup_probe <title part> <file name or -> <program> [arguments...]
// The main window is the first top-level window of the started process, at least 300 x 200 pixels, whose
// title holds <title part> (and, unless "-", the file name: proof that the file has arrived). "Painted in
// full" is the last damage (XDamage) to that window before 300 ms without any; the time counts from just
// before exec. Prints "paint <ms> resident <KiB> shown <ms> pss <KiB>" (shown: when the window was found
// mapped with its title; resident and proportional set size half a second after the paint), then ends the
// program with SIGTERM.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

long WindowPid(Display* d, Window w)
{
    static Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) == Success &&
        data && n == 1)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

std::string Title(Display* d, Window w)
{
    static Atom netName = XInternAtom(d, "_NET_WM_NAME", False), utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &n, &after, &data) == Success && data)
        title.assign(reinterpret_cast<char*>(data), n);
    if (data)
        XFree(data);
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(d, w, &name) && name) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

// The process's resident set and its proportional share of it (shared pages divided among their users).
struct TMemory {
    long Rss = -1, Pss = -1;
};

TMemory MemoryOf(pid_t pid)
{
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    TMemory m;
    while (std::getline(rollup, line)) {
        if (line.rfind("Rss:", 0) == 0)
            m.Rss = std::strtol(line.c_str() + 4, nullptr, 10);
        else if (line.rfind("Pss:", 0) == 0)
            m.Pss = std::strtol(line.c_str() + 4, nullptr, 10);
    }
    return m;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: startup_probe <title part> <file name or -> <program> [arguments...]\n");
        return 2;
    }
    const std::string titlePart = argv[1], fileName = std::strcmp(argv[2], "-") == 0 ? "" : argv[2];
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    int damageEvent, damageError;
    if (!XDamageQueryExtension(d, &damageEvent, &damageError)) {
        std::fprintf(stderr, "no XDamage\n");
        return 2;
    }
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    Window main = 0;
    Damage damage = 0;
    Clock::time_point lastPaint{}, shown{};
    bool painted = false;
    const auto accepts = [&](Window w) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable || a.width < 300 || a.height < 200)
            return false;
        if (WindowPid(d, w) != child)
            return false;
        const std::string t = Title(d, w);
        return t.find(titlePart) != std::string::npos && (fileName.empty() || t.find(fileName) != std::string::npos);
    };
    const int fd = ConnectionNumber(d);
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && !main && e.xmap.event == root) {
                XSelectInput(d, e.xmap.window, PropertyChangeMask);
                if (accepts(e.xmap.window))
                    main = e.xmap.window;
            } else if (e.type == PropertyNotify && !main && accepts(e.xproperty.window)) {
                main = e.xproperty.window;
            } else if (e.type == damageEvent + XDamageNotify) {
                const auto* de = reinterpret_cast<XDamageNotifyEvent*>(&e);
                XDamageSubtract(d, de->damage, None, None);
                lastPaint = Clock::now();
                painted = true;
            }
            if (main && !damage) {
                // Watching starts with the window found: what it shows already counts as painted now.
                damage = XDamageCreate(d, main, XDamageReportNonEmpty);
                lastPaint = shown = Clock::now();
                painted = true;
            }
        }
        if (painted && Ms(lastPaint, Clock::now()) >= 300)
            break;
        if (Ms(start, Clock::now()) > 60000) {
            std::fprintf(stderr, "the window did not appear\n");
            kill(child, SIGKILL);
            return 1;
        }
        int status;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "the program ended before its window was painted\n");
            return 1;
        }
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval tv{0, 20000};
        select(fd + 1, &set, nullptr, nullptr, &tv);
    }
    const double paint = Ms(start, lastPaint);
    usleep(500000);  // settled
    const TMemory memory = MemoryOf(child);
    std::printf("paint %.1f resident %ld shown %.1f pss %ld\n", paint, memory.Rss, Ms(start, shown), memory.Pss);
    std::fflush(stdout);
    kill(child, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        int status;
        if (waitpid(child, &status, WNOHANG) == child)
            return 0;
        usleep(50000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return 0;
}
