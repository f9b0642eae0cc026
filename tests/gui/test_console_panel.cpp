// The Console Emulator panel in its real control: the terminal rules, the line limit, and typing into a
// program hosted by tarvik (the terminal echoes, cat answers).
#include "app/qt/QtMainThread.h"
#include "hosting/ConsoleWrapper.h"
#include "platform/Process.h"
#include "TestFiles.h"
#include "ui/panels/ConsoleText.h"
#include "ui/panels/qt/ConsolePanel.h"

#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTest>

#include <memory>

namespace {

bool WaitFor(const std::function<bool()>& done, int ms = 10000)
{
    return QTest::qWaitFor(done, ms);
}

}  // namespace

class TestConsolePanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void outputFollowsTheTerminalRules()
    {
        TConsolePanel panel;
        panel.ConsoleWrite("abc\r\ndef\r\n");
        QCOMPARE(panel.Text(), QString("abc\ndef\n"));
        // The caret waits on the empty last line.
        int line, index;
        panel.memConsole->getCursorPosition(&line, &index);
        QCOMPARE(line, 2);
        QCOMPARE(index, 0);
        panel.Clear();
        panel.ConsoleWrite("abc");
        panel.ConsoleWrite("de\bf\r");
        panel.ConsoleWrite("\3");
        QCOMPARE(panel.Text(), QString("abcdf\n^C"));
        // A backspace in a later frame takes the whole euro sign out of the control's text.
        panel.Clear();
        panel.ConsoleWrite("x\xE2\x82\xAC");
        panel.Flush();
        panel.ConsoleWrite("\b");
        QCOMPARE(panel.Text(), QString("x"));
    }

    void piecesWithinAFrameAreShownTogether()
    {
        TConsolePanel panel;
        panel.ConsoleWrite("first\r\n");  // shown at once: nothing was written in the last frame
        QCOMPARE(panel.memConsole->text(), QString("first\n"));
        panel.ConsoleWrite("sec");
        panel.ConsoleWrite("ond\r\n");
        // Collected, and shown by the frame timer without anybody asking.
        QVERIFY(WaitFor([&] { return panel.memConsole->text() == "first\nsecond\n"; }, 30000));
    }

    void theOldestLinesGoPastTheLimit()
    {
        TConsolePanel panel;
        panel.SetLineLimit(100);
        auto* note = panel.findChild<QLabel*>("lblConsoleLimit");
        QVERIFY(note && note->isHidden());
        // Exactly the limit is kept whole; one line more drops the oldest.
        std::string full;
        for (int i = 1; i < 100; ++i)
            full += "line " + std::to_string(i) + "\r\n";
        panel.ConsoleWrite(full + "line 100");
        panel.Flush();
        QCOMPARE(panel.memConsole->lines(), 100);
        QVERIFY(panel.Text().startsWith("line 1\n"));
        QVERIFY(note->isHidden());
        panel.ConsoleWrite("\r\n");
        panel.Flush();
        QVERIFY(!panel.Text().startsWith("line 1\n"));
        QVERIFY(!note->isHidden());
        panel.Clear();
        QVERIFY(note->isHidden());
        std::string text;
        for (int i = 1; i <= 500; ++i)
            text += "line " + std::to_string(i) + "\r\n";
        panel.ConsoleWrite(text);
        panel.Flush();
        QVERIFY(panel.memConsole->lines() <= 100);
        QVERIFY(panel.Text().endsWith("line 500\n"));
        QVERIFY(!panel.Text().contains("line 400\n"));
        QVERIFY(!note->isHidden());
    }

    void typingGoesToTheAttachedProgramAndEscStopsIt()
    {
        TQtMainThread mainThread;
        TConsolePanel panel;
        panel.show();
        int stops = 0;
        panel.OnStop = [&] { ++stops; };
        // Detached: keys are dropped and Esc does nothing.
        QTest::keyClick(panel.memConsole, Qt::Key_Escape);
        QTest::keyClicks(panel.memConsole, "x");
        QCOMPARE(stops, 0);
        QCOMPARE(panel.Text(), QString());

        TConsoleWrapper client(mainThread);
        client.WrapperFile = std::string(VELMO_BIN_DIR) + "/tarvik";
        client.ProgramFile = "/bin/cat";
        client.OnOutput = [&](const std::string& text) { panel.ConsoleWrite(text); };
        bool ended = false;
        client.OnTerminate = [&](TConsoleWrapper&) { ended = true; };
        client.Start();
        panel.Attach(&client);
        QTest::keyClicks(panel.memConsole, "1 2");
        QTest::keyClick(panel.memConsole, Qt::Key_Backspace);  // the terminal's erase key
        QTest::keyClicks(panel.memConsole, "3");
        QTest::keyClick(panel.memConsole, Qt::Key_Tab);     // dropped
        QTest::keyClick(panel.memConsole, Qt::Key_Return);  // carriage return
        // The terminal's echo (the erase shown as backspace, blank, backspace), then cat's answer.
        QVERIFY2(WaitFor([&] { return panel.Text() == "1 3\n1 3\n"; }), qPrintable(panel.Text()));
        QTest::keyClick(panel.memConsole, Qt::Key_Escape);
        QCOMPARE(stops, 1);
        // Ctrl+Break as a real X11 keyboard gives it: no Qt key, the Break keysym.
        QKeyEvent ctrlBreak(QEvent::KeyPress, 0, Qt::ControlModifier, 0x6e, 0xff6b, 0x4);
        QApplication::sendEvent(panel.memConsole, &ctrlBreak);
        QCOMPARE(stops, 2);
        // Ctrl+C with a selection copies instead of stopping.
        panel.SelectAll();
        QTest::keyClick(panel.memConsole, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(stops, 2);
        panel.Attach(nullptr);
        client.Stop();
        QVERIFY(ended);
    }

    void outputWithoutLineEndsStaysWithinTheLimitAndStopStillAnswers()
    {
        // What a progress display with ADVANCE='NO' in a loop prints: never a line end.
        const std::string dir = NewCaseFolder("noeol");
        WriteAll(dir + "noeol.f90", "program noeol\n  do\n    write(*,'(A)',advance='no') 'step '\n  end do\nend program\n");
        const auto built = proc::RunAndCapture({"gfortran", "-o", dir + "noeol", dir + "noeol.f90"}, 300000);
        QVERIFY(built.Started && built.ExitCode == 0);

        TQtMainThread mainThread;
        TConsolePanel panel;
        panel.SetLineLimit(200);
        panel.show();
        TConsoleWrapper client(mainThread);
        client.WrapperFile = std::string(VELMO_BIN_DIR) + "/tarvik";
        client.ProgramFile = dir + "noeol";
        size_t received = 0;
        client.OnOutput = [&](const std::string& text) {
            received += text.size();
            panel.ConsoleWrite(text);
        };
        bool ended = false;
        client.OnTerminate = [&](TConsoleWrapper&) { ended = true; };
        panel.OnStop = [&] { client.Stop(); };
        client.Start();
        panel.Attach(&client);
        // Ten times what the panel may hold.
        const size_t most = 200 * (ConsoleLineLength + 4);
        QVERIFY2(WaitFor([&] { return received > 10 * most; }, 120000), qPrintable(QString::number(received)));
        panel.Flush();
        QVERIFY(panel.memConsole->lines() <= 200);
        QVERIFY(panel.memConsole->length() <= static_cast<int>(most));
        QTest::keyClick(panel.memConsole, Qt::Key_Escape);
        QVERIFY(WaitFor([&] { return ended; }, 30000));
        panel.Attach(nullptr);
    }

    void closingTheDockWhileABuildRunsStopsIt()
    {
        QMainWindow window;
        auto* dock = new QDockWidget("Console Emulator", &window);
        TConsolePanel* panel = new TConsolePanel(dock);
        dock->setWidget(panel);
        window.addDockWidget(Qt::RightDockWidgetArea, dock);
        window.show();
        bool running = true;
        int stops = 0;
        panel->GuardDock(dock, [&] { return running; }, [&] { ++stops; });
        dock->close();
        QVERIFY(dock->isVisible());
        QCOMPARE(stops, 1);
        running = false;
        dock->close();
        QVERIFY(!dock->isVisible());
        QCOMPARE(stops, 1);
    }
};

QTEST_MAIN(TestConsolePanel)
#include "test_console_panel.moc"
