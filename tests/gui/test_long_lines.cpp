// Pages holding lines of hundreds of kilobytes: a stretch around the caret is shown, the rest has a hidden
// style, and the text, its saving and its editing stay those of the whole line.
#include "EditorTestHost.h"
#include "config/Items.h"
#include "editor/LongLines.h"
#include "editor/qt/FortranLexer.h"
#include "editor/qt/FrmEditor.h"
#include "editor/qt/StreakSynEdit.h"

#include <QApplication>
#include <QTest>

namespace {

using SB = QsciScintillaBase;

int StyleAt(TStreakSynEdit* page, long pos) { return int(page->SendScintilla(SB::SCI_GETSTYLEAT, pos)); }
bool HiddenAt(TStreakSynEdit* page, long pos) { return longlines::IsHiddenStyle(StyleAt(page, pos)); }

// The hidden rests of long lines are scanned once the page has shown what changed: this waits for that.
void AwaitScans(TStreakSynEdit* page)
{
    if (auto* lexer = qobject_cast<TFortranLexer*>(page->lexer()))
        QTRY_VERIFY(!lexer->ScansWaiting());
    QApplication::processEvents();
}

// Styling happens as the control paints; this does it for the whole text at once.
void StyleAll(TStreakSynEdit* page)
{
    page->SendScintilla(SB::SCI_COLOURISE, 0UL, -1L);
    AwaitScans(page);
}

// head, then piece again and again until the line holds at least size bytes.
std::string LongLine(std::string head, const std::string& piece, size_t size)
{
    while (head.size() < size)
        head += piece;
    return head;
}

std::string Text(TStreakSynEdit* page)
{
    std::string bytes;
    page->EncodedText(bytes, nullptr);
    return bytes;
}

}  // namespace

class TestLongLines : public QObject, TEditorTestCase {
    Q_OBJECT

    TCustomSource* Open(const std::string& text, bool highlight)
    {
        IniConfig->WriteValue(Item::SyntaxHighlight, SettingValue(highlight));
        const std::string name = dir + "long.f";
        WriteAll(name, text);
        TCustomSource* s = ProjectManager->StandAloneProject()->AddSource(name);
        StyleAll(EditorControl(s));
        return s;
    }

private Q_SLOTS:
    void init() { BeginCase("long"); }
    void cleanup() { EndCase(); }

    void theStretchFollowsTheCaret_data()
    {
        QTest::addColumn<bool>("highlight");
        QTest::newRow("highlighted") << true;
        QTest::newRow("plain") << false;
    }
    void theStretchFollowsTheCaret()
    {
        QFETCH(bool, highlight);
        std::string line = LongLine("      X = ", "A+", 200000);
        line += "1";
        const std::string text = line + "\n      Y = 'ab'\n";
        TCustomSource* s = Open(text, highlight);
        TStreakSynEdit* page = EditorControl(s);
        QCOMPARE(bool(page->lexer()), highlight);
        const long length = long(line.size());

        // Opened at its start: the start shows, the rest is hidden; the next line is styled as usual.
        QVERIFY(!HiddenAt(page, 0));
        QVERIFY(!HiddenAt(page, long(longlines::LongLineShown) - 1));
        QVERIFY(HiddenAt(page, long(longlines::LongLineShown)));
        QVERIFY(HiddenAt(page, length - 1));
        if (highlight) {
            QCOMPARE(StyleAt(page, 10), int(tkIdentifier));
            QCOMPARE(StyleAt(page, 11), int(tkSymbol));
            QCOMPARE(StyleAt(page, length + 1 + 10), int(tkString));
        }

        // Keys take the caret into hidden text: the stretch moves there.
        QTest::keyClick(page, Qt::Key_End);
        QApplication::processEvents();
        QCOMPARE(page->CaretColumn(), int(length) + 1);
        const long x = page->SendScintilla(SB::SCI_POINTXFROMPOSITION, 0UL, page->SendScintilla(SB::SCI_GETCURRENTPOS));
        QVERIFY(x >= 0 && x < page->viewport()->width());
        QVERIFY(HiddenAt(page, 0));
        QVERIFY(!HiddenAt(page, length - 1));
        if (highlight)
            QCOMPARE(StyleAt(page, length - 1), int(tkNumber));

        // Going to a column does the same; the stretch is centred on the caret.
        page->SetCaretLineColumn(1, 100001);
        QApplication::processEvents();
        QVERIFY(!HiddenAt(page, 100000 - long(longlines::LongLineShown) / 2 + 1));
        QVERIFY(!HiddenAt(page, 100000 + long(longlines::LongLineShown) / 2 - 1));
        QVERIFY(HiddenAt(page, 100000 - long(longlines::LongLineShown)));
        QVERIFY(HiddenAt(page, length - 1));
        QCOMPARE(Text(page), text);
        QVERIFY(!page->Modified());

        // A note under the line says why it seems to end early, while the caret is on it.
        QVERIFY(page->LongLineNote().contains("around the caret"));
        QTest::keyClick(page, Qt::Key_Down);
        QApplication::processEvents();
        QCOMPARE(page->CaretLine(), 2);
        QVERIFY(page->LongLineNote().isEmpty());
        QCOMPARE(page->SendScintilla(SB::SCI_ANNOTATIONGETTEXT, 0UL, static_cast<const char*>(nullptr)), 0L);
        QCOMPARE(Text(page), text);
    }

