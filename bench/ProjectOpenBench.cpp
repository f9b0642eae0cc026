// bench_project_open <project file>: opens a project in the main window (as File > Open does) and prints
// the seconds until the Files panel shows its entries, then the seconds that closing the project (every
// entry dropped from the model and the panel) takes, on one line: "<open> <close> <nodes>".
#include "BenchWindow.h"
#include "platform/FileSystem.h"
#include "project/ProjectModel.h"
#include "ui/commands/qt/CommandCatalogue.h"
#include "ui/commands/qt/FileCommands.h"
#include "ui/panels/qt/FilesPanel.h"
#include "ui/frame/qt/FrmMain.h"

#include <QApplication>

#include <chrono>
#include <cstdio>

namespace {

double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Everything the open left to do (layout of the tree, the paint of the window) happens now.
void Settle(QApplication& app)
{
    app.processEvents();
    frmMain->repaint();
    app.processEvents();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_project_open <project file>\n");
        return 2;
    }
    QApplication app(argc, argv);
    StartBenchWindow();
    Settle(app);
    auto* commands = frmMain->Catalogue->findChild<TFileCommands*>("FileCommands");

    auto start = std::chrono::steady_clock::now();
    commands->OpenChosen({fsys::AbsolutePath(argv[1])});
    Settle(app);
    const double open = Since(start);
    TFilesModel& model = commands->Panel()->Model();
    const int nodes = model.rowCount() ? model.rowCount(model.index(0, 0)) : 0;

    start = std::chrono::steady_clock::now();
    bool dontAsk = true;
    ProjectManager->ActiveProject()->Close(dontAsk, true);
    Settle(app);
    const double close = Since(start);

    EndBenchWindow();
    std::printf("%.6f %.6f %d\n", open, close, nodes);
    return 0;
}
