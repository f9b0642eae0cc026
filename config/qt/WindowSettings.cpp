// The windows' dock sites and placements as the desktops keep them, and small layout helpers of the dialogs.
#include "config/qt/WindowSettings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDockWidget>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QToolBar>

#include <algorithm>
#include <climits>
#include <optional>
#include <tuple>

namespace {

// Dynamic properties that a panel keeps between dockings.
const char* const kDockProp = "velmoDock";
const char* const kLastDockProp = "velmoLastDock";
const char* const kRowProp = "velmoDockRow";
const char* const kPosProp = "velmoDockPos";
const char* const kFloatLeftProp = "velmoFloatLeft";
const char* const kFloatTopProp = "velmoFloatTop";

QMainWindow* OwnerOf(const QWidget* panel)
{
    for (QWidget* p = panel ? panel->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* w = qobject_cast<QMainWindow*>(p))
            return w;
    return nullptr;
}

int IntProp(const QWidget* w, const char* name)
{
    return w->property(name).toInt();
}

bool Horizontal(Qt::ToolBarArea a)
{
    return a == Qt::TopToolBarArea || a == Qt::BottomToolBarArea;
}

// Toolbar and dock-widget areas share their values (left 1, right 2, top 4, bottom 8).
QString SideName(int area)
{
    switch (area) {
    case Qt::TopToolBarArea: return "Top";
    case Qt::LeftToolBarArea: return "Left";
    case Qt::RightToolBarArea: return "Right";
    default: return "Bottom";
    }
}
static_assert(int(Qt::TopToolBarArea) == int(Qt::TopDockWidgetArea) &&
              int(Qt::LeftToolBarArea) == int(Qt::LeftDockWidgetArea) &&
              int(Qt::RightToolBarArea) == int(Qt::RightDockWidgetArea) &&
              int(Qt::BottomToolBarArea) == int(Qt::BottomDockWidgetArea));

int AreaOf(QMainWindow* owner, QToolBar* tb)
{
    return owner->toolBarArea(tb);
}
int AreaOf(QMainWindow* owner, QDockWidget* dw)
{
    return owner->dockWidgetArea(dw);
}

// The toolbars or dock widgets docked in one area of the window (floating ones are windows of their own).
template <class T>
std::vector<T*> DockedIn(QMainWindow* owner, int area)
{
    std::vector<T*> out;
    for (T* panel : owner->findChildren<T*>(Qt::FindDirectChildrenOnly))
        if (!panel->isWindow() && AreaOf(owner, panel) == area)
            out.push_back(panel);
    return out;
}

// Re-adds the area's toolbars row by row: the outer dock's rows first, then the inner dock's.
void ArrangeToolBarArea(QMainWindow* owner, Qt::ToolBarArea area, QToolBar* extra)
{
    auto bars = DockedIn<QToolBar>(owner, area);
    if (extra && std::find(bars.begin(), bars.end(), extra) == bars.end())
        bars.push_back(extra);
    // (inner dock, row, position): the first two make the line.
    auto key = [](QToolBar* tb) {
        auto* site = FindDockSite(OwnerOf(tb), tb->property(kDockProp).toString());
        return std::make_tuple(site && site->Inner() ? 1 : 0, IntProp(tb, kRowProp), IntProp(tb, kPosProp));
    };
    auto line = [&](QToolBar* tb) { return std::make_pair(std::get<0>(key(tb)), std::get<1>(key(tb))); };
    std::stable_sort(bars.begin(), bars.end(), [&](QToolBar* a, QToolBar* b) { return key(a) < key(b); });
    std::vector<bool> hidden;
    for (QToolBar* tb : bars) {
        hidden.push_back(tb->isHidden());
        owner->removeToolBar(tb);
    }
    for (size_t i = 0; i < bars.size(); ++i) {
        if (i > 0 && line(bars[i]) != line(bars[i - 1]))
            owner->addToolBarBreak(area);
        owner->addToolBar(area, bars[i]);
        bars[i]->setHidden(hidden[i]);
    }
}

// Row and position of a docked panel as laid out now; the stored ones while the window is not shown.
std::pair<int, int> CurrentRowAndPos(const QWidget* panel, TDockSite* site)
{
    QMainWindow* owner = site->Owner();
    if (!owner->isVisible() || site->Kind() == TDockSite::Custom)
        return {IntProp(panel, kRowProp), IntProp(panel, kPosProp)};
    if (auto* tb = qobject_cast<const QToolBar*>(panel)) {
        const bool horizontal = Horizontal(site->ToolBarArea());
        std::vector<int> lines;
        for (QToolBar* other : DockedIn<QToolBar>(owner, site->ToolBarArea()))
            if (CurrentDockSite(other) == site)
                lines.push_back(horizontal ? other->y() : other->x());
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        const int line = horizontal ? tb->y() : tb->x();
        const int row = static_cast<int>(std::lower_bound(lines.begin(), lines.end(), line) - lines.begin());
        return {row, horizontal ? tb->x() : tb->y()};
    }
    const bool vertical = site->DockArea() == Qt::LeftDockWidgetArea || site->DockArea() == Qt::RightDockWidgetArea;
    int origin = INT_MAX;
    for (QDockWidget* other : DockedIn<QDockWidget>(owner, site->DockArea()))
        origin = std::min(origin, vertical ? other->y() : other->x());
    const int at = vertical ? panel->y() : panel->x();
    return {0, origin == INT_MAX ? 0 : at - origin};
}

}  // namespace

