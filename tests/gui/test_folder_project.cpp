// Folders that bring their own CMake or make build, through the main window: File > Open Folder with its
// history, a dropped folder, the Files panel, the folder's options, and Compile and Analyze with the real
// cmake, ninja, make, gfortran and ftnchek.
#include "BuildTestWindow.h"
#include "app/qt/MessageBoxes.h"
#include "platform/ChildProcess.h"
#include "tests/support/WindowTests.h"
#include "project/ProjectModel.h"
#include "ui/commands/qt/CommandCatalogue.h"
#include "ui/commands/qt/FileCommands.h"
#include "ui/commands/qt/FolderCommands.h"
#include "ui/panels/qt/FilesPanel.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>

namespace {

bool HaveTools()
{
    for (const char* tool : {"cmake", "ninja", "make", "gfortran", "ftnchek"})
        if (!CanExecute(tool))
            return false;
    return true;
}

QAction* Action(const char* id)
{
    frmMain->Catalogue->UpdateActions();
    return frmMain->Catalogue->Action(id);
}

// Gone, or a zombie that only waits for whoever adopted it.
bool ProcessGone(int pid)
{
    std::string stat;
    if (!fsys::ReadFile("/proc/" + std::to_string(pid) + "/stat", stat))
        return true;
    const size_t close = stat.rfind(')');
    return close != std::string::npos && stat.compare(close, 4, ") Z ") == 0;
}

TFileCommands& Files() { return *frmMain->Catalogue->findChild<TFileCommands*>("FileCommands"); }
TFolderCommands& Folders() { return *frmMain->findChild<TFolderCommands*>("FolderCommands"); }

// A folder of the test holding the files.
std::string Folder(const std::string& name, std::initializer_list<std::pair<std::string, std::string>> files)
{
    const std::string dir = TestFolder() + name + "/";
    for (const auto& [file, text] : files)
        WriteAll(dir + file, text);
    return dir;
}

// A CMake build of a library with a module and a program that uses it and includes a file of another folder.
std::string ShapesFolder(const std::string& name)
{
    return Folder(name, {{"CMakeLists.txt", "cmake_minimum_required(VERSION 3.20)\nproject(Shapes LANGUAGES Fortran)\n"
                                            "add_library(shapes STATIC src/shapes.f90)\n"
                                            "add_executable(area app/main.f90)\n"
                                            "target_include_directories(area PRIVATE inc)\n"
                                            "target_link_libraries(area PRIVATE shapes)\n"},
                         {"src/shapes.f90", "module shapes\ncontains\n  real function square(a)\n    real, intent(in) :: a\n"
                                            "    square = a * a\n  end function\nend module\n"},
                         {"inc/side.inc", "real, parameter :: side = 1.5\n"},
                         {"app/main.f90", "program area\n  use shapes\n  include 'side.inc'\n  print '(F6.2)', square(side)\n"
                                          "end program\n"}});
}

QStringList TreeTexts(TFilesModel& model, const QModelIndex& parent = {})
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        texts << index.data().toString();
        for (const QString& child : TreeTexts(model, index))
            texts << "  " + child;
    }
    return texts;
}

}  // namespace

