// The Run commands through the window with the real toolchain: gfortran, ftnchek, tarvik, gdb and xterm.
#include "BuildTestWindow.h"
#include "app/StartupTexts.h"
#include "app/qt/MessageBoxes.h"
#include "build/RunRegistry.h"
#include "build/BuildTexts.h"
#include "editor/qt/EditorPages.h"
#include "config/qt/WindowSettings.h"
#include "lang/Parlex.h"
#include "lang/StringTable.h"
#include "lang/qt/LanguageSwitch.h"
#include "ui/commands/qt/CommandCatalogue.h"
#include "ui/panels/qt/FilesPanel.h"
#include "platform/Process.h"

#include <QStackedWidget>
#include <QToolButton>

#include <QApplication>
#include <QTest>

#include <csignal>
#include <unistd.h>
#include <fstream>

namespace {

bool HaveToolchain() { return fsys::FileExists("/usr/bin/gfortran") && fsys::FileExists("/usr/bin/ftnchek"); }

bool ProcessGone(int pid)
{
    if (pid <= 0)
        return false;
    std::string stat;
    if (!fsys::ReadFile("/proc/" + std::to_string(pid) + "/stat", stat))
        return true;
    const size_t close = stat.rfind(')');
    return close != std::string::npos && stat.size() > close + 2 && stat[close + 2] == 'Z';
}

int PidIn(const QString& text)
{
    const qsizetype at = text.indexOf("pid ");
    return at < 0 ? -1 : text.mid(at + 4).section('\n', 0, 0).trimmed().toInt();
}

// A loose source in a folder of its own, opened as a page.
TCustomSource* OpenLoose(const std::string& name, const std::string& text)
{
    const std::string file = TestFolder() + "src/" + name;
    WriteAll(file, text);
    return ProjectManager->StandAloneProject()->AddSource(file);
}

// Writes the files into the test's folder `name` and opens the project whose sources are its .f files in
// the order given.
TProject* OpenProjectOf(const std::string& name, std::initializer_list<std::pair<std::string, std::string>> files)
{
    const std::string dir = TestFolder() + name + "/";
    std::string sources = "[Sources]\n";
    int count = 0;
    for (const auto& [file, text] : files) {
        WriteAll(dir + file, text);
        if (file.ends_with(".f"))
            sources += "FILE" + std::to_string(++count) + "=" + file + "\n";
    }
    WriteAll(dir + name + ".fpr", sources);
    return ProjectManager->OpenProject(dir + name + ".fpr");
}

const char* EchoSource =
    "      PROGRAM ECHO\n"
    "      CHARACTER*40 NAME\n"
    "      WRITE(*,'(A)',ADVANCE='NO') 'Name? '\n"
    "      READ(*,'(A)') NAME\n"
    "      WRITE(*,'(A,A)') 'Hello, ', TRIM(NAME)\n"
    "      END\n";

// Tells its pid, then runs until it is ended.
const char* LoopSource =
    "      PROGRAM LOOP\n      INTEGER I\n      WRITE(*,'(A,I0)') 'pid ', GETPID()\n"
    "      I = 0\n   10 I = I + 1\n      IF (MOD(I, 100000000) .EQ. 0) PRINT *, I\n      GOTO 10\n      END\n";

// A window whose runs go to the Console Emulator; with input on, the Input panel's data is typed into the
// program.
struct TConsoleWindow : TBuildTestWindow {
    explicit TConsoleWindow(bool input = false)
    {
        IniConfig->WriteValue(Item::RunWith, SettingValue(int32_t(4)));
        IniConfig->WriteValue(Item::EnableInput, SettingValue(input));
    }
    // Opens the source as a page and runs its program until the console shows `shown`.
    bool RunUntil(const std::string& name, const char* source, const QString& shown)
    {
        OpenLoose(name, source);
        RunCommand([&] { Commands->Run(); });
        return QTest::qWaitFor([&] { return Panels.Console->Text().contains(shown); }, 30000);
    }
};

// The shipped Brazilian Portuguese language, active as after a start with it, for the scope's time.
struct TPortugueseActive {
    TPortugueseActive()
    {
        Loaded = LoadStartupLanguage(VELMO_BIN_DIR "/Lang/Portugues (Brasil).prlx", &Error);
        if (Loaded)
            ApplyLanguageStrings();
    }
    ~TPortugueseActive()
    {
        ActiveLanguage.Loaded = false;
        ActiveLanguage.Root.Clear();
        LanguageFileName.clear();
        ResetStringsToBuiltIn();
        HandOverMessageBoxTexts();
    }
    bool Loaded = false;
    std::string Error;
};

}  // namespace