// ---- dock sites ----

TDockSite::TDockSite(QMainWindow* owner, const QString& name, TKind kind, int area, bool inner)
    : QObject(owner), m_owner(owner), m_kind(kind), m_area(area), m_inner(inner)
{
    setObjectName(name);
}

bool TDockSite::Accepts(const QWidget* panel) const
{
    switch (m_kind) {
    case ToolBarRows: return qobject_cast<const QToolBar*>(panel) != nullptr;
    case PanelArea: return qobject_cast<const QDockWidget*>(panel) != nullptr;
    case Custom: return static_cast<bool>(DockHandler);
    }
    return false;
}

void CreateStandardDockSites(QMainWindow* owner)
{
    const std::pair<Qt::ToolBarArea, Qt::DockWidgetArea> sides[] = {
        {Qt::TopToolBarArea, Qt::TopDockWidgetArea},
        {Qt::LeftToolBarArea, Qt::LeftDockWidgetArea},
        {Qt::RightToolBarArea, Qt::RightDockWidgetArea},
        {Qt::BottomToolBarArea, Qt::BottomDockWidgetArea},
    };
    for (auto [bars, panels] : sides) {
        const QString side = SideName(bars);
        new TDockSite(owner, side + "OuterDock", TDockSite::ToolBarRows, bars, false);
        new TDockSite(owner, side + "MiddleDock", TDockSite::PanelArea, panels);
        new TDockSite(owner, side + "InnerDock", TDockSite::ToolBarRows, bars, true);
    }
}

TDockSite* FindDockSite(const QMainWindow* owner, const QString& name)
{
    if (!owner || name.isEmpty())
        return nullptr;
    return owner->findChild<TDockSite*>(name, Qt::FindDirectChildrenOnly);
}

TDockSite* CurrentDockSite(const QWidget* panel)
{
    QMainWindow* owner = OwnerOf(panel);
    if (!owner || panel->isWindow())
        return nullptr;
    TDockSite* named = FindDockSite(owner, panel->property(kDockProp).toString());
    if (auto* tb = qobject_cast<const QToolBar*>(panel)) {
        const Qt::ToolBarArea area = owner->toolBarArea(const_cast<QToolBar*>(tb));
        if (area == Qt::NoToolBarArea)
            return nullptr;
        if (named && named->Kind() == TDockSite::ToolBarRows && named->ToolBarArea() == area)
            return named;
        return FindDockSite(owner, SideName(area) + "OuterDock");
    }
    if (auto* dw = qobject_cast<const QDockWidget*>(panel)) {
        if (dw->isFloating())
            return nullptr;
        const Qt::DockWidgetArea area = owner->dockWidgetArea(const_cast<QDockWidget*>(dw));
        if (area == Qt::NoDockWidgetArea)
            return named && named->Kind() == TDockSite::Custom ? named : nullptr;
        return FindDockSite(owner, SideName(area) + "MiddleDock");
    }
    return named && named->Kind() == TDockSite::Custom ? named : nullptr;
}

