// The project model with real files and real editor windows: what depends on the editor controls and the
// MDI frame (the model's own behaviour is tested in tests/core/project).
#include "EditorTestHost.h"
#include "config/Items.h"
#include "editor/qt/FrmEditor.h"
#include "editor/qt/StreakSynEdit.h"
#include "project/qt/FrmProjectSelector.h"

#include <QTreeWidget>

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>

#include <sys/stat.h>

class TestProjectModel : public QObject, TEditorTestCase {
    Q_OBJECT

    TStreakSynEdit* Page(TCustomSource* e) { return EditorControl(e); }
    void SaveTo(TCustomSource* e, const std::string& name) { QVERIFY(e->SaveAs(name)); }

private Q_SLOTS:
    void init() { BeginCase("case"); }
    void cleanup() { EndCase(); }

    void everyByteSurvivesOpenAndSave_data()
    {
        QTest::addColumn<bool>("ansi");
        QTest::newRow("oem") << false;
        QTest::newRow("ansi") << true;
    }
    void everyByteSurvivesOpenAndSave()
    {
        QFETCH(bool, ansi);
        IniConfig->WriteValue(Item::ANSIText, SettingValue(ansi));
        std::string bytes = "C only CR\rline\r\nCRLF\nLF\n";
        for (int b = 0; b < 256; ++b)
            bytes += char(b);
        bytes += std::string("\0\0tail", 6);
        WriteAll(dir + "bin.f", bytes);
        TCustomSource* s = ProjectManager->StandAloneProject()->AddSource(dir + "bin.f");
        QVERIFY(!s->GetModified());
        SaveTo(s, dir + "copy.f");
        QCOMPARE(ReadAll(dir + "copy.f"), bytes);
        QCOMPARE(s->FileName(), dir + "copy.f");
        // Switching the display code page keeps the bytes.
        IniConfig->WriteValue(Item::ANSIText, SettingValue(!ansi));
        EditorWindow(s)->ApplyEditorSettings(Page(s));
        QVERIFY(!s->GetModified());
        SaveTo(s, dir + "copy2.f");
        QCOMPARE(ReadAll(dir + "copy2.f"), bytes);
    }

    void largeFileSurvivesOpenAndSave()
    {
        // Several read pieces, with high bytes and a CR LF pair across the piece boundaries, and a line
        // longer than three pieces.
        std::string bytes = "C" + std::string(100000, 'x') + std::string(100000, '\xE9') + "\r\n";
        for (int i = 0; bytes.size() < 500000; ++i)
            bytes += i % 7 == 0 ? std::string("\xE9\xFF\x80 text\r") : std::string("      X = 1\r\n");
        WriteAll(dir + "big.f", bytes);
        TCustomSource* s = ProjectManager->StandAloneProject()->AddSource(dir + "big.f");
        QVERIFY(!s->GetModified());
        SaveTo(s, dir + "big-copy.f");
        QCOMPARE(ReadAll(dir + "big-copy.f"), bytes);
    }

    void typedLineBreaksFollowTheFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("mode");
        const QByteArray piece(65535, 'C');
        QTest::newRow("lf") << QByteArray("A\nB\r\n") << int(QsciScintilla::EolUnix);
        QTest::newRow("crlf") << QByteArray("A\r\nB\n") << int(QsciScintilla::EolWindows);
        QTest::newRow("cr") << QByteArray("A\rB\r\n") << int(QsciScintilla::EolMac);
        QTest::newRow("cr at the end") << QByteArray("A\r") << int(QsciScintilla::EolMac);
        QTest::newRow("none") << QByteArray("A") << int(QsciScintilla::EolUnix);
        QTest::newRow("crlf across pieces") << piece + "\r\nB" << int(QsciScintilla::EolWindows);
        QTest::newRow("cr across pieces") << piece + "\rB\n" << int(QsciScintilla::EolMac);
    }
    void typedLineBreaksFollowTheFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, mode);
        WriteAll(dir + "eol.f", bytes.toStdString());
        TCustomSource* s = ProjectManager->StandAloneProject()->AddSource(dir + "eol.f");
        QCOMPARE(int(Page(s)->eolMode()), mode);
    }

    void openingIsNoEdit()
    {
        // Trailing blanks are trimmed from lines the user edits, never from what was read.
        IniConfig->WriteValue(Item::TrimTrailingSpaces, SettingValue(true));
        WriteAll(dir + "blanks.f", "      X = 1   \n      Y = 2   ");
        TCustomSource* s = ProjectManager->StandAloneProject()->AddSource(dir + "blanks.f");
        Page(s)->setCursorPosition(1, 3);
        QCoreApplication::processEvents();
        Page(s)->setCursorPosition(0, 2);
        QCoreApplication::processEvents();
        QVERIFY(!s->GetModified());
        QCOMPARE(Page(s)->text(), QString("      X = 1   \n      Y = 2   "));
        QCOMPARE(Page(s)->isUndoAvailable(), false);
    }

    void savingSettlesTheLineBeingEdited()
    {
        // The blanks typed on the last line are saved as they stand: leaving the line afterwards must not
        // change the saved page behind the file's back.
        IniConfig->WriteValue(Item::TrimTrailingSpaces, SettingValue(true));
        WriteAll(dir + "tail.f", "      END\n   ");
        TCustomSource* s = ProjectManager->StandAloneProject()->AddSource(dir + "tail.f");
        Page(s)->setCursorPosition(1, 3);
        QCoreApplication::processEvents();
        QTest::keyClick(Page(s), Qt::Key_Space);
        QCoreApplication::processEvents();
        SaveTo(s, dir + "tail.f");
        QVERIFY(!s->GetModified());
        Page(s)->setCursorPosition(0, 2);
        QCoreApplication::processEvents();
        QVERIFY(!s->GetModified());
        QCOMPARE(ReadAll(dir + "tail.f"), Page(s)->text().toStdString());
        QCOMPARE(Page(s)->text(), QString("      END\n    "));
    }

    void codePageSwitchIsNoEditInLinkedPages()
    {
        // The text converted for one page of a link group is no edit in the other page either.
        IniConfig->WriteValue(Item::TrimTrailingSpaces, SettingValue(true));
        const std::string bytes = "      X = 1   \n\xE9   \n";
        WriteAll(dir + "main.f", bytes);
        WriteAll(dir + "demo.fpr", "[Sources]\nFILE1=main.f\n");
        TSource* a = ProjectManager->OpenProject(dir + "demo.fpr")->SourceAt(0);
        TSource* b = ProjectManager->OpenProject(dir + "demo.fpr")->SourceAt(0);
        Page(b)->setCursorPosition(1, 1);
        QCoreApplication::processEvents();
        IniConfig->WriteValue(Item::ANSIText, SettingValue(!IniConfig->ValueBool(Item::ANSIText)));
        EditorWindow(a)->ApplyEditorSettings(Page(a));
        EditorWindow(b)->ApplyEditorSettings(Page(b));
        QCoreApplication::processEvents();
        for (int line : {1, 0, 1}) {
            Page(a)->setCursorPosition(line, 1);
            Page(b)->setCursorPosition(line, 1);
            QCoreApplication::processEvents();
        }
        QVERIFY(!a->GetModified());
        QVERIFY(!b->GetModified());
        SaveTo(b, dir + "copy.f");
        QCOMPARE(ReadAll(dir + "copy.f"), bytes);
    }

    void unreadableSourceGivesErrorAndNoPage()
    {
        // A folder, and a named pipe (which must not wait for a writer).
        fsys::CreateDirectories(dir + "dir.f");
        QCOMPARE(mkfifo((dir + "pipe.f").c_str(), 0600), 0);
        TProject* sa = ProjectManager->StandAloneProject();
        for (const char* name : {"dir.f", "pipe.f"}) {
            QVERIFY_THROWS_EXCEPTION(EFileError, sa->AddSource(dir + name));
            QCOMPARE(EditorControl(sa->SourceAt(0)), nullptr);
        }
    }

    void linkedSourcesShareTextAndUndo()
    {
        WriteAll(dir + "main.f", "text\n");
        WriteAll(dir + "demo.fpr", "[Sources]\nFILE1=main.f\n");
        TProject* p1 = ProjectManager->OpenProject(dir + "demo.fpr");
        TProject* p2 = ProjectManager->OpenProject(dir + "demo.fpr");
        TSource* a = p1->SourceAt(0);
        TSource* b = p2->SourceAt(0);
        QVERIFY(a->Linker() && a->Linker() == b->Linker());
        QCOMPARE(a->LinkIndex(), 0);
        QCOMPARE(b->LinkIndex(), 1);
        QCOMPARE(EditorWindow(a)->windowTitle(), QString("demo.fpr - main.f:1"));
        QCOMPARE(EditorWindow(b)->windowTitle(), QString("demo.fpr - main.f:2"));
        Page(a)->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        Page(a)->insert("more");
        QCOMPARE(Page(b)->text(), QString("text\nmore"));
        QVERIFY(b->GetModified());
        Page(b)->undo();
        QCOMPARE(Page(a)->text(), QString("text\n"));
        Page(b)->redo();
        bool dontAsk = true;
        QVERIFY(p1->RemoveSource(a, dontAsk));
        QCOMPARE(b->Linker(), nullptr);
        QCOMPARE(Page(b)->text(), QString("text\nmore"));
        QCOMPARE(EditorWindow(b)->windowTitle(), QString("demo.fpr - main.f"));
    }

    void savingOntoAFileOfAnotherProjectLinksThem()
    {
        WriteAll(dir + "x.f", "X\n");
        TProject* p1 = ProjectManager->OpenProject("");
        TCustomSource* x = p1->AddSource(dir + "x.f");
        TProject* sa = ProjectManager->StandAloneProject();
        TCustomSource* loose = sa->AddSource("");
        Page(loose)->insert("Y\n");
        SaveTo(loose, dir + "x.f");
        QVERIFY(loose->Linker() && loose->Linker() == x->Linker());
        QCOMPARE(Page(x)->text(), QString("Y\n"));
        QCOMPARE(ReadAll(dir + "x.f"), std::string("Y\n"));
    }

    void listedSourceOpensAfterTheLastPageClosed()
    {
        // The emptied window goes away; a source that was only listed then opens in a new one.
        WriteAll(dir + "a.f", "A\n");
        WriteAll(dir + "b.f", "B\n");
        WriteAll(dir + "demo.fpr", "[Sources]\nFILE1=a.f\nFILE2=b.f\n");
        TProject* p = ProjectManager->OpenProject(dir + "demo.fpr");
        bool dontAsk = true;
        QVERIFY(p->SourceAt(0)->Close(dontAsk, true));
        QCOMPARE(EditorWindow(p), nullptr);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        p->SourceAt(1)->Open(true);
        QVERIFY(EditorControl(p->SourceAt(1)));
        QCOMPARE(Page(p->SourceAt(1))->text(), QString("B\n"));
        QCOMPARE(EditorWindow(p), EditorWindow(p->SourceAt(1)));
    }

    void projectSelectorListsAndActivates()
    {
        ProjectManager->OpenProject("");
        TProject* p2 = ProjectManager->OpenProject("");
        TfrmProjectSelector selector(*ProjectManager);
        QCOMPARE(selector.windowTitle(), QString("Project selector"));
        QCOMPARE(selector.trvProjects->topLevelItemCount(), 3);
        QCOMPARE(selector.trvProjects->topLevelItem(0)->text(0), QString("None (Stand alone files)"));
        QCOMPARE(selector.trvProjects->topLevelItem(2)->text(0), QString("Project2.fpr"));
        QCOMPARE(selector.SelectedProject(), p2);
        selector.trvProjects->setCurrentItem(selector.trvProjects->topLevelItem(0));
        QCOMPARE(selector.SelectedProject(), ProjectManager->StandAloneProject());
        ProjectManager->SetActiveProject(selector.SelectedProject());
        QCOMPARE(IniConfig->ActiveProject, nullptr);
    }

    void moveToWindowRehostsThePage()
    {
        TProject* p = ProjectManager->OpenProject("");
        TSource* s = p->SourceAt(0);
        p->AddSource("");
        TfrmEditor* first = EditorWindow(s);
        TStreakSynEdit* control = EditorControl(s);
        control->insert("kept");
        s->MoveToWindow(nullptr, nullptr);
        QVERIFY(EditorWindow(s) != first);
        QCOMPARE(EditorControl(s), control);
        QCOMPARE(control->text(), QString("kept"));
        QCOMPARE(first->PageCount(), 1);
        QCOMPARE(EditorWindow(s)->PageCount(), 1);
        // The control still reports to its new window, and no more to the old one.
        EditorWindow(s)->MarkErrorLine(1);
        control->insert("!");
        QVERIFY(EditorWindow(s)->ErrorLines().empty());
        QVERIFY(s->GetModified());
        control->SetCaretLineColumn(1, 3);
        QApplication::processEvents();
        QCOMPARE(EditorWindow(s)->StatusPositionText(), QString("  1 :   3   "));
    }
};

QTEST_MAIN(TestProjectModel)
#include "test_project_model.moc"
