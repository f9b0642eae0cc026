// Presses a key on the X display through XTest and measures the time until the given window's paint
// (XDamage), round by round. Usage:
//   key_paint_probe [--min-height PIXELS] <window id> first|settle <quiet ms> <rounds> <key> [<modifier key>...]
// Each round waits until the window has had no damage for <quiet ms>, then holds the modifiers down, presses
// and releases the key, and reports the time from the press to the first damage ("first": a typed key's
// paint) or to the last damage before <quiet ms> without any ("settle": a command that paints in steps).
// Keys are X key names (z, a, BackSpace, Alt_L); "click:X,Y" clicks the first mouse button at that point of the
// screen instead. With --min-height only damaged rectangles at least that tall count (a blinking caret
// repaints at most its line). Prints one line "ms <value>" per round.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/select.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

int g_minHeight = 0;

// Waits for the next damage at most until the deadline; false when none came.
bool NextDamage(Display* d, int damageEvent, Clock::time_point deadline, Clock::time_point& at)
{
    const int fd = ConnectionNumber(d);
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == damageEvent + XDamageNotify) {
                const auto* de = reinterpret_cast<XDamageNotifyEvent*>(&e);
                if (de->area.height < g_minHeight)
                    continue;
                at = Clock::now();
                return true;
            }
        }
        const double left = Ms(Clock::now(), deadline);
        if (left <= 0)
            return false;
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval tv{0, static_cast<long>(std::min(left, 20.0) * 1000)};
        select(fd + 1, &set, nullptr, nullptr, &tv);
    }
}

// Waits until no damage has come for quiet ms; returns the time of the last damage (or the start).
Clock::time_point Settle(Display* d, int damageEvent, double quiet, Clock::time_point last)
{
    Clock::time_point at;
    while (NextDamage(d, damageEvent, Clock::now() + std::chrono::microseconds(long(quiet * 1000)), at))
        last = at;
    return last;
}

KeyCode Code(Display* d, const char* name)
{
    const KeySym sym = XStringToKeysym(name);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
    if (!code) {
        std::fprintf(stderr, "no key %s\n", name);
        std::exit(2);
    }
    return code;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--min-height") == 0) {
        g_minHeight = std::atoi(argv[2]);
        argv += 2;
        argc -= 2;
    }
    if (argc < 6) {
        std::fprintf(stderr, "usage: key_paint_probe <window id> first|settle <quiet ms> <rounds> <key> [<modifier>...]\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    int damageEvent, damageError, xtest, major, minor;
    if (!d || !XDamageQueryExtension(d, &damageEvent, &damageError) || !XTestQueryExtension(d, &xtest, &xtest, &major, &minor)) {
        std::fprintf(stderr, "no X display with XDamage and XTest\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const bool first = std::strcmp(argv[2], "first") == 0;
    const double quiet = std::atof(argv[3]);
    const int rounds = std::atoi(argv[4]);
    int clickX = -1, clickY = -1;
    const bool click = std::sscanf(argv[5], "click:%d,%d", &clickX, &clickY) == 2;
    const KeyCode key = click ? 0 : Code(d, argv[5]);
    std::vector<KeyCode> modifiers;
    for (int i = 6; i < argc; ++i)
        modifiers.push_back(Code(d, argv[i]));
    XDamageCreate(d, window, XDamageReportRawRectangles);
    XSync(d, False);
    for (int r = 0; r < rounds; ++r) {
        if (click)
            XTestFakeMotionEvent(d, -1, clickX, clickY, CurrentTime);
        Settle(d, damageEvent, quiet, Clock::now());
        for (KeyCode m : modifiers)
            XTestFakeKeyEvent(d, m, True, CurrentTime);
        XFlush(d);
        const Clock::time_point pressed = Clock::now();
        if (click) {
            XTestFakeButtonEvent(d, 1, True, CurrentTime);
            XTestFakeButtonEvent(d, 1, False, CurrentTime);
        } else {
            XTestFakeKeyEvent(d, key, True, CurrentTime);
            XTestFakeKeyEvent(d, key, False, CurrentTime);
        }
        for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
            XTestFakeKeyEvent(d, *m, False, CurrentTime);
        XFlush(d);
        Clock::time_point painted;
        if (!NextDamage(d, damageEvent, pressed + std::chrono::seconds(60), painted)) {
            std::fprintf(stderr, "the window was not painted after the key\n");
            return 1;
        }
        if (!first)
            painted = Settle(d, damageEvent, quiet, painted);
        std::printf("ms %.3f\n", Ms(pressed, painted));
        std::fflush(stdout);
    }
    return 0;
}
