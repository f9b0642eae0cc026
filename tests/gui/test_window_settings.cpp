#include "config/qt/SettingColors.h"
#include "config/qt/WindowSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QRadioButton>
#include <QToolBar>
#include <QtTest>

namespace {

std::vector<std::string> Fields(const std::string& text)
{
    TFieldList f;
    SplitFields(text, f, -1);
    return f;
}

struct TWindow {
    QMainWindow Main;
    QDockWidget* Files;
    QDockWidget* Messages;
    QToolBar* MainBar;
    QToolBar* EditBar;
    QToolBar* RunBar;
    TWindow()
    {
        Main.setCentralWidget(new QWidget);
        CreateStandardDockSites(&Main);
        Files = new QDockWidget("Files", &Main);
        Messages = new QDockWidget("Messages", &Main);
        for (auto* d : {Files, Messages})
            d->setWidget(new QLabel("panel"));
        MainBar = new QToolBar("Main", &Main);
        EditBar = new QToolBar("Edit", &Main);
        RunBar = new QToolBar("Run", &Main);
        for (auto* t : {MainBar, EditBar, RunBar})
            t->addAction("act");
        Main.resize(800, 600);
    }
};

}  // namespace

class TestWindowSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void panelsDockHideAndFloat()
    {
        TWindow w;
        w.Main.show();
        TextToDockPanel(w.Files, "1,LeftMiddleDock,LeftMiddleDock,,,,,112,", &w.Main);
        TextToDockPanel(w.Messages, "0,BottomMiddleDock,BottomMiddleDock,,,,,,100", &w.Main);
        QCoreApplication::processEvents();
        QCOMPARE(w.Main.dockWidgetArea(w.Files), Qt::LeftDockWidgetArea);
        QVERIFY(w.Files->isVisible());
        QCOMPARE(w.Main.dockWidgetArea(w.Messages), Qt::BottomDockWidgetArea);
        QVERIFY(w.Messages->isHidden());
        auto files = Fields(DockPanelToText(w.Files));
        QCOMPARE(files.size(), size_t(9));
        QCOMPARE(files[0], std::string("1"));
        QCOMPARE(files[1], std::string("LeftMiddleDock"));
        QCOMPARE(files[2], std::string("LeftMiddleDock"));
        QCOMPARE(files[3], std::string("0"));
        QCOMPARE(Fields(DockPanelToText(w.Messages))[0], std::string("0"));

        // A dock name that names no dock floats the panel; its last dock is kept.
        TextToDockPanel(w.Files, "1,NoSuchDock,LeftMiddleDock,0,0,30,40,150,120", &w.Main);
        QVERIFY(w.Files->isFloating());
        files = Fields(DockPanelToText(w.Files));
        QCOMPARE(files[1], std::string());
        QCOMPARE(files[2], std::string("LeftMiddleDock"));
        QCOMPARE(files[7], std::string("150"));
        QCOMPARE(files[8], std::string("120"));
        // Short and empty texts hide the panel and float it.
        TextToDockPanel(w.Messages, "", &w.Main);
        QVERIFY(w.Messages->isHidden());
        QVERIFY(w.Messages->isFloating());
        QCOMPARE(Fields(DockPanelToText(w.Messages))[1], std::string());

        // A custom site docks through its handler and is the panel's dock until it is moved again.
        auto* console = new TDockSite(&w.Main, "ConsoleEmulatorDock", TDockSite::Custom, 0);
        QWidget* placed = nullptr;
        console->DockHandler = [&](QWidget* panel) {
            // The main window shows the panel in place of its client area.
            w.Main.removeDockWidget(static_cast<QDockWidget*>(panel));
            panel->setParent(w.Main.centralWidget());
            placed = panel;
        };
        TextToDockPanel(w.Files, "1,ConsoleEmulatorDock,RightMiddleDock,,,,,,", &w.Main);
        QCOMPARE(placed, w.Files);
        auto console1 = Fields(DockPanelToText(w.Files));
        QCOMPARE(console1[1], std::string("ConsoleEmulatorDock"));
        QCOMPARE(console1[2], std::string("ConsoleEmulatorDock"));
        TextToDockPanel(w.Files, "1,RightMiddleDock,ConsoleEmulatorDock,,,,,,", &w.Main);
        QCOMPARE(w.Main.dockWidgetArea(w.Files), Qt::RightDockWidgetArea);
        QCOMPARE(Fields(DockPanelToText(w.Files))[1], std::string("RightMiddleDock"));
    }

    void aStoredSizeOfZeroKeepsThePanelsSize()
    {
        // A width or height of 0 is no size: the panel keeps the one it has, docked or floating.
        TWindow w;
        w.Main.show();
        TextToDockPanel(w.Files, "1,LeftMiddleDock,LeftMiddleDock,,,,,220,", &w.Main);
        TextToDockPanel(w.Messages, "1,,BottomMiddleDock,40,40,300,200", &w.Main);
        QCoreApplication::processEvents();
        const int docked = w.Files->width();
        const QSize floating = w.Messages->size();
        QVERIFY(docked > 150);
        QVERIFY(w.Messages->isFloating());
        TextToDockPanel(w.Files, "1,LeftMiddleDock,LeftMiddleDock,,,,,0,0", &w.Main);
        TextToDockPanel(w.Messages, "1,,BottomMiddleDock,40,40,0,0", &w.Main);
        QCoreApplication::processEvents();
        QCOMPARE(w.Files->width(), docked);
        QCOMPARE(w.Messages->size(), floating);
    }

    void toolBarsKeepTheirRows()
    {
        TWindow w;
        w.Main.show();
        TextToDockPanel(w.RunBar, "1,TopInnerDock,TopInnerDock,0,0,,,,", &w.Main);
        TextToDockPanel(w.EditBar, "1,TopOuterDock,TopOuterDock,1,0,,,,", &w.Main);
        TextToDockPanel(w.MainBar, "1,TopOuterDock,TopOuterDock,0,0,,,,", &w.Main);
        QCoreApplication::processEvents();
        for (auto* t : {w.MainBar, w.EditBar, w.RunBar})
            QCOMPARE(w.Main.toolBarArea(t), Qt::TopToolBarArea);
        QVERIFY(w.MainBar->y() < w.EditBar->y());
        QVERIFY(w.EditBar->y() < w.RunBar->y());
        QCOMPARE(Fields(DockPanelToText(w.MainBar))[3], std::string("0"));
        QCOMPARE(Fields(DockPanelToText(w.EditBar))[3], std::string("1"));
        auto run = Fields(DockPanelToText(w.RunBar));
        QCOMPARE(run[1], std::string("TopInnerDock"));
        QCOMPARE(run[3], std::string("0"));

        // At the bottom the outer dock's row is the one nearest the window's edge.
        TextToDockPanel(w.MainBar, "1,BottomOuterDock,BottomOuterDock,0,0,,,,", &w.Main);
        TextToDockPanel(w.RunBar, "1,BottomInnerDock,BottomInnerDock,0,0,,,,", &w.Main);
        QCoreApplication::processEvents();
        QVERIFY2(w.MainBar->y() > w.RunBar->y(), "outer row below the inner row");

        // A toolbar cannot go into a panel dock: it floats at its floating position.
        TextToDockPanel(w.EditBar, "1,LeftMiddleDock,TopOuterDock,0,0,40,50,,", &w.Main);
        QVERIFY(w.EditBar->isWindow());
        QVERIFY(w.EditBar->isVisible());
        auto edit = Fields(DockPanelToText(w.EditBar));
        QCOMPARE(edit[1], std::string());
        QCOMPARE(edit[2], std::string("TopOuterDock"));
        QCOMPARE(edit[5], std::string("40"));
        QCOMPARE(edit[6], std::string("50"));
        // And docks again, on the left side.
        TextToDockPanel(w.EditBar, "1,LeftOuterDock,LeftOuterDock,0,0,,,,", &w.Main);
        QVERIFY(!w.EditBar->isWindow());
        QCOMPARE(w.Main.toolBarArea(w.EditBar), Qt::LeftToolBarArea);
        QCOMPARE(Fields(DockPanelToText(w.EditBar))[1], std::string("LeftOuterDock"));
    }

    void mainWindowPlacementAndFullScreen()
    {
        QMainWindow w;
        w.resize(400, 300);
        w.show();
        TWindowPlacement placement;
        TextToMainWindow(&w, ",,,,,", placement);
        QVERIFY(!placement.Valid());
        QVERIFY(!(w.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)));
        QVERIFY(!w.testAttribute(Qt::WA_Moved));

        TextToMainWindow(&w, "0,0,10,20,500,300", placement);
        QVERIFY(placement.Valid());
        QCOMPARE(placement.ShowCmd, SW_SHOWNORMAL);
        QCOMPARE(w.geometry(), QRect(10, 20, 500, 300));
        QCOMPARE(MainWindowToText(&w, placement), std::string("0,0,10,20,500,300"));

        TextToMainWindow(&w, "0,2,10,20,500,300", placement);
        QCOMPARE(placement.ShowCmd, SW_SHOWMAXIMIZED);
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        QCOMPARE(MainWindowToText(&w, placement), std::string("0,2,10,20,500,300"));

        // Full screen keeps the placement it was entered from, and leaving restores it.
        TextToMainWindow(&w, "1,0,30,40,420,310", placement);
        QVERIFY(IsFullScreen(&w));
        QCOMPARE(MainWindowToText(&w, placement), std::string("1,0,30,40,420,310"));
        SwitchFullScreen(&w, placement, true);
        QVERIFY(!IsFullScreen(&w));
        QCOMPARE(w.geometry(), QRect(30, 40, 420, 310));

        // Switching on without a placement remembers the present one.
        TWindowPlacement none;
        SwitchFullScreen(&w, none, false);
        QVERIFY(IsFullScreen(&w));
        QVERIFY(none.Valid());
        QCOMPARE(none.Left, 30);
        SwitchFullScreen(&w, none, true);
        QVERIFY(!IsFullScreen(&w));

        // Unreadable numbers: no placement, nothing switched.
        TWindowPlacement bad;
        TextToMainWindow(&w, "0,0,a,b,c,d", bad);
        QVERIFY(!bad.Valid());
        QVERIFY(!IsFullScreen(&w));
    }

    void comboHistory()
    {
        QComboBox box;
        box.setEditable(true);
        box.addItems({"x", "abc"});
        box.setEditText("ABC");
        PushComboHistory({&box});
        QCOMPARE(box.count(), 2);
        QCOMPARE(box.itemText(0), QString("abc"));
        QCOMPARE(box.itemText(1), QString("x"));
        QCOMPARE(box.currentText(), QString("abc"));
        box.setEditText("new");
        PushComboHistory(&box);
        QCOMPARE(box.itemText(0), QString("new"));
        QCOMPARE(box.count(), 3);
        box.setEditText("");
        PushComboHistory(&box);
        QCOMPARE(box.count(), 3);
    }

    void radioButtonsAndLayoutHelpers()
    {
        QWidget parent;
        parent.resize(210, 100);
        std::vector<QAbstractButton*> buttons;
        for (int i = 0; i < 5; ++i) {
            auto* b = new QRadioButton(QString("Option %1").arg(i), &parent);
            b->hide();
            buttons.push_back(b);
        }
        ArrangeRadioButtons(buttons, 2);
        // Three rows, two columns of width 100, filled column by column.
        for (int i = 0; i < 5; ++i) {
            QVERIFY(!buttons[i]->isHidden());
            QCOMPARE(buttons[i]->x(), (i / 3) * 100 + 8);
            QCOMPARE(buttons[i]->width(), 100);
        }
        QCOMPARE(buttons[3]->y(), buttons[0]->y());
        QVERIFY(buttons[1]->y() > buttons[0]->y());
        QCOMPARE(buttons[2]->y() - buttons[1]->y(), buttons[1]->height());

        QLabel label("Find:", &parent);
        label.setGeometry(5, 5, 40, 20);
        QComboBox combo(&parent);
        combo.setGeometry(0, 5, 50, 20);
        WidenComboToParent(&combo, &label, 8);
        QCOMPARE(combo.x(), 53);
        QCOMPARE(combo.x() + combo.width(), 210 - 8);
        PlaceRightOf(buttons[0], &label, 4);
        QCOMPARE(buttons[0]->x(), 49);
        buttons[1]->resize(10, 20);
        FitWidthToCaption({buttons[1]});
        QCOMPARE(buttons[1]->width(), buttons[1]->fontMetrics().horizontalAdvance("Option 1") + 20);
    }

    void coloursAndFonts()
    {
        QCOMPARE(ColorToQColor(0x000000FF), QColor(255, 0, 0));
        QCOMPARE(ColorToQColor(0x00FF0000), QColor(0, 0, 255));
        QVERIFY(!ColorToQColor(clNone).isValid());
        QPalette palette;
        palette.setColor(QPalette::Base, QColor(1, 2, 3));
        palette.setColor(QPalette::Text, QColor(4, 5, 6));
        QCOMPARE(ColorToQColor(clSystemColor | 5, palette), QColor(1, 2, 3));
        QCOMPARE(ColorToQColor(clSystemColor | 8, palette), QColor(4, 5, 6));
        QVERIFY(!ColorToQColor(clSystemColor | 200, palette).isValid());
        QCOMPARE(QColorToColor(QColor(0x12, 0x34, 0x56)), 0x563412);
        QCOMPARE(QColorToColor(QColor()), clNone);

        TFontSpec spec;
        TextToFont(spec, "Courier New,10,$00FF0000,0,-13,2,1,1,0,0");
        QFont f = FontSpecToQFont(spec);
        QCOMPARE(f.pixelSize(), 13);
        QVERIFY(f.bold() && f.italic() && !f.underline());
        QVERIFY(f.fixedPitch());
        TFontSpec back = QFontToFontSpec(f, spec.Color, spec.Charset);
        QCOMPARE(FontToText(back), FontToText(spec));
    }
};

QTEST_MAIN(TestWindowSettings)
#include "test_window_settings.moc"
