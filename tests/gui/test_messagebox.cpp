#include "app/qt/MessageBoxes.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

Q_DECLARE_METATYPE(QMessageBox::Icon)

class TestMessageBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { MessageBoxAnswerer = nullptr; }

    void captionAndIconFollowKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::newRow("warning") << 0 << "Warning" << QMessageBox::Warning;
        QTest::newRow("error") << 1 << "Error" << QMessageBox::Critical;
        QTest::newRow("information") << 2 << "Information" << QMessageBox::Information;
        QTest::newRow("confirmation") << 3 << "Confirm" << QMessageBox::Question;
        QTest::newRow("custom") << 4 << "Velmo 3.0" << QMessageBox::NoIcon;
    }
    void captionAndIconFollowKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QMessageBox::Icon, icon);
        QString seenCaption, seenText;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        MessageBoxAnswerer = [&](QMessageBox& box) {
            seenCaption = box.windowTitle();
            seenIcon = box.icon();
            seenText = box.text();
            return 0;
        };
        ShowMessageBox("line one\r\n<b>line two</b>", kind, msg::Bit(msg::OK));
        QCOMPARE(seenCaption, caption);
        QCOMPARE(seenIcon, icon);
        QCOMPARE(seenText, QString("line one\n<b>line two</b>"));
    }

    void everyButtonStandsInOrderAndGivesItsResult()
    {
        const int expected[msg::ButtonCount] = {6, 7, 1, 2, 3, 4, 5, 8, 9, 10, 0};
        for (int b = 0; b < msg::ButtonCount; ++b) {
            QList<int> lefts;
            MessageBoxAnswerer = [&](QMessageBox& box) {
                box.show();
                for (int i = 0; i < msg::ButtonCount; ++i)
                    lefts.push_back(MessageBoxButton(box, msg::Button(i))->mapTo(&box, QPoint()).x());
                MessageBoxButton(box, msg::Button(b))->click();
                return -1;
            };
            QCOMPARE(ShowMessageBox("all", msg::Custom, (1u << msg::ButtonCount) - 1), expected[b]);
            for (int i = 1; i < msg::ButtonCount - 1; ++i)  // Help sits apart, where the desktop puts it
                QVERIFY2(lefts[i] > lefts[i - 1], qPrintable(QString("button %1").arg(i)));
        }
    }

    void longCaptionsWidenButtonsAndBox()
    {
        const TMessageBoxTexts saved = CurrentMessageBoxTexts();
        auto buttons = saved.Buttons;
        buttons[msg::Yes] = "&Yes, go on with every file that is listed";
        buttons[msg::No] = "No";
        SetMessageBoxTexts(buttons, saved.Captions);
        MessageBoxAnswerer = [&](QMessageBox& box) {
            box.show();
            QPushButton* yes = MessageBoxButton(box, msg::Yes);
            QPushButton* no = MessageBoxButton(box, msg::No);
            const int textWidth = yes->fontMetrics().horizontalAdvance("Yes, go on with every file that is listed");
            [&] {
                QCOMPARE(yes->text(), buttons[msg::Yes]);
                QVERIFY(yes->width() >= textWidth + 8);
                QCOMPARE(no->width(), yes->width());
                QVERIFY(box.width() >= 2 * yes->width());
                const QPoint centre = box.frameGeometry().center();
                const QPoint screen = box.screen()->availableGeometry().center();
                QVERIFY2((centre - screen).manhattanLength() <= 4, "the widened box is centred on the screen");
            }();
            return 0;
        };
        ShowMessageBox("short", msg::Confirmation, msg::YesNo);
        SetMessageBoxTexts(saved.Buttons, saved.Captions);
        QVERIFY(!QTest::currentTestFailed());
    }

    void defaultButtonRequest_data()
    {
        QTest::addColumn<unsigned>("buttons");
        QTest::addColumn<unsigned>("request");
        QTest::addColumn<int>("expected");
        QTest::newRow("Yes/No, No requested") << msg::YesNo << msg::Bit(msg::No) << int(msg::mrNo);
        QTest::newRow("Yes/No/Cancel, No requested") << msg::YesNoCancel << msg::Bit(msg::No) << int(msg::mrNo);
        QTest::newRow("no request: the first button") << msg::YesNoCancel << 0u << int(msg::mrYes);
        QTest::newRow("Cancel requested") << msg::YesNoCancel << msg::Bit(msg::Cancel) << int(msg::mrCancel);
    }
    void defaultButtonRequest()
    {
        QFETCH(unsigned, buttons);
        QFETCH(unsigned, request);
        QFETCH(int, expected);
        const msg::Button wanted = expected == msg::mrNo ? msg::No : expected == msg::mrYes ? msg::Yes : msg::Cancel;
        bool focused = false, isDefault = false;
        MessageBoxAnswerer = [&](QMessageBox& box) {
            box.show();
            box.activateWindow();
            if (!QTest::qWaitForWindowActive(&box))
                return -1;
            QPushButton* button = MessageBoxButton(box, wanted);
            focused = QApplication::focusWidget() == button;
            isDefault = button->isDefault();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            return -1;
        };
        QCOMPARE(ShowMessageBox("question", msg::Confirmation, buttons, request), expected);
        QVERIFY(focused);
        QVERIFY(isDefault);
    }

    void closingWithoutButton_data()
    {
        QTest::addColumn<unsigned>("buttons");
        QTest::addColumn<int>("expected");
        QTest::newRow("Yes/No: no answer") << msg::YesNo << 0;
        QTest::newRow("with Cancel: Cancel") << msg::YesNoCancel << int(msg::mrCancel);
        QTest::newRow("OK alone: OK") << msg::Bit(msg::OK) << int(msg::mrOK);
    }
    void closingWithoutButton()
    {
        QFETCH(unsigned, buttons);
        QFETCH(int, expected);
        for (bool byEscape : {false, true}) {
            MessageBoxAnswerer = [&](QMessageBox& box) {
                box.show();
                if (byEscape)
                    QTest::keyClick(&box, Qt::Key_Escape);
                else
                    box.close();
                return box.isVisible() ? -1 : 0;
            };
            QCOMPARE(ShowMessageBox("closing", msg::Warning, buttons), expected);
        }
    }

    void dontShowCheckBox_data()
    {
        QTest::addColumn<bool>("showIn");
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<bool>("checkedOnEntry");
        QTest::addColumn<bool>("showOut");
        QTest::newRow("shown, left alone") << true << false << false << true;
        QTest::newRow("shown, ticked") << true << true << false << false;
        QTest::newRow("hidden, left alone") << false << false << true << false;
        QTest::newRow("hidden, cleared") << false << true << true << true;
    }
    void dontShowCheckBox()
    {
        QFETCH(bool, showIn);
        QFETCH(bool, toggle);
        QFETCH(bool, checkedOnEntry);
        QFETCH(bool, showOut);
        bool checked = !checkedOnEntry;
        QString caption;
        MessageBoxAnswerer = [&](QMessageBox& box) {
            checked = box.checkBox()->isChecked();
            caption = box.checkBox()->text();
            if (toggle)
                box.checkBox()->click();
            MessageBoxButton(box, msg::Yes)->click();
            return -1;
        };
        bool show = showIn;
        QCOMPARE(ShowMessageDialog("again?", msg::Information, msg::YesNo, 0, show), int(msg::mrYes));
        QCOMPARE(checked, checkedOnEntry);
        QCOMPARE(caption, QString("Don't show this message again."));
        QCOMPARE(show, showOut);
    }

    // A splash stays on top of every window: a start-up question under it could be neither seen nor
    // answered.
    void splashStepsAsideWhileBoxIsOpen()
    {
        QWidget splash(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        splash.resize(100, 50);
        splash.show();
        bool splashShown = true;
        bool show = true;
        MessageBoxAnswerer = [&](QMessageBox&) {
            splashShown = splash.isVisible();
            return int(msg::mrNo);
        };
        ShowMessageDialog("Open .f files with Velmo?", msg::Confirmation, msg::YesNo, 0, show);
        QVERIFY(!splashShown);
        QVERIFY(splash.isVisible());
    }
};

QTEST_MAIN(TestMessageBox)
#include "test_messagebox.moc"
