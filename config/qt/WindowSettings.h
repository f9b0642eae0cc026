#pragma once
// The windows' dock sites and placements as the desktops keep them, and small layout helpers of the dialogs.
#include "config/SettingEncodings.h"

#include <QObject>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLabel;
class QMainWindow;

// A named place of a main window that toolbars or panels dock in, found by its object name as the desktop
// texts name it ("TopOuterDock", "LeftMiddleDock", ...). Qt has one toolbar area per side: its outer dock
// holds the rows nearest the window's edge, the inner dock the rows after them. Panel docks are the four
// dock-widget areas. A custom site (the Console Emulator's place in the client area) docks through its
// handler, which the window supplies.
class TDockSite : public QObject {
    Q_OBJECT
public:
    enum TKind { ToolBarRows, PanelArea, Custom };

    TDockSite(QMainWindow* owner, const QString& name, TKind kind, int area, bool inner = false);

    QMainWindow* Owner() const { return m_owner; }
    TKind Kind() const { return m_kind; }
    Qt::ToolBarArea ToolBarArea() const { return static_cast<Qt::ToolBarArea>(m_area); }
    Qt::DockWidgetArea DockArea() const { return static_cast<Qt::DockWidgetArea>(m_area); }
    bool Inner() const { return m_inner; }
    // Whether a toolbar or a dock widget can dock here.
    bool Accepts(const QWidget* panel) const;

    std::function<void(QWidget* panel)> DockHandler;  // custom sites only

private:
    QMainWindow* m_owner;
    TKind m_kind;
    int m_area;
    bool m_inner;
};

// The twelve docks of the four sides: outer toolbar dock, panel dock and inner toolbar dock of each.
void CreateStandardDockSites(QMainWindow* owner);
TDockSite* FindDockSite(const QMainWindow* owner, const QString& name);

// The dock a toolbar or dock widget is docked in; nullptr when it floats (or is in no dock).
TDockSite* CurrentDockSite(const QWidget* panel);

// Dock states of toolbars (QToolBar) and panels (QDockWidget): visible, dock, last dock, row, position,
// floating left and top, width, height. The panel's parent is the main window that owns the docks.
std::string DockPanelToText(const QWidget* panel);
void TextToDockPanel(QWidget* panel, const std::string& text, QMainWindow* owner);
// Gives a docked, shown panel the size of its text again, once its neighbours have their docks.
void ResizeDockedPanel(QWidget* panel, const std::string& text, QMainWindow* owner);

// The design order of a panel within its dock (as a dock state's row and position fields set it), for
// panels whose stored state leaves those fields empty.
void SetDockOrder(QWidget* panel, int row, int position);

// Moves panel into site (or floats it with nullptr), keeping the site's rows in order.
void DockPanelInto(QWidget* panel, TDockSite* site);

// A window rectangle that a screen shows: one lying off every screen (a monitor removed, a smaller display)
// goes to the nearest screen, one larger than its screen shrinks to it; otherwise it stays as it is.
QRect FitOntoScreens(const QRect& rect);

// Placement of a top-level window and its application; the show command is 0 for a window not to be shown.
TWindowPlacement GetWindowPlacement(const QWidget* window);
void SetWindowPlacement(QWidget* window, const TWindowPlacement& placement);

// Reads item 2 into the window; placement receives what was read (valid when the text held a rectangle),
// for the desktop manager that shows the window and for the full-screen switch.
void TextToMainWindow(QMainWindow* window, const std::string& text, TWindowPlacement& placement);
// Item 2 of the window: in full screen, "1" with the placement saved on entering it; else "0" with the
// current placement, which is also stored in placement.
std::string MainWindowToText(const QMainWindow* window, TWindowPlacement& placement);

bool IsFullScreen(const QWidget* window);
void SwitchFullScreen(QWidget* window, TWindowPlacement& placement, bool placementValid);

// A bare hidden window that learns where and how large the desktop makes a new top-level window.
class TFormDefaultPos : public QWidget {
    Q_OBJECT
public:
    TFormDefaultPos() = default;
};

// Edit history of editable combo boxes: the current text moves (or is added) to the top and is selected.
void PushComboHistory(std::initializer_list<QComboBox*> boxes);
void PushComboHistory(QComboBox* box);

// Lays radio buttons out in columns inside their common parent, column by column.
void ArrangeRadioButtons(const std::vector<QAbstractButton*>& buttons, int columns);

// Layout helpers of the dialogs.
void PlaceRightOf(QWidget* control, const QWidget* anchor, int gap);
void WidenComboToParent(QComboBox* box, const QLabel* label, int margin);
void FitWidthToCaption(QAbstractButton* control);
void FitWidthToCaption(std::initializer_list<QAbstractButton*> controls);