void SetDockOrder(QWidget* panel, int row, int position)
{
    panel->setProperty(kRowProp, row);
    panel->setProperty(kPosProp, position);
}

void DockPanelInto(QWidget* panel, TDockSite* site)
{
    QMainWindow* owner = OwnerOf(panel);
    if (!owner)
        return;
    const bool hidden = panel->isHidden();
    auto* tb = qobject_cast<QToolBar*>(panel);
    auto* dw = qobject_cast<QDockWidget*>(panel);
    if (!site) {
        if (tb && !tb->isWindow()) {
            owner->removeToolBar(tb);
            tb->setWindowFlags(Qt::Tool);
        } else if (dw && !dw->isFloating()) {
            if (owner->dockWidgetArea(dw) == Qt::NoDockWidgetArea)
                owner->addDockWidget(Qt::LeftDockWidgetArea, dw);
            dw->setFloating(true);
        }
        panel->setProperty(kDockProp, QString());
    } else {
        panel->setProperty(kDockProp, site->objectName());
        panel->setProperty(kLastDockProp, site->objectName());
        if (site->Kind() == TDockSite::Custom) {
            site->DockHandler(panel);
        } else if (tb) {
            if (tb->isWindow())
                tb->setWindowFlags(Qt::Widget);
            ArrangeToolBarArea(owner, site->ToolBarArea(), tb);
        } else if (dw) {
            if (dw->isFloating())
                dw->setFloating(false);
            owner->addDockWidget(site->DockArea(), dw);
            // Panels placed later in the dock follow this one.
            std::vector<QDockWidget*> later;
            for (QDockWidget* other : DockedIn<QDockWidget>(owner, site->DockArea()))
                if (other != dw && std::make_pair(IntProp(other, kRowProp), IntProp(other, kPosProp)) >
                                       std::make_pair(IntProp(dw, kRowProp), IntProp(dw, kPosProp)))
                    later.push_back(other);
            std::stable_sort(later.begin(), later.end(), [](QDockWidget* a, QDockWidget* b) {
                return std::make_pair(IntProp(a, kRowProp), IntProp(a, kPosProp)) <
                       std::make_pair(IntProp(b, kRowProp), IntProp(b, kPosProp));
            });
            for (QDockWidget* other : later) {
                const bool otherHidden = other->isHidden();
                owner->addDockWidget(site->DockArea(), other);
                other->setHidden(otherHidden);
            }
        }
    }
    panel->setHidden(hidden);
}

std::string DockPanelToText(const QWidget* panel)
{
    TDockSite* site = CurrentDockSite(panel);
    QString last = panel->property(kLastDockProp).toString();
    int row = IntProp(panel, kRowProp), pos = IntProp(panel, kPosProp);
    int left = IntProp(panel, kFloatLeftProp), top = IntProp(panel, kFloatTopProp);
    if (site) {
        last = site->objectName();
        std::tie(row, pos) = CurrentRowAndPos(panel, site);
    } else if (panel->isWindow()) {
        left = panel->x();
        top = panel->y();
    }
    const std::string sep = ",";
    return std::string(panel->isHidden() ? "0" : "1") + sep + (site ? site->objectName().toStdString() : "") + sep +
           last.toStdString() + sep + std::to_string(row) + sep + std::to_string(pos) + sep + std::to_string(left) +
           sep + std::to_string(top) + sep + std::to_string(panel->width()) + sep + std::to_string(panel->height());
}

