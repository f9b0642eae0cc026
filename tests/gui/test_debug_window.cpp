// The in-window debugger in the real main window on the X display, driven by real mouse clicks and key
// presses (xdotool) with the real gfortran and gdb: a breakpoint set by a click in the gutter, F8 to it, F7
// steps with the Locals panel following, a value typed into the Console Emulator reaching the program's READ,
// Shift+F7 into a second file and Ctrl+F7 out of it, the breakpoints kept in the project file, and Ctrl+F2
// leaving no process behind.
#include "BuildTestWindow.h"
#include "debug/qt/ArrayView.h"
#include "debug/qt/BreakpointGutter.h"
#include "debug/qt/DebugDocks.h"
#include "debug/qt/DebugPanels.h"
#include "build/RunRegistry.h"
#include "platform/Process.h"
#include "project/ProjectBreakpoints.h"
#include "project/ProjectModel.h"
#include "tests/support/DebugSources.h"
#include "ui/commands/qt/DebugCommands.h"

#include <QApplication>
#include <QTest>

#include <csignal>
#include <cstdlib>

namespace {

// Long enough for a machine with every core busy.
constexpr int WaitMs = 120000;

// The program of the panels' tests, asking for n before it calls show: lines 12 and 13 write and read.
std::string ReadingSource()
{
    std::string text = debugfixture::MainSource;
    const std::string call = "  call show(a, n)\n";
    text.insert(text.find(call), "  write (*, '(a)') 'n?'\n  read (*, *) n\n");
    return text;
}

void Xdotool(const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    proc::RunAndCapture(argv, 30000);
}

// A real click at a point of a widget.
void Click(QWidget* widget, QPoint at)
{
    const QPoint global = widget->mapToGlobal(at);
    Xdotool({"mousemove", "--sync", std::to_string(global.x()), std::to_string(global.y())});
    Xdotool({"click", "1"});
}

// A real key press in the main window.
void Press(const std::string& key)
{
    Xdotool({"windowfocus", "--sync", std::to_string(frmMain->winId())});
    Xdotool({"key", key});
}

bool Gone(int pid)
{
    return pid <= 0 || ::kill(pid, 0) != 0;
}

}  // namespace

class TestDebugWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display || QGuiApplication::platformName() != "xcb" ||
            !fsys::FileExists("/usr/bin/xdotool"))
            QSKIP("no X display or xdotool");
        if (!fsys::FileExists("/usr/bin/gfortran") || !fsys::FileExists("/usr/bin/gdb"))
            QSKIP("gfortran or gdb is not installed");
    }

    void debugAProjectWithRealKeysAndClicks()
    {
        TBuildTestWindow w;
        IniConfig->WriteValue(Item::InWindowDebugger, SettingValue(true));
        IniConfig->WriteValue(Item::CloseProgressWhenDone, SettingValue(true));
        const std::string dir = TestFolder() + "dbgwin/";
        WriteAll(dir + "p.f90", ReadingSource());
        WriteAll(dir + "q.f90", debugfixture::ShowSource);
        WriteAll(dir + "d.fpr", "[Project]\r\nDebug information=1\r\n[Sources]\r\nFILE1=p.f90\r\nFILE2=q.f90\r\n");
        QVERIFY(frmMain->OpenProjectFile(dir + "d.fpr"));
        QVERIFY(frmMain->OpenFile(QString::fromStdString(dir + "p.f90")));
        TStreakSynEdit* page = frmMain->ActiveEditorControl();
        QVERIFY(page);
        TDebugCommands& debug = w.Build->Debugger();
        TDebugController& controller = debug.Controller();
        QTRY_VERIFY_WITH_TIMEOUT(debug.GutterOf(page), WaitMs);
        TBreakpointGutter& gutter = *debug.GutterOf(page);
        QVERIFY(QTest::qWaitForWindowExposed(frmMain));

        // A click in the gutter beside line 11 ("n = 3").
        const int height = page->textHeight(0);
        page->setFirstVisibleLine(0);
        Click(page->viewport(), QPoint(page->marginWidth(0) + page->marginWidth(1) / 2, 10 * height + height / 2));
        QTRY_COMPARE_WITH_TIMEOUT(gutter.Lines(), QVector<int>{11}, WaitMs);

        // F8 builds, starts the session and runs to the breakpoint: the page shows the line.
        Press("F8");
        QTRY_VERIFY_WITH_TIMEOUT(controller.IsStopped() && gutter.CurrentLine() == 11, WaitMs);
        QVERIFY(RunningWork().Running(ProjectManager->ActiveProject()));
        TLocalsPanel* locals = debug.Docks()->Locals();
        QTRY_VERIFY_WITH_TIMEOUT(locals->Row("a") && !locals->Waiting(), WaitMs);
        QVERIFY2(locals->Row("a")->text(2).contains("(0:9,-2:2)"), qPrintable(locals->Row("a")->text(2)));
        // The array opens in an Array view with its Fortran indices.
        TArrayView* array = debug.Docks()->OpenArrayView(*frmMain, "a");
        QTRY_VERIFY_WITH_TIMEOUT(array->Model().Loaded(), WaitMs);
        QCOMPARE(array->Model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("-2"));
        array->Model().Text(7, 3);
        QTRY_COMPARE_WITH_TIMEOUT(array->Model().Text(7, 3), QString("17"), WaitMs);
        array->close();

        // F7 twice: n is 3, and the program has asked for a value.
        Press("F7");
        QTRY_VERIFY_WITH_TIMEOUT(controller.IsStopped() && gutter.CurrentLine() == 12, WaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(locals->Row("n")->text(1), QString("3"), WaitMs);
        Press("F7");
        QTRY_VERIFY_WITH_TIMEOUT(controller.IsStopped() && gutter.CurrentLine() == 13, WaitMs);
        TConsolePanel* console = w.Panels.Console;
        QTRY_VERIFY_WITH_TIMEOUT(console->Text().contains("n?"), WaitMs);

        // The READ waits for the user: typed into the Console Emulator, the value reaches it.
        Press("F7");
        QTRY_VERIFY_WITH_TIMEOUT(controller.IsRunning(), WaitMs);
        Click(console->memConsole->viewport(), console->memConsole->viewport()->rect().center());
        Xdotool({"type", "--delay", "30", "21"});
        Xdotool({"key", "Return"});
        QTRY_VERIFY_WITH_TIMEOUT(controller.IsStopped() && gutter.CurrentLine() == 14, WaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(locals->Row("n")->text(1), QString("21"), WaitMs);

        // Into the second file, whose page opens on the stopped line, and out again.
        Press("shift+F7");
        QTRY_VERIFY_WITH_TIMEOUT(controller.IsStopped() && controller.LastStop().Function == "show", WaitMs);
        TStreakSynEdit* shown = frmMain->ActiveEditorControl();
        QVERIFY(shown && shown != page);
        QTRY_COMPARE_WITH_TIMEOUT(debug.GutterOf(shown)->CurrentLine(), 4, WaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(debug.Docks()->CallStack()->topLevelItemCount(), 2, WaitMs);
        Press("ctrl+F7");
        QTRY_VERIFY_WITH_TIMEOUT(controller.IsStopped() && controller.LastStop().Function == "p", WaitMs);
        QCOMPARE(debug.GutterOf(shown)->CurrentLine(), 0);

        // The breakpoint is the project's: kept in its file under a section of its own.
        const auto kept = projbreak::Read(ProjectManager->ActiveProject()->ProjectSource()->ProjectFile());
        QCOMPARE(kept.size(), size_t(1));
        QCOMPARE(kept.front().Line, 11);

        // Ctrl+F2 ends gdb and the program.
        const int gdb = controller.GdbPid(), program = controller.ProgramPid();
        QVERIFY(gdb > 0 && program > 0);
        Press("ctrl+F2");
        QTRY_VERIFY_WITH_TIMEOUT(!controller.IsActive(), WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(Gone(gdb) && Gone(program), WaitMs);
        QVERIFY(!RunningWork().Running(ProjectManager->ActiveProject()));
        QCOMPARE(gutter.CurrentLine(), 0);
    }
};

int main(int argc, char** argv)
{
    // On the X display, not offscreen: the clicks and keys are the X server's.
    if (const char* display = std::getenv("DISPLAY"); display && *display)
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestDebugWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_debug_window.moc"
