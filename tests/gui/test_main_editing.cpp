// The main window with editor pages: closing it never drops typed text without asking; the search keys work.
#include "tests/support/WindowTests.h"
#include "app/qt/MessageBoxes.h"
#include "config/Config.h"
#include "config/Items.h"
#include "editor/qt/FrmEditor.h"
#include "editor/qt/SearchDialogs.h"
#include "editor/qt/StreakSynEdit.h"
#include "platform/FileSystem.h"
#include "project/ProjectModel.h"
#include "ui/frame/qt/FrmMain.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

class TestMainEditing : public QObject {
    Q_OBJECT
    std::string dir;

private Q_SLOTS:
    void init()
    {
        dir = StartMainWindow("main");
    }
    void cleanup()
    {
        MessageBoxAnswerer = nullptr;
        EndMainWindow();
    }

    void closingAsksAndCancelKeepsEverything()
    {
        fsys::WriteFileAtomically(dir + "prog.f", "      END\n");
        QVERIFY(frmMain->OpenFile(QString::fromStdString(dir + "prog.f")));
        QCOMPARE(frmMain->Pages().size(), 1);
        TStreakSynEdit* page = frmMain->Pages()[0];
        QCOMPARE(TfrmMain::PageFile(page), QString::fromStdString(dir + "prog.f"));
        page->insert("C typed\n");
        frmMain->NewSource();
        QCOMPARE(frmMain->Pages().size(), 2);

        QStringList asked;
        bool noToAll = false;
        MessageBoxAnswerer = [&](QMessageBox& box) {
            asked << box.text();
            noToAll = MessageBoxButton(box, msg::NoToAll) != nullptr;
            MessageBoxButton(box, msg::Cancel)->click();
            return 0;
        };
        QVERIFY(!frmMain->close());
        QCOMPARE(asked.size(), 1);
        QVERIFY2(noToAll, "several entries close: No to All is offered");
        QVERIFY(asked[0].startsWith("Would you like to save changes?"));
        QVERIFY(asked[0].contains("prog.f"));
        QCOMPARE(frmMain->Pages().size(), 1);  // the untouched new source closed
        QCOMPARE(page->text(), QString("C typed\n      END\n"));

        MessageBoxAnswerer = [&](QMessageBox& box) {
            MessageBoxButton(box, msg::Yes)->click();
            return 0;
        };
        QVERIFY(frmMain->close());
        std::string bytes;
        fsys::ReadFile(dir + "prog.f", bytes);
        QCOMPARE(bytes, std::string("C typed\n      END\n"));
    }

    void ctrlTabWalksThePagesOfTheOnlyWindow()
    {
        for (const char* name : {"a.f", "b.f", "c.f"}) {
            fsys::WriteFileAtomically(dir + name, "      END\n");
            QVERIFY(frmMain->OpenFile(QString::fromStdString(dir + name)));
        }
        const auto shown = [] { return QFileInfo(TfrmMain::PageFile(frmMain->ActiveEditorControl())).fileName(); };
        QCOMPARE(shown(), QString("c.f"));
        QApplication::setActiveWindow(frmMain);  // the offscreen platform does not give it back
        // The keys reach the window from inside the page, and insert nothing there.
        QTest::keyClick(frmMain->ActiveEditorControl(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(shown(), QString("a.f"));
        QTest::keyClick(frmMain->ActiveEditorControl(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(shown(), QString("c.f"));
        QCOMPARE(frmMain->ActiveEditorControl()->text(), QString("      END\n"));
    }

    void anUnreadableFileIsReported()
    {
        fsys::CreateDirectories(dir + "folder.f");
        QString shown;
        MessageBoxAnswerer = [&](QMessageBox& box) {
            shown = box.text();
            return int(msg::mrOK);
        };
        QVERIFY(!frmMain->OpenFile(QString::fromStdString(dir + "folder.f")));
        QVERIFY(shown.contains("folder.f"));
        QCOMPARE(frmMain->Pages().size(), 0);
    }

    void keysReachTheCommands()
    {
        fsys::WriteFileAtomically(dir + "prog.f", "      X = 1\n      X = 2\n      END\n");
        QVERIFY(frmMain->OpenFile(QString::fromStdString(dir + "prog.f")));
        TStreakSynEdit* page = frmMain->ActiveEditorControl();
        QVERIFY(page);
        page->setFocus();
        struct Step {
            QKeySequence key;
            const char* dialog;
        } steps[] = {{QKeySequence(Qt::CTRL | Qt::Key_F), "TfrmFind"},
                     {QKeySequence(Qt::CTRL | Qt::Key_R), "TfrmReplace"},
                     {QKeySequence(Qt::CTRL | Qt::Key_G), "TfrmGoTo"}};
        for (const Step& step : steps) {
            QString shown;
            QApplication::setActiveWindow(frmMain);  // the offscreen platform does not give it back
            QTimer::singleShot(0, [&]() {
                if (QWidget* w = QApplication::activeModalWidget()) {
                    shown = w->metaObject()->className();
                    static_cast<QDialog*>(w)->reject();
                }
            });
            QTest::keySequence(page, step.key);
            QApplication::processEvents();  // a key that opened nothing still runs the timer here
            QCOMPARE(shown, QString(step.dialog));
        }
        // F3 repeats the last search from the caret.
        frmMain->Search().LastSearch = TLastSearch{"X", "", 0};
        page->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0L);
        QApplication::setActiveWindow(frmMain);
        QTest::keyClick(page, Qt::Key_F3);
        QCOMPARE(page->selectedText(), QString("X"));
        QTest::keyClick(page, Qt::Key_F3);
        QCOMPARE(page->CaretLine(), 2);
    }
    void aWindowClosedJustBeforeTheFrameGoesTakesItsMergedStatusItems()
    {
        IniConfig->WriteValue(Item::MergeStatusbar, SettingValue(true));
        fsys::WriteFileAtomically(dir + "last.f", "      END\n");
        QVERIFY(frmMain->OpenFile(QString::fromStdString(dir + "last.f")));
        TfrmEditor* window = frmMain->ActiveEditorWindow();
        QPointer<QWidget> group = window->StatusGroup();
        QTRY_VERIFY(group && !window->isAncestorOf(group));  // shown in the frame's status bar
        // Closed, the window has left the area's list but still waits for its deferred delete.
        window->SubWindow()->close();
        bool heldByItsWindow = false;
        QObject::connect(window, &QObject::destroyed, [&] { heldByItsWindow = group && window->isAncestorOf(group); });
        delete frmMain;
        QVERIFY(heldByItsWindow);
    }
};

QTEST_MAIN(TestMainEditing)
#include "test_main_editing.moc"
