#include "startup/qt/LocalService.h"
#include "startup/qt/SingleInstance.h"
#include "platform/FileSystem.h"
#include "platform/ProcessSpawn.h"
#include "ui/frame/qt/FrmMain.h"

#include <QDir>
#include "editor/qt/StreakSynEdit.h"
#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

        proc::SpawnOptions options;
        options.workingFolder = (root + "/work").toStdString();
        const pid_t second = proc::Spawn({velmo.toStdString(), "prog.f", "gone.f"}, options);
        QVERIFY(second > 0);
        const int secondEnd = proc::OpenProcessFd(second);
        QVERIFY(secondEnd >= 0);
        // This process must answer the second one meanwhile: its events go on while it waits.
        QTRY_VERIFY_WITH_TIMEOUT(proc::HasEnded(secondEnd), 20000);
        ::close(secondEnd);
        int status = 0;
        QCOMPARE(proc::WaitForEnd(second, &status), second);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 1);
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

    // Idle connections of this user until no descriptor is left: the service goes on listening and a real
    // request still gets through while they stay open.
    void serviceOutlivesAFloodOfIdleConnections()
    {
        TLocalService service;
        const QString path = QDir::tempPath() + "/flood.sock";
        QVERIFY(service.Listen(path));
        QStringList got;
        connect(&service, &TLocalService::RequestReceived, this, [&](const QString& line) { got.push_back(line); });

        struct rlimit old {};
        getrlimit(RLIMIT_NOFILE, &old);
        struct rlimit few = old;
        few.rlim_cur = 256;
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &few), 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, path.toLocal8Bit().constData());
        std::vector<int> idle;
        for (int refused = 0; refused < 100;) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (fd < 0)
                break;  // no descriptor left
            if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
                idle.push_back(fd);
            } else {
                ::close(fd);  // the queue is full: let the service take some
                ++refused;
            }
            QCoreApplication::processEvents();
        }
        // One more connection in the place of one of ours: it waits while no descriptor is left to take it.
        ::close(idle.back());
        idle.pop_back();
        const int last = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        QVERIFY(last >= 0);
        idle.push_back(last);
        QCOMPARE(::connect(last, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        QTest::qWait(300);  // the service meets the exhausted descriptors
        for (int i = 0; i < 16 && !idle.empty(); ++i) {
            ::close(idle.back());
            idle.pop_back();
        }
        QTest::qWait(300);
        QVERIFY(QFileInfo(path).exists());
        QVERIFY(SendLocalRequest(path.toStdString(), "/after.f\n"));
        QTRY_COMPARE(got, QStringList{"/after.f"});
        for (int fd : idle)
            ::close(fd);
        setrlimit(RLIMIT_NOFILE, &old);
    }
};

QTEST_MAIN(TestStartupInstance)
#include "test_startup_instance.moc"
