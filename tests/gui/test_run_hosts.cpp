// Run with each terminal host and Debug through the window, in real xterm windows on the X display.
#include "BuildTestWindow.h"
#include "platform/Process.h"
#include "tests/support/XWindows.h"

#include <QTest>

#include <cstdlib>

class TestRunHosts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display || !fsys::FileExists("/usr/bin/xterm") || !fsys::FileExists("/usr/bin/xdotool"))
            QSKIP("no X display, xterm or xdotool");
        if (!fsys::FileExists("/usr/bin/gfortran"))
            QSKIP("gfortran is not installed");
        setenv("SHELL", "/bin/sh", 1);
    }

    void runWithEachTerminalHost()
    {
        TBuildTestWindow w;
        IniConfig->WriteValue(Item::MinimizeOnRun, SettingValue(true));
        const std::string dir = TestFolder() + "hosts/";
        WriteAll(dir + "velmohost.f", "      PROGRAM HOST\n      OPEN(1, FILE='ran.txt')\n      WRITE(1,'(A)') 'RAN'\n"
                                      "      CLOSE(1)\n      END\n");
        ProjectManager->StandAloneProject()->AddSource(dir + "velmohost.f");
        for (int host : {0, 1, 2, 3}) {
            const QString trace = QString("host %1").arg(host);
            std::remove((dir + "ran.txt").c_str());
            w.RunCommand([&] { w.Commands->RunWith(host); });
            QCOMPARE(IniConfig->ValueInt(Item::RunWith), host);
            // The dialog closed when the program started, and the window hid itself while it runs.
            QVERIFY2(QTest::qWaitFor([&] { return ReadAll(dir + "ran.txt") == "RAN\n"; }, 30000), qPrintable(trace));
            // Every window waits for a key: the batch file's before the run ends, the others after it.
            QVERIFY2(QTest::qWaitFor([&] {
                         for (const std::string& id : xwindows::Find("velmohost"))
                             xwindows::PressKey(id);
                         return w.Commands->RunningDrivers() == 0 && xwindows::Find("velmohost").empty();
                     }, 30000),
                     qPrintable(trace));
            QVERIFY2(frmMain->isVisible(), qPrintable(trace));  // restored when the program ended
            QVERIFY(!w.Commands->IsBuildRunning());
        }
    }

    void debugStartsTheDebuggerWithTheProgramsSymbols()
    {
        if (!fsys::FileExists("/usr/bin/gdb"))
            QSKIP("gdb is not installed");
        TBuildTestWindow w;
        const std::string dir = TestFolder() + "debug/";
        WriteAll(dir + "velmodbg.f", "      PROGRAM DBG\n      INTEGER I\n      I = 1\n      PRINT *, I\n      END\n");
        ProjectManager->StandAloneProject()->AddSource(dir + "velmodbg.f");
        const std::string log = dir + "gdb.log";
        IniConfig->WriteValue(Item::AdditionalDebuggerParameters,
                              SettingValue("-nx -batch -ex \"set logging file " + log +
                                           "\" -ex \"set logging enabled on\" -ex \"info line velmodbg.f:3\""));
        QVERIFY(w.Commands->CanDebug());
        w.RunCommand([&] { w.Commands->Debug(); });
        QVERIFY(w.WaitDriversEnded());
        const std::string info = proc::RunAndCapture({"readelf", "-S", dir + "velmodbg"}, 5000).Output;
        QVERIFY2(ReadAll(log).find("Line 3 of \"") != std::string::npos, (ReadAll(log) + info).c_str());
    }
};

QTEST_MAIN(TestRunHosts)
#include "test_run_hosts.moc"
