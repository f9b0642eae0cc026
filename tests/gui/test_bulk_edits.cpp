// Commands that make many edits at once, and typing: one undo step each, the page's marks and highlighting
// kept, and a screen reader told of every edit once one is active.
#include "EditorTestHost.h"
#include "config/Items.h"
#include "editor/SynFortranSyn.h"
#include "editor/qt/SearchDialogs.h"
#include "editor/qt/EditorPages.h"
#include "editor/qt/StreakSynEdit.h"
#include "ui/commands/TextTemplates.h"
#include "ui/commands/qt/EditCommands.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QInputMethodEvent>
#include <QTest>


class TestBulkEdits : public QObject, TEditorTestCase {
    Q_OBJECT

    TStreakSynEdit* OpenText(const std::string& name, const std::string& text)
    {
        WriteAll(dir + name, text);
        return EditorControl(ProjectManager->StandAloneProject()->AddSource(dir + name));
    }
    static QList<int> BookmarkLines(TStreakSynEdit& page)
    {
        QList<int> lines;
        for (int line = 0; line < page.lines(); ++line)
            if (page.markersAtLine(line) & (0x3FF << 12))
                lines << line;
        return lines;
    }

private Q_SLOTS:
    void init() { BeginCase("bulk"); }
    void cleanup() { EndCase(); }

    void manyEditsAreOneUndoStepKeepingMarks_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("after");
        // Each x in column 1 that becomes a C turns its line into a comment: the highlighter must hear of it.
        QTest::newRow("replace all") << "replace" << "C = 1\n      y = C\nC = 2\n      y = C\nC = 3\n";
        QTest::newRow("upper case") << "upper" << "X = 1\n      Y = X\nX = 2\n      Y = X\nX = 3\n";
    }
    void manyEditsAreOneUndoStepKeepingMarks()
    {
        QFETCH(QString, command);
        QFETCH(QString, after);
        const std::string before = "x = 1\n      y = x\nx = 2\n      y = x\nx = 3\n";
        TStreakSynEdit* page = OpenText("b.f", before);
        QApplication::processEvents();  // painted and styled once
        for (int line : {1, 3}) {
            page->SetCaretLineColumn(line + 1, 1);
            editcmd::ToggleBookmark(*page, line);
        }
        page->SetCaretLineColumn(1, 1);
        const int depth = page->UndoDepth();
        if (command == "replace")
            QCOMPARE(SearchReplace(*page, "x", "C", soReplace | soReplaceAll | soEntireScope), 5);
        else
            editcmd::Convert(*page, cvUpperCase);
        QCOMPARE(page->text(), after);
        QVERIFY(page->Modified());
        QCOMPARE(page->UndoDepth(), depth + 1);
        QCOMPARE(BookmarkLines(*page), QList<int>({1, 3}));
        page->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
        const bool commented = command == "replace";
        QCOMPARE(page->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0L) == tkComment, commented);
        QCOMPARE(page->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, page->positionFromLineIndex(4, 2)) == tkComment,
                 commented);
        page->undo();
        QCOMPARE(page->text(), QString::fromStdString(before));
        QVERIFY(!page->Modified());
        QCOMPARE(BookmarkLines(*page), QList<int>({1, 3}));
        page->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
        QVERIFY(page->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0L) != tkComment);
        page->redo();
        QCOMPARE(page->text(), after);
        QCOMPARE(page->UndoDepth(), depth + 1);
    }

    void typingKeepsItsUndoSteps_data()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<bool>("inputMethod");  // composed characters arrive that way
        QTest::addColumn<int>("steps");
        QTest::newRow("grouped") << true << false << 2;
        QTest::newRow("one step a key") << false << false << 4;
        QTest::newRow("grouped, input method") << true << true << 2;
    }
    void typingKeepsItsUndoSteps()
    {
        QFETCH(bool, group);
        QFETCH(bool, inputMethod);
        QFETCH(int, steps);
        IniConfig->WriteValue(Item::GroupUndo, SettingValue(group));
        TStreakSynEdit* page = OpenText("t.f", "\n\n");
        page->setFocus();
        const auto type = [&](const QString& text) {
            if (!inputMethod) {
                QTest::keyClicks(page, text);
                return;
            }
            for (QChar c : text) {
                QInputMethodEvent event;
                event.setCommitString(c);
                QApplication::sendEvent(page, &event);
            }
        };
        type("abc");
        page->SetCaretLineColumn(2, 1);
        type("d");
        QCOMPARE(page->text(), QString("abc\nd\n"));
        QCOMPARE(page->UndoDepth(), steps);
        for (int i = 0; i < steps; ++i)
            page->undo();
        QCOMPARE(page->text(), QString("\n\n"));
        QVERIFY(!page->Modified());
        // Typing again after a save starts a step of its own.
        QTest::keyClicks(page, "e");
        page->SetModified(false);
        QTest::keyClicks(page, "f");
        page->undo();
        QCOMPARE(page->text(), QString("e\n\n"));
    }

    void aScreenReaderHearsOfEachEdit()
    {
        TStreakSynEdit* page = OpenText("a.f", "\x82\x82\nx\n");  // two e acute in the OEM code page
        page->setFocus();
        QTest::keyClicks(page, "q");
        QAccessible::setActive(true);
        QStringList reported;  // the edits as the control reports them, with their text
        connect(page, &QsciScintillaBase::SCN_MODIFIED, page,
                [&](int, int type, const char* text, int length, int, int, int, int, int, int) {
                    if (type & QsciScintillaBase::SC_MOD_INSERTTEXT)
                        reported << QString::fromUtf8(text, length);
                });
        page->SetCaretLineColumn(2, 2);
        QTest::keyClicks(page, "z");
        SearchReplace(*page, "x", "yy", soReplace | soReplaceAll | soEntireScope);
        QApplication::processEvents();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(page);
        QAccessibleTextInterface* text = accessible ? accessible->textInterface() : nullptr;
        const int caret = text ? text->cursorPosition() : -1;
        const QString all = text ? text->text(0, text->characterCount()) : QString();
        QAccessible::setActive(false);
        QCOMPARE(reported, QStringList({"z", "yy"}));
        QVERIFY(text);
        // Offsets count characters: "qéé\n" is four of them (six bytes); the caret ends the last replacement.
        QCOMPARE(all, QString("q\u00e9\u00e9\nyyz\n"));
        QCOMPARE(caret, 6);
    }
};

QTEST_MAIN(TestBulkEdits)
#include "test_bulk_edits.moc"
