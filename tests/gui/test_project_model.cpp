// The project model with real files and real editor windows.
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

class TestProjectModel : public QObject {
    Q_OBJECT

    std::unique_ptr<TTestHost> host;
    std::string dir;
    int testNo = 0;

    TStreakSynEdit* Page(TCustomSource* e) { return e->EditorControl(); }
    void SaveTo(TCustomSource* e, const std::string& name) { QVERIFY(e->SaveAs(name)); }

private Q_SLOTS:
    void init()
    {
        host = std::make_unique<TTestHost>();
        dir = TestFolder() + "case" + std::to_string(++testNo) + "/";
        fsys::CreateDirectories(dir);
    }
    void cleanup()
    {
        host.reset();
        QApplication::processEvents();
    }

    void newProjectIsSavedWithItsSourceRelative()
    {
        TProject* p = ProjectManager->OpenProject("");
        QCOMPARE(p->ProjectSource()->DisplayName(), std::string("Project1.fpr"));
        QCOMPARE(p->SourceCount(), 1);
        TSource* s = p->SourceAt(0);
        QCOMPARE(s->DisplayName(), std::string("Source1.f"));
        QVERIFY(s->EditorControl());
        QCOMPARE(ProjectManager->ActiveProject(), p);
        QVERIFY(!s->ExistsOnDisk());
        QVERIFY(!s->GetModified());
        Page(s)->insert("      END\n");
        QVERIFY(s->GetModified());
        fsys::CreateDirectories(dir + "src");
        fsys::CreateDirectories(dir + "prj");
        int asked = 0;
        ProjectManager->OnSaveSourceQuery = [&](TCustomSource* e, bool& saved) {
            ++asked;
            saved = e->SaveAs(dir + "src/main.f");
        };
        QVERIFY(p->ProjectSource()->SaveAs(dir + "prj/demo"));
        QCOMPARE(asked, 1);
        QCOMPARE(p->ProjectSource()->DisplayName(), std::string("demo.fpr"));
        QVERIFY(!p->ProjectSource()->GetModified());
        QCOMPARE(ReadAll(dir + "prj/demo.fpr"), std::string("[Sources]\nFILE1=../src/main.f\n\n"));
        QCOMPARE(ReadAll(dir + "src/main.f"), std::string("      END\n"));
        // The second new project counts on.
        QCOMPARE(ProjectManager->OpenProject("")->ProjectSource()->DisplayName(), std::string("Project2.fpr"));
    }

    void refusedSourceSaveWritesNoProject()
    {
        TProject* p = ProjectManager->OpenProject("");
        ProjectManager->OnSaveSourceQuery = [](TCustomSource*, bool& saved) { saved = false; };
        QVERIFY(!p->ProjectSource()->SaveAs(dir + "demo.fpr"));
        QVERIFY(!fsys::FileExists(dir + "demo.fpr"));
        QVERIFY(p->ProjectSource()->GetModified());
    }

    void loadsEverySourceLineKeepsUnknownSectionsAndRenumbers()
    {
        WriteAll(dir + "a.f", "A\n");
        WriteAll(dir + "sub/b.f", "B\n");
        WriteAll(dir + "demo.fpr", "[Sources]\r\nX=a.f\r\nY=sub\\b.f\r\n[Project]\r\nFree source format=1\r\n"
                                   "[Mine]\r\nkeep=me\r\n");
        TProject* p = ProjectManager->OpenProject(dir + "demo.fpr");
        QCOMPARE(p->SourceCount(), 2);
        QCOMPARE(p->SourceAt(0)->FileName(), dir + "a.f");
        QCOMPARE(p->SourceAt(1)->FileName(), dir + "sub/b.f");
        QVERIFY(p->SourceAt(0)->EditorControl());
        QCOMPARE(p->SourceAt(0)->EditorControl()->text(), QString("A\n"));
        QVERIFY(!p->SourceAt(1)->EditorControl());
        QVERIFY(!p->ProjectSource()->GetModified());
        // The project overlay of the store reads and writes this project's file.
        QCOMPARE(IniConfig->ValueBool(Item::FreeSourceFormat), true);
        IniConfig->WriteValue(Item::DebugInformation, SettingValue(false));
        QVERIFY(p->ProjectSource()->GetModified());
        QVERIFY(p->ProjectSource()->SaveAs(""));
        const std::string text = ReadAll(dir + "demo.fpr");
        QVERIFY(text.find("[Sources]\nFILE1=a.f\nFILE2=sub/b.f\n") == 0);
        QVERIFY(text.find("[Mine]\nkeep=me\n") != std::string::npos);
        QVERIFY(text.find("Debug information=0") != std::string::npos);
        QVERIFY(fsys::FileExists(dir + "demo.~fpr"));
    }

