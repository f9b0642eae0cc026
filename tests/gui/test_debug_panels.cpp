// The in-window debugger's window side with the real gdb and gfortran: gutter marks, the current line, and
// the Call Stack, Locals, Watches and Breakpoints panels at real stops.
#include "debug/qt/ArrayView.h"
#include "debug/qt/BreakpointGutter.h"
#include "debug/qt/DebugController.h"
#include "debug/qt/DebugDocks.h"
#include "debug/qt/DebugPanels.h"
#include "debug/qt/ValueHover.h"
#include "editor/qt/QsciHeaders.h"
#include "TestFiles.h"
#include "tests/support/DebugSources.h"

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QLineSeries>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <cstdlib>

namespace {

// Long enough for a machine with every core busy.
constexpr int StopWaitMs = 120000;

using debugfixture::MainSource;
using debugfixture::ShowSource;

QString BuildProgram()
{
    const std::string dir = NewCaseFolder("debug");
    WriteAll(dir + "p.f90", MainSource);
    WriteAll(dir + "q.f90", ShowSource);
    const std::string cmd = "cd '" + dir + "' && gfortran -g -O0 -o p p.f90 q.f90";
    if (std::system(cmd.c_str()) != 0)
        return QString();
    return QString::fromStdString(dir + "p");
}

bool Gone(int pid)
{
    return pid <= 0 || ::kill(pid, 0) != 0;
}

bool WaitForStopAt(TDebugController& controller, QSignalSpy& stops, int line)
{
    const bool stopped = QTest::qWaitFor([&] { return !stops.isEmpty(); }, StopWaitMs);
    stops.clear();
    if (stopped && controller.LastStop().Line != line)
        qWarning("stopped for %s at line %d", controller.LastStop().Reason.c_str(), controller.LastStop().Line);
    return stopped && controller.LastStop().Line == line;
}

QTreeWidgetItem* ChildNamed(QTreeWidgetItem* item, const QString& name)
{
    for (int i = 0; item && i < item->childCount(); ++i)
        if (item->child(i)->text(0) == name)
            return item->child(i);
    return nullptr;
}

}  // namespace