    void typingAnywhereInTheLineKeepsEveryByte_data()
    {
        theStretchFollowsTheCaret_data();
    }
    void typingAnywhereInTheLineKeepsEveryByte()
    {
        QFETCH(bool, highlight);
        std::string line = LongLine("      X = 1", "+2.5*Y", 300000);
        const std::string text = line + "\n      END\n";
        TCustomSource* s = Open(text, highlight);
        TStreakSynEdit* page = EditorControl(s);

        page->SetCaretLineColumn(1, 150001);
        QTest::keyClicks(page, "Z");
        QTest::keyClick(page, Qt::Key_End);
        QTest::keyClicks(page, "+W");
        QTest::keyClick(page, Qt::Key_Home);
        QTest::keyClick(page, Qt::Key_Delete);
        QApplication::processEvents();
        std::string expected = text;
        expected.insert(150000, "Z");
        expected.insert(line.size() + 1, "+W");
        expected.erase(0, 1);
        QCOMPARE(Text(page), expected);
        QVERIFY(page->Modified());
        QVERIFY(s->SaveAs(dir + "saved.f"));
        QCOMPARE(ReadAll(dir + "saved.f"), expected);

        // Undo takes the line back to the file's bytes.
        while (page->UndoDepth() > 0)
            page->undo();
        QCOMPARE(Text(page), text);

        // The control refuses to delete hidden text: what is selected is shown, and keys delete it, right
        // after the selection is made, within the line, across lines and all at once.
        page->SetCaretLineColumn(1, 101);
        QTest::keyClick(page, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClick(page, Qt::Key_Delete);
        QCOMPARE(Text(page), text.substr(0, 100) + text.substr(line.size()));
        page->undo();
        page->SendScintilla(SB::SCI_SETSEL, 200000UL, long(line.size() + 4));
        QTest::keyClick(page, Qt::Key_Backspace);
        QCOMPARE(Text(page), text.substr(0, 200000) + text.substr(line.size() + 4));
        page->undo();
        QCOMPARE(Text(page), text);
        page->SetCaretLineColumn(1, 200001);
        QTest::keyClick(page, Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Text(page), text.substr(200000));
        page->undo();
        page->SetCaretLineColumn(1, 101);
        QTest::keyClick(page, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Text(page), text.substr(0, 100) + text.substr(line.size()));
        page->undo();
        QCOMPARE(Text(page), text);
        QTest::keyClick(page, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(page, "Q");
        QCOMPARE(Text(page), std::string("Q"));
    }

    void typingDeepInTheLineStylesAsAFreshScanWould()
    {
        // Keystrokes deep in the line restyle only around the caret and scan from a place before it:
        // what shows must be what styling the line afresh shows, and all the rest stays hidden.
        std::string line = LongLine("      X = 1", "+'A, B'*Y2.5", 300000);
        TCustomSource* s = Open(line + "\n      END\n", true);
        TStreakSynEdit* page = EditorControl(s);
        auto* lexer = qobject_cast<TFortranLexer*>(page->lexer());
        QVERIFY(lexer);
        page->SetCaretLineColumn(1, 150001);
        QTest::keyClicks(page, "AB");
        QTest::keyClick(page, Qt::Key_Backspace);
        QTest::keyClick(page, Qt::Key_Left);
        QTest::keyClicks(page, "+9");
        // Further along, still within what is shown: the stretch moves with the next keystroke.
        page->SetCaretLineColumn(1, 155001);
        QTest::keyClicks(page, "*");
        QApplication::processEvents();
        const long caret = page->SendScintilla(SB::SCI_GETCURRENTPOS);
        const long lineEnd = page->SendScintilla(SB::SCI_GETLINEENDPOSITION, 0UL);
        QCOMPARE(lineEnd, long(line.size()) + 4);
        const long half = long(longlines::LongLineShown) / 2, slack = 500;
        const auto shape = [&]() {
            std::string kinds;
            for (long pos = 0; pos < lineEnd; ++pos) {
                const int style = StyleAt(page, pos);
                kinds += longlines::IsHiddenStyle(style) ? 'h' : char('a' + style);
            }
            return kinds;
        };
        const std::string typed = shape();
        lexer->Invalidate();
        StyleAll(page);
        const std::string fresh = shape();
        QCOMPARE(typed.substr(size_t(caret - half + slack), size_t(2 * (half - slack))),
                 fresh.substr(size_t(caret - half + slack), size_t(2 * (half - slack))));
        QCOMPARE(typed.substr(0, size_t(caret - half - slack)), std::string(size_t(caret - half - slack), 'h'));
        const size_t after = size_t(caret + half + slack);
        QCOMPARE(typed.substr(after), std::string(size_t(lineEnd) - after, 'h'));
    }

    void aStringContinuedPastHiddenTextKeepsItsColour()
    {
        // The line ends inside a string continued by a backslash, far into its hidden part.
        std::string line = LongLine("      S = ", "A+", 200000);
        const std::string text = line + "'x\\\n     &rest' + 1\n";
        TCustomSource* s = Open(text, true);
        TStreakSynEdit* page = EditorControl(s);
        auto* lexer = qobject_cast<TFortranLexer*>(page->lexer());
        QVERIFY(lexer);
        QCOMPARE(lexer->LineEndRange(0), int(rsApostrophe));
        const long next = page->SendScintilla(SB::SCI_POSITIONFROMLINE, 1L);
        QCOMPARE(StyleAt(page, next + 6), int(tkString));
        QCOMPARE(StyleAt(page, next + 12), int(tkSymbol));

        // The hidden rest is scanned after the page has been painted; when the text changes before then,
        // it is scanned again whole. Here the string stops being continued, then is continued again, each
        // time with an edit of the next line before the scan.
        const auto lineStart = [page](long line) { return page->SendScintilla(SB::SCI_POSITIONFROMLINE, line); };
        const auto editNextLine = [&] {
            page->SendScintilla(SB::SCI_INSERTTEXT, static_cast<unsigned long>(lineStart(2) - 1), "2");
            page->SendScintilla(SB::SCI_COLOURISE, static_cast<unsigned long>(page->SendScintilla(SB::SCI_GETENDSTYLED)), -1L);
            AwaitScans(page);
        };
        page->SendScintilla(SB::SCI_INSERTTEXT, static_cast<unsigned long>(lineStart(1) - 2), "'");
        page->SendScintilla(SB::SCI_COLOURISE, 0UL, -1L);
        editNextLine();
        QCOMPARE(lexer->LineEndRange(0), int(rsUnknown));
        QCOMPARE(StyleAt(page, lineStart(1) + 6), int(tkIdentifier));
        page->SendScintilla(SB::SCI_DELETERANGE, static_cast<unsigned long>(lineStart(1) - 3), 1L);
        page->SendScintilla(SB::SCI_COLOURISE, 0UL, -1L);
        editNextLine();
        QCOMPARE(lexer->LineEndRange(0), int(rsApostrophe));
        QCOMPARE(StyleAt(page, lineStart(1) + 6), int(tkString));
        QCOMPARE(Text(page), text.substr(0, text.size() - 1) + "22\n");
    }
};

QTEST_MAIN(TestLongLines)
#include "test_long_lines.moc"
