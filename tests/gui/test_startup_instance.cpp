#include "app/qt/LocalService.h"
#include "app/qt/SingleInstance.h"
#include "platform/FileSystem.h"
#include "ui/qt/FrmMain.h"

#include <QDir>
#include "editor/qt/StreakSynEdit.h"
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

class TestStartupInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A real second velmo finds this process holding the lock: it hands its files over, asks for the front
    // and ends with 1 without creating its INI file.
    void secondStartHandsOverAndEnds()
    {
        TSingleInstance first(LocalServiceFolder());
        QCOMPARE(first.Claim(), TSingleInstance::TState::First);
        TfrmMain main;
        main.showMinimized();
        connect(&first, &TSingleInstance::OpenRequested, &main, [&main](const QString& f) { main.OpenFiles({f}); });
        connect(&first, &TSingleInstance::ActivateRequested, &main, &TfrmMain::BringToFront);
        QSignalSpy activated(&first, &TSingleInstance::ActivateRequested);

        const QString root = QDir::tempPath();
        QDir().mkpath(root + "/second");
        QDir().mkpath(root + "/work");
        const QString velmo = root + "/second/velmo";
        QFile::remove(velmo);
        QVERIFY(QFile::copy(VELMO_BIN_DIR "/velmo", velmo));
        QVERIFY(fsys::WriteFileAtomically((root + "/work/prog.f").toStdString(), "      END\n"));

        QProcess second;
        second.setWorkingDirectory(root + "/work");
        second.start(velmo, {"prog.f", "gone.f"});
        QVERIFY(second.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 1);
        QVERIFY2(!QFile::exists(root + "/second/velmo.ini"), "a second start never creates its INI file");

        QTRY_COMPARE(activated.count(), 1);
        QVERIFY2(!main.isMinimized(), "the running Velmo is restored");
        QTRY_COMPARE(main.Pages().size(), 1);
        QCOMPARE(TfrmMain::PageFile(main.Pages()[0]), root + "/work/prog.f");
    }

    void lockIsPerFolderAndReleased()
    {
        const QString folder = QDir::tempPath() + "/services";
        QDir().mkpath(folder);
        {
            TSingleInstance a(folder.toStdString());
            QCOMPARE(a.Claim(), TSingleInstance::TState::First);
            TSingleInstance b(folder.toStdString());
            QCOMPARE(b.Claim(), TSingleInstance::TState::Second);
        }
        TSingleInstance c(folder.toStdString());
        QCOMPARE(c.Claim(), TSingleInstance::TState::First);
        TSingleInstance nowhere((folder + "/missing").toStdString());
        QCOMPARE(nowhere.Claim(), TSingleInstance::TState::Unavailable);
    }

    void openRequestTakesTheFirstLine_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QStringList>("received");
        QTest::newRow("one line") << QByteArray("/a/b.f\n") << QStringList{"/a/b.f"};
        QTest::newRow("CR LF, further lines ignored") << QByteArray("/a/b c.f\r\nsecond\nthird\n") << QStringList{"/a/b c.f"};
        QTest::newRow("no line end: up to the close") << QByteArray("/x.f") << QStringList{"/x.f"};
        QTest::newRow("UTF-8 name") << QByteArray("/p/\xc3\xa4.f\n") << QStringList{QString::fromUtf8("/p/\xc3\xa4.f")};
        QTest::newRow("empty request") << QByteArray("\n") << QStringList{};
        QTest::newRow("endless first line: dropped") << QByteArray(TLocalService::MaxRequestBytes + 10, 'x') << QStringList{};
    }
    void openRequestTakesTheFirstLine()
    {
        QFETCH(QByteArray, request);
        QFETCH(QStringList, received);
        TLocalService service;
        const QString path = QDir::tempPath() + "/open.sock";
        QVERIFY(service.Listen(path));
        QStringList got;
        connect(&service, &TLocalService::RequestReceived, this, [&](const QString& line) { got.push_back(line); });
        // The service may hang up on an endless request before it is all written.
        const bool sent = SendLocalRequest(path.toStdString(), request.toStdString());
        QVERIFY(sent || request.size() > TLocalService::MaxRequestBytes);
        // A second, well-formed request shows that the first one has been dealt with.
        QVERIFY(SendLocalRequest(path.toStdString(), "/end.f\n"));
        received.push_back("/end.f");
        QTRY_COMPARE(got, received);
    }
};

QTEST_MAIN(TestStartupInstance)
#include "test_startup_instance.moc"