namespace {

// A width or height field of a dock state; sizes below one pixel are no sizes.
std::optional<int> StoredSize(const std::string& field)
{
    std::optional<int> size = ReadIntField(field);
    if (size && *size < 1)
        size.reset();
    return size;
}

// A panel in a dock area takes the stored size, never more than the screen.
void ResizeDocked(QWidget* panel, TDockSite* site, std::optional<int> width, std::optional<int> height,
                  QMainWindow* owner)
{
    auto* dw = qobject_cast<QDockWidget*>(panel);
    if (!dw || site->Kind() != TDockSite::PanelArea)
        return;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        if (width)
            width = std::min(*width, screen->availableGeometry().width());
        if (height)
            height = std::min(*height, screen->availableGeometry().height());
    }
    if (width)
        owner->resizeDocks({dw}, {*width}, Qt::Horizontal);
    if (height)
        owner->resizeDocks({dw}, {*height}, Qt::Vertical);
    if (width || height)
        dw->resize(width.value_or(dw->width()), height.value_or(dw->height()));
}

}  // namespace

void TextToDockPanel(QWidget* panel, const std::string& text, QMainWindow* owner)
{
    TFieldList f;
    SplitFields(text, f, 9);
    const bool visible = ReadBoolField(f[0], false);
    if (!visible)
        panel->hide();
    if (auto row = ReadIntField(f[3]))
        panel->setProperty(kRowProp, *row);
    if (auto pos = ReadIntField(f[4]))
        panel->setProperty(kPosProp, *pos);
    TDockSite* site = FindDockSite(owner, QString::fromStdString(f[1]));
    if (site && !site->Accepts(panel))
        site = nullptr;
    DockPanelInto(panel, site);
    TDockSite* last = FindDockSite(owner, QString::fromStdString(f[2]));
    panel->setProperty(kLastDockProp, last ? last->objectName() : QString());
    auto left = ReadIntField(f[5]), top = ReadIntField(f[6]);
    if (left && top) {
        panel->setProperty(kFloatLeftProp, *left);
        panel->setProperty(kFloatTopProp, *top);
        if (!site)
            panel->move(*left, *top);
    }
    auto width = StoredSize(f[7]), height = StoredSize(f[8]);
    if (!site) {
        if (width || height)
            panel->resize(width.value_or(panel->width()), height.value_or(panel->height()));
        // A floating panel stays where a screen shows it.
        if (panel->isWindow()) {
            const QRect frame = panel->frameGeometry();
            const QRect fitted = FitOntoScreens(frame);
            if (fitted != frame) {
                panel->resize(panel->size() - (frame.size() - fitted.size()));
                panel->move(fitted.topLeft());
            }
        }
    } else {
        ResizeDocked(panel, site, width, height, owner);
    }
    if (visible)
        panel->show();
}

void ResizeDockedPanel(QWidget* panel, const std::string& text, QMainWindow* owner)
{
    TFieldList f;
    SplitFields(text, f, 9);
    if (TDockSite* site = CurrentDockSite(panel); site && !panel->isHidden())
        ResizeDocked(panel, site, StoredSize(f[7]), StoredSize(f[8]), owner);
}

// ---- main window ----

QRect FitOntoScreens(const QRect& rect)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return rect;
    QRect r(rect.topLeft(), QSize(std::max(1, rect.width()), std::max(1, rect.height())));
    // The screen that shows most of it, else the nearest one.
    QScreen* best = nullptr;
    long long bestArea = 0, bestDistance = LLONG_MAX;
    for (QScreen* s : screens) {
        const QRect g = s->availableGeometry();
        const QRect common = g.intersected(r);
        const long long area = common.isEmpty() ? 0 : (long long)common.width() * common.height();
        const long long dx = std::max({(long long)g.left() - r.right(), (long long)r.left() - g.right(), 0LL});
        const long long dy = std::max({(long long)g.top() - r.bottom(), (long long)r.top() - g.bottom(), 0LL});
        const long long distance = dx * dx + dy * dy;
        if (area > bestArea || (bestArea == 0 && area == 0 && distance < bestDistance)) {
            best = s;
            bestArea = area;
            bestDistance = distance;
        }
    }
    const QRect g = best->availableGeometry();
    const QRect common = g.intersected(r);
    // Visible enough when the title bar can be grabbed and the window is not much larger than its screen
    // (a frame's width more is fine).
    constexpr int slack = 64;
    if (r.width() <= g.width() + slack && r.height() <= g.height() + slack && common.width() >= std::min(r.width(), 64) &&
        common.height() >= std::min(r.height(), 32))
        return r;
    r.setWidth(std::min(r.width(), g.width()));
    r.setHeight(std::min(r.height(), g.height()));
    r.moveLeft(std::clamp(r.left(), g.left(), g.left() + g.width() - r.width()));
    r.moveTop(std::clamp(r.top(), g.top(), g.top() + g.height() - r.height()));
    return r;
}