class TestDebugPanels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void gutterMarksToggleByClickAndFollowEdits()
    {
        QsciScintilla editor;
        editor.setText(QString("line\n").repeated(20));
        editor.resize(600, 400);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        TBreakpointGutter gutter(editor);
        QSignalSpy toggled(&gutter, &TBreakpointGutter::Toggled);

        // A click in the symbol margin beside the fifth line.
        const int height = editor.textHeight(0);
        const QPoint beside(editor.marginWidth(0) + editor.marginWidth(1) / 2, 4 * height + height / 2);
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, beside);
        QCOMPARE(gutter.Lines(), QVector<int>{5});
        QCOMPARE(toggled.count(), 1);

        // Lines inserted above move the mark with its line; deleting them moves it back.
        editor.setCursorPosition(0, 0);
        editor.insert("new\nnew\nnew\n");
        QCOMPARE(gutter.Lines(), QVector<int>{8});
        editor.setCursorPosition(9, 0);
        gutter.ToggleAtCursor();
        QCOMPARE(gutter.Lines(), (QVector<int>{8, 10}));
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, beside + QPoint(0, 3 * height));
        QCOMPARE(gutter.Lines(), QVector<int>{10});

        gutter.SetCurrentLine(10);
        QCOMPARE(gutter.CurrentLine(), 10);
        gutter.SetCurrentLine(0);
        QCOMPARE(gutter.CurrentLine(), 0);
    }

    void panelsShowTheStopsOfARealSession()
    {
        const QString program = BuildProgram();
        QVERIFY(!program.isEmpty());
        const QString folder = program.left(program.lastIndexOf('/'));
        TDebugController controller;
        QSignalSpy stops(&controller, &TDebugController::Stopped);
        // The docked panels follow the stops by themselves and ask the window to show the line.
        QMainWindow window;
        TDebugDocks docks(window, controller);
        QString shownFile;
        int shownLine = -1;
        docks.ShowLine = [&](const QString& file, int line) {
            shownFile = file;
            shownLine = line;
        };
        QString error;
        QVERIFY2(controller.Start(program, folder, {{"p.f90", 11}}, &error), qPrintable(error));
        QVERIFY(WaitForStopAt(controller, stops, 11));
        QCOMPARE(shownFile, folder + "/p.f90");
        QCOMPARE(shownLine, 11);
        QVERIFY(docks.Locals()->Row("a"));
        QCOMPARE(window.findChildren<QDockWidget*>().size(), 4);

        TCallStackPanel stack(controller);
        TLocalsPanel locals(controller);
        TWatchesPanel watches(controller);
        TBreakpointsPanel breakpoints(controller);
        stack.Refresh();
        locals.Refresh();
        breakpoints.Refresh();
        QCOMPARE(stack.topLevelItemCount(), 1);
        QCOMPARE(breakpoints.topLevelItemCount(), 1);
        QCOMPARE(breakpoints.topLevelItem(0)->text(2), QString("1"));

        // The 2-D array with its bounds, opened level by level: the columns of j, then the elements.
        QTreeWidgetItem* a = locals.Row("a");
        QVERIFY(a);
        QVERIFY(a->text(2).contains("(0:9,-2:2)"));
        a->setExpanded(true);
        QCOMPARE(a->childCount(), 5);
        QTreeWidgetItem* column = ChildNamed(a, "1");
        QVERIFY(column);
        column->setExpanded(true);
        QTreeWidgetItem* cell = ChildNamed(column, "7");
        QVERIFY(cell);
        QCOMPARE(cell->text(1), QString("17"));

        watches.AddWatch("a(2:5,1)");
        watches.AddWatch("nosuch");
        QCOMPARE(watches.Row("a(2:5,1)")->text(1), QString("(12, 13, 14, 15)"));
        QVERIFY(watches.Row("nosuch")->text(1).contains("nosuch"));

        // The Array view: Fortran indices in the headers, cells fetched by page, a plot for one dimension.
        TArrayView table(controller, "a", 0);
        QVERIFY2(table.Refresh(&error), qPrintable(error));
        QCOMPARE(table.Model().rowCount(), 10);
        QCOMPARE(table.Model().columnCount(), 5);
        QCOMPARE(table.Model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("-2"));
        QCOMPARE(table.Model().headerData(9, Qt::Vertical, Qt::DisplayRole).toString(), QString("9"));
        QCOMPARE(table.Model().data(table.Model().index(7, 3), Qt::DisplayRole).toString(), QString("17"));
        QVERIFY(table.Model().data(table.Model().index(7, 3), Qt::BackgroundRole).isValid());
        TArrayView line(controller, "a(:,1)", 0);
        QVERIFY2(line.Refresh(&error), qPrintable(error));
        QCOMPARE(line.Model().columnCount(), 1);
        QCOMPARE(line.Plot()->count(), 10);
        QCOMPARE(line.Plot()->at(4).y(), 14.0);
        TArrayView scalar(controller, "n", 0);
        QVERIFY(!scalar.Refresh(&error));
        QVERIFY2(error.contains("no array"), qPrintable(error));

        // The value under the mouse: a name is evaluated, a keyword-free blank or number is not.
        QsciScintilla page;
        page.setText(MainSource);
        TValueHover hover(page, controller);
        const int atI = page.positionFromLineIndex(7, 8);  // "a(i, j) = ..." on its "i"
        QCOMPARE(hover.ValueAt(atI), QString("i = 10"));
        QCOMPARE(hover.ValueAt(page.positionFromLineIndex(7, 20)), QString());  // the "10" of "10 * j"

        // n changes on the stepped line: its value is marked.
        QVERIFY(controller.StepOver());
        QVERIFY(WaitForStopAt(controller, stops, 12));
        locals.Refresh();
        QCOMPARE(locals.Row("n")->text(1), QString("3"));
        QVERIFY(locals.Row("n")->font(1).bold());
        QVERIFY(!locals.Row("i")->font(1).bold());

        QVERIFY(controller.StepInto());
        QVERIFY(QTest::qWaitFor([&] { return !stops.isEmpty(); }, StopWaitMs));
        stops.clear();
        QCOMPARE(QString::fromStdString(controller.LastStop().File), QString("q.f90"));
        stack.Refresh();
        QCOMPARE(stack.topLevelItemCount(), 2);
        QCOMPARE(stack.topLevelItem(1)->text(2), QString("12"));

        const int gdb = controller.Session().GdbPid();
        const int pid = controller.Session().ProgramPid();
        controller.Stop();
        QVERIFY(!controller.IsActive());
        QVERIFY(QTest::qWaitFor([&] { return shownLine == 0; }, StopWaitMs));
        QVERIFY(QTest::qWaitFor([&] { return Gone(gdb) && Gone(pid); }, StopWaitMs));
    }

    void aProgramWithoutDebugInformationIsRefusedWithAHint()
    {
        const std::string dir = NewCaseFolder("nodebug");
        WriteAll(dir + "n.f90", "program n\nprint *, 1\nend program n\n");
        QCOMPARE(std::system(("cd '" + dir + "' && gfortran -o n n.f90").c_str()), 0);
        TDebugController controller;
        QString error;
        QVERIFY(!controller.Start(QString::fromStdString(dir + "n"), QString::fromStdString(dir), {}, &error));
        QVERIFY2(error.contains("-g"), qPrintable(error));
        QVERIFY(!controller.IsActive());
    }
};

QTEST_MAIN(TestDebugPanels)
#include "test_debug_panels.moc"