class TestRunCommands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        if (!HaveToolchain())
            QSKIP("gfortran or ftnchek is not installed");
    }

    void compileBuildsATwoFileProjectWithAnInclude()
    {
        TBuildTestWindow w;
        const std::string dir = TestFolder() + "two/";
        OpenProjectOf("two", {{"sizes.inc", "      INTEGER N\n      PARAMETER (N = 7)\n"},
                              {"main.f", "      PROGRAM MAIN\n      INCLUDE 'sizes.inc'\n      CALL SHOW(N)\n      END\n"},
                              {"show.f", "      SUBROUTINE SHOW(K)\n      INTEGER K\n      PRINT '(A,I0)', 'N IS ', K\n      END\n"}});
        QVERIFY(w.Commands->CanCompile());
        w.Output->hide();
        const QString last = w.RunCommand([&] { w.Commands->Compile(); });
        QVERIFY2(last.startsWith("Done."), qPrintable(last + "\n" + w.Panels.Output->Text()));
        QVERIFY(w.WaitDriversEnded());
        const proc::RunResult run = proc::RunAndCapture({dir + "two"}, 10000);
        QCOMPARE(run.ExitCode, 0);
        QCOMPARE(QString::fromStdString(run.Output).trimmed(), QString("N IS 7"));
        QCOMPARE(w.Status(), QString());               // the end handler cleared it
        QVERIFY(!w.Commands->IsBuildRunning());      // and released the lock
        QVERIFY(!RunningWork().Locked(ProjectManager->ActiveProject()->ProjectSource()));
    }

    void aFailedBuildWaitsForOkAndThenShowsItsPanels()
    {
        TBuildTestWindow w;
        OpenLoose("bad.f", "      PROGRAM BAD\n      INTEGER I\n      I = 3.5\n      CALL\n      END\n");
        w.Output->hide();
        w.Messages->hide();
        bool bold = false, okAfterEnd = false, stillHidden = false;
        const QString last = w.RunCommand([&] { w.Commands->Compile(); }, [&](TfrmBuildProgress& dialog) {
            if (!dialog.IsFinished())
                return false;
            bold = dialog.lblMessage->font().bold();
            okAfterEnd = dialog.btnCancel->text() == "OK";
            stillHidden = w.Messages->isHidden();
            return true;
        });
        QVERIFY2(last.startsWith("Error."), qPrintable(last));
        QVERIFY(bold && okAfterEnd);
        QVERIFY(stillHidden);  // the panels come once the dialog has closed
        QVERIFY(w.Panels.Messages->TopLevelCount() > 0);
        QVERIFY(!w.Messages->isHidden());
        QCOMPARE(w.Output->isHidden(), w.Panels.Output->IsEmpty());
    }

    void withTheSettingOnlyABuildWithoutErrorsClosesItsDialogByItself()
    {
        const char* good = "      PROGRAM GOOD\n      INTEGER I\n      I = 3\n      PRINT *, I\n      END\n";
        const char* bad = "      PROGRAM BAD\n      INTEGER I\n      I = 3.5\n      CALL\n      END\n";
        struct Case {
            const char* name;
            const char* source;
            bool analyze;
            bool stays;
        } cases[] = {
            {"good.f", good, false, false},
            {"good2.f", good, true, false},
            {"bad.f", bad, false, true},   // the compiler failed
            {"bad2.f", bad, true, true},   // the analyser ended "Done" but found errors
        };
        for (const Case& c : cases) {
            TBuildTestWindow w;
            IniConfig->WriteValue(Item::CloseProgressWhenDone, SettingValue(true));
            OpenLoose(c.name, c.source);
            // A dialog that stays is seen finished and closed here; one that closes by itself never is.
            bool stayed = false;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                TfrmBuildProgress* dialog = BuildProgressDialog;
                if (dialog && dialog->isVisible() && dialog->IsFinished()) {
                    stayed = true;
                    QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
                }
            });
            poll.start(20);
            if (c.analyze)
                w.Commands->Analyze();
            else
                w.Commands->Compile();
            QVERIFY(w.WaitDriversEnded());
            QCOMPARE(stayed, c.stays);
            if (!c.stays) {
                const QString status = w.Status();
                QVERIFY2(status.startsWith("Done.") && status.contains("Lines: 6") && status.contains("Errors: 0"),
                         qPrintable(status));
            }
        }
    }

    void analyzeShowsTheAnalysersOwnTextInTheOutputPanel()
    {
        TBuildTestWindow w;
        OpenLoose("unused.f", "      PROGRAM UNUSED\n      INTEGER I, J\n      I = 3\n      PRINT *, I\n      END\n");
        w.Output->hide();
        const QString last = w.RunCommand([&] { w.Commands->Analyze(); });
        QVERIFY(w.WaitDriversEnded());
        QVERIFY2(last.startsWith("Done."), qPrintable(last));
        // Once fresh and once replayed from the last analysis: the same report both times.
        const QString first = w.Panels.Output->Text();
        QVERIFY2(first.contains("FTNCHEK") && first.contains("never") && first.contains("1 warning"),
                 qPrintable(first));
        QVERIFY(!w.Output->isHidden());  // shown as the compiler's text is
        w.RunCommand([&] { w.Commands->Analyze(); });
        QVERIFY(w.WaitDriversEnded());
        QCOMPARE(w.Panels.Output->Text(), first);
    }

    void cancelDuringALongCompileTurnsTheButtonIntoOk()
    {
        TBuildTestWindow w;
        std::string big = "      PROGRAM BIG\n      REAL A(100)\n";
        for (int i = 0; i < 40000; ++i)
            big += "      A(" + std::to_string(i % 100 + 1) + ") = A(" + std::to_string((i * 7) % 100 + 1) + ") * 1.5 + " +
                   std::to_string(i) + ".0\n";
        big += "      PRINT *, A(1)\n      END\n";
        OpenLoose("big.f", big);
        bool cancelled = false;
        QString button;
        bool bold = false;
        const QString last = w.RunCommand([&] { w.Commands->Compile(); }, [&](TfrmBuildProgress& dialog) {
            if (dialog.lblMessage->text() != QString::fromStdString(BuildText::Compiling.English()))
                return false;
            QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
            cancelled = true;
            // The dialog waits for the driver; once it has ended its button is OK.
            (void)QTest::qWaitFor([&] { return dialog.IsFinished(); }, 30000);
            button = dialog.btnCancel->text();
            bold = dialog.lblMessage->font().bold();
            return true;
        });
        QVERIFY(cancelled);
        QCOMPARE(button, QString("OK"));
        QVERIFY(bold);
        QCOMPARE(last, QString::fromStdString(BuildText::TerminatedByUser.English()));
        QVERIFY(w.WaitDriversEnded());
    }

    void theConsoleEmulatorRunsAProgramThatPromptsAndReadsTypedInput()
    {
        TConsoleWindow w;
        QVERIFY2(w.RunUntil("echo.f", EchoSource, "Name? "), qPrintable(w.Panels.Output->Text() + w.Status()));
        QVERIFY(w.Commands->IsBuildRunning());
        QVERIFY(w.Running());
        QTest::keyClicks(w.Panels.Console->memConsole, "Ada");
        QTest::keyClick(w.Panels.Console->memConsole, Qt::Key_Return);
        QVERIFY2(QTest::qWaitFor([&] { return w.Panels.Console->Text().contains("Hello, Ada\n"); }, 10000),
                 qPrintable(w.Panels.Console->Text()));
        QVERIFY(w.WaitDriversEnded());
        QVERIFY(!w.Running());
        QCOMPARE(w.Panels.Console->Attached(), nullptr);
        // The console's text stays for the next run.
        QVERIFY(w.Panels.Console->Text().startsWith("Name? Ada\nHello, Ada\n"));
    }

    void inputDataIsTypedIntoTheProgram()
    {
        TConsoleWindow w(true);
        // The last line goes without Enter: the program still waits for it.
        w.Panels.Input->memInput->setText("10 20\n30");
        QVERIFY2(w.RunUntil("sum.f",
                            "      PROGRAM SUM\n      INTEGER A, B, C\n      READ(*,*) A, B\n      READ(*,*) C\n"
                            "      PRINT '(A,I0)', 'SUM ', A + B + C\n      END\n",
                            "10 20\n30"),
                 qPrintable(w.Panels.Console->Text()));
        QTest::qWait(300);
        QVERIFY(!w.Panels.Console->Text().contains("SUM"));
        QTest::keyClick(w.Panels.Console->memConsole, Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return w.Panels.Console->Text().contains("SUM 60"); }, 10000));
        QVERIFY(w.WaitDriversEnded());

        // An empty last line ends the value before it with Enter.
        w.Panels.Console->Clear();
        w.Panels.Input->memInput->setText("1 2\n3\n");
        w.RunCommand([&] { w.Commands->Execute(); });
        QVERIFY2(QTest::qWaitFor([&] { return w.Panels.Console->Text().contains("SUM 6"); }, 30000),
                 qPrintable(w.Panels.Console->Text()));
        QVERIFY(w.WaitDriversEnded());
    }

    void escAndStopEndALoopingProgram()
    {
        TConsoleWindow w;
        OpenLoose("loop.f", LoopSource);
        for (bool esc : {true, false}) {
            w.Panels.Console->Clear();
            w.RunCommand([&] { esc ? w.Commands->Run() : w.Commands->Execute(); });
            QVERIFY(QTest::qWaitFor([&] { return PidIn(w.Panels.Console->Text()) > 0; }, 30000));
            const int pid = PidIn(w.Panels.Console->Text());
            if (esc)
                QTest::keyClick(w.Panels.Console->memConsole, Qt::Key_Escape);
            else
                w.Commands->Stop();
            QVERIFY(w.WaitDriversEnded(60000));
            QVERIFY2(QTest::qWaitFor([&] { return ProcessGone(pid); }, 30000), qPrintable(QString::number(pid)));
            QCOMPARE(w.Status(), QString());
        }
    }

    void stopReachesEveryDriverOfTheProject()
    {
        // An analysis started beside a running program has a lock of its own: Stop ends both, and the
        // program's end does not take the analysis's dialog or lock.
        TConsoleWindow w;
        QVERIFY(w.RunUntil("echo2.f", EchoSource, "Name? "));
        QVERIFY(w.Commands->CanAnalyze());
        QVERIFY(!w.Commands->CanCompile());
        w.RunCommand([&] { w.Commands->Analyze(); });
        QVERIFY(w.Commands->IsBuildRunning());  // the program still runs
        QCOMPARE(w.Commands->RunningDrivers(), 1);
        w.Commands->Stop();
        QVERIFY(w.WaitDriversEnded(60000));
        QVERIFY(!w.Commands->IsBuildRunning());
    }

    void aBuildStartedRightAfterStopKeepsItsLockWhenTheStoppedOneEnds()
    {
        // Stop releases the lock at once, so the same entry can be run again before the stopped driver has
        // ended: that driver's end must leave the new run's lock alone.
        TConsoleWindow w;
        IniConfig->WriteValue(Item::MinimizeOnRun, SettingValue(false));
        OpenLoose("again.f", LoopSource);
        w.RunCommand([&] { w.Commands->Run(); });
        QVERIFY(QTest::qWaitFor([&] { return PidIn(w.Panels.Console->Text()) > 0; }, 30000));
        const int first = PidIn(w.Panels.Console->Text());
        // The user gives the page back its place (the console goes over the editors during a run).
        if (w.Build->ConsoleMaximized())
            w.Console->findChild<QToolButton*>("ConsoleMaximizeButton")->click();
        w.Commands->Stop();
        QVERIFY(w.Commands->CanCompile());
        w.Panels.Console->Clear();
        w.RunCommand([&] { w.Commands->Run(); });
        QVERIFY(QTest::qWaitFor([&] { return PidIn(w.Panels.Console->Text()) > 0; }, 30000));
        const int second = PidIn(w.Panels.Console->Text());
        QVERIFY(second != first);
        QVERIFY(QTest::qWaitFor([&] { return ProcessGone(first) && w.Commands->RunningDrivers() == 1; }, 10000));
        QVERIFY(w.Commands->IsBuildRunning());
        QVERIFY(!w.Commands->CanCompile());
        QVERIFY(!ProcessGone(second));
        w.Commands->Stop();
        QVERIFY(w.WaitDriversEnded(60000));
        QVERIFY2(QTest::qWaitFor([&] { return ProcessGone(second); }, 30000), qPrintable(QString::number(second)));
        QVERIFY(!w.Commands->IsBuildRunning());
    }

    void closingTheWindowEndsItsBuildsAndFreesThemOnce()
    {
        // The window goes while a program runs and the analysis beside it has just ended (its driver
        // not yet freed): the program ends, and no end handler reaches a freed driver or window.
        int pid = -1;
        {
            TConsoleWindow w;
            OpenLoose("forever.f", LoopSource);
            w.RunCommand([&] { w.Commands->Run(); });
            QVERIFY(QTest::qWaitFor([&] { return PidIn(w.Panels.Console->Text()) > 0; }, 30000));
            pid = PidIn(w.Panels.Console->Text());
            w.RunCommand([&] { w.Commands->Analyze(); });
            QCOMPARE(w.Commands->RunningDrivers(), 1);
            // A paint of the Files panel falls due while the window goes, after its entries are gone.
            auto* files = frmMain->findChild<TFilesPanel*>();
            QVERIFY(files);
            for (QWidget* up = files; up; up = up->parentWidget())
                up->show();
            QVERIFY(QTest::qWaitForWindowExposed(files->window()) && files->isVisible());
            files->viewport()->update();
        }
        QVERIFY2(QTest::qWaitFor([&] { return ProcessGone(pid); }, 10000), qPrintable(QString::number(pid)));
    }

    void debugWithoutADebuggerOffersTheWebsiteAndBuildsNothing()
    {
        // A PATH with the compiler and the analyser but no debugger.
        const std::string tools = TestFolder() + "nodebugger/";
        fsys::CreateDirectories(tools);
        for (const char* tool : {"gfortran", "ftnchek"})
            QVERIFY(::symlink((std::string("/usr/bin/") + tool).c_str(), (tools + tool).c_str()) == 0);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString(tools));
        const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });  // also when a check fails
        {
            TBuildTestWindow w;
            OpenLoose("nodbg.f", "      PROGRAM NODBG\n      END\n");
            QVERIFY(w.Commands->CanCompile());
            QVERIFY(!w.Commands->CanDebug());
            QString asked;
            MessageBoxAnswerer = [&](QMessageBox& box) {
                asked = box.text();
                MessageBoxButton(box, msg::No)->click();
                return 0;
            };
            // The command is greyed out, so F8 starts nothing and asks nothing.
            frmMain->Catalogue->UpdateActions();
            QVERIFY(frmMain->Catalogue->Action("actCompile")->isEnabled());  // the facts of the open page
            QVERIFY(!frmMain->Catalogue->Action("actDebug")->isEnabled());
            frmMain->activateWindow();
            QTest::keyClick(frmMain, Qt::Key_F8);
            QCOMPARE(asked, QString());
            QCOMPARE(w.Commands->RunningDrivers(), 0);
            w.Commands->Debug();
            MessageBoxAnswerer = nullptr;
            QVERIFY2(asked.contains(starttext::WebAddress) && asked.contains("Velmo"), qPrintable(asked));
            QCOMPARE(w.Commands->RunningDrivers(), 0);
            QCOMPARE(BuildProgressDialog, nullptr);
        }
    }

    void theConsoleMaximisesOverTheEditorsAndGoesBack()
    {
        TBuildTestWindow w;
        QDockWidget* console = w.Console;
        auto* button = console->findChild<QToolButton*>("ConsoleMaximizeButton");
        QVERIFY(button);
        TDockSite* right = FindDockSite(frmMain, "RightMiddleDock");
        DockPanelInto(console, right);
        console->show();
        const QImage normal = button->icon().pixmap(16).toImage();
        button->click();
        QVERIFY(w.Build->ConsoleMaximized());
        QVERIFY(console->isVisible());
        QVERIFY(button->icon().pixmap(16).toImage() != normal);  // the restore glyph
        button->click();
        QCOMPARE(CurrentDockSite(console), right);
        QCOMPARE(static_cast<QStackedWidget*>(frmMain->centralWidget())->currentWidget(), frmMain->MdiArea());
        QCOMPARE(button->icon().pixmap(16).toImage(), normal);
        console->setFloating(true);
        button->click();
        QVERIFY(w.Build->ConsoleMaximized());
        button->click();
        QVERIFY(console->isFloating());
    }

    void doubleClickingAnAnalyserMessageShowsItsOwnFile()
    {
        TBuildTestWindow w;
        TProject* project =
            OpenProjectOf("pair", {{"a.f", "      PROGRAM A\n      CALL B\n      END\n"},
                                   {"b.f", "      SUBROUTINE B\n      INTEGER I\n      I = 3.5\n      PRINT *, I\n      END\n"}});
        // b.f has unsaved changes, so the analyser reads its temporary copy; a.f is in front.
        project->SourceAt(1)->Open(true);
        EditorControl(project->SourceAt(1))->insertAt("C     EDITED\n", 4, 0);
        QVERIFY(project->SourceAt(1)->GetModified());
        project->SourceAt(0)->Open(true);
        w.RunCommand([&] { w.Commands->Analyze(); });
        QVERIFY(w.WaitDriversEnded());
        TMessagesModel* model = w.Panels.Messages->Model();
        QModelIndex ofB;
        for (int row = 0; row < model->rowCount() && !ofB.isValid(); ++row)
            if (model->List().Node(TMessagesModel::IdOf(model->index(row, 0))).Record.Text.find("b.f") != std::string::npos)
                ofB = model->index(row, 0);
        QVERIFY2(ofB.isValid(), qPrintable(QString::fromStdString(w.Panels.Messages->CopyText())));
        const TMessageRecord record = model->List().Node(TMessagesModel::IdOf(ofB)).Record;
        QCOMPARE(record.Line, 3);
        w.Messages->show();
        QTreeView* tree = w.Panels.Messages->trvMessages;
        tree->scrollTo(ofB);
        const QRect row = tree->visualRect(ofB);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, row.center());
        TStreakSynEdit* page = w.ActiveEditorControl();
        QVERIFY(page && page->Entry);
        QCOMPARE(page->Entry, static_cast<TCustomSource*>(project->SourceAt(1)));
        QCOMPARE(page->CaretLine(), 3);
        QCOMPARE(EditorWindow(project->SourceAt(1))->ErrorLines(), std::vector<int>{3});
    }

    void doubleClickingACompilerMessageLeadsToItsFileLineAndColumn()
    {
        TBuildTestWindow w;
        const std::string dir = TestFolder() + "cerr/";
        IniConfig->File().Write("Build", "Workers", "2");  // both sources compile, so both fail
        TProject* project =
            OpenProjectOf("cerr", {{"bad.inc", "      INTEGER K\n      K = (1\n"},
                                   {"main.f", "      PROGRAM MAIN\n      INCLUDE 'bad.inc'\n      END\n"},
                                   {"b.f", "      SUBROUTINE B\n      INTEGER I\n      I = 2 +* 3\n      END\n"}});
        // b.f has unsaved changes: the compiler reads its temporary copy, one line further down.
        project->SourceAt(1)->Open(true);
        EditorControl(project->SourceAt(1))->insertAt("C     EDITED\n", 0, 0);
        project->SourceAt(0)->Open(true);
        w.RunCommand([&] { w.Commands->Compile(); });
        QVERIFY(w.WaitDriversEnded());
        TMessagesModel* model = w.Panels.Messages->Model();
        const auto rowOf = [&](const char* file) {
            for (int row = 0; row < model->rowCount(); ++row)
                if (model->List().Node(TMessagesModel::IdOf(model->index(row, 0))).Record.Text.find(file) !=
                    std::string::npos)
                    return model->index(row, 0);
            return QModelIndex();
        };
        // (The analyser finds both faults too: the compiler's own words tell its messages.)
        const QModelIndex ofB = rowOf("] b.f(4): Syntax error in expression"),
                          ofInclude = rowOf("] bad.inc(2): Expected a right parenthesis");
        QVERIFY2(ofB.isValid() && ofInclude.isValid(), qPrintable(QString::fromStdString(w.Panels.Messages->CopyText())));
        w.Messages->show();
        QTreeView* tree = w.Panels.Messages->trvMessages;
        const auto doubleClick = [&](const QModelIndex& index) {
            tree->scrollTo(index);
            const QRect row = tree->visualRect(index);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, row.center());
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, row.center());
        };
        doubleClick(ofB);
        TStreakSynEdit* page = w.ActiveEditorControl();
        QVERIFY(page && page->Entry);
        QCOMPARE(page->Entry, static_cast<TCustomSource*>(project->SourceAt(1)));
        QCOMPARE(page->CaretLine(), 4);
        QCOMPARE(page->CaretColumn(), 14);
        // The included file is no source of the project: it opens as a page of its own.
        doubleClick(ofInclude);
        page = w.ActiveEditorControl();
        QVERIFY(page && page->Entry);
        QCOMPARE(page->Entry->FileName(), dir + "bad.inc");
        QCOMPARE(page->CaretLine(), 2);
        QCOMPARE(page->CaretColumn(), 13);
    }

    void compileSkipsWhatIsUpToDateAndCompileAllDoesNot()
    {
        TBuildTestWindow w;
        const std::string dir = TestFolder() + "again/";
        OpenProjectOf("again", {{"main.f", "      PROGRAM MAIN\n      CALL SHOW\n      END\n"},
                                {"show.f", "      SUBROUTINE SHOW\n      PRINT *, 'SHOWN'\n      END\n"}});
        const auto build = [&](const std::function<void()>& command) {
            const QString last = w.RunCommand(command);
            QVERIFY2(last.startsWith("Done."), qPrintable(last + "\n" + w.Panels.Output->Text()));
            QVERIFY(w.WaitDriversEnded());
        };
        build([&] { w.Commands->Compile(); });
        const auto first = fsys::StampOf(dir + "main.o");
        QVERIFY(first.has_value());
        build([&] { w.Commands->Compile(); });  // incremental by default: nothing to do
        QVERIFY(fsys::StampOf(dir + "main.o") == first);
        build([&] { w.Commands->CompileAll(); });
        QVERIFY(fsys::StampOf(dir + "main.o") != first);
    }
    void anActiveLanguageSpeaksInTheBuildsTexts()
    {
        TPortugueseActive portuguese;
        QVERIFY2(portuguese.Loaded, portuguese.Error.c_str());
        {
            TBuildTestWindow w;
            OpenLoose("sum.f", "      PROGRAM SUM\n      INTEGER I\n      I = 2 +* 3\n      END\n");
            const QString last = w.RunCommand([&] { w.Commands->Compile(); });
            QVERIFY(w.WaitDriversEnded());
            // The final report in the language's words, with the tool's own.
            QCOMPARE(last, QString("Erro.       gfortran falhou em sum.f: sum.f(3): Syntax error in expression at (1)"));
            // The compiler's message and the analyser's both carry the language's kind label.
            const QString messages = QString::fromStdString(w.Panels.Messages->CopyText());
            QVERIFY2(messages.contains("[Erro] sum.f(3): Syntax error in expression") && !messages.contains("[Error]"),
                     qPrintable(messages));
            // Commands that once kept their English (or Windows) words speak the language too.
            const std::pair<const char*, const char*> captions[] = {
                {"actRunWithPIF", "Executar em uma &janela de terminal (com as configurações PIF)"},
                {"actRunWithCommandPrompt", "Executar em um terminal com um s&hell"},
                {"actRunWithEmulator", "Executar no Emulador de Co&nsole"},
                {"actMSDOSPrompt", "Abrir um &terminal aqui"},
                {"actEnableInput", "Ativada"},
                {"actEditorModeInsert", "Inserir"},
                {"actEditorSelModeLine", "Linha"}};
            for (const auto& [id, caption] : captions) {
                QAction* action = nullptr;
                for (QAction* a : frmMain->findChildren<QAction*>(id))
                    action = a;
                QVERIFY2(action, id);
                QCOMPARE(action->text(), QString::fromUtf8(caption));
            }
            QCOMPARE(w.Panels.Input->actEnableInput->text(), QString("Ativada"));
        }
        TConsoleWindow w;
        QVERIFY2(w.RunUntil("echo.f", EchoSource, "Name? "), qPrintable(w.Panels.Output->Text() + w.Status()));
        QCOMPARE(w.Status(), QString("Executando..."));
        QTest::keyClicks(w.Panels.Console->memConsole, "Ada");
        QTest::keyClick(w.Panels.Console->memConsole, Qt::Key_Return);
        QVERIFY(w.WaitDriversEnded());
    }
};

QTEST_MAIN(TestRunCommands)
#include "test_run_commands.moc"