TWindowPlacement GetWindowPlacement(const QWidget* window)
{
    TWindowPlacement p;
    p.MarkValid();
    const Qt::WindowStates state = window->windowState();
    p.ShowCmd = (state & Qt::WindowMinimized) ? SW_SHOWMINIMIZED
                : (state & Qt::WindowMaximized) ? SW_SHOWMAXIMIZED
                                                : SW_SHOWNORMAL;
    QRect r = window->normalGeometry();
    if (!r.isValid() || (state & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) == 0)
        r = window->geometry();
    p.Left = r.left();
    p.Top = r.top();
    p.Right = r.left() + r.width();
    p.Bottom = r.top() + r.height();
    return p;
}

namespace {

// Normal rectangle and state; a hidden window is shown only when show is set.
void ApplyPlacement(QWidget* window, const TWindowPlacement& placement, bool show)
{
    const Qt::WindowStates keep = window->windowState() & Qt::WindowFullScreen;
    Qt::WindowStates state = window->windowState();
    switch (placement.ShowCmd) {
    case SW_HIDE: break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: state = keep | Qt::WindowMinimized; break;
    case SW_SHOWMAXIMIZED: state = keep | Qt::WindowMaximized; break;
    default: state = keep; break;
    }
    // A maximized window on screen that stays maximized is left alone: taking the state away and giving
    // it back only to set a normal rectangle that does not show races the window manager, and Qt then
    // lays the contents out at the normal size in a corner of the maximized frame.
    const Qt::WindowStates shapes = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;
    const Qt::WindowStates current = window->windowState() & shapes;
    if (window->isVisible() && (current & Qt::WindowMaximized) && (state & shapes) == current)
        return;
    window->setWindowState(keep);
    window->setGeometry(placement.Left, placement.Top, placement.Right - placement.Left,
                        placement.Bottom - placement.Top);
    window->setWindowState(state);
    if (show && !window->isVisible())
        window->show();
}

}  // namespace

void SetWindowPlacement(QWidget* window, const TWindowPlacement& placement)
{
    ApplyPlacement(window, placement, placement.ShowCmd != SW_HIDE);
}

void TextToMainWindow(QMainWindow* window, const std::string& text, TWindowPlacement& placement)
{
    TFieldList f;
    SplitFields(text, f, 6);
    if (f[2].empty() || f[3].empty() || f[4].empty() || f[5].empty()) {
        window->setWindowState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        if (window->testAttribute(Qt::WA_WState_Created)) {
            TFormDefaultPos probe;
            probe.winId();
            window->resize(probe.size());
        }
        // Leaves the position to the desktop, as for any new window.
        window->setAttribute(Qt::WA_Moved, false);
        return;
    }
    window->setAttribute(Qt::WA_Moved, true);
    const bool wantFullScreen = ReadBoolField(f[0], false);
    const bool switching = wantFullScreen != IsFullScreen(window);
    bool valid = false;
    auto left = ReadIntField(f[2]), top = ReadIntField(f[3]), width = ReadIntField(f[4]), height = ReadIntField(f[5]);
    if (left && top && width && height) {
        placement = GetWindowPlacement(window);
        placement.Left = *left;
        placement.Top = *top;
        placement.Right = *left + *width;
        placement.Bottom = *top + *height;
        placement.Flags = 0;
        if (auto state = ReadIntField(f[1])) {
            static const uint32_t commands[] = {SW_SHOWNORMAL, SW_MINIMIZE, SW_SHOWMAXIMIZED};
            if (*state >= 0 && *state <= 2)
                placement.ShowCmd = commands[*state];
        }
        if (!switching && window->isVisible())
            SetWindowPlacement(window, placement);
        valid = true;
    }
    if (switching)
        SwitchFullScreen(window, placement, valid);
}

