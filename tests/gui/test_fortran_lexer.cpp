#include "editor/qt/FortranLexer.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

using SB = QsciScintillaBase;

QByteArray Styles(QsciScintilla& ed)
{
    const long length = ed.SendScintilla(SB::SCI_GETLENGTH);
    QByteArray out(static_cast<int>(length), '\0');
    for (long i = 0; i < length; ++i)
        out[static_cast<int>(i)] = static_cast<char>('0' + ed.SendScintilla(SB::SCI_GETSTYLEAT, i));
    return out;
}

void StyleTo(QsciScintilla& ed, long end)
{
    ed.SendScintilla(SB::SCI_COLOURISE, static_cast<unsigned long>(ed.SendScintilla(SB::SCI_GETENDSTYLED)), end);
}

// What a fresh editor makes of the same text in one pass.
QByteArray FreshStyles(const QString& text, TSourceKind kind = {})
{
    QsciScintilla ed;
    TFortranLexer lexer;
    lexer.SetSourceKind(kind);
    ed.setText(text);
    ed.setLexer(&lexer);
    ed.SendScintilla(SB::SCI_COLOURISE, 0UL, -1L);
    return Styles(ed);
}

}  // namespace

class TestFortranLexer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stylesTokensAndKeepsRangesPerLine()
    {
        QsciScintilla ed;
        TFortranLexer lexer;
        ed.setText("C comment\n      x = 'a\\\nb' + 1\r\n      end\n");
        ed.setLexer(&lexer);
        ed.SendScintilla(SB::SCI_COLOURISE, 0UL, -1L);
        QCOMPARE(Styles(ed), QByteArray("000000000"
                                        "5"
                                        "555555"
                                        "1575666"
                                        "5"
                                        "66575455"
                                        "555555222"
                                        "5"));
        QCOMPARE(lexer.LineEndRange(0), int(rsUnknown));
        QCOMPARE(lexer.LineEndRange(1), int(rsApostrophe));
        QCOMPARE(lexer.LineEndRange(2), int(rsUnknown));
        QCOMPARE(QString(lexer.language()), QString("Fortran"));
        QCOMPARE(lexer.description(tkKey), QString("Reserved Word"));
        QCOMPARE(lexer.description(PastLastColumnStyle), QString("Past last column"));
        QVERIFY(lexer.description(PastLastColumnStyle + 1).isEmpty());
    }

    void editRestylesOnlyLinesWhoseRangeChanges()
    {
        QStringList lines;
        for (int i = 0; i < 40; ++i)
            lines << QString("      X%1 = 'v%1' + %1").arg(i);
        lines[20] = "      S = 'one \\";
        lines[21] = "     &two' + 'three";
        const QString text = lines.join('\n') + '\n';
        QsciScintilla ed;
        TFortranLexer lexer;
        ed.setText(text);
        ed.setLexer(&lexer);
        lexer.ResetStyledLines();
        ed.SendScintilla(SB::SCI_COLOURISE, 0UL, -1L);
        QCOMPARE(lexer.StyledLines().Count, 40);

        // A letter inside a statement: only its line.
        lexer.ResetStyledLines();
        ed.insertAt("Y", 5, 8);
        StyleTo(ed, -1);
        QCOMPARE(lexer.StyledLines().Count, 1);
        QCOMPARE(lexer.StyledLines().First, 5);

        // Removing the backslash ends the continuation: line 21 starts outside a string, then the ranges agree.
        lexer.ResetStyledLines();
        ed.setSelection(20, 15, 20, 16);
        ed.removeSelectedText();
        StyleTo(ed, -1);
        QCOMPARE(lexer.StyledLines().First, 20);
        QCOMPARE(lexer.StyledLines().Last, 21);
        QCOMPARE(Styles(ed), FreshStyles(ed.text()));

        // Opening a continued string at line 10 runs on until a line's start range agrees again.
        lexer.ResetStyledLines();
        ed.insertAt("'\\", 10, ed.lineLength(10) - 1);
        StyleTo(ed, -1);
        QCOMPARE(lexer.StyledLines().First, 10);
        QVERIFY(lexer.StyledLines().Last > 10);
        QVERIFY(lexer.StyledLines().Last < 15);
        QCOMPARE(Styles(ed), FreshStyles(ed.text()));
    }

    // A string opened at line 10 runs on through line 11, whose trailing backslash meant nothing before:
    // both lines' states change, and editing line 12 must still start inside the string.
    void editBelowANewlyContinuedStringKeepsItsColour()
    {
        QStringList lines;
        for (int i = 0; i < 20; ++i)
            lines << QString("      X%1 = 'v%1' + %1").arg(i);
        lines[11] = "      Y = 1 + \\";
        QsciScintilla ed;
        TFortranLexer lexer;
        ed.setText(lines.join('\n') + '\n');
        ed.setLexer(&lexer);
        ed.SendScintilla(SB::SCI_COLOURISE, 0UL, -1L);
        ed.insertAt("'\\", 10, ed.lineLength(10) - 1);
        StyleTo(ed, -1);
        QCOMPARE(Styles(ed), FreshStyles(ed.text()));
        ed.insertAt("Z", 12, 8);
        StyleTo(ed, -1);
        QCOMPARE(Styles(ed), FreshStyles(ed.text()));
    }

    void freeFormPagesUseTheFreeFormScanner()
    {
        QsciScintilla ed;
        TFortranLexer lexer;
        ed.setText("if (x) s = 'a &\n  & b'\n");
        ed.setLexer(&lexer);
        ed.SendScintilla(SB::SCI_COLOURISE, 0UL, -1L);
        const QByteArray fixed = Styles(ed);
        lexer.SetSourceKind({TSourceForm::Free, false});
        StyleTo(ed, -1);
        QCOMPARE(Styles(ed), QByteArray("22"
                                        "5"
                                        "717"
                                        "5"
                                        "1575"
                                        "6666"
                                        "5"
                                        "55"
                                        "7"
                                        "666"
                                        "5"));
        QCOMPARE(lexer.LineEndRange(0), int(frApostrophe));
        lexer.SetSourceKind({});
        StyleTo(ed, -1);
        QCOMPARE(Styles(ed), fixed);
    }

    void textPastTheLastColumnHasAStyleOfItsOwnInFixedForm()
    {
        QsciScintilla ed;
        TFortranLexer lexer;
        const QString code = "      X = 1" + QString(61, ' ');  // columns 1 to 72
        ed.setText(code + "SEQ0010\n\tY = 2" + QString(59, ' ') + "+Z\n");
        ed.setLexer(&lexer);
        const auto pastColumn = [&](int line) {
            StyleTo(ed, -1);
            QByteArray styles = Styles(ed);
            const long start = ed.SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
            const long end = ed.SendScintilla(SB::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
            return styles.mid(int(start), int(end - start)).count(char('0' + PastLastColumnStyle));
        };
        QCOMPARE(pastColumn(0), 0);  // marking is off until the page turns it on
        lexer.SetMarkPastColumn(72);
        QCOMPARE(pastColumn(0), 7);  // "SEQ0010"
        QCOMPARE(pastColumn(1), 2);  // the tab reaches column 8, so "+Z" stands in 73 and 74
        lexer.SetMarkPastColumn(80);
        QCOMPARE(pastColumn(0), 0);
        lexer.SetMarkPastColumn(72);
        lexer.SetSourceKind({TSourceForm::Free, false});
        QCOMPARE(pastColumn(0), 0);  // free form has no last column
    }

    void randomEditsMatchAFreshStyling_data()
    {
        QTest::addColumn<bool>("free");
        QTest::newRow("fixed form") << false;
        QTest::newRow("free form") << true;
    }

    void randomEditsMatchAFreshStyling()
    {
        QFETCH(bool, free);
        const TSourceKind kind{free ? TSourceForm::Free : TSourceForm::Fixed, free};
        QsciScintilla ed;
        TFortranLexer lexer;
        lexer.SetSourceKind(kind);
        QString text;
        for (int i = 0; i < 30; ++i)
            text += QString("      A%1 = 'x%1' // \"y\" ! c\n").arg(i);
        ed.setText(text);
        ed.setLexer(&lexer);
        ed.SendScintilla(SB::SCI_COLOURISE, 0UL, -1L);
        QRandomGenerator rng(12345);
        const char* const fixedPieces[] = {"'", "\"", "\\", "\n", "\\\n", "x", "C", " ", "''", "\r\n"};
        const char* const freePieces[] = {"'", "\"", "&", "\n", "&\n", "if ", "(", ")", ";", "\n#if", "!"};
        const auto pieces = free ? std::vector<const char*>(std::begin(freePieces), std::end(freePieces))
                                 : std::vector<const char*>(std::begin(fixedPieces), std::end(fixedPieces));
        for (int step = 0; step < 300; ++step) {
            const long length = ed.SendScintilla(SB::SCI_GETLENGTH);
            const long pos = rng.bounded(static_cast<int>(length + 1));
            if (rng.bounded(3) == 0 && length > 0) {
                const long n = std::min<long>(1 + rng.bounded(6), length - pos);
                ed.SendScintilla(SB::SCI_DELETERANGE, static_cast<unsigned long>(pos), n);
            } else {
                ed.SendScintilla(SB::SCI_INSERTTEXT, static_cast<unsigned long>(pos),
                                 pieces[size_t(rng.bounded(static_cast<int>(pieces.size())))]);
            }
            // The view asks for part of the text first, as a window showing the top lines would.
            if (rng.bounded(2))
                StyleTo(ed, std::min<long>(ed.SendScintilla(SB::SCI_GETLENGTH), rng.bounded(400)));
            StyleTo(ed, -1);
            if (Styles(ed) != FreshStyles(ed.text(), kind))
                QFAIL(qPrintable(QString("styles differ after step %1").arg(step)));
        }
    }

    void attributeChangesReachTheEditor()
    {
        TSynFortranSyn syn;
        syn.LoadAttributes();
        QsciScintilla ed;
        TFortranLexer lexer(&syn);
        ed.setLexer(&lexer);
        QCOMPARE(lexer.color(tkKey), QColor(0, 0, 255));  // $FF0000 is blue
        QVERIFY(lexer.font(tkKey).bold());
        QVERIFY(lexer.font(tkComment).italic());
        syn.KeyAttri.SetForeground(0x0000FF);
        QCOMPARE(lexer.color(tkKey), QColor(255, 0, 0));
        QCOMPARE(ed.SendScintilla(SB::SCI_STYLEGETFORE, static_cast<unsigned long>(tkKey)), 0x0000FFL);
        syn.KeyAttri.SetStyle(fsItalic);
        QVERIFY(!lexer.font(tkKey).bold());
        QVERIFY(lexer.font(tkKey).italic());
    }
};

QTEST_MAIN(TestFortranLexer)
#include "test_fortran_lexer.moc"
