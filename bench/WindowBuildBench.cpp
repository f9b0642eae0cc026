// bench_window_build <command file> <makefile> <project file>: Compile of a project from the main window,
// from the command until its end handler has run: prints the seconds and the window's worker count. The
// command file gets every tool the build ran, one shell command a line, so that the same build can be run
// by hand, and the makefile the same commands with their dependencies (the analyser's report going to the
// makefile's name with ".report" added).
#include "BenchCommands.h"
#include "BenchWindow.h"
#include "build/qt/FrmBuildProgress.h"
#include "config/BuildPreferences.h"
#include "config/Config.h"
#include "config/VelmoPath.h"
#include "platform/FileSystem.h"
#include "project/ProjectModel.h"
#include "ui/frame/qt/FrameBuild.h"
#include "ui/frame/qt/FrmMain.h"
#include "ui/commands/qt/RunCommands.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_window_build <command file> <makefile> <project file>\n");
        return 2;
    }
    QApplication app(argc, argv);
    StartBenchWindow();
    // The progress dialog stays open at the end, so that its last message tells whether the build succeeded.
    IniConfig->WriteValue(Item::CloseProgressWhenDone, SettingValue(false));
    ProjectManager->OpenProject(fsys::AbsolutePath(argv[3]));
    app.processEvents();

    TRunCommands& commands = frmMain->findChild<TFrameBuild*>("FrameBuild")->Commands();
    TBuildRecord record;
    commands.OnWorker = [&](const TChildThread& w) { record.Add(w); };
    const int workers = TBuildPreferences::Read(IniConfig->File()).WorkerCount();
    double seconds = -1;
    QString last;
    const auto start = std::chrono::steady_clock::now();
    commands.OnBuildEnded = [&] { seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    QTimer ok;
    QObject::connect(&ok, &QTimer::timeout, [&] {
        if (BuildProgressDialog && BuildProgressDialog->IsFinished()) {
            last = BuildProgressDialog->lblMessage->text();
            BuildProgressDialog->btnCancel->click();
        }
    });
    ok.start(5);
    commands.Compile();
    while (seconds < 0)
        app.processEvents(QEventLoop::WaitForMoreEvents);
    // A build without errors closes its dialog by itself and leaves its last step in the status bar.
    if (last.isEmpty())
        last = frmMain->statusMessage->text();
    const bool built = last.startsWith("Done.");
    EndBenchWindow();
    if (!built) {
        std::fprintf(stderr, "build failed: %s\n", last.toUtf8().constData());
        return 1;
    }
    record.WriteShell(argv[1]);
    record.SetAnalysisReport(std::string(argv[2]) + ".report");
    record.WriteMakefile(argv[2]);
    std::printf("%.6f %d\n", seconds, workers);
    return 0;
}
