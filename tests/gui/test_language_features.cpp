// The language features with the real fortls and findent on a small project: a free-form module used from
// a fixed-form and a free-form program. The server answers in its own time: every check waits for a state.
#include "tests/support/WindowTests.h"
#include "TestFiles.h"
#include "app/qt/MessageBoxes.h"
#include "editor/qt/FrmEditor.h"
#include "editor/qt/StreakSynEdit.h"
#include "lang/StringTable.h"
#include "lsp/LspClient.h"
#include "lsp/qt/FindentCommands.h"
#include "lsp/qt/LanguageFeatures.h"
#include "lsp/qt/LanguagePanels.h"
#include "lsp/qt/PageLanguage.h"
#include "ui/commands/qt/CommandCatalogue.h"
#include "ui/frame/qt/FrmMain.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolTip>

#include <csignal>

namespace {

constexpr int ServerWaitMs = 90000;  // fortls starts slowly when every core is busy

const char* const ModuleSource = "module geometry\n"
                                 "  implicit none\n"
                                 "  real, parameter :: pi = 3.14159\n"
                                 "  type point\n"
                                 "    real :: x, y\n"
                                 "  end type point\n"
                                 "contains\n"
                                 "  subroutine scale_area(radius, area)\n"
                                 "    real, intent(in) :: radius\n"
                                 "    real, intent(out) :: area\n"
                                 "    area = pi * radius**2\n"
                                 "  end subroutine scale_area\n"
                                 "end module geometry\n";

const char* const FixedSource = "C     Fixed form, as the classic sources are.\n"
                                "      PROGRAM SHAPES\n"
                                "      USE GEOMETRY\n"
                                "      REAL R, A\n"
                                "      COMMON /STATE/ R, A\n"
                                "      R = 2.0\n"
                                "      CALL SCALE_AREA(R, A)\n"
                                "      PRINT *, A\n"
                                "      END\n";

const char* const FreeSource = "program free_user\n"
                               "  use geometry\n"
                               "  real :: a\n"
                               "  real :: a\n"
                               "  call scale_area(1.0, a)\n"
                               "end program free_user\n";

QString Text(TStringsEnum id) { return QString::fromStdString(StringTable[id]); }

}  // namespace

class TestLanguageFeatures : public QObject {
    Q_OBJECT
    std::string dir;

    TLanguageFeatures& Features() { return *frmMain->findChild<TLanguageFeatures*>(); }
    QAction* Act(const char* id) { return frmMain->Catalogue->Action(id); }

    TStreakSynEdit* Open(const std::string& name)
    {
        if (!frmMain->OpenFile(QString::fromStdString(dir + name)))
            return nullptr;
        TStreakSynEdit* page = frmMain->ActiveEditorControl();
        page->setFocus();
        return page;
    }

    // Waits until the page's server answers and the command table says so.
    bool ServerReady(TStreakSynEdit* page)
    {
        if (!QTest::qWaitFor([&] { return Features().Available(page); }, ServerWaitMs))
            return false;
        frmMain->Catalogue->UpdateActions();
        return Act("actGoToDefinition")->isEnabled();
    }

    void PutCaret(TStreakSynEdit* page, int line, const QString& before)  // 1-based line, just after 'before'
    {
        const int column = page->text(line - 1).indexOf(before) + before.size();
        page->setCursorPosition(line - 1, column);
    }

    // Go to Definition from the caret; the file and 1-based line it went to.
    QPair<QString, int> Definition()
    {
        QSignalSpy shown(&Features(), &TLanguageFeatures::DefinitionShown);
        Act("actGoToDefinition")->trigger();
        if (!shown.wait(ServerWaitMs) && shown.isEmpty())
            return {};
        TStreakSynEdit* page = frmMain->ActiveEditorControl();
        return {QFileInfo(TfrmMain::PageFile(page)).fileName(), page->CaretLine()};
    }

private Q_SLOTS:
    void init()
    {
        dir = StartMainWindow(NewCaseFolder("lsp").substr(TestFolder().size()));
        WriteAll(dir + "geometry.f90", ModuleSource);
        WriteAll(dir + "shapes.f", FixedSource);
        WriteAll(dir + "free_user.f90", FreeSource);
    }
    void cleanup()
    {
        MessageBoxAnswerer = nullptr;
        EndMainWindow();
    }

