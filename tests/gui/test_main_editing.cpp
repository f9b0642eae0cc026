// The main window with editor pages: closing it never drops typed text without asking.
#include "app/qt/MessageBoxes.h"
#include "config/Config.h"
#include "editor/qt/StreakSynEdit.h"
#include "platform/FileSystem.h"
#include "project/qt/ProjectModel.h"
#include "ui/qt/MainWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <cstdlib>

class TestMainEditing : public QObject {
    Q_OBJECT
    std::string dir;

private Q_SLOTS:
    void init()
    {
        dir = std::string(std::getenv("TMPDIR")) + "/main/";
        fsys::CreateDirectories(dir);
        std::remove((dir + "velmo.ini").c_str());
        IniConfig = new TIniConfig(dir + "velmo.ini");
        frmMain = new TfrmMain;
        frmMain->show();
    }
    void cleanup()
    {
        MessageBoxAnswerer = nullptr;
        delete frmMain;
        frmMain = nullptr;
        delete IniConfig;
        IniConfig = nullptr;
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
};

QTEST_MAIN(TestMainEditing)
#include "test_main_editing.moc"