    void emptySourcesGiveNoWindowAndMissingFileAnEmptyPage()
    {
        WriteAll(dir + "empty.fpr", "[Sources]\n");
        TProject* p = ProjectManager->OpenProject(dir + "empty.fpr");
        QCOMPARE(p->SourceCount(), 0);
        QVERIFY(!p->EditorWindow());
        WriteAll(dir + "gone.fpr", "[Sources]\nFILE1=nothere.f\nFILE2=nothere2.f\n");
        TProject* q = ProjectManager->OpenProject(dir + "gone.fpr");
        QCOMPARE(q->SourceCount(), 2);
        QVERIFY(q->SourceAt(0)->EditorControl());
        QVERIFY(q->SourceAt(0)->EditorControl()->text().isEmpty());
        QVERIFY(!q->SourceAt(1)->EditorControl());
    }

    void unreadableProjectFileOpensNoProject()
    {
        fsys::CreateDirectories(dir + "folder.fpr");
        const int before = ProjectManager->ProjectCount();
        QVERIFY_THROWS_EXCEPTION(EFileError, ProjectManager->OpenProject(dir + "folder.fpr"));
        QCOMPARE(ProjectManager->ProjectCount(), before);
        QCOMPARE(ProjectManager->ActiveProject(), ProjectManager->StandAloneProject());
    }

