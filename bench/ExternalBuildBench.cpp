// bench_external_build <folder>: Compile of a folder that brings its own CMake build, from the main window,
// from the command until its end handler has run: prints the seconds and the window's worker count.
#include "BenchWindow.h"
#include "build/qt/FrmBuildProgress.h"
#include "config/BuildPreferences.h"
#include "config/Config.h"
#include "config/Items.h"
#include "platform/FileSystem.h"
#include "project/ProjectModel.h"
#include "ui/commands/qt/RunCommands.h"
#include "ui/frame/qt/FrameBuild.h"
#include "ui/frame/qt/FrmMain.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_external_build <folder>\n");
        return 2;
    }
    QApplication app(argc, argv);
    StartBenchWindow();
    // A build without errors closes its dialog by itself; one with an error keeps it, and the status says so.
    IniConfig->WriteValue(Item::CloseProgressWhenDone, SettingValue(true));
    if (!ProjectManager->OpenFolder(fsys::AbsolutePath(argv[1]))) {
        std::fprintf(stderr, "%s brings no build of its own\n", argv[1]);
        return 1;
    }
    app.processEvents();

    TRunCommands& commands = frmMain->findChild<TFrameBuild*>("FrameBuild")->Commands();
    const int workers = TBuildPreferences::Read(IniConfig->File()).WorkerCount();
    double seconds = -1;
    const auto start = std::chrono::steady_clock::now();
    commands.OnBuildEnded = [&] { seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    // A failed build keeps its dialog: its message says what failed, and OK lets the bench end.
    QString failure;
    QTimer ok;
    QObject::connect(&ok, &QTimer::timeout, [&] {
        if (BuildProgressDialog && BuildProgressDialog->IsFinished()) {
            failure = BuildProgressDialog->lblMessage->text();
            BuildProgressDialog->btnCancel->click();
        }
    });
    ok.start(5);
    commands.Compile();
    while (seconds < 0)
        app.processEvents(QEventLoop::WaitForMoreEvents);
    const QString last = failure.isEmpty() ? frmMain->statusMessage->text() : failure;
    EndBenchWindow();
    if (!last.startsWith("Done.")) {
        std::fprintf(stderr, "build failed: %s\n", last.toUtf8().constData());
        return 1;
    }
    std::printf("%.6f %d\n", seconds, workers);
    return 0;
}