class TestFolderProject : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        if (!HaveTools())
            QSKIP("cmake, ninja, make, gfortran or ftnchek is not installed");
    }

    void openFolderShowsItsSourcesAndKeepsItsHistory()
    {
        TBuildTestWindow w;
        const std::string shapes = ShapesFolder("shapes");
        WhenModal([shapes](QWidget* dialog) {
            auto* chooser = static_cast<QFileDialog*>(dialog);
            chooser->setDirectory(QString::fromStdString(shapes));
            static_cast<QDialog*>(chooser)->accept();
        });
        Action("actOpenFolder")->trigger();
        TProject* project = ProjectManager->ActiveProject();
        QVERIFY(project && project->Folder());
        QCOMPARE(TreeTexts(Files().Panel()->Model()), QStringList({"shapes/", "  main.f90", "  shapes.f90"}));
        QVERIFY(Action("actFolderOptions")->isEnabled());

        // Closed, it comes back from the history; a folder that has gone leaves the history with a word.
        bool dontAsk = false;
        QVERIFY(project->Close(dontAsk, true));
        QVERIFY(!ProjectManager->FindFolder(shapes));
        QMenu* history = frmMain->Catalogue->Popup("actReopenFolder");
        QVERIFY(history);
        QCOMPARE(history->actions().size(), 1);
        QVERIFY(history->actions()[0]->text().contains(QString::fromStdString(shapes)));
        history->actions()[0]->trigger();
        QVERIFY(ProjectManager->FindFolder(shapes));

        // Dropped folders: one with a build opens, one without is passed over.
        const std::string make = Folder("tool", {{"Makefile", "all:\n"}, {"a.f", "      END\n"}});
        const std::string plain = Folder("plain", {{"b.f", "      END\n"}});
        Files().OpenDropped({plain, make});
        QVERIFY(ProjectManager->ActiveProject()->Folder());
        QCOMPARE(ProjectManager->ActiveProject()->Folder()->Kind, TFolderBuildKind::Make);
        QVERIFY(!ProjectManager->FindFolder(plain));

        // Chosen in the folder dialog, a folder without a build is refused with the reason.
        QString said;
        MessageBoxAnswerer = [&](QMessageBox& box) {
            said = box.text();
            return 0;
        };
        WhenModal([plain](QWidget* dialog) {
            auto* chooser = static_cast<QFileDialog*>(dialog);
            chooser->setDirectory(QString::fromStdString(plain));
            static_cast<QDialog*>(chooser)->accept();
        });
        Action("actOpenFolder")->trigger();
        MessageBoxAnswerer = nullptr;
        QVERIFY(!ProjectManager->FindFolder(plain));
        QVERIFY2(said.contains("holds no CMakeLists.txt"), qPrintable(said));
        QCOMPARE(Folders().History().Names().size(), size_t(2));
    }

    void compileAnalyzeAndOptionsGoThroughTheFoldersOwnBuild()
    {
        TBuildTestWindow w;
        const std::string shapes = ShapesFolder("built");
        QVERIFY(Folders().Open(shapes));
        TProject* project = ProjectManager->ActiveProject();
        QVERIFY(w.Commands->CanCompile());
        QString last = w.RunCommand([&] { w.Commands->Compile(); });
        QVERIFY(w.WaitDriversEnded(300000));
        const QString output = w.Panels.Output->Text();
        QVERIFY2(last.startsWith("Done."), qPrintable(last + "\n" + output));
        QVERIFY2(output.contains("$ cmake --build"), qPrintable(output));
        QVERIFY(fsys::FileExists(shapes + "build-velmo/area"));

        // Analyze reads the folder's sources with the include folders of its build.
        QVERIFY(w.Commands->CanAnalyze());
        last = w.RunCommand([&] { w.Commands->Analyze(); });
        QVERIFY(w.WaitDriversEnded());
        const std::string analysed = w.Panels.Messages->CopyText();
        QVERIFY2(analysed.find("side.inc") == std::string::npos, analysed.c_str());

        // The options: a target of the build, a build type, a cache entry; kept beside the sources.
        WhenModal([](QWidget* dialog) {
            auto* options = static_cast<TfrmFolderOptions*>(dialog);
            QVERIFY(options->cbxTarget->findText("shapes") > 0);
            options->cbxTarget->setCurrentText("shapes");
            options->cbxBuildType->setCurrentText("Release");
            options->memCacheEntries->setPlainText("CMAKE_Fortran_FLAGS=-Wall\n");
            options->accept();
        });
        Action("actFolderOptions")->trigger();
        QCOMPARE(project->Folder()->Target, std::string("shapes"));
        const std::string kept = ReadAll(shapes + FolderProjectFileName);
        QVERIFY2(kept.find("buildtype=Release") != std::string::npos, kept.c_str());
        QVERIFY(kept.find("cache=CMAKE_Fortran_FLAGS=-Wall") != std::string::npos);

        // An unsaved page is saved before the folder's own build reads it; its error leads to its line.
        TCustomSource* main = ProjectManager->FindSource(shapes + "src/shapes.f90", project);
        QVERIFY(main);
        main->Open(true);
        TStreakSynEdit* page = EditorControl(main);
        page->SetCaretLineColumn(5, 1);
        page->insert("    square = = 1\n");
        last = w.RunCommand([&] { w.Commands->Compile(); });
        QVERIFY(w.WaitDriversEnded(300000));
        QVERIFY2(last.startsWith("Error."), qPrintable(last + "\n" + w.Panels.Output->Text()));
        QVERIFY(!main->GetModified());
        QVERIFY(ReadAll(shapes + "src/shapes.f90").find("square = = 1") != std::string::npos);
        const TMessageList& list = w.Panels.Messages->Model()->List();
        QVERIFY(list.TopLevelCount() > 0);
        const TMessageRecord& error = list.Node(list.Children(TMessageList::Root).front()).Record;
        QCOMPARE(error.FileName, shapes + "src/shapes.f90");
        QCOMPARE(error.Line, 5);
        // The configure for Release ran first.
        QVERIFY(ReadAll(shapes + "build-velmo/CMakeCache.txt").find("CMAKE_BUILD_TYPE:STRING=Release") !=
                std::string::npos);

        // CMakeLists.txt edited in a page (a loose file) is saved and configures again on the next Compile.
        page->undo();
        TCustomSource* script = ProjectManager->StandAloneProject()->AddSource(shapes + "CMakeLists.txt");
        TStreakSynEdit* scriptPage = EditorControl(script);
        scriptPage->SetCaretLineColumn(1, 1);
        scriptPage->insert("message(STATUS \"edited in a page\")\n");
        QVERIFY(script->GetModified());
        last = w.RunCommand([&] { w.Commands->Compile(); });
        QVERIFY(w.WaitDriversEnded(300000));
        QVERIFY2(w.Panels.Output->Text().contains("-- edited in a page"), qPrintable(w.Panels.Output->Text()));
        QVERIFY(!script->GetModified());
    }

    // Stop, the one for every build, ends the folder's tool and whatever it started.
    void stopEndsTheFoldersBuildAndAllItStarted()
    {
        TBuildTestWindow w;
        const std::string dir = Folder("slow", {{"Makefile", "all:\n\t@sleep 300 & echo $$! > sleeper; wait\n"},
                                                {"a.f90", "end\n"}});
        QVERIFY(Folders().Open(dir));
        bool stopped = false, wasRunning = false;
        w.RunCommand([&] { w.Commands->Compile(); }, [&](TfrmBuildProgress&) {
            if (!stopped && !ReadAll(dir + "sleeper").empty()) {
                wasRunning = w.Commands->IsBuildRunning();
                w.Commands->StopBuild();
                stopped = true;
            }
            return stopped;
        });
        QVERIFY(w.WaitDriversEnded());
        QVERIFY(stopped && wasRunning);
        QVERIFY(!w.Commands->IsBuildRunning());
        const int pid = std::stoi(ReadAll(dir + "sleeper"));
        QVERIFY(QTest::qWaitFor([pid] { return ProcessGone(pid); }, 30000));
    }
};

QTEST_MAIN(TestFolderProject)
#include "test_folder_project.moc"
