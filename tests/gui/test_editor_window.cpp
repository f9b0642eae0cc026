// Editor windows, their pages and the search commands, on real files.
#include "EditorTestHost.h"
#include "tests/support/WindowTests.h"
#include "app/qt/MessageBoxes.h"
#include "config/Items.h"
#include "config/qt/SettingFonts.h"
#include "editor/qt/FortranLexer.h"
#include "editor/qt/FrmEditor.h"
#include "editor/qt/SearchDialogs.h"
#include "editor/qt/StreakSynEdit.h"
#include "lang/Parlex.h"
#include "lang/qt/Translate.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>


class TestEditorWindow : public QObject, TEditorTestCase {
    Q_OBJECT

    TCustomSource* OpenText(const std::string& name, const std::string& text)
    {
        WriteAll(dir + name, text);
        return ProjectManager->StandAloneProject()->AddSource(dir + name);
    }

private Q_SLOTS:
    void init() { BeginCase("win"); }
    void cleanup() { EndCase(); }

    void guidesFollowTheSettings()
    {
        TCustomSource* s = ProjectManager->StandAloneProject()->AddSource("");
        TStreakSynEdit* page = EditorControl(s);
        QCOMPARE(page->Streaks().Count(), 3);
        QCOMPARE(page->Streaks().At(0).Column, 5);
        QCOMPARE(page->Streaks().At(2).Column, 72);
        QCOMPARE(page->StreaksColor(), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(page->Streaks().At(1).DisplayName(), QString("Column = 6"));
        QCOMPARE(page->edgeMode(), QsciScintilla::EdgeMultipleLines);
        IniConfig->WriteValue(Item::ShowVerticalLine, SettingValue(false));
        EditorWindow(s)->ApplyEditorSettings(page);
        QCOMPARE(page->Streaks().Count(), 0);
        IniConfig->WriteValue(Item::ShowVerticalLine, SettingValue(true));
        IniConfig->WriteValue(Item::VerticalLineColumn, SettingValue(std::string("")));
        EditorWindow(s)->ApplyEditorSettings(page);
        QCOMPARE(page->Streaks().Count(), 0);
    }

    void sourceFormFollowsTheFileAndTheUsersChoice()
    {
        // Whether a guide is drawn: a column of the viewport in the guides' colour from top to bottom.
        const auto guideDrawn = [](TStreakSynEdit* page) {
            page->resize(900, 300);
            const QImage image = page->viewport()->grab().toImage();
            for (int x = 0; x < image.width(); ++x) {
                bool all = true;
                for (int y = 0; y < image.height() && all; y += 7)
                    all = image.pixelColor(x, y) == page->StreaksColor();
                if (all)
                    return true;
            }
            return false;
        };
        const auto form = [](TStreakSynEdit* page) {
            auto* lexer = qobject_cast<TFortranLexer*>(page->lexer());
            return lexer ? lexer->SourceKind().Form : TSourceForm::Fixed;
        };
        // A .f90 file is free form: the free-form scanner, the status says so, no guide is drawn, and the
        // guides stay set for the fixed-form pages.
        TCustomSource* free = OpenText("m.F90", "module m\nend module m\n");
        TStreakSynEdit* page = EditorControl(free);
        QCOMPARE(form(page), TSourceForm::Free);
        QVERIFY(page->SourceKind().Preprocessed);
        QCOMPARE(EditorWindow(free)->StatusFormText(), QString("Free form"));
        QVERIFY(!guideDrawn(page));
        QCOMPARE(page->Streaks().Count(), 3);
        // The user's choice wins over the name, and choosing "as the file name says" goes back.
        EditorWindow(free)->ChooseSourceForm(TSourceForm::Fixed);
        QCOMPARE(form(page), TSourceForm::Fixed);
        QCOMPARE(EditorWindow(free)->StatusFormText(), QString("Fixed form"));
        QVERIFY(guideDrawn(page));
        EditorWindow(free)->ChooseSourceForm(std::nullopt);
        QCOMPARE(form(page), TSourceForm::Free);

        // A named project keeps its sources' choices in its project file, and a reopened project has them.
        WriteAll(dir + "sub.f", "      END\n");
        WriteAll(dir + "demo.fpr", "[Sources]\nFILE1=sub.f\n");
        TProject* project = ProjectManager->OpenProject(dir + "demo.fpr");
        TSource* sub = project->SourceAt(0);
        sub->Open(true);
        QCOMPARE(form(EditorControl(sub)), TSourceForm::Fixed);
        EditorWindow(sub)->ShowEntry(sub);
        EditorWindow(sub)->ChooseSourceForm(TSourceForm::Free);
        QCOMPARE(form(EditorControl(sub)), TSourceForm::Free);
        QVERIFY(project->ProjectSource()->SaveAs(""));
        QVERIFY(ReadAll(dir + "demo.fpr").find("[Source Forms]\n1=Free,sub.f\n") != std::string::npos);
        bool dontAsk = true;
        QVERIFY(project->ProjectSource()->Close(dontAsk, true));
        TSource* again = ProjectManager->OpenProject(dir + "demo.fpr")->SourceAt(0);
        QCOMPARE(again->SourceFormChoice(), std::optional<TSourceForm>(TSourceForm::Free));
        QCOMPARE(again->SourceKind().Form, TSourceForm::Free);
    }

    void settingsReachTheControl()
    {
        using S = QsciScintillaBase;
        struct Row {
            int item;
            SettingValue value;
            int message;
            long expected;
        };
        const Row rows[] = {
            {89, SettingValue(int32_t(4)), S::SCI_GETTABWIDTH, 4},
            {63, SettingValue(false), S::SCI_GETUSETABS, 1},
            {65, SettingValue(true), S::SCI_GETBACKSPACEUNINDENTS, 1},
            {70, SettingValue(true), S::SCI_GETVIEWWS, S::SCWS_VISIBLEALWAYS},
            {70, SettingValue(true), S::SCI_GETVIEWEOL, 1},
            {82, SettingValue(true), S::SCI_GETENDATLASTLINE, 0},
            {83, SettingValue(false), S::SCI_GETVIRTUALSPACEOPTIONS, S::SCVS_RECTANGULARSELECTION},
            {71, SettingValue(true), S::SCI_GETCARETSTYLE, S::CARETSTYLE_INVISIBLE},
            {101, SettingValue(int32_t(3)), S::SCI_GETCARETSTYLE, S::CARETSTYLE_BLOCK},
            {101, SettingValue(int32_t(1)), S::SCI_GETCARETSTYLE, S::CARETSTYLE_INVISIBLE},  // drawn by the page
            {101, SettingValue(int32_t(2)), S::SCI_GETCARETSTYLE, S::CARETSTYLE_INVISIBLE},
            {90, SettingValue(false), S::SCI_GETMARGINWIDTHN, 0},
            {99, SettingValue(int32_t(44)), S::SCI_GETMARGINWIDTHN, 44},
            {92, SettingValue(false), S::SCI_GETMARGINTYPEN, S::SC_MARGIN_SYMBOL},
            {104, SettingValue(int32_t(14)), S::SCI_STYLEGETSIZE, 14},
        };
        const auto fresh = [this]() {
            host.reset();
            host = std::make_unique<TTestHost>();
        };
        for (const Row& r : rows) {
            fresh();
            IniConfig->WriteValue(r.item, r.value);
            TCustomSource* s = ProjectManager->StandAloneProject()->AddSource("");
            const long got = EditorControl(s)->SendScintilla(r.message, 0UL);
            QVERIFY2(got == r.expected, qPrintable(QString("item %1: %2").arg(r.item).arg(got)));
        }
        // Insert mode off: typing overwrites.
        fresh();
        IniConfig->WriteValue(Item::InsertMode, SettingValue(false));
        TCustomSource* s = OpenText("o.f", "abc\n");
        QTest::keyClicks(EditorControl(s), "X");
        QCOMPARE(EditorControl(s)->text(), QString("Xbc\n"));
        QCOMPARE(EditorControl(s)->CustomCaret(), 0);  // the overwrite block is the control's own
        // Caret shapes the control lacks are drawn by the page.
        fresh();
        IniConfig->WriteValue(Item::InsertCaret, SettingValue(int32_t(2)));
        s = OpenText("c.f", "abc\n");
        QCOMPARE(EditorControl(s)->CustomCaret(), 2);
        EditorControl(s)->SetInsertMode(false);
        QCOMPARE(EditorControl(s)->CustomCaret(), 0);
        EditorControl(s)->grab();  // paints with the caret drawn
    }

    // The stored face draws only where it is installed ("Courier New" is not on Debian); elsewhere the
    // desktop's fixed-width face stands in at a readable size, and the setting stays as stored.
    void missingFaceGivesWayToTheFixedFont()
    {
        const QString fixed = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
        struct Row {
            const char* face;
            int size;
            QString shownFace;
            int shownSize;
        };
        const Row rows[] = {
            {"No Such Face Velmo", 9, fixed, ReadableFontSize},
            {"No Such Face Velmo", 14, fixed, 14},
            {"DejaVu Sans Mono", 9, "DejaVu Sans Mono", 9},
        };
        for (const Row& r : rows) {
            if (!QFontDatabase::hasFamily(r.shownFace))
                continue;
            host.reset();
            host = std::make_unique<TTestHost>();
            IniConfig->WriteValue(Item::Font, SettingValue(std::string(r.face)));
            IniConfig->WriteValue(Item::FontSize, SettingValue(int32_t(r.size)));
            TStreakSynEdit* page = EditorControl(ProjectManager->StandAloneProject()->AddSource(""));
            char face[128] = {};
            page->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, 0UL, static_cast<void*>(face));
            QCOMPARE(QString(face), r.shownFace);
            QCOMPARE(int(page->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, 0UL)), r.shownSize);
            QCOMPARE(IniConfig->ValueString(Item::Font), std::string(r.face));
        }
    }

    void keysThatTheSettingsShape()
    {
        std::string text = "      X = 1   \n\n";
        for (int i = 0; i < 200; ++i)
            text += "line\n";
        // Smart tabs: Tab goes to the next word start of the line above.
        TCustomSource* s = OpenText("k.f", text);
        TStreakSynEdit* page = EditorControl(s);
        page->setFocus();
        page->SetCaretLineColumn(2, 1);
        QTest::keyClick(page, Qt::Key_Tab);
        QCOMPARE(page->CaretColumn(), 7);
        QCOMPARE(page->text(1), QString("      \n"));
        // Trailing blanks go when the caret leaves an edited line.
        page->SetCaretLineColumn(1, 15);
        QTest::keyClicks(page, "  ");
        QApplication::processEvents();  // the control reports caret moves when it paints
        QTest::keyClick(page, Qt::Key_Down);
        QApplication::processEvents();
        QCOMPARE(page->text(0), QString("      X = 1\n"));
        // Paging: a whole page, half a page, or one line less.
        const int screen = int(page->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
        QVERIFY(screen > 4);
        struct Row {
            int item;
            int step;
        } rows[] = {{0, screen}, {69, screen / 2}, {81, screen - 1}};
        for (const Row& r : rows) {
            if (r.item)
                IniConfig->WriteValue(r.item, SettingValue(true));
            EditorWindow(s)->ApplyEditorSettings(page);
            page->SetCaretLineColumn(10, 1);
            QTest::keyClick(page, Qt::Key_PageDown);
            QCOMPARE(page->CaretLine(), 10 + r.step);
            if (r.item)
                IniConfig->WriteValue(r.item, SettingValue(false));
        }
        // Without "Want tabs" Tab leaves the page and inserts nothing.
        IniConfig->WriteValue(Item::WantTabs, SettingValue(false));
        EditorWindow(s)->ApplyEditorSettings(page);
        const QString before = page->text();
        QTest::keyClick(page, Qt::Key_Tab);
        QCOMPARE(page->text(), before);
    }

    void mouseSettings()
    {
        std::string text;
        for (int i = 0; i < 20; ++i)
            text += "0123456789abcdef\n";
        TCustomSource* s = OpenText("m.f", text);
        TStreakSynEdit* page = EditorControl(s);
        QWidget* view = page->viewport();
        QApplication::processEvents();
        const auto pointOf = [page](int line, int column) {
            const long pos = page->SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN, long(line), long(column));
            return QPoint(int(page->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos)) + 1,
                          int(page->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos)) + 2);
        };
        const auto send = [view](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
            QMouseEvent e(type, QPointF(at), QPointF(view->mapToGlobal(at)), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, mods);
            QApplication::sendEvent(view, &e);
        };
        // A right click moves the caret.
        send(QEvent::MouseButtonPress, pointOf(5, 3), Qt::RightButton, Qt::NoModifier);
        send(QEvent::MouseButtonRelease, pointOf(5, 3), Qt::RightButton, Qt::NoModifier);
        QCOMPARE(page->CaretLine(), 6);
        QCOMPARE(page->CaretColumn(), 4);
        // Alt+drag selects a column block.
        send(QEvent::MouseButtonPress, pointOf(2, 2), Qt::LeftButton, Qt::AltModifier);
        send(QEvent::MouseMove, pointOf(6, 8), Qt::LeftButton, Qt::AltModifier);
        send(QEvent::MouseButtonRelease, pointOf(6, 8), Qt::LeftButton, Qt::AltModifier);
        QCOMPARE(page->SelectionMode(), TSelectionMode::Column);
        QCOMPARE(int(page->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONS)), 5);
        // Without item 61 neither Alt nor Ctrl makes a block. (A press inside a selection would drag it:
        // a click elsewhere clears it first.)
        IniConfig->WriteValue(Item::AltSetsColumnMode, SettingValue(false));
        EditorWindow(s)->ApplyEditorSettings(page);
        for (Qt::KeyboardModifier mod : {Qt::AltModifier, Qt::ControlModifier}) {
            send(QEvent::MouseButtonPress, pointOf(15, 0), Qt::LeftButton, Qt::NoModifier);
            send(QEvent::MouseButtonRelease, pointOf(15, 0), Qt::LeftButton, Qt::NoModifier);
            QTest::qWait(QApplication::doubleClickInterval() + 20);
            send(QEvent::MouseButtonPress, pointOf(2, 2), Qt::LeftButton, mod);
            send(QEvent::MouseMove, pointOf(6, 8), Qt::LeftButton, mod);
            send(QEvent::MouseButtonRelease, pointOf(6, 8), Qt::LeftButton, mod);
            QCOMPARE(int(page->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONS)), 1);
        }
    }

    // The widest line a first paint may show is measured before it: the control would widen its scroll range
    // a moment after and draw the page once more.
    void scrollWidthIsKnownBeforeTheFirstPaint()
    {
        TCustomSource* s = OpenText("w.f", "      X = 1\n\tY = 2 + 3 + 4 + 5 + 6 + 7 + 8\nC     END\n");
        TStreakSynEdit* page = EditorControl(s);
        const long preset = page->SendScintilla(QsciScintillaBase::SCI_GETSCROLLWIDTH);
        QVERIFY(preset > 1);
        // What the control finds by drawing the lines:
        page->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTH, 1L);
        page->viewport()->update();
        QTRY_VERIFY(page->SendScintilla(QsciScintillaBase::SCI_GETSCROLLWIDTH) > 1);
        QCOMPARE(page->SendScintilla(QsciScintillaBase::SCI_GETSCROLLWIDTH), preset);
    }

    void scrollBarsAsNeeded()
    {
        TCustomSource* s = OpenText("short.f", "x\n");
        TStreakSynEdit* page = EditorControl(s);
        QApplication::processEvents();
        QVERIFY(page->verticalScrollBar()->isVisible());
        IniConfig->WriteValue(Item::HideScrollbarsAsNecessary, SettingValue(true));
        EditorWindow(s)->ApplyEditorSettings(page);
        QApplication::processEvents();
        QVERIFY(!page->verticalScrollBar()->isVisible());
    }

    void undoStopsAtTheLimit()
    {
        IniConfig->WriteValue(Item::UndoLimit, SettingValue(int32_t(2)));
        TCustomSource* s = OpenText("u.f", "\n\n\n");
        TStreakSynEdit* page = EditorControl(s);
        for (int line = 1; line <= 3; ++line) {
            page->SetCaretLineColumn(line, 1);  // a step of its own on each line
            QTest::keyClicks(page, "x");
        }
        QCOMPARE(page->UndoDepth(), 2);
        for (int i = 0; i < 3; ++i)
            QTest::keySequence(page, QKeySequence::Undo);
        QCOMPARE(page->text(), QString("x\n\n\n"));
        page->redo();
        QCOMPARE(page->text(), QString("x\nx\n\n"));
        page->undo();
        QCOMPARE(page->text(), QString("x\n\n\n"));
    }

    void scrollHintShowsTheTopLine()
    {
        std::string text;
        for (int i = 0; i < 500; ++i)
            text += "x\n";
        TCustomSource* s = OpenText("h.f", text);
        TStreakSynEdit* page = EditorControl(s);
        Q_EMIT page->verticalScrollBar()->sliderMoved(41);
        QCOMPARE(page->ScrollHintText(), QString("Top Line: 42"));
    }

    void typedCharactersBecomeCharactersOfTheCodePage_data()
    {
        QTest::addColumn<bool>("ansi");
        QTest::addColumn<bool>("inputMethod");  // dead keys and compose sequences arrive that way
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("saved");
        const QString eAcute = QString::fromUtf8("\xC3\xA9");
        // The euro sign is ANSI 0x80, whose OEM counterpart is 0xB0; o with double acute is in neither page.
        const QString euroAndO = QString::fromUtf8("\xE2\x82\xAC\xC5\x91");
        QTest::newRow("oem") << false << false << eAcute << QByteArray("\x82");
        QTest::newRow("ansi") << true << false << eAcute << QByteArray("\xE9");
        QTest::newRow("oem, input method") << false << true << euroAndO << QByteArray("\xB0");
        QTest::newRow("ansi, input method") << true << true << euroAndO << QByteArray("\x80");
    }
    void typedCharactersBecomeCharactersOfTheCodePage()
    {
        QFETCH(bool, ansi);
        QFETCH(bool, inputMethod);
        QFETCH(QString, typed);
        QFETCH(QByteArray, saved);
        IniConfig->WriteValue(Item::ANSIText, SettingValue(ansi));
        TCustomSource* s = OpenText("t.f", "");
        if (inputMethod) {
            QInputMethodEvent commit;
            commit.setCommitString(typed);
            QApplication::sendEvent(EditorControl(s), &commit);
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, typed);
            QApplication::sendEvent(EditorControl(s), &press);
        }
        QVERIFY(s->SaveAs(""));
        QCOMPARE(QByteArray::fromStdString(ReadAll(dir + "t.f")), saved);
    }

    void activeLineAndHighlighterFollowTheSettings()
    {
        TCustomSource* s = OpenText("a.f", "x\n");
        TStreakSynEdit* page = EditorControl(s);
        QVERIFY(page->SendScintilla(QsciScintillaBase::SCI_GETCARETLINEVISIBLE));
        QVERIFY(qobject_cast<TFortranLexer*>(page->lexer()));
        IniConfig->WriteValue(Item::HighlightActiveLine, SettingValue(false));
        IniConfig->WriteValue(Item::SyntaxHighlight, SettingValue(false));
        EditorWindow(s)->ApplyEditorSettings(page);
        QVERIFY(!page->SendScintilla(QsciScintillaBase::SCI_GETCARETLINEVISIBLE));
        QCOMPARE(page->lexer(), nullptr);
    }

    void gutterNumbersFromZeroAndWithLeadingZeros()
    {
        std::string text;
        for (int i = 0; i < 120; ++i)
            text += "x\n";
        TCustomSource* s = OpenText("g.f", text);
        TStreakSynEdit* page = EditorControl(s);
        IniConfig->WriteValue(Item::GutterStartAtZero, SettingValue(true));
        IniConfig->WriteValue(Item::GutterShowLeadingZeros, SettingValue(true));
        EditorWindow(s)->ApplyEditorSettings(page);
        QCOMPARE(page->marginType(0), QsciScintilla::MarginType(QsciScintillaBase::SC_MARGIN_RTEXT));
        QByteArray buf(8, '\0');
        page->SendScintilla(QsciScintillaBase::SCI_MARGINGETTEXT, 0UL, buf.data());
        QCOMPARE(QByteArray(buf.constData()), QByteArray("000"));
        page->SendScintilla(QsciScintillaBase::SCI_MARGINGETTEXT, 9UL, buf.data());
        QCOMPARE(QByteArray(buf.constData()), QByteArray("009"));
    }

    // The margin is wide enough for the last line's number however many lines there are, with a fixed
    // width as with autosize, and comes back to the fixed width when the text shrinks again.
    void gutterWidthFollowsTheLineCount()
    {
        struct Row {
            bool autosize, leadingZeros;
        };
        int file = 0;
        for (const Row& r : {Row{false, false}, Row{true, false}, Row{false, true}}) {
            IniConfig->WriteValue(Item::GutterAutosize, SettingValue(r.autosize));
            IniConfig->WriteValue(Item::GutterShowLeadingZeros, SettingValue(r.leadingZeros));
            TCustomSource* s = OpenText("w" + std::to_string(++file) + ".f", std::string(123456, '\n'));
            TStreakSynEdit* page = EditorControl(s);
            const auto numberWidth = [page](const char* text) {
                return int(page->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                               long(QsciScintillaBase::STYLE_LINENUMBER), text));
            };
            const QString row = QString("autosize %1, zeros %2").arg(r.autosize).arg(r.leadingZeros);
            QVERIFY2(page->marginWidth(0) > numberWidth("123457"), qPrintable(row));
            page->setText("x\n");
            QVERIFY2(page->marginWidth(0) > numberWidth("2"), qPrintable(row));
            if (!r.autosize)
                QVERIFY2(page->marginWidth(0) == 30, qPrintable(row));
        }
    }

    void captionsOfLooseAndNamedEntries()
    {
        TCustomSource* s = ProjectManager->StandAloneProject()->AddSource("");
        QCOMPARE(EditorWindow(s)->windowTitle(), QString("Source1.f"));
        WriteAll(dir + "main.f", "x\n");
        WriteAll(dir + "demo.fpr", "[Sources]\nFILE1=main.f\n");
        ProjectManager->OpenProject(dir + "demo.fpr");
        TProject* second = ProjectManager->OpenProject(dir + "demo.fpr");
        QCOMPARE(EditorWindow(second->SourceAt(0))->windowTitle(), QString("demo.fpr - main.f:2"));
    }

    void statusTexts()
    {
        std::string text;
        for (int i = 0; i < 20; ++i)
            text += "0123456789\n";
        TCustomSource* s = OpenText("s.f", text);
        TfrmEditor* w = EditorWindow(s);
        EditorControl(s)->SetCaretLineColumn(12, 7);
        QApplication::processEvents();
        QCOMPARE(w->StatusPositionText(), QString(" 12 :   7   "));
        QCOMPARE(w->StatusStateText(), QString());
        QCOMPARE(w->StatusModeText(), QString("Insert"));
        QCOMPARE(w->StatusSelModeText(), QString("Normal"));
        QTest::keyClick(EditorControl(s), Qt::Key_Insert);
        QCOMPARE(w->StatusModeText(), QString("Overwrite"));
        QTest::keyClicks(EditorControl(s), "ab");
        QCOMPARE(w->StatusStateText(), QString("Modified"));
        // Overwriting replaces the characters under the caret.
        QCOMPARE(EditorControl(s)->text(11), QString("012345ab89\n"));
        // Item 29 false shows the window's own status bar.
        QVERIFY(!w->GetStatusbarVisible());
        IniConfig->WriteValue(Item::MergeStatusbar, SettingValue(false));
        w->ApplyEditorSettings(EditorControl(s));
        QVERIFY(w->GetStatusbarVisible());
    }

    void errorLinesUntilTheTextChanges()
    {
        std::string text;
        for (int i = 0; i < 50; ++i)
            text += "      X = 1\n";
        TCustomSource* s = OpenText("e.f", text);
        TfrmEditor* w = EditorWindow(s);
        TStreakSynEdit* page = EditorControl(s);
        w->MarkErrorLine(40);
        w->MarkErrorLine(40);
        QCOMPARE(w->ErrorLines(), std::vector<int>{40});
        QVERIFY(page->HasErrorMark(40));
        // Dark red behind the marked line alone while item 172 is unset, also with the caret on the line.
        page->SetCaretLineColumn(40, 1);
        QApplication::processEvents();
        const QImage shot = page->viewport()->grab().toImage();
        const auto lineY = [page](long line) {
            using S = QsciScintillaBase;
            return int(page->SendScintilla(S::SCI_POINTYFROMPOSITION, 0UL, page->SendScintilla(S::SCI_POSITIONFROMLINE, line))) + 3;
        };
        QCOMPARE(QColor(shot.pixel(shot.width() - 40, lineY(39))), QColor(0x80, 0, 0));
        QCOMPARE(QColor(shot.pixel(shot.width() - 40, lineY(38))), QColor(Qt::white));
        // The text on the mark reads on its background, whatever colours the highlighter gives its words:
        // light on the dark red, dark on a light background chosen without a text colour.
        const auto textGreys = [&](const QImage& image, int line) {
            using S = QsciScintillaBase;
            const int height = int(page->SendScintilla(S::SCI_TEXTHEIGHT, 0UL));
            const int left = int(page->SendScintilla(S::SCI_POINTXFROMPOSITION, 0UL,
                                                     page->SendScintilla(S::SCI_POSITIONFROMLINE, long(line - 1))));
            int lightest = 0, darkest = 255;
            for (int y = lineY(line - 1) - 3; y < lineY(line - 1) - 3 + height; ++y)
                for (int x = left; x < image.width() - 40; ++x) {
                    lightest = std::max(lightest, qGray(image.pixel(x, y)));
                    darkest = std::min(darkest, qGray(image.pixel(x, y)));
                }
            return std::pair{lightest, darkest};
        };
        QVERIFY(textGreys(shot, 40).first > 200);
        IniConfig->WriteValue(Item::HighlightErrorLine, SettingValue(std::string("65535,,0,0,0,0")));  // yellow
        w->ClearErrorLines();
        w->MarkErrorLine(40);
        page->SetCaretLineColumn(41, 1);
        QApplication::processEvents();
        const QImage yellow = page->viewport()->grab().toImage();
        QCOMPARE(QColor(yellow.pixel(yellow.width() - 40, lineY(39))), QColor(Qt::yellow));
        QVERIFY2(textGreys(yellow, 40).second < 80, qPrintable(QString::number(textGreys(yellow, 40).second)));
        QTest::keyClicks(page, "y");
        QVERIFY(w->ErrorLines().empty());
        QVERIFY(!page->HasErrorMark(40));
    }

    void removingPagesShowsTheNeighbourAndClosesTheEmptyWindow()
    {
        TProject* p = ProjectManager->OpenProject("");
        p->AddSource("");
        p->AddSource("");
        TfrmEditor* w = EditorWindow(p->SourceAt(0));
        QPointer<QMdiSubWindow> sub = w->SubWindow();
        QCOMPARE(w->PageCount(), 3);
        w->ShowEntry(p->SourceAt(1));
        bool dontAsk = true;
        p->SourceAt(1)->Close(dontAsk, true);
        QCOMPARE(w->ShownEntry(), p->SourceAt(2));
        p->SourceAt(2)->Close(dontAsk, true);
        QCOMPARE(w->ShownEntry(), p->SourceAt(0));
        p->SourceAt(0)->Close(dontAsk, true);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(sub.isNull());
        QCOMPARE(EditorWindow(p), nullptr);
    }

    void tabDropsReorder_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("drop");
        QTest::addColumn<QString>("order");
        QTest::newRow("3 before 1") << 2 << 0 << "31245";
        QTest::newRow("1 before 4") << 0 << 3 << "23145";
        QTest::newRow("onto itself") << 1 << 1 << "12345";
        QTest::newRow("5 to the end") << 4 << 5 << "12345";
        QTest::newRow("2 to the end") << 1 << 5 << "13452";
    }
    void tabDropsReorder()
    {
        QFETCH(int, from);
        QFETCH(int, drop);
        QFETCH(QString, order);
        TProject* p = ProjectManager->OpenProject("");
        for (int i = 0; i < 4; ++i)
            p->AddSource("");
        TfrmEditor* w = EditorWindow(p->SourceAt(0));
        TCustomSource* active = w->ShownEntry();
        w->MoveTab(from, drop);
        QString got;
        for (int i = 0; i < w->PageCount(); ++i)
            got += QString::fromStdString(w->PageEntry(i)->DisplayName()).mid(6, 1);
        QCOMPARE(got, order);
        QCOMPARE(w->ShownEntry(), active);
        QCOMPARE(w->TabRow()->EntryAt(w->TabRow()->currentIndex()), active);
    }

    void tabDroppedOnAnotherWindowMovesThePageThere()
    {
        TProject* p = ProjectManager->OpenProject("");
        p->AddSource("");
        TSource* moved = p->SourceAt(1);
        TfrmEditor* first = EditorWindow(moved);
        moved->MoveToWindow(nullptr, nullptr);
        TfrmEditor* second = EditorWindow(moved);
        TCustomSource* back = p->SourceAt(0);
        TStreakSynEdit* control = EditorControl(back);
        TTabDrag drag{first->TabRow(), 0, 0};
        back->MoveToWindow(&drag, second);
        QCOMPARE(EditorWindow(back), second);
        QCOMPARE(second->PageEntry(0), back);
        QCOMPARE(second->PageEntry(1), moved);
        QCOMPARE(EditorControl(back), control);
        QCOMPARE(second->ShownEntry(), back);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(host->Area->subWindowList().size(), 1);
    }

    void nextPageWrapsInTheOnlyWindow()
    {
        TProject* p = ProjectManager->OpenProject("");
        p->AddSource("");
        TfrmEditor* w = EditorWindow(p->SourceAt(0));
        QCOMPARE(w->ShownEntry(), p->SourceAt(1));
        w->NextPage();
        QCOMPARE(w->ShownEntry(), p->SourceAt(0));
        w->PreviousPage();
        QCOMPARE(w->ShownEntry(), p->SourceAt(1));
        // Double-clicking a tab toggles the window between maximized and normal.
        QVERIFY(w->SubWindow()->isMaximized());
        QTest::mouseDClick(w->TabRow(), Qt::LeftButton, Qt::NoModifier, w->TabRow()->tabRect(0).center());
        QVERIFY(!w->SubWindow()->isMaximized());
        QTest::mouseDClick(w->TabRow(), Qt::LeftButton, Qt::NoModifier, w->TabRow()->tabRect(0).center());
        QVERIFY(w->SubWindow()->isMaximized());
    }

    void closingTheWindowStopsAtARefusal()
    {
        TProject* p = ProjectManager->OpenProject("");
        p->AddSource("");
        EditorControl(p->SourceAt(0))->insert("keep me");
        TfrmEditor* w = EditorWindow(p->SourceAt(0));
        ProjectManager->OnCloseSourceQuery = [](TCustomSource* e, bool& canClose, bool&) { canClose = !e->GetModified(); };
        QVERIFY(!w->SubWindow()->close());
        QCOMPARE(w->PageCount(), 1);
        QVERIFY(!ClosingSeveral);
        QCOMPARE(EditorControl(p->SourceAt(0))->text(), QString("keep me"));
    }

    void searchFindsSelectsAndReportsMisses()
    {
        TCustomSource* s = OpenText("f.f", "alpha beta\nBeta gamma\nbetamax beta\n");
        TStreakSynEdit* page = EditorControl(s);
        TSearchCommands commands(&host->Window);
        QCOMPARE(commands.Search(*page, "beta", "", 0), 1);
        QCOMPARE(page->selectedText(), QString("beta"));
        QCOMPARE(page->CaretLine(), 1);
        QCOMPARE(SearchReplace(*page, "beta", "", soCaseSensitive), 1);
        QCOMPARE(page->CaretLine(), 3);  // "Beta" on line 2 does not match
        page->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0L);
        QCOMPARE(SearchReplace(*page, "beta", "", soWholeWords | soEntireScope | soBackward), 1);
        QCOMPARE(page->CaretLine(), 3);
        // Within a selection the whole selection is searched, though the caret sits on one of its edges.
        struct Case {
            long anchor, caret;
            int options;
            long found;
        } inSelection[] = {
            {0, 22, soSelectedOnly, 6},                  // lines 1 and 2, caret at the end
            {22, 0, soSelectedOnly, 6},                  // caret at the start
            {0, 22, soSelectedOnly | soBackward, 11},    // "Beta" on line 2
            {6, 10, soSelectedOnly, 6},                  // the selected word itself
            {0, 10, soSelectedOnly | soWholeWords, 6},
        };
        for (const Case& c : inSelection) {
            page->SendScintilla(QsciScintillaBase::SCI_SETSEL, c.anchor, c.caret);
            QCOMPARE(SearchReplace(*page, "beta", "", c.options), 1);
            QCOMPARE(page->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), c.found);
        }

        page->SendScintilla(QsciScintillaBase::SCI_SETSEL, 2L, 4L);
        QString shown;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        MessageBoxAnswerer = [&](QMessageBox& box) {
            shown = box.text();
            icon = box.icon();
            return int(msg::mrOK);
        };
        QCOMPARE(commands.Search(*page, "zeta", "", 0), 0);
        QCOMPARE(shown, QString("Search text 'zeta' not found"));
        // A notice, not a question.
        QCOMPARE(icon, QMessageBox::Information);
        QCOMPARE(page->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), 2L);
        QCOMPARE(page->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND), 4L);
    }

    void replaceOneAllAndWithPrompt()
    {
        TCustomSource* s = OpenText("r.f", "a x a x a\n");
        TStreakSynEdit* page = EditorControl(s);
        QCOMPARE(SearchReplace(*page, "a", "b", soReplace | soEntireScope), 1);
        QCOMPARE(page->text(), QString("b x a x a\n"));
        QCOMPARE(SearchReplace(*page, "x", "yy", soReplace | soReplaceAll | soEntireScope), 2);
        QCOMPARE(page->text(), QString("b yy a yy a\n"));
        // The prompt goes through the editor window: No skips, Yes replaces.
        QStringList asked;
        int turn = 0;
        page->ReplacePrompt = [&](const QString& text) {
            asked << text;
            return ++turn == 1 ? int(msg::mrNo) : int(msg::mrYes);
        };
        QCOMPARE(SearchReplace(*page, "a", "c", soReplace | soReplaceAll | soEntireScope | soPrompt), 2);
        QCOMPARE(asked, QStringList({"a", "a"}));
        QCOMPARE(page->text(), QString("b yy a yy c\n"));
        page->undo();
        QCOMPARE(page->text(), QString("b yy a yy a\n"));
        // Selected text only.
        page->SendScintilla(QsciScintillaBase::SCI_SETSEL, 0L, 4L);
        QCOMPARE(SearchReplace(*page, "y", "z", soReplace | soReplaceAll | soSelectedOnly | soEntireScope), 2);
        QCOMPARE(page->text(), QString("b zz a yy a\n"));
        // A replacement is typed text: what the OEM page cannot hold becomes "?", so the page stays savable.
        QCOMPARE(SearchReplace(*page, "b", "\u00e9\u4e2d", soReplace | soEntireScope), 1);
        QCOMPARE(page->text(), QString("\u00e9? zz a yy a\n"));
        std::string bytes;
        QVERIFY(page->TextBytes(bytes));
        // The window's own prompt text.
        QString shown;
        MessageBoxAnswerer = [&](QMessageBox& box) {
            shown = box.text();
            MessageBoxButton(box, msg::YesToAll)->click();
            return int(msg::mrNone);
        };
        QCOMPARE(EditorWindow(s)->AskReplace("a"), int(msg::mrYesToAll));
        QCOMPARE(shown, QString("Replace this occurrence of 'a'"));
        // A real box runs the event loop, in which the page trims the line it edited last: the replacements
        // still land on the matches.
        TStreakSynEdit* tidy = EditorControl(OpenText("t.f", "a x  \na y  \na z  \nend a\n"));
        QVERIFY(tidy->Options().TrimTrailingSpaces);
        turn = 0;
        tidy->ReplacePrompt = [&](const QString&) {
            QApplication::processEvents();
            return ++turn == 2 ? int(msg::mrNo) : int(msg::mrYes);
        };
        QCOMPARE(SearchReplace(*tidy, "a", "bb", soReplace | soReplaceAll | soEntireScope | soPrompt), 4);
        QCOMPARE(tidy->text(), QString("bb x\na y  \nbb z\nend bb\n"));
        QCOMPARE(tidy->selectedText(), QString("bb"));
    }

    void findDialogPresetsAndSearchAgain()
    {
        TCustomSource* s = OpenText("d.f", "alpha beta\ngamma beta\n");
        TStreakSynEdit* page = EditorControl(s);
        TSearchCommands commands(&host->Window);
        struct Case {
            long anchor, caret;
            QString text;
            bool selected;
        } cases[] = {
            {0, 5, "alpha", true},   // within one line: the selection
            {14, 7, "beta", true},   // over two lines: the word at the caret
            {8, 8, "beta", false},   // no selection: the word at the caret
        };
        for (const Case& c : cases) {
            page->SendScintilla(QsciScintillaBase::SCI_SETSEL, c.anchor, c.caret);
            QString text;
            bool selected = false;
            WhenModal([&](QWidget* w) {
                auto* find = static_cast<TfrmFind*>(w);
                text = find->FindText();
                selected = find->rdbSelectedText->isChecked();
                find->reject();
            });
            commands.Find(*page);
            QCOMPARE(text, c.text);
            QCOMPARE(selected, c.selected);
        }
        // A search with entire scope and selected text; Search Again continues from the caret everywhere.
        page->SendScintilla(QsciScintillaBase::SCI_SETSEL, 0L, 5L);
        WhenModal([&](QWidget* w) {
            auto* find = static_cast<TfrmFind*>(w);
            find->SetFindText("beta");
            find->rdbEntireScope->setChecked(true);
            find->accept();
        });
        MessageBoxAnswerer = [](QMessageBox&) { return int(msg::mrOK); };  // "beta" is not in "alpha"
        commands.Find(*page);
        QCOMPARE(commands.LastSearch.FindText, std::string("beta"));
        QCOMPARE(commands.LastSearch.Options, soSelectedOnly | soEntireScope);
        page->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0L);
        commands.SearchAgain(*page);
        QCOMPARE(page->CaretLine(), 1);
        QCOMPARE(page->selectedText(), QString("beta"));
        commands.SearchAgain(*page);
        QCOMPARE(page->CaretLine(), 2);
        QCOMPARE(commands.FindDialog()->cbxFind->itemText(0), QString("beta"));
    }

    void replaceDialogAllThenOnceAndItsOwnItems()
    {
        TCustomSource* s = OpenText("q.f", "o o o\n");
        TStreakSynEdit* page = EditorControl(s);
        auto owned = std::make_unique<TSearchCommands>(&host->Window);
        TSearchCommands& commands = *owned;
        int asked = 0;
        MessageBoxAnswerer = [&](QMessageBox& box) {
            ++asked;
            MessageBoxButton(box, msg::Yes)->click();
            return int(msg::mrNone);
        };
        WhenModal([&](QWidget* w) {
            auto* r = static_cast<TfrmReplace*>(w);
            r->SetFindText("o");
            r->SetReplaceText("0");
            r->chkPrompt->setChecked(false);
            r->rdbEntireScope->setChecked(true);
            r->rdbBackward->setChecked(true);
            r->btnReplace->click();
        });
        commands.Replace(*page);
        QCOMPARE(page->text(), QString("0 0 0\n"));
        QCOMPARE(asked, 0);
        page->setText("o o o\n");
        WhenModal([&](QWidget* w) { static_cast<TfrmReplace*>(w)->accept(); });
        commands.Replace(*page);
        QCOMPARE(page->text(), QString("o o 0\n"));
        QCOMPARE(commands.LastSearch.Options & soReplaceAll, 0);
        QCOMPARE(commands.LastSearch.Options & soReplace, int(soReplace));
        // With prompting every occurrence is confirmed through the editor window.
        page->setText("o o o\n");
        WhenModal([&](QWidget* w) {
            auto* r = static_cast<TfrmReplace*>(w);
            r->SetFindText("o");
            r->SetReplaceText("1");
            r->chkPrompt->setChecked(true);
            r->btnReplace->click();
        });
        commands.Replace(*page);
        QCOMPARE(page->text(), QString("1 1 1\n"));
        QCOMPARE(asked, 3);
        commands.ReplaceDialog()->chkPrompt->setChecked(false);
        TfrmFind* unused = new TfrmFind;
        delete unused;
        owned.reset();  // the dialogs store their items
        QCOMPARE(IniConfig->ValueInt(Item::ReplaceDirection), 1);
        QCOMPARE(IniConfig->ValueInt(Item::ReplaceOrigin), 1);
        QCOMPARE(IniConfig->ValueInt(Item::FindDirection), 0);
        QCOMPARE(IniConfig->ValueInt(Item::FindOrigin), 0);
        StringList history;
        IniConfig->ReadStored(Item::HistoryReplaceWith, history);
        QCOMPARE(history, (StringList{"1", "0"}));
    }

    void dialogsFollowTheLanguage()
    {
        TParlex language;
        language.LoadFromText("OBJECTS {\r\n  Form:Find {\r\n    Tab:Find {\r\n      Caption = &Localizar\r\n"
                              "      Label:Find {\r\n        Caption = &Texto:\r\n      }\r\n    }\r\n  }\r\n  Form:Replace {\r\n    Caption = Substituir texto\r\n"
                              "    Button:ReplaceAll {\r\n      Caption = Substituir &tudo\r\n    }\r\n"
                              "    GroupBox:Options {\r\n      CheckBox:Prompt {\r\n        Caption = &Perguntar\r\n"
                              "      }\r\n    }\r\n  }\r\n  Form:Goto {\r\n    Label:Goto {\r\n"
                              "      Caption = &Linha:\r\n    }\r\n  }\r\n}\r\n");
        language.Loaded = true;
        TfrmFind find;
        TfrmReplace replace;
        TfrmGoTo go(1);
        Translate(language, &find);
        Translate(language, &replace);
        Translate(language, &go);
        QCOMPARE(find.findChild<QTabWidget*>()->tabText(0), QString("&Localizar"));
        QCOMPARE(find.findChild<QLabel*>()->text(), QString("&Texto:"));
        QCOMPARE(replace.windowTitle(), QString("Substituir texto"));
        QCOMPARE(replace.btnReplace->text(), QString("Substituir &tudo"));
        QCOMPARE(replace.chkPrompt->text(), QString("&Perguntar"));
        QVERIFY(go.findChild<QLabel*>()->text() == QString("&Linha:"));
    }

    void goToLine()
    {
        std::string text;
        for (int i = 0; i < 10; ++i)
            text += "0123456789\n";
        TCustomSource* s = OpenText("l.f", text);
        TStreakSynEdit* page = EditorControl(s);
        page->SetCaretLineColumn(2, 4);
        TSearchCommands commands(&host->Window);
        const auto go = [&](const QString& typed, bool closeBox) {
            WhenModal([=](QWidget* w) {
                auto* g = static_cast<TfrmGoTo*>(w);
                g->cbxGoTo->setCurrentText(typed);
                g->accept();
                if (closeBox || g->isVisible())
                    g->reject();
            });
            commands.GoTo(*page);
        };
        go("12", false);
        QCOMPARE(page->CaretLine(), 2);
        go("7", false);
        QCOMPARE(page->CaretLine(), 7);
        QCOMPARE(page->CaretColumn(), 4);
        // Typing into the shown dialog replaces the preset line number instead of adding to it.
        WhenModal([](QWidget* w) {
            auto* g = static_cast<TfrmGoTo*>(w);
            QTest::keyClicks(g->cbxGoTo->lineEdit(), "5");
            g->accept();
        });
        commands.GoTo(*page);
        QCOMPARE(page->CaretLine(), 5);
        page->SetCaretLineColumn(7, 4);
        go("", false);  // stays open on an empty text; closed by the helper
        QCOMPARE(page->CaretLine(), 7);
        StringList history;
        IniConfig->ReadStored(Item::HistoryLineNumbers, history);
        QCOMPARE(history, (StringList{"5", "7", "12"}));
        // The window's close button: no move, nothing stored.
        WhenModal([](QWidget* w) {
            static_cast<TfrmGoTo*>(w)->cbxGoTo->setCurrentText("3");
            w->close();
        });
        commands.GoTo(*page);
        QCOMPARE(page->CaretLine(), 7);
        IniConfig->ReadStored(Item::HistoryLineNumbers, history);
        QCOMPARE(history, (StringList{"5", "7", "12"}));
        TfrmGoTo digits(1);
        QTest::keyClicks(digits.cbxGoTo->lineEdit(), "4a2");
        QCOMPARE(digits.cbxGoTo->currentText(), QString("142"));
    }
};

QTEST_MAIN(TestEditorWindow)
#include "test_editor_window.moc"
