// The Messages, Output and Input Data panels and the progress dialog on their own.
#include "EditorTestHost.h"
#include "build/qt/FrmBuildProgress.h"
#include "config/Items.h"
#include "ui/panels/qt/ConsolePanel.h"
#include "ui/panels/qt/InputPanel.h"
#include "ui/panels/qt/MessagesPanel.h"
#include "ui/panels/qt/OutputPanel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace {

TMessageRecord Message(uint8_t kind, int line, const std::string& text, const std::string& file = "/p/a.f")
{
    TMessageRecord r;
    r.Kind = kind;
    r.Line = line;
    r.Text = text;
    r.FileName = file;
    return r;
}

QStringList TopTexts(const TMessagesPanel& panel)
{
    QStringList out;
    auto* model = panel.Model();
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->index(row, 0).data().toString();
    return out;
}

}  // namespace

class TestBuildPanels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void messagesAreOrderedAndShownOnceAnUpdateEnds()
    {
        TMessagesPanel panel;
        panel.ActiveTarget = [] { return TMessageList::TActive{"/p/a.f", nullptr}; };
        QVERIFY(!panel.actClearMessages->isEnabled());
        QVERIFY(!panel.actCopyMessagesToClipborad->isEnabled());
        panel.BeginMessages();
        panel.AddMessage(nullptr, Message(KindWarning, 30, "warning 30"));
        void* e50 = panel.AddMessage(nullptr, Message(KindError, 50, "error 50"));
        panel.AddMessage(e50, Message(KindDetail, -1, "detail one"));
        panel.AddMessage(e50, Message(KindDetail, -1, "detail two"));
        panel.AddMessage(nullptr, Message(KindError, 10, "error 10"));
        panel.AddMessage(nullptr, Message(KindError, 1, "error of b", "/p/b.f"));
        panel.EndMessages();
        QCOMPARE(TopTexts(panel), (QStringList{"error 10", "error 50", "error of b", "warning 30"}));
        QVERIFY(panel.actClearMessages->isEnabled());
        // Outside an update a message goes straight to its place.
        panel.AddMessage(nullptr, Message(KindMaybe, 5, "may be 5"));
        panel.AddMessage(nullptr, Message(KindError, 20, "error 20"));
        QCOMPARE(TopTexts(panel), (QStringList{"error 10", "error 20", "error 50", "error of b", "warning 30", "may be 5"}));

        panel.CopyToClipboard();
        QVERIFY(QApplication::clipboard()->text().startsWith("error 10\r\nerror 20\r\nerror 50\r\n    detail one\r\n    detail two\r\nerror of b\r\n"));
        panel.actClearMessages->trigger();
        QCOMPARE(panel.TopLevelCount(), 0);
        QVERIFY(!panel.actCopyMessagesToClipborad->isEnabled());
    }

    void theSelectedMessageCarriesTheArrowAndAutoExpandFollowsTheSetting()
    {
        for (bool autoExpand : {true, false}) {
            TMessagesPanel panel;
            panel.SetAutoExpand(autoExpand);
            panel.resize(400, 300);
            panel.show();
            QVERIFY(QTest::qWaitForWindowExposed(&panel));
            void* first = panel.AddMessage(nullptr, Message(KindError, 1, "first"));
            panel.AddMessage(first, Message(KindDetail, -1, "its detail"));
            panel.AddMessage(nullptr, Message(KindError, 2, "second"));
            QTreeView* tree = panel.trvMessages;
            tree->setFocus();
            QTest::keyClick(tree, Qt::Key_Down);  // the first message becomes current
            const QModelIndex current = tree->currentIndex();
            QCOMPARE(current.data().toString(), QString("first"));
            QCOMPARE(tree->isExpanded(current), autoExpand);
            const auto image = [&](int row) {
                return panel.Model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
            };
            QVERIFY(image(0) != image(1));  // the arrow, and the empty place
            // Down goes into the expanded message's detail, or past the collapsed one.
            QTest::keyClick(tree, Qt::Key_Down);
            QCOMPARE(tree->currentIndex().data().toString(), QString(autoExpand ? "its detail" : "second"));
        }
    }

    void doubleClickHandsTheRecordOn()
    {
        TMessagesPanel panel;
        panel.resize(400, 300);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.AddMessage(nullptr, Message(KindError, 40, "error 40", "/p/b.f"));
        TMessageRecord got;
        panel.OnNavigate = [&](const TMessageRecord& r) { got = r; };
        const QRect row = panel.trvMessages->visualRect(panel.Model()->index(0, 0));
        QTest::mouseClick(panel.trvMessages->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(panel.trvMessages->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(got.Line, 40);
        QCOMPARE(got.FileName, std::string("/p/b.f"));
    }

    void outputCopiesOnlyTheSelectionAndKeepsItsLimit()
    {
        TOutputPanel panel;
        QVERIFY(!panel.actClearOutput->isEnabled());
        panel.AppendOutput("gfortran: error: x.f: No such file\r\n");
        QVERIFY(panel.actClearOutput->isEnabled());
        QApplication::clipboard()->setText("before");
        panel.CopySelection();
        QCOMPARE(QApplication::clipboard()->text(), QString("before"));
        panel.memOutput->selectAll();
        panel.CopySelection();
        QVERIFY(QApplication::clipboard()->text().startsWith("gfortran: error"));

        panel.Clear();
        panel.SetLineLimit(50);
        for (int i = 1; i <= 200; ++i)
            panel.AppendOutput("line " + std::to_string(i) + "\n");
        QVERIFY(panel.memOutput->document()->blockCount() <= 50);
        QVERIFY(panel.Text().contains("line 200"));
        QVERIFY(!panel.Text().contains("line 100\n"));
        QVERIFY(!panel.findChild<QLabel*>("lblOutputLimit")->isHidden());
    }

    void consoleAndInputTextIsReadable()
    {
        TTestHost host;
        TInputPanel input(IniConfig);
        TConsolePanel console;
        for (QsciScintilla* control : {static_cast<QsciScintilla*>(input.memInput), static_cast<QsciScintilla*>(console.memConsole)}) {
            control->setText("x");
            QVERIFY2(control->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0L) >= 10, qPrintable(control->objectName()));
        }
    }

    void inputDataIsJoinedWithCarriageReturnLineFeeds()
    {
        TTestHost host;
        TInputPanel panel(IniConfig);
        panel.memInput->setText("10 20\n30");
        QCOMPARE(panel.InputText(), QString("10 20\r\n30"));
        panel.memInput->setText("10 20\n30\n");
        QCOMPARE(panel.InputText(), QString("10 20\r\n30\r\n"));
        // The Enabled toggle is item 32.
        QVERIFY(panel.actEnableInput->isChecked());
        panel.actEnableInput->trigger();
        QCOMPARE(IniConfig->ValueBool(Item::EnableInput), false);
        panel.memInput->SendScintilla(QsciScintilla::SCI_SETSEL, 0L, 2L);
        panel.ClearInput();
        QCOMPARE(panel.memInput->text(), QString(" 20\n30\n"));
        panel.ClearInput();
        QCOMPARE(panel.memInput->text(), QString());
    }

    void theDialogCancelsWhileRunningAndClosesWithOkAfterwards()
    {
        QWidget main;
        main.resize(800, 600);
        main.show();
        auto* dialog = new TfrmBuildProgress(&main);
        QCOMPARE(BuildProgressDialog, dialog);
        int cancels = 0;
        dialog->OnCancel = [&] { ++cancels; };
        dialog->ReportProgress("Compiling...", "a.f", 2, 3, 120, false);
        QCOMPARE(dialog->lblFile->text(), QString("a.f"));
        QCOMPARE(dialog->lblErrors->text(), QString("2"));
        QCOMPARE(dialog->lblHits->text(), QString("3"));
        QCOMPARE(dialog->lblLines->text(), QString("120"));
        dialog->ReportProgress("", "", -1, -1, -1, false);  // leaves everything alone
        QCOMPARE(dialog->lblMessage->text(), QString("Compiling..."));
        QPointer<TfrmBuildProgress> alive(dialog);
        QTimer::singleShot(0, dialog, [&] {
            QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
            QTest::keyClick(dialog, Qt::Key_Escape);
            QVERIFY(dialog->isVisible());  // it waits for the driver's end
            dialog->Finished();
            QCOMPARE(dialog->btnCancel->text(), QString("OK"));
            QVERIFY(dialog->lblMessage->font().bold());
            QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
        });
        QCOMPARE(dialog->exec(), int(QDialog::Accepted));
        QCOMPARE(cancels, 2);
        QTRY_VERIFY(alive.isNull());
        QCOMPARE(BuildProgressDialog, nullptr);
    }
};

QTEST_MAIN(TestBuildPanels)
#include "test_build_panels.moc"
