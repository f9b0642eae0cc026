// The looks of the program.
#include "app/qt/Themes.h"

#include <QApplication>

namespace themes {
namespace {

QString g_current = "Default";

struct TTheme {
    const char* name;
    const char* sheet;
};

// Each look differs in the bars, the menus and the frame's client area, so that a change is plain to see. A
// hovered tool button changes only its background: a border of its own would give it another box, and a
// toolbar laid out while the pointer rests on a button (as when a run starts from it) kept that button
// narrower, its drop-down arrow moved, after the pointer had gone.
const TTheme kThemes[] = {
    {"Default", ""},
    {"Aluminum",
     "QMainWindow, QToolBar, QMenuBar, QStatusBar, QDockWidget::title {"
     " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f4f4, stop:0.5 #d8d8d8, stop:1 #bcbcbc); }"
     "QMdiArea { background: #8c8c8c; }"
     "QMenuBar::item:selected { background: #a8a8a8; border: 1px solid #6c6c6c; }"
     "QToolButton:hover { background: #a8a8a8; }"
     "QDockWidget::title { padding: 3px; }"},
    {"Office2003",
     "QMainWindow, QStatusBar { background: #c4daf8; }"
     "QToolBar, QMenuBar, QDockWidget::title {"
     " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e3effe, stop:1 #9ebfef); }"
     "QMdiArea { background: #6b8fcc; }"
     "QMenuBar::item:selected {"
     " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff2c8, stop:1 #ffd58c); border: 1px solid #000080; }"
     "QToolButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff2c8, stop:1 #ffd58c); }"
     "QDockWidget::title { padding: 3px; }"},
    {"OfficeXP",
     "QMainWindow, QToolBar, QMenuBar, QStatusBar, QDockWidget::title { background: #ece9d8; }"
     "QMdiArea { background: #808080; }"
     "QMenuBar::item:selected { background: #c1d2ee; border: 1px solid #316ac5; }"
     "QToolButton:hover { background: #c1d2ee; }"
     "QDockWidget::title { padding: 3px; border-bottom: 1px solid #aca899; }"},
    {"Stripes",
     "QMainWindow, QToolBar, QMenuBar, QStatusBar, QDockWidget::title {"
     " background: qlineargradient(spread:repeat, x1:0, y1:0, x2:0, y2:4, stop:0 #eeeeee, stop:0.49 #eeeeee,"
     " stop:0.5 #d6d6d6, stop:1 #d6d6d6); }"
     "QMdiArea { background: qlineargradient(spread:repeat, x1:0, y1:0, x2:12, y2:12, stop:0 #5a6e82,"
     " stop:0.49 #5a6e82, stop:0.5 #4a5e72, stop:1 #4a5e72); }"
     "QMenuBar::item:selected { background: #ffffff; border: 1px solid #404040; }"
     "QToolButton:hover { background: #ffffff; }"
     "QDockWidget::title { padding: 3px; }"},
};

// A style-sheet background reaches a tool bar only with a border of its own: without one the platform
// style fills the bar with the brush's plain colour, which is black for a gradient.
const char* const kToolBarFill = "QToolBar { border: none; }";

const char* const kFlatMenus =
    "QMenu { background: #fcfcfc; border: 1px solid #808080; }"
    "QMenu::item { padding: 3px 24px 3px 24px; }"
    "QMenu::item:selected { background: #c1d2ee; color: black; }"
    "QMenu::separator { height: 1px; background: #c0c0c0; margin: 2px 4px; }";

}  // namespace

QStringList Names()
{
    QStringList names;
    for (const TTheme& theme : kThemes)
        names << theme.name;
    return names;
}

QString StyleSheet(const QString& name, int flatMenuStyle)
{
    QString sheet;
    bool isDefault = true;
    for (const TTheme& theme : kThemes)
        if (name == theme.name) {
            sheet = theme.sheet;
            isDefault = name == "Default";
        }
    if (!isDefault)
        sheet += kToolBarFill;
    const int flat = flatMenuStyle & 0x7F;
    if (flat == 1 || (flat == 0 && !isDefault))
        sheet += kFlatMenus;
    return sheet;
}

void Apply(const QString& name, int flatMenuStyle)
{
    g_current = Names().contains(name) ? name : QString("Default");
    const QString sheet = StyleSheet(g_current, flatMenuStyle);
    if (qApp->styleSheet() != sheet)
        qApp->setStyleSheet(sheet);
}

QString Current() { return g_current; }

}  // namespace themes
