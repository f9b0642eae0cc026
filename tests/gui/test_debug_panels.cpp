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
#include <QLineEdit>
#include <QTest>
#include <QTimer>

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

// Waits for the view's answer: true when it shows the array.
bool Refreshed(TArrayView& view)
{
    QSignalSpy done(&view, &TArrayView::Refreshed);
    view.Refresh();
    return done.wait(StopWaitMs) && done.front().front().toBool();
}

// A cell of the view, once its page has come.
QString CellText(TArrayView& view, int row, int column)
{
    view.Model().Text(row, column);
    if (!QTest::qWaitFor([&] { return !view.Model().Fetching(); }, StopWaitMs))
        return QStringLiteral("(no page came)");
    return view.Model().Text(row, column);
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
        QVERIFY(QTest::qWaitFor([&] { return shownLine == 11; }, StopWaitMs));
        QCOMPARE(shownFile, folder + "/p.f90");
        QVERIFY(docks.Locals()->Row("a"));
        QCOMPARE(window.findChildren<QDockWidget*>().size(), 4);

        TCallStackPanel stack(controller);
        TLocalsPanel locals(controller);
        TWatchesPanel watches(controller);
        TBreakpointsPanel breakpoints(controller);
        stack.Refresh();
        locals.Refresh();
        breakpoints.Refresh();
        QTRY_COMPARE_WITH_TIMEOUT(stack.topLevelItemCount(), 1, StopWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(breakpoints.topLevelItemCount(), 1, StopWaitMs);
        QCOMPARE(breakpoints.topLevelItem(0)->text(2), QString("1"));
        QTRY_VERIFY_WITH_TIMEOUT(locals.Row("a") && !locals.Waiting(), StopWaitMs);

        // The 2-D array with its bounds, opened level by level: the columns of j, then the elements.
        QTreeWidgetItem* a = locals.Row("a");
        QVERIFY(a);
        QVERIFY(a->text(2).contains("(0:9,-2:2)"));
        a->setExpanded(true);
        QTRY_COMPARE_WITH_TIMEOUT(a->childCount(), 5, StopWaitMs);
        QTreeWidgetItem* column = ChildNamed(a, "1");
        QVERIFY(column);
        column->setExpanded(true);
        QTRY_VERIFY_WITH_TIMEOUT(ChildNamed(column, "7"), StopWaitMs);
        QCOMPARE(ChildNamed(column, "7")->text(1), QString("17"));

        watches.AddWatch("a(2:5,1)");
        watches.AddWatch("nosuch");
        QTRY_VERIFY_WITH_TIMEOUT(!watches.Waiting(), StopWaitMs);
        QCOMPARE(watches.Row("a(2:5,1)")->text(1), QString("(12, 13, 14, 15)"));
        QVERIFY(watches.Row("nosuch")->text(1).contains("nosuch"));

        // The Array view: Fortran indices in the headers, cells fetched by page, a plot for one dimension.
        TArrayView table(controller, "a", 0);
        QVERIFY(Refreshed(table));
        QCOMPARE(table.Model().rowCount(), 10);
        QCOMPARE(table.Model().columnCount(), 5);
        QCOMPARE(table.Model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("-2"));
        QCOMPARE(table.Model().headerData(9, Qt::Vertical, Qt::DisplayRole).toString(), QString("9"));
        QCOMPARE(CellText(table, 7, 3), QString("17"));
        QVERIFY(table.Model().data(table.Model().index(7, 3), Qt::BackgroundRole).isValid());
        TArrayView line(controller, "a(:,1)", 0);
        QVERIFY(Refreshed(line));
        QCOMPARE(line.Model().columnCount(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(line.Plot()->count(), 10, StopWaitMs);
        QCOMPARE(line.Plot()->at(4).y(), 14.0);
        TArrayView scalar(controller, "n", 0);
        QVERIFY(!Refreshed(scalar));
        QVERIFY2(scalar.Notice().contains("no array"), qPrintable(scalar.Notice()));

        // The value under the mouse: a name is evaluated, a keyword-free blank or number is not.
        QsciScintilla page;
        page.setText(MainSource);
        TValueHover hover(page, controller);
        const int atI = page.positionFromLineIndex(7, 8);  // "a(i, j) = ..." on its "i"
        QString hovered;
        hover.ValueAt(atI, [&](const QString& text) { hovered = text; });
        QTRY_COMPARE_WITH_TIMEOUT(hovered, QString("i = 10"), StopWaitMs);
        QCOMPARE(hover.NameAt(page.positionFromLineIndex(7, 20)), QString());  // the "10" of "10 * j"

        // n changes on the stepped line: its value is marked.
        QVERIFY(controller.StepOver());
        QVERIFY(WaitForStopAt(controller, stops, 12));
        // The docked Call Stack follows the step with the new line.
        QTRY_COMPARE_WITH_TIMEOUT(shownLine, 12, StopWaitMs);
        QCOMPARE(docks.CallStack()->topLevelItemCount(), 1);
        QCOMPARE(docks.CallStack()->topLevelItem(0)->text(2), QString("12"));
        locals.Refresh();
        QTRY_COMPARE_WITH_TIMEOUT(locals.Row("n")->text(1), QString("3"), StopWaitMs);
        QVERIFY(locals.Row("n")->font(1).bold());
        QVERIFY(!locals.Row("i")->font(1).bold());

        QVERIFY(controller.StepInto());
        QVERIFY(QTest::qWaitFor([&] { return !stops.isEmpty(); }, StopWaitMs));
        stops.clear();
        QCOMPARE(QString::fromStdString(controller.LastStop().File), QString("q.f90"));
        stack.Refresh();
        QTRY_COMPARE_WITH_TIMEOUT(stack.topLevelItemCount(), 2, StopWaitMs);
        QCOMPARE(stack.topLevelItem(1)->text(2), QString("12"));

        const int gdb = controller.GdbPid();
        const int pid = controller.ProgramPid();
        controller.Stop();
        QVERIFY(!controller.IsActive());
        QVERIFY(QTest::qWaitFor([&] { return shownLine == 0; }, StopWaitMs));
        QVERIFY(QTest::qWaitFor([&] { return Gone(gdb) && Gone(pid); }, StopWaitMs));
    }

    void breakpointsKeepTheirConditionsHitCountsAndMoveToCode()
    {
        const QString program = BuildProgram();
        QVERIFY(!program.isEmpty());
        const QString folder = program.left(program.lastIndexOf('/'));
        // Line 8 fills a(i, j) for i = 0..9 first with j = -2; line 4 declares and has no code.
        const struct {
            TBreakpointPlace place;
            int line;  // where gdb puts it
            const char* i;  // i at the first stop
        } cases[] = {
            {{"p.f90", 8, "i == 7"}, 8, "7"},
            {{"p.f90", 8, QString(), 3}, 8, "3"},
            {{"p.f90", 4}, 5, nullptr},
        };
        for (const auto& c : cases) {
            TDebugController controller;
            QSignalSpy stops(&controller, &TDebugController::Stopped);
            int placedAt = -1;
            connect(&controller, &TDebugController::BreakpointPlaced, this,
                    [&](const TBreakpointPlace&, int line, bool) { placedAt = line; });
            QString error;
            QVERIFY2(controller.Start(program, folder, {c.place}, &error), qPrintable(error));
            QTRY_VERIFY_WITH_TIMEOUT(placedAt >= 0, StopWaitMs);
            QCOMPARE(placedAt, c.line);
            QVERIFY(WaitForStopAt(controller, stops, c.line));
            if (c.i) {
                TLocalsPanel locals(controller);
                locals.Refresh();
                QTRY_VERIFY_WITH_TIMEOUT(locals.Row("i"), StopWaitMs);
                QCOMPARE(locals.Row("i")->text(1), QString(c.i));
            }
            controller.Stop();
        }
    }

    void aStallingGdbLeavesTheWindowResponsive()
    {
        // A stand-in gdb that takes its set-up and then stops answering once the program is to run.
        const std::string dir = NewCaseFolder("stall");
        const std::string asked = dir + "asked-to-run";
        WriteAll(dir + "gdb", "#!/bin/sh\nwhile read -r line; do\n  token=${line%%-*}\n  case \"$line\" in\n"
                              "    *exec-run*) : > '" + asked + "'; sleep 600 ;;\n    *) echo \"${token}^done\" ;;\n"
                              "  esac\ndone\n");
        QVERIFY(fsys::SetExecutable(dir + "gdb"));
        TDebugController controller;
        controller.SetReplyTimeout(8000);
        QSignalSpy ended(&controller, &TDebugController::Ended);
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(0);
        QString error;
        QVERIFY2(controller.Start(QString::fromStdString(dir + "p"), QString::fromStdString(dir), {{"p.f90", 3}},
                                  &error, QString::fromStdString(dir + "gdb")),
                 qPrintable(error));
        QVERIFY(QTest::qWaitFor([&] { return fsys::FileExists(asked); }, StopWaitMs));
        // gdb is stuck, and asked for more: the window thread goes on all the same.
        bool answered = false;
        controller.Snapshot(0, &controller, [&](const TDebugSnapshot&) { answered = true; });
        const int before = ticks;
        QVERIFY(QTest::qWaitFor([&] { return ticks > before + 20; }, StopWaitMs));
        QVERIFY(controller.IsActive());
        // Until gdb counts as hung: the session ends with the reason, and gdb is gone.
        const int gdb = controller.GdbPid();
        QVERIFY(ended.wait(StopWaitMs));
        const QString message = ended.front().front().toString();
        QVERIFY2(message.contains("did not answer in time"), qPrintable(message));
        QVERIFY(!controller.IsActive());
        QVERIFY(!answered);
        QVERIFY(QTest::qWaitFor([&] { return Gone(gdb); }, StopWaitMs));
    }

    void fortranValuesShowInLocalsAndTheArrayView()
    {
        const std::string dir = NewCaseFolder("kinds");
        WriteAll(dir + "kinds.f", debugfixture::KindsFixedSource);
        WriteAll(dir + "main.f90", debugfixture::KindsFreeSource);
        QCOMPARE(std::system(("cd '" + dir + "' && gfortran -g -O0 -o kinds main.f90 kinds.f").c_str()), 0);
        TDebugController controller;
        QSignalSpy stops(&controller, &TDebugController::Stopped);
        QString error;
        QVERIFY2(controller.Start(QString::fromStdString(dir + "kinds"), QString::fromStdString(dir),
                                  {{"kinds.f", debugfixture::KindsBreakLine}}, &error),
                 qPrintable(error));
        QVERIFY(WaitForStopAt(controller, stops, debugfixture::KindsBreakLine));

        // The fixed-form subroutine: CHARACTER*(*), COMPLEX, LOGICAL and the COMMON block's members.
        TLocalsPanel locals(controller);
        locals.Refresh(0);
        QTRY_VERIFY_WITH_TIMEOUT(locals.Row("s") && !locals.Waiting(), StopWaitMs);
        const struct {
            const char* name;
            const char* value;
        } values[] = {{"s", "'hello'"}, {"z", "(1.5,-2)"}, {"flag", ".TRUE."}, {"n", "2"}, {"count", "0"}};
        for (const auto& v : values) {
            QTreeWidgetItem* row = locals.Row(v.name);
            QVERIFY2(row, v.name);
            QCOMPARE(row->text(1), QString(v.value));
        }
        QVERIFY(locals.Row("total"));

        // The free-form caller: a derived type opens into its components, an allocatable array into its
        // elements.
        locals.Refresh(1);
        QTRY_VERIFY_WITH_TIMEOUT(locals.Row("p") && locals.Row("dyn") && !locals.Waiting(), StopWaitMs);
        QTreeWidgetItem* p = locals.Row("p");
        p->setExpanded(true);
        QTRY_COMPARE_WITH_TIMEOUT(p->childCount(), 3, StopWaitMs);
        QCOMPARE(ChildNamed(p, "tag")->text(1), QString("7"));
        QTreeWidgetItem* dyn = locals.Row("dyn");
        QVERIFY2(dyn->text(2).contains("allocatable"), qPrintable(dyn->text(2)));
        dyn->setExpanded(true);
        QTRY_COMPARE_WITH_TIMEOUT(dyn->childCount(), 5, StopWaitMs);
        QCOMPARE(ChildNamed(dyn, "4")->text(1), QString("4"));

        // An assumed-size array: gdb cannot know its last bound, so the view asks for the bounds.
        const struct {
            const char* expression;
            const char* bounds;
            int row, column;
            const char* cell;
        } assumed[] = {{"b", "1:5", 3, 0, "4"}, {"c", "1:2, 1:3", 1, 2, "32"}};
        for (const auto& a : assumed) {
            TArrayView view(controller, a.expression, 0);
            QVERIFY(!Refreshed(view));
            QVERIFY(view.Model().NeedsBounds());
            QVERIFY2(view.Notice().contains("bounds"), qPrintable(view.Notice()));
            QVERIFY(!view.BoundsEdit()->isHidden());
            QSignalSpy refreshed(&view, &TArrayView::Refreshed);
            view.BoundsEdit()->setText(a.bounds);
            QTest::keyClick(view.BoundsEdit(), Qt::Key_Return);
            QVERIFY(refreshed.wait(StopWaitMs));
            QVERIFY2(refreshed.front().front().toBool(), qPrintable(view.Notice()));
            QCOMPARE(CellText(view, a.row, a.column), QString(a.cell));
        }

        // Three dimensions: two shown, the third fixed; then another pair with the middle one fixed.
        TArrayView cube(controller, "cube", 1);
        QVERIFY(Refreshed(cube));
        QCOMPARE(cube.SectionEdit()->text(), QString(":, :, 0"));
        QCOMPARE(cube.Model().rowCount(), 2);
        QCOMPARE(cube.Model().columnCount(), 3);
        QCOMPARE(CellText(cube, 1, 2), QString("32"));
        QSignalSpy refreshed(&cube, &TArrayView::Refreshed);
        cube.SectionEdit()->setText(":, 2, :");
        QTest::keyClick(cube.SectionEdit(), Qt::Key_Return);
        QVERIFY(refreshed.wait(StopWaitMs));
        QCOMPARE(cube.Model().columnCount(), 4);
        QCOMPARE(cube.Model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("0"));
        QCOMPARE(CellText(cube, 0, 3), QString("321"));
        cube.SectionEdit()->setText(":, 9, :");
        QTest::keyClick(cube.SectionEdit(), Qt::Key_Return);
        QVERIFY(refreshed.wait(StopWaitMs));
        QVERIFY2(cube.Notice().contains("outside"), qPrintable(cube.Notice()));
        controller.Stop();
    }

    void aProgramWithoutDebugInformationIsRefusedWithAHint()
    {
        const std::string dir = NewCaseFolder("nodebug");
        WriteAll(dir + "n.f90", "program n\nprint *, 1\nend program n\n");
        QCOMPARE(std::system(("cd '" + dir + "' && gfortran -o n n.f90").c_str()), 0);
        TDebugController controller;
        QSignalSpy ended(&controller, &TDebugController::Ended);
        QString error;
        QVERIFY(controller.Start(QString::fromStdString(dir + "n"), QString::fromStdString(dir), {}, &error));
        QVERIFY(ended.wait(StopWaitMs));
        const QString message = ended.front().front().toString();
        QVERIFY2(message.contains("-g"), qPrintable(message));
        QVERIFY(!controller.IsActive());
    }
};

QTEST_MAIN(TestDebugPanels)
#include "test_debug_panels.moc"
