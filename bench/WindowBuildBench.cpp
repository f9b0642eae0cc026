// bench_window_build <command file> <project file>: Compile of a project from the main window, from the
// command until its end handler has run, in seconds. The command file gets every tool the build ran, one
// shell command a line, so that the same build can be run by hand.
#include "BenchCommands.h"
#include "BenchWindow.h"
#include "build/qt/FrmProcess.h"
#include "config/Config.h"
#include "config/VelmoPath.h"
#include "platform/FileSystem.h"
#include "project/ProjectModel.h"
#include "ui/qt/FrameBuild.h"
#include "ui/qt/FrmMain.h"
#include "ui/qt/RunCommands.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_window_build <command file> <project file>\n");
        return 2;
    }
    QApplication app(argc, argv);
    StartBenchWindow();
    ProjectManager->OpenProject(fsys::AbsolutePath(argv[2]));
    app.processEvents();

    TRunCommands& commands = frmMain->findChild<TFrameBuild*>("FrameBuild")->Commands();
    std::ofstream record(argv[1]);
    commands.OnWorker = [&](const TProcessThread& w) { WriteCommand(record, w); };
    double seconds = -1;
    QString last;
    const auto start = std::chrono::steady_clock::now();
    commands.OnBuildEnded = [&] { seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    QTimer ok;
    QObject::connect(&ok, &QTimer::timeout, [&] {
        if (ProcessDialog && ProcessDialog->IsFinished()) {
            last = ProcessDialog->lblMessage->text();
            ProcessDialog->btnCancel->click();
        }
    });
    ok.start(5);
    commands.Compile();
    while (seconds < 0)
        app.processEvents(QEventLoop::WaitForMoreEvents);
    const bool built = last.startsWith("Done.");
    EndBenchWindow();
    if (!built) {
        std::fprintf(stderr, "build failed: %s\n", last.toUtf8().constData());
        return 1;
    }
    std::printf("%.6f\n", seconds);
    return 0;
}