    void saveMakesBackupAndFailedSaveLosesNothing()
    {
        WriteAll(dir + "prog.f", "old\n");
        TCustomSource* s = ProjectManager->StandAloneProject()->AddSource(dir + "prog.f", true, true);
        Page(s)->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        Page(s)->insert("new\n");
        SaveTo(s, "");
        QCOMPARE(ReadAll(dir + "prog.~f"), std::string("old\n"));
        QCOMPARE(ReadAll(dir + "prog.f"), std::string("old\nnew\n"));
        QVERIFY(!s->GetModified());

        // The folder vanishes under the page: the save fails, the page stays modified.
        fsys::CreateDirectories(dir + "tmpdir");
        TCustomSource* t = ProjectManager->StandAloneProject()->AddSource(dir + "tmpdir/x.f", true, true);
        Page(t)->insert("typed\n");
        std::remove((dir + "tmpdir").c_str());
        QVERIFY_THROWS_EXCEPTION(EFileError, t->SaveAs(""));
        QVERIFY(t->GetModified());
        QCOMPARE(Page(t)->text(), QString("typed\n"));

        // With backups off no backup appears.
        IniConfig->WriteValue(Item::CreateBackupFile, SettingValue(false));
        WriteAll(dir + "nob.f", "1\n");
        TCustomSource* u = ProjectManager->StandAloneProject()->AddSource(dir + "nob.f", true, true);
        SaveTo(u, "");
        QVERIFY(!fsys::FileExists(dir + "nob.~f"));
    }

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
        TCustomSource* s = ProjectManager->StandAloneProject()->AddSource(dir + "bin.f", true, true);
        QVERIFY(!s->GetModified());
        SaveTo(s, dir + "copy.f");
        QCOMPARE(ReadAll(dir + "copy.f"), bytes);
        QCOMPARE(s->FileName(), dir + "copy.f");
        // Switching the display code page keeps the bytes.
        IniConfig->WriteValue(Item::ANSIText, SettingValue(!ansi));
        s->EditorWindow()->ApplyEditorSettings(Page(s));
        QVERIFY(!s->GetModified());
        SaveTo(s, dir + "copy2.f");
        QCOMPARE(ReadAll(dir + "copy2.f"), bytes);
    }

    void largeFileSurvivesOpenAndSave()
    {
        // Several read pieces, with high bytes and a CR LF pair across the piece boundaries.
        std::string bytes;
        for (int i = 0; bytes.size() < 300000; ++i)
            bytes += i % 7 == 0 ? std::string("\xE9\xFF\x80 text\r") : std::string("      X = 1\r\n");
        WriteAll(dir + "big.f", bytes);
        TCustomSource* s = ProjectManager->StandAloneProject()->AddSource(dir + "big.f", true, true);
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
        TCustomSource* s = ProjectManager->StandAloneProject()->AddSource(dir + "eol.f", true, true);
        QCOMPARE(int(Page(s)->eolMode()), mode);
    }

    void openingIsNoEdit()
    {
        // Trailing blanks are trimmed from lines the user edits, never from what was read.
        IniConfig->WriteValue(Item::TrimTrailingSpaces, SettingValue(true));
        WriteAll(dir + "blanks.f", "      X = 1   \n      Y = 2   ");
        TCustomSource* s = ProjectManager->StandAloneProject()->AddSource(dir + "blanks.f", true, true);
        Page(s)->setCursorPosition(1, 3);
        QCoreApplication::processEvents();
        Page(s)->setCursorPosition(0, 2);
        QCoreApplication::processEvents();
        QVERIFY(!s->GetModified());
        QCOMPARE(Page(s)->text(), QString("      X = 1   \n      Y = 2   "));
        QCOMPARE(Page(s)->isUndoAvailable(), false);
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
        a->EditorWindow()->ApplyEditorSettings(Page(a));
        b->EditorWindow()->ApplyEditorSettings(Page(b));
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
            QVERIFY_THROWS_EXCEPTION(EFileError, sa->AddSource(dir + name, true, true));
            QCOMPARE(sa->SourceAt(0)->EditorControl(), nullptr);
        }
    }

    void openingAListedFileShowsTheExistingEntry()
    {
        WriteAll(dir + "a.f", "A\n");
        TProject* sa = ProjectManager->StandAloneProject();
        TCustomSource* first = sa->AddSource(dir + "a.f", true, true);
        QCOMPARE(sa->AddSource(dir + "./a.f", true, true), first);
        QCOMPARE(sa->SourceCount(), 1);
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
        QCOMPARE(a->EditorWindow()->windowTitle(), QString("demo.fpr - main.f:1"));
        QCOMPARE(b->EditorWindow()->windowTitle(), QString("demo.fpr - main.f:2"));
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
        QCOMPARE(b->EditorWindow()->windowTitle(), QString("demo.fpr - main.f"));
    }

    void savingOntoAFileOfAnotherProjectLinksThem()
    {
        WriteAll(dir + "x.f", "X\n");
        TProject* p1 = ProjectManager->OpenProject("");
        TCustomSource* x = p1->AddSource(dir + "x.f", true, true);
        TProject* sa = ProjectManager->StandAloneProject();
        TCustomSource* loose = sa->AddSource("", true, true);
        Page(loose)->insert("Y\n");
        SaveTo(loose, dir + "x.f");
        QVERIFY(loose->Linker() && loose->Linker() == x->Linker());
        QCOMPARE(Page(x)->text(), QString("Y\n"));
        QCOMPARE(ReadAll(dir + "x.f"), std::string("Y\n"));
    }

    void closingLooseAndNamedSources()
    {
        WriteAll(dir + "a.f", "A\n");
        TProject* sa = ProjectManager->StandAloneProject();
        int removed = 0;
        ProjectManager->OnSourceRemoved = [&](TCustomSource*) { ++removed; };
        TCustomSource* loose = sa->AddSource(dir + "a.f", true, true);
        bool dontAsk = false;
        QVERIFY(loose->Close(dontAsk, true));
        QCOMPARE(sa->SourceCount(), 0);
        QCOMPARE(removed, 1);
        TProject* p = ProjectManager->OpenProject("");
        TSource* s = p->SourceAt(0);
        QVERIFY(s->Close(dontAsk, true));
        QCOMPARE(p->SourceCount(), 1);
        QCOMPARE(s->EditorControl(), nullptr);
        QCOMPARE(removed, 1);
    }

    void closingTheActiveProjectActivatesTheNextOrPrevious()
    {
        TProject* p1 = ProjectManager->OpenProject("");
        TProject* p2 = ProjectManager->OpenProject("");
        TProject* p3 = ProjectManager->OpenProject("");
        bool dontAsk = true;
        ProjectManager->SetActiveProject(p2);
        QCOMPARE(IniConfig->ActiveProject, static_cast<IConfigProject*>(p2->ProjectSource()));
        QVERIFY(p2->Close(dontAsk, true));
        QCOMPARE(ProjectManager->ActiveProject(), p3);
        QVERIFY(p3->Close(dontAsk, true));
        QCOMPARE(ProjectManager->ActiveProject(), p1);
        QVERIFY(p1->Close(dontAsk, true));
        QCOMPARE(ProjectManager->ActiveProject(), ProjectManager->StandAloneProject());
        QCOMPARE(IniConfig->ActiveProject, nullptr);
    }

    void noToTheProjectClosesItsSourcesWithoutQuestions()
    {
        TProject* p = ProjectManager->OpenProject("");
        p->AddSource("", true, true);
        Page(p->SourceAt(0))->insert("one");
        Page(p->SourceAt(1))->insert("two");
        int asked = 0;
        ProjectManager->OnCloseSourceQuery = [&](TCustomSource*, bool& canClose, bool&) {
            ++asked;
            canClose = true;  // "No"
        };
        int removedProjects = 0;
        ProjectManager->OnProjectRemoved = [&](TProject*) { ++removedProjects; };
        bool dontAsk = false;
        QVERIFY(p->Close(dontAsk, true));
        QCOMPARE(asked, 1);
        QCOMPARE(removedProjects, 1);
        QCOMPARE(ProjectManager->ProjectCount(), 1);
    }

    void cancelKeepsTheRestOpen()
    {
        TProject* p = ProjectManager->OpenProject("");
        p->AddSource("", true, true);
        p->ProjectSource()->SetModified(false);
        Page(p->SourceAt(0))->insert("one");
        Page(p->SourceAt(1))->insert("two");
        bool sawClosingSeveral = false;
        ProjectManager->OnCloseSourceQuery = [&](TCustomSource* e, bool& canClose, bool&) {
            sawClosingSeveral = ClosingSeveral;
            canClose = e == p->ProjectSource();
        };
        bool dontAsk = false;
        QVERIFY(!p->Close(dontAsk, true));
        QVERIFY(sawClosingSeveral);
        QVERIFY(!ClosingSeveral);
        QCOMPARE(p->SourceCount(), 2);
        QVERIFY(p->SourceAt(1)->EditorControl());
    }

    void temporaryCopyHoldsTheCurrentText()
    {
        TCustomSource* s = ProjectManager->StandAloneProject()->AddSource("", true, true);
        Page(s)->insert("      PRINT *, 1\n");
        const std::string name = s->WriteTemporaryCopy();
        QCOMPARE(fsys::FileNameOf(name), std::string("Source1.f"));
        QCOMPARE(ReadAll(name), std::string("      PRINT *, 1\n"));
    }

    void runLockIsReleasedWithTheEntry()
    {
        TCustomSource* s = ProjectManager->StandAloneProject()->AddSource("", true, true);
        int released = 0;
        s->RunLock = [&]() { ++released; };
        bool dontAsk = true;
        s->Close(dontAsk, true);
        QCOMPARE(released, 1);
    }

    void oddFileNamesSurviveTheProjectFile()
    {
        // Blanks at either end and a backslash are part of a name here; "=" and ";" are plain characters.
        const std::vector<std::string> names = {"my prog.f", "-dash.f", "quo\"te's.f", "\xC3\xA9t\xC3\xA9.f", " lead.f",
                                                "trail .f", "back\\slash.f", "a=b.f", ";semi.f", "[br].f"};
        const std::string folder = dir + "odd dir/";
        TProject* p = ProjectManager->OpenProject("");
        bool dontAsk = true;
        QVERIFY(p->RemoveSource(p->SourceAt(0), dontAsk));
        for (const std::string& n : names) {
            WriteAll(folder + n, n + "\n");
            p->AddSource(folder + n, false, false);
        }
        QVERIFY(p->ProjectSource()->SaveAs(folder + "-p 'x'.fpr"));
        const std::string text = ReadAll(folder + "-p 'x'.fpr");
        QVERIFY(text.find("FILE5= lead.f\nFILE6=trail .f\nFILE7=back\\slash.f\n") != std::string::npos);
        TProject* q = ProjectManager->OpenProject(folder + "-p 'x'.fpr");
        QCOMPARE(q->SourceCount(), int(names.size()));
        for (int i = 0; i < q->SourceCount(); ++i)
            QCOMPARE(q->SourceAt(i)->FileName(), folder + names[i]);
        QCOMPARE(Page(q->SourceAt(0))->text(), QString("my prog.f\n"));

        // Saving one of them makes its backup beside it.
        TSource* dash = q->SourceAt(1);
        dash->Open(true);
        Page(dash)->insert("new ");
        SaveTo(dash, "");
        QCOMPARE(ReadAll(folder + "-dash.~f"), std::string("-dash.f\n"));
        QCOMPARE(ReadAll(folder + "-dash.f"), std::string("new -dash.f\n"));
    }

    void failedProjectSaveKeepsItModified()
    {
        WriteAll(dir + "a.f", "A\n");
        TProject* p = ProjectManager->OpenProject(dir + "demo.fpr");
        p->AddSource(dir + "a.f", true, true);
        fsys::CreateDirectories(dir + "taken.fpr");
        QVERIFY_THROWS_EXCEPTION(EFileError, p->ProjectSource()->SaveAs(dir + "taken.fpr"));
        QVERIFY(p->ProjectSource()->GetModified());
        QCOMPARE(p->ProjectSource()->FileName(), dir + "demo.fpr");
        QVERIFY(p->ProjectSource()->SaveAs(""));
        QCOMPARE(ReadAll(dir + "demo.fpr"), std::string("[Sources]\nFILE1=a.f\n\n"));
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
        QCOMPARE(p->EditorWindow(), nullptr);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        p->SourceAt(1)->Open(true);
        QVERIFY(p->SourceAt(1)->EditorControl());
        QCOMPARE(Page(p->SourceAt(1))->text(), QString("B\n"));
        QCOMPARE(p->EditorWindow(), p->SourceAt(1)->EditorWindow());
    }

    void noToOneProjectStillAsksAboutTheNext()
    {
        // As Close All does it: one shared DontAsk for all projects.
        TProject* p1 = ProjectManager->OpenProject("");
        TProject* p2 = ProjectManager->OpenProject("");
        int asked = 0;
        ProjectManager->OnCloseSourceQuery = [&](TCustomSource* e, bool& canClose, bool&) {
            asked += e->GetModified();
            canClose = true;  // "No"
        };
        ClosingSeveral = true;
        bool dontAsk = false;
        QVERIFY(p2->Close(dontAsk, true));
        QVERIFY(!dontAsk);
        QVERIFY(p1->Close(dontAsk, true));
        ClosingSeveral = false;
        QCOMPARE(asked, 2);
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
        p->AddSource("", true, true);
        TfrmEditor* first = s->EditorWindow();
        TStreakSynEdit* control = s->EditorControl();
        control->insert("kept");
        s->MoveToWindow(nullptr, nullptr);
        QVERIFY(s->EditorWindow() != first);
        QCOMPARE(s->EditorControl(), control);
        QCOMPARE(control->text(), QString("kept"));
        QCOMPARE(first->PageCount(), 1);
        QCOMPARE(s->EditorWindow()->PageCount(), 1);
        // The control still reports to its new window, and no more to the old one.
        s->EditorWindow()->MarkErrorLine(1);
        control->insert("!");
        QVERIFY(s->EditorWindow()->ErrorLines().empty());
        QVERIFY(s->GetModified());
        control->SetCaretLineColumn(1, 3);
        QApplication::processEvents();
        QCOMPARE(s->EditorWindow()->StatusPositionText(), QString("  1 :   3   "));
    }
};

QTEST_MAIN(TestProjectModel)
#include "test_project_model.moc"