    void definitionGoesAcrossFilesFromBothForms()
    {
        TStreakSynEdit* fixed = Open("shapes.f");
        QVERIFY(fixed);
        QVERIFY(ServerReady(fixed));
        PutCaret(fixed, 7, "CALL SCALE_");
        QCOMPARE(Definition(), (QPair<QString, int>{"geometry.f90", 8}));
        QCOMPARE(frmMain->ActiveEditorControl()->CaretColumn(), 14);  // at the name in "subroutine scale_area"

        TStreakSynEdit* free = Open("free_user.f90");
        QVERIFY(ServerReady(free));
        PutCaret(free, 5, "call scale");
        QCOMPARE(Definition(), (QPair<QString, int>{"geometry.f90", 8}));

        // A name the server knows nothing of moves nothing and says so.
        free = Open("free_user.f90");
        PutCaret(free, 1, "prog");
        Act("actGoToDefinition")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(frmMain->statusMessage->text(), Text(strLspNoDefinition), ServerWaitMs);
        QCOMPARE(QFileInfo(TfrmMain::PageFile(frmMain->ActiveEditorControl())).fileName(), QString("free_user.f90"));
    }

    void hoverCompletionSignatureAndDiagnostics()
    {
        TStreakSynEdit* free = Open("free_user.f90");
        QVERIFY(ServerReady(free));
        // fortls reports the variable declared twice: a mark in the page's own gutter, with its text.
        TPageLanguage* helper = TPageLanguage::Of(free);
        QTRY_VERIFY_WITH_TIMEOUT(!helper->Diagnostics().empty(), ServerWaitMs);
        QVERIFY(free->markersAtLine(3) & (1u << TPageLanguage::ErrorMarker | 1u << TPageLanguage::WarningMarker));
        QVERIFY(free->marginWidth(TPageLanguage::Margin) > 0);
        QVERIFY(helper->DiagnosticText(3).contains("declared twice"));

        // Hover over the call: the subroutine's declaration in a tooltip.
        const long call = free->positionFromLineIndex(4, free->text(4).indexOf("scale_area") + 2);
        const QPoint at(int(free->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, call)),
                        int(free->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, call)));
        Q_EMIT free->SCN_DWELLSTART(int(call), at.x(), at.y());
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible() && QToolTip::text().contains("radius"), ServerWaitMs);

        // Typing a name's start lists the completions; choosing one puts in the whole name.
        TStreakSynEdit* fixed = Open("shapes.f");
        QVERIFY(ServerReady(fixed));
        fixed->setCursorPosition(7, 0);
        QTest::keyClick(fixed, Qt::Key_Return);
        fixed->setCursorPosition(7, 0);
        QTest::keyClicks(fixed, "      CALL SCA");
        QTRY_VERIFY_WITH_TIMEOUT(fixed->isListActive(), ServerWaitMs);
        QTest::keyClick(fixed, Qt::Key_Return);
        QCOMPARE(fixed->text(7).trimmed(), QString("CALL scale_area"));

        // An opening parenthesis of a call shows its signature as a call tip.
        QTest::keyClicks(fixed, "(");
        QTRY_VERIFY_WITH_TIMEOUT(fixed->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE), ServerWaitMs);
    }

    void outlineAndReferencesLeadToTheirLines()
    {
        TStreakSynEdit* fixed = Open("shapes.f");
        QVERIFY(ServerReady(fixed));
        QSignalSpy outlined(&Features(), &TLanguageFeatures::OutlineShown);
        Act("actOutline")->trigger();
        QVERIFY(Features().OutlineDock()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!outlined.isEmpty(), ServerWaitMs);
        QStringList names;
        for (const lsp::TSymbol& symbol : Features().Outline()->Entries())
            names << QString::fromStdString(symbol.Name).toLower() + " " +
                         TOutlinePanel::KindName(symbol.Kind);
        QVERIFY2(names.contains("shapes PROGRAM") && names.contains("state COMMON"), qPrintable(names.join(", ")));
        // The caret's unit is the one selected; choosing an entry puts the caret on its line.
        fixed->setCursorPosition(6, 8);
        QTRY_VERIFY(Features().Outline()->currentItem());
        QCOMPARE(Features().Outline()->currentItem()->text(0).toLower(), QString("shapes"));
        QTreeWidgetItem* common = Features().Outline()->findItems("state", Qt::MatchRecursive | Qt::MatchFixedString).value(0);
        QVERIFY(common);
        Q_EMIT Features().Outline()->itemActivated(common, 0);
        QCOMPARE(fixed->CaretLine(), 5);

        TStreakSynEdit* module = Open("geometry.f90");
        QVERIFY(ServerReady(module));
        PutCaret(module, 8, "subroutine sca");
        QSignalSpy found(&Features(), &TLanguageFeatures::ReferencesShown);
        Act("actFindReferences")->trigger();
        QVERIFY(found.wait(ServerWaitMs) || !found.isEmpty());
        QVERIFY(Features().ReferencesDock()->isVisible());
        QSet<QString> files;
        for (int i = 0; i < Features().References()->PlaceCount(); ++i)
            files << QFileInfo(QString::fromStdString(Features().References()->Place(i).Path)).fileName();
        QCOMPARE(files, (QSet<QString>{"geometry.f90", "shapes.f", "free_user.f90"}));
        for (int i = 0; i < Features().References()->PlaceCount(); ++i)
            if (QFileInfo(QString::fromStdString(Features().References()->Place(i).Path)).fileName() == "shapes.f") {
                Features().References()->Choose(i);
                break;
            }
        QCOMPARE(QFileInfo(TfrmMain::PageFile(frmMain->ActiveEditorControl())).fileName(), QString("shapes.f"));
        QCOMPARE(frmMain->ActiveEditorControl()->CaretLine(), 7);
    }

    void aKilledServerIsStartedAgainAndVelmoSaysSo()
    {
        TStreakSynEdit* fixed = Open("shapes.f");
        QVERIFY(ServerReady(fixed));
        lsp::TClient* client = TPageLanguage::Of(fixed)->Client();
        const int pid = client->ServerProcess();
        QVERIFY(pid > 0);
        ::kill(pid, SIGKILL);
        // The page goes on taking keys while the server is gone.
        fixed->setCursorPosition(0, 0);
        QTest::keyClicks(fixed, "C still typing");
        QTest::keyClick(fixed, Qt::Key_Return);
        QCOMPARE(fixed->text(0), QString("C still typing\n"));
        QTRY_COMPARE_WITH_TIMEOUT(frmMain->statusMessage->text(), Text(strLspRestarted), ServerWaitMs);
        QVERIFY(ServerReady(fixed));
        QVERIFY(client->ServerProcess() != pid);
        // The restarted server has the page's text as it is now, the line typed above included.
        PutCaret(fixed, 8, "CALL SCALE_");
        QCOMPARE(Definition(), (QPair<QString, int>{"geometry.f90", 8}));
    }

    void withoutTheServerTheCommandsAreDisabledAndSayWhy()
    {
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QByteArray(TestFolder().c_str()) + "no-such-folder");
        EndMainWindow();  // a window that looks up fortls afresh
        dir = StartMainWindow(NewCaseFolder("lsp-none").substr(TestFolder().size()));
        WriteAll(dir + "shapes.f", FixedSource);
        TStreakSynEdit* page = Open("shapes.f");
        frmMain->Catalogue->UpdateActions();
        QTRY_VERIFY(Act("actGoToDefinition")->statusTip().contains(Text(strLspNotInstalled)));
        qputenv("PATH", path);
        QVERIFY(!Act("actGoToDefinition")->isEnabled());
        QVERIFY(!Act("actFindReferences")->isEnabled());
        QVERIFY(!Act("actComplete")->isEnabled());
        page->setCursorPosition(0, 0);
        QTest::keyClicks(page, "C typed");
        QCOMPARE(page->text(0), QString("C typedC     Fixed form, as the classic sources are.\n"));
    }

    void findentReindentsAndConvertsAndRefusesBadOutput()
    {
        TStreakSynEdit* fixed = Open("shapes.f");
        QString error;
        fixed->setSelection(5, 0, 6, 3);  // the two statements before PRINT
        QVERIFY2(findentcmd::Reindent(*fixed, findentcmd::StoredSettings(), &error), qPrintable(error));
        QCOMPARE(fixed->text(5), QString("         R = 2.0\n"));
        QCOMPARE(fixed->text(6), QString("         CALL SCALE_AREA(R, A)\n"));
        QCOMPARE(fixed->text(7), QString("      PRINT *, A\n"));  // outside the selection
        fixed->undo();
        QCOMPARE(fixed->text(), QString(FixedSource));

        const auto free = findentcmd::FreeFormText(*fixed, findentcmd::StoredSettings(), &error);
        QVERIFY2(free, qPrintable(error));
        QVERIFY(free->startsWith("! "));
        QVERIFY(free->contains("\nprogram shapes\n", Qt::CaseInsensitive) || free->contains("PROGRAM SHAPES"));
        QCOMPARE(fixed->text(), QString(FixedSource));
        const int pages = frmMain->Pages().size();
        frmMain->Catalogue->UpdateActions();
        Act("actToFreeForm")->trigger();
        QCOMPARE(frmMain->Pages().size(), pages + 1);
        QCOMPARE(frmMain->ActiveEditorControl()->text(), *free);
        QCOMPARE(frmMain->ActiveEditorControl()->SourceKind().Form, TSourceForm::Free);
        QCOMPARE(ReadAll(dir + "shapes.f"), std::string(FixedSource));

        // findent that fails, or that gives back something else than the text re-indented, changes nothing.
        const struct {
            const char* name;
            const char* script;
            const char* says;
        } fakes[] = {
            {"fails", "echo 'bad option' >&2; exit 3", "exit code 3"},
            {"drops a line", "head -n 3", "lines back"},
            {"rewrites", "sed 's/R = 2.0/R = 3.0/'", "more than the indentation"},
            {"nothing", "cat > /dev/null", "no text"},
        };
        const QByteArray path = qgetenv("PATH");
        for (const auto& fake : fakes) {
            const std::string bin = NewCaseFolder("fake-findent");
            WriteAll(bin + "findent", std::string("#!/bin/sh\n") + fake.script + "\n");
            fsys::SetExecutable(bin + "findent");
            qputenv("PATH", QByteArray(bin.c_str()) + ":" + path);
            error.clear();
            fixed->selectAll();
            QVERIFY2(!findentcmd::Reindent(*fixed, findentcmd::StoredSettings(), &error), fake.name);
            QVERIFY2(error.contains(fake.says), qPrintable(QString(fake.name) + ": " + error));
            QCOMPARE(fixed->text(), QString(FixedSource));
        }
        qputenv("PATH", QByteArray(TestFolder().c_str()) + "no-such-folder");
        QVERIFY(!findentcmd::Reindent(*fixed, findentcmd::StoredSettings(), &error));
        QCOMPARE(error, Text(strFindentMissing));
        qputenv("PATH", path);
        QCOMPARE(fixed->text(), QString(FixedSource));
    }
};

QTEST_MAIN(TestLanguageFeatures)
#include "test_language_features.moc"
