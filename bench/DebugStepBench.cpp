// Step-over through the window's debugger side: each step counts once the current-line callback has the
// new line and the Locals panel shows the new stop's variables. Also the time from the start of a session
// to its first breakpoint. Prints "<steps> <seconds>" for "step", "<seconds>" for "first".
// Usage: bench_debug_step step|first <program> <source file> <breakpoint line> <steps>
#include "debug/qt/DebugController.h"
#include "debug/qt/DebugDocks.h"
#include "debug/qt/DebugPanels.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMainWindow>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 6) {
        std::fprintf(stderr, "usage: bench_debug_step step|first <program> <source> <line> <steps>\n");
        return 2;
    }
    const QString mode = argv[1], program = argv[2], source = argv[3];
    const int line = QString(argv[4]).toInt(), steps = QString(argv[5]).toInt();
    QMainWindow window;
    TDebugController controller;
    TDebugDocks docks(window, controller);
    int shownLine = 0, stops = 0, wanted = 1;
    QEventLoop loop;
    docks.ShowLine = [&](const QString&, int l) {
        shownLine = l;
        // The Locals panel is refreshed before the line is shown; a stop counts once both are there.
        if (docks.Locals()->topLevelItemCount() > 0 && ++stops >= wanted)
            loop.quit();
    };
    QElapsedTimer clock;
    clock.start();
    QString error;
    if (!controller.Start(program, QFileInfo(program).absolutePath(), {{source, line}}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Woken by the stop itself, not by polling.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    auto waitStops = [&](int count) {
        wanted = count;
        if (stops < count) {
            limit.start(120000);
            loop.exec();
        }
        return stops >= count;
    };
    if (!waitStops(1) || shownLine != line) {
        std::fprintf(stderr, "no stop at line %d\n", line);
        return 1;
    }
    if (mode == "first") {
        std::printf("%.6f\n", clock.nsecsElapsed() / 1e9);
        return 0;
    }
    clock.restart();
    for (int i = 1; i <= steps; ++i) {
        if (!controller.StepOver() || !waitStops(i + 1)) {
            std::fprintf(stderr, "step %d did not stop: %s\n", i, qPrintable(controller.LastError()));
            return 1;
        }
    }
    std::printf("%d %.6f\n", steps, clock.nsecsElapsed() / 1e9);
    controller.Stop();
    return 0;
}