std::string MainWindowToText(const QMainWindow* window, TWindowPlacement& placement)
{
    if (IsFullScreen(window))
        return PlacementToText(true, placement);
    placement = GetWindowPlacement(window);
    return PlacementToText(false, placement);
}

bool IsFullScreen(const QWidget* window)
{
    return window->windowState() & Qt::WindowFullScreen;
}

void SwitchFullScreen(QWidget* window, TWindowPlacement& placement, bool placementValid)
{
    if (IsFullScreen(window)) {
        window->setWindowState(window->windowState() & ~Qt::WindowFullScreen);
        if (placement.Valid())
            SetWindowPlacement(window, placement);
        return;
    }
    if (!placementValid)
        placement = GetWindowPlacement(window);
    if (placementValid && placement.ShowCmd != GetWindowPlacement(window).ShowCmd)
        ApplyPlacement(window, placement, false);
    // The window manager's full-screen state takes the caption and frame away and covers the screen.
    window->setWindowState(window->windowState() | Qt::WindowFullScreen);
}

// ---- dialogs ----

void PushComboHistory(QComboBox* box)
{
    if (!box)
        return;
    const QString text = box->currentText();
    if (text.isEmpty())
        return;
    const int found = box->findText(text, Qt::MatchFixedString);  // case-insensitive
    if (found < 0) {
        box->insertItem(0, text);
    } else if (found > 0) {
        const QString stored = box->itemText(found);
        box->removeItem(found);
        box->insertItem(0, stored);
    }
    box->setCurrentIndex(0);
}

void PushComboHistory(std::initializer_list<QComboBox*> boxes)
{
    for (QComboBox* box : boxes)
        PushComboHistory(box);
}

void ArrangeRadioButtons(const std::vector<QAbstractButton*>& buttons, int columns)
{
    if (buttons.empty() || columns <= 0)
        return;
    QWidget* parent = buttons.front()->parentWidget();
    if (!parent)
        return;
    const int n = static_cast<int>(buttons.size());
    const int h = QFontMetrics(parent->font()).height();
    const int rows = (n + columns - 1) / columns;
    const int w = (parent->width() - 10) / columns;
    const int free = parent->height() - h - 5;
    const int rh = free / rows;
    const int t = (free % rows) / 2 + h + 1;
    const bool rtl = parent->layoutDirection() == Qt::RightToLeft;
    parent->setUpdatesEnabled(false);
    for (int i = 0; i < n; ++i) {
        int left = (i / rows) * w + 8;
        if (rtl)
            left = parent->contentsRect().width() - left - w;
        buttons[i]->setGeometry(left, (i % rows) * rh + t, w, rh);
        buttons[i]->setVisible(true);
    }
    parent->setUpdatesEnabled(true);
}

void PlaceRightOf(QWidget* control, const QWidget* anchor, int gap)
{
    control->move(anchor->x() + anchor->width() + gap, control->y());
}

void WidenComboToParent(QComboBox* box, const QLabel* label, int margin)
{
    const int left = label->x() + label->width() + margin;
    box->setGeometry(left, box->y(), box->parentWidget()->contentsRect().width() - left - margin, box->height());
}

void FitWidthToCaption(QAbstractButton* control)
{
    control->resize(QFontMetrics(control->font()).horizontalAdvance(control->text()) + control->height(),
                    control->height());
}

void FitWidthToCaption(std::initializer_list<QAbstractButton*> controls)
{
    for (QAbstractButton* c : controls)
        FitWidthToCaption(c);
}
