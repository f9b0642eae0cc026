// The build driver reads a project's entries: an unsaved page is built from its temporary copy with the
// real toolchain, and the source on disk stays as it was.
#include "EditorTestHost.h"
#include "build/BuildNotify.h"
#include "tests/support/RecordingNotify.h"
#include "build/BuildDriver.h"
#include "editor/qt/EditorPages.h"
#include "editor/qt/StreakSynEdit.h"
#include "platform/MainThreadLoop.h"
#include "platform/Process.h"

#include <QApplication>
#include <QTest>

#include <sys/stat.h>

class TestProjectBuild : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void unsavedTextIsBuiltFromItsCopy()
    {
        if (!fsys::FileExists("/usr/bin/gfortran"))
            QSKIP("gfortran is not installed");
        TTestHost host;
        const std::string dir = TestFolder() + "build/";
        WriteAll(dir + "src/hello.f", "      PROGRAM HELLO\n      END\n");
        WriteAll(dir + "src/demo.fpr", "[Sources]\nFILE1=hello.f\n");
        fsys::CreateDirectories(dir + "tmp");
        ::chmod((dir + "tmp").c_str(), 0700);
        TProject* project = ProjectManager->OpenProject(dir + "src/demo.fpr");
        TStreakSynEdit* page = EditorControl(project->SourceAt(0));
        page->SetCaretLineColumn(2, 1);
        page->insert("      PRINT *, 'FROM THE PAGE'\n");
        QVERIFY(project->SourceAt(0)->GetModified());

        TBuildSettings settings;
        settings.CompilerFile = "/usr/bin/gfortran";
        settings.AnalyzerFile = fsys::FileExists("/usr/bin/ftnchek") ? "/usr/bin/ftnchek" : "";
        settings.InstallPath = dir;
        settings.BinPath = "/usr/bin";
        settings.LibPath = "/usr/lib";
        settings.TempPath = dir + "tmp";
        settings.Config = IniConfig;
        MainThreadLoop loop;
        RecordingNotify notify;
        TBuildDriver process(&loop, &notify, &project->BuildProject(), BuildSteps::Program, settings);
        bool ended = false;
        process.OnEnd = [&](TBuildDriver&) { ended = true; };
        process.Resume();
        QVERIFY(loop.RunUntil([&] { return ended; }, std::chrono::seconds(60)));
        QVERIFY2(fsys::FileExists(process.OutputProgram()), notify.Last().English().c_str());
        const proc::RunResult run = proc::RunAndCapture({process.OutputProgram()}, 10000);
        QCOMPARE(run.ExitCode, 0);
        QVERIFY2(run.Output.find("FROM THE PAGE") != std::string::npos, run.Output.c_str());
        QCOMPARE(ReadAll(dir + "src/hello.f"), std::string("      PROGRAM HELLO\n      END\n"));

        // A compiler error in the unsaved text leads to the source and its editor window, not to the copy.
        page->SetCaretLineColumn(2, 1);
        page->insert("      I = (1\n");
        RecordingNotify failed;
        TBuildDriver again(&loop, &failed, &project->BuildProject(), BuildSteps::Program, settings);
        ended = false;
        again.OnEnd = [&](TBuildDriver&) { ended = true; };
        again.Resume();
        QVERIFY(loop.RunUntil([&] { return ended; }, std::chrono::seconds(60)));
        QVERIFY(!failed.Messages.empty());
        const TMessageRecord& error = failed.Messages.front();
        QCOMPARE(error.FileName, dir + "src/hello.f");
        QCOMPARE(error.Line, 2);
        QCOMPARE(error.Kind, uint8_t(KindError));
        QCOMPARE(error.Editor, static_cast<EditorHandle>(EditorWindow(project->SourceAt(0))));
        QVERIFY(error.Editor != nullptr);
    }
};

QTEST_MAIN(TestProjectBuild)
#include "test_project_build.moc"
