// The desktops of the main window.
#include "project/qt/DesktopManager.h"

#include "config/Config.h"
#include "config/Items.h"
#include "config/qt/WindowSettings.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <strings.h>

namespace {

// The dock-state items in the order they are saved and applied.
constexpr int DockItems[] = {Item::MenuToolbar,   Item::FilesWindow, Item::MessagesWindow, Item::OutputWindow,
                             Item::InputWindow,   Item::MainToolbar, Item::EditToolbar,    Item::RunToolbar,
                             Item::DesktopToolbar, Item::ConsoleEmulatorWindow};

bool SameName(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) == 0; }

}  // namespace

// ---- TDockManager ----

void TDockManager::AddSide(TDockSite* outer, TDockSite* middle, TDockSite* inner)
{
    m_outer.push_back(outer);
    m_middle.push_back(middle);
    m_inner.push_back(inner);
}

void TDockManager::BeginUpdate()
{
    if (m_updates++ == 0 && !m_outer.empty() && m_outer.front())
        m_outer.front()->Owner()->setUpdatesEnabled(false);
}

void TDockManager::EndUpdate()
{
    if (m_updates <= 0)
        return;
    if (--m_updates == 0 && !m_outer.empty() && m_outer.front()) {
        QMainWindow* owner = m_outer.front()->Owner();
        owner->setUpdatesEnabled(true);
        // Qt does not pass the re-enabling on to child windows: a panel or toolbar that began to float
        // during the hold would keep the disabled state it inherited while docked and never paint.
        for (QWidget* child : owner->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isWindow() && !child->updatesEnabled() && !child->testAttribute(Qt::WA_ForceUpdatesDisabled))
                child->setUpdatesEnabled(true);
    }
}

// ---- TDesktopManager ----

TDesktopManager::TDesktopManager(IDesktopFrame& frame, TDockManager& docks, TDefaultConfig* store, std::string folder)
    : m_ownStore(store || IniConfig ? nullptr : std::make_unique<TDefaultConfig>()), m_frame(frame), m_docks(docks),
      m_store(store ? *store : IniConfig ? *static_cast<TDefaultConfig*>(IniConfig) : *m_ownStore),
      m_folder(std::move(folder))
{
    if (m_folder.empty() && IniConfig)
        m_folder = fsys::DirectoryOf(IniConfig->FileName());
    m_normalDefault = std::make_unique<TDesktopNormalDefault>(m_store);
    m_runningDefault = std::make_unique<TDesktopRunningDefault>(
        m_store, [this]() -> const TDesktop& { return *m_normalDesktop; },
        [] {
            TDesktopRunningDefault::TScreen s;
            if (QScreen* screen = QGuiApplication::primaryScreen()) {
                s.DesktopWidth = screen->availableGeometry().width();
                s.ScreenHeight = screen->geometry().height();
            }
            return s;
        });
    m_normalDesktop = m_normalDefault.get();
    m_runningDesktop = m_runningDefault.get();
    m_stretch = m_store.ReadValue(Item::Stretch).AsBool();
    m_textStyle = std::clamp(m_store.ReadValue(Item::TextStyle).AsInt(), 0, 2);
    if (m_folder.empty())
        return;
    // Regular files only: a pipe or a device named *.dsk is no desktop.
    const QDir dir(QString::fromStdString(m_folder));
    for (const QFileInfo& info : dir.entryInfoList({"*.dsk"}, QDir::Files | QDir::Readable, QDir::Unsorted)) {
        if (!info.isFile())
            continue;
        const std::string name = info.completeBaseName().toStdString();
        if (IsValidDesktopName(name) && !Find(name))
            m_desktops.push_back(std::make_unique<TDesktopNormal>(name, m_folder, m_store));
    }
}

TDesktopManager::~TDesktopManager() = default;

TDesktop* TDesktopManager::BuiltIn(int mode) const
{
    return mode == Running ? static_cast<TDesktop*>(m_runningDefault.get()) : m_normalDefault.get();
}

TDesktopNormal* TDesktopManager::Find(const std::string& name) const
{
    for (const auto& d : m_desktops)
        if (SameName(d->DesktopName(), name))
            return d.get();
    return nullptr;
}

int TDesktopManager::IndexOf(const std::string& name) const
{
    for (size_t i = 0; i < m_desktops.size(); ++i)
        if (SameName(m_desktops[i]->DesktopName(), name))
            return int(i);
    return -1;
}

void TDesktopManager::Changed()
{
    if (OnChange)
        OnChange();
}

bool TDesktopManager::SaveDesktop(const std::string& name, std::string* error)
{
    if (!name.empty() && !IsValidDesktopName(name)) {
        if (error)
            *error = "\"" + name + "\" cannot be the name of a desktop: it names its file, so it may hold no \"/\" "
                     "and may not be \".\" or \"..\".";
        return false;
    }
    TDesktop*& slot = CurrentSlot();
    if (!SameName(name, slot->DesktopName())) {
        if (name.empty()) {
            slot = BuiltIn(m_mode);
        } else if (TDesktopNormal* existing = Find(name)) {
            slot = existing;
        } else {
            m_desktops.push_back(std::make_unique<TDesktopNormal>(name, m_folder, m_store));
            slot = m_desktops.back().get();
        }
    }
    Changed();
    TDesktop& desktop = *slot;
    QMainWindow* window = m_frame.DesktopWindow();
    desktop.WriteItem(Item::MainWindow, SettingValue(MainWindowToText(window, m_placement)));
    for (int item : DockItems)
        if (QWidget* panel = PanelOf(item))
            desktop.WriteItem(item, SettingValue(DockPanelToText(panel)));
    desktop.WriteItem(Item::ConsoleEmulatorWindowRestoreDock, SettingValue(m_frame.ConsoleRestoreDock().toStdString()));
    desktop.WriteItem(Item::Statusbar, SettingValue(!m_frame.DesktopStatusBar()->isHidden()));
    m_store.WriteValue(Item::ThemeName, SettingValue(m_frame.CurrentTheme().toStdString()));
    m_store.WriteValue(Item::TextStyle, SettingValue(int32_t(m_textStyle)));
    m_store.WriteValue(Item::Stretch, SettingValue(m_stretch));
    std::string why;
    if (!desktop.Save(&why)) {
        if (error)
            *error = "The desktop \"" + desktop.DesktopName() + "\" could not be saved: " + why;
        return false;
    }
    return true;
}

void TDesktopManager::ApplyLook()
{
    const QString theme = QString::fromStdString(m_store.ReadValue(Item::ThemeName).AsString());
    SetTheme(theme);
    SetStretch(m_store.ReadValue(Item::Stretch).AsBool());
    SetTextStyle(m_store.ReadValue(Item::TextStyle).AsInt());
}

void TDesktopManager::LoadDesktop(const std::string& name)
{
    TDesktop* chosen = nullptr;
    if (name.empty())
        chosen = BuiltIn(m_mode);
    else if (!(chosen = Find(name)))
        return;
    CurrentSlot() = chosen;
    ApplyLook();
    if (chosen == m_normalDefault.get() && m_defaultApplied) {
        Changed();
        return;
    }
    ApplyCurrent();
    Changed();
}

void TDesktopManager::ApplyCurrent()
{
    m_defaultApplied = true;
    const TDesktop& desktop = *Current();
    QMainWindow* window = m_frame.DesktopWindow();
    m_docks.BeginUpdate();
    TextToMainWindow(window, desktop.ReadItem(Item::MainWindow).AsString(), m_placement);
    if (m_placement.Valid()) {
        const TWindowPlacement before = m_placement;
        FitPlacementToScreens(m_placement);
        if (!(before == m_placement) && window->isVisible() && !::IsFullScreen(window))
            SetWindowPlacement(window, m_placement);
    }
    for (int item : DockItems)
        if (QWidget* panel = PanelOf(item))
            TextToDockPanel(panel, desktop.ReadItem(item).AsString(), window);
    ResizeDockedPanels();
    const QString restore = QString::fromStdString(desktop.ReadItem(Item::ConsoleEmulatorWindowRestoreDock).AsString());
    m_frame.SetConsoleRestoreDock(FindDockSite(window, restore) ? restore : QString());
    m_frame.DesktopStatusBar()->setVisible(desktop.ReadItem(Item::Statusbar).AsBool());
    m_docks.EndUpdate();
}

void TDesktopManager::ResizeDockedPanels()
{
    // A panel docked beside another takes its space from it: the sizes hold only once all are in place.
    QMainWindow* window = m_frame.DesktopWindow();
    for (int item : DockItems)
        if (QWidget* panel = PanelOf(item))
            ResizeDockedPanel(panel, Current()->ReadItem(item).AsString(), window);
}

void TDesktopManager::SetMode(int mode)
{
    if (mode == m_mode)
        return;
    if (Current() == m_normalDefault.get())
        SaveDesktop(std::string());
    m_mode = mode;
    if (Current() == m_normalDefault.get())
        m_defaultApplied = false;
    LoadDesktop(Current()->DesktopName());
}

void TDesktopManager::SetModeDesktop(int mode, const std::string& name)
{
    if (mode == m_mode)
        return LoadDesktop(name);
    TDesktop*& slot = mode == Running ? m_runningDesktop : m_normalDesktop;
    if (name.empty())
        slot = BuiltIn(mode);
    else if (TDesktopNormal* d = Find(name))
        slot = d;
    else
        return;
    Changed();
}

void TDesktopManager::ResetToDefaults()
{
    m_normalDesktop->Assign(TDesktopNormalDefaultSettings());
    m_runningDesktop = m_runningDefault.get();
    m_defaultApplied = false;
    LoadDesktop(Current()->DesktopName());
}

void TDesktopManager::ShowMainWindow()
{
    QMainWindow* window = m_frame.DesktopWindow();
    bool placeAfterShow = false;
    if (m_placement.Valid()) {
        FitPlacementToScreens(m_placement);
        const QRect normal(m_placement.Left, m_placement.Top, m_placement.Right - m_placement.Left,
                           m_placement.Bottom - m_placement.Top);
        if (::IsFullScreen(window)) {
            // the window manager sizes it
        } else if (m_placement.ShowCmd == SW_SHOWMAXIMIZED) {
            window->setGeometry(normal);
            placeAfterShow = true;
        } else {
            window->setGeometry(normal);
        }
        if (m_placement.ShowCmd == SW_SHOWMAXIMIZED)
            window->setWindowState((window->windowState() & Qt::WindowFullScreen) | Qt::WindowMaximized);
        else if (m_placement.ShowCmd == SW_SHOWMINIMIZED || m_placement.ShowCmd == SW_MINIMIZE)
            window->setWindowState((window->windowState() & Qt::WindowFullScreen) | Qt::WindowMinimized);
    } else if (!::IsFullScreen(window)) {
        // Nothing stored (the first start): two thirds of the screen, in its middle, so that the editor and
        // the panels have room from the start.
        window->setGeometry(FirstStartGeometry(window));
    }
    window->show();
    if (placeAfterShow)
        SetWindowPlacement(window, m_placement);
    // Floating panels were shown before the frame was on screen: the window manager took them for windows
    // of no owner, and the frame opened over them. Shown again now, they are its tool windows above it.
    for (QDockWidget* dock : window->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!dock->isFloating() || !dock->isVisible())
            continue;
        if (QWindow* handle = dock->windowHandle(); handle && window->windowHandle())
            handle->setTransientParent(window->windowHandle());
        dock->hide();
        dock->show();
        dock->raise();
    }
    // The panels were sized while the window still had its design size, too small to give them the
    // desktop's sizes: the rest had gone to the editors.
    ResizeDockedPanels();
}

QRect TDesktopManager::FirstStartGeometry(const QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return window->geometry();
    const QRect area = screen->availableGeometry();
    const QSize size =
        QSize(area.width() * 2 / 3, area.height() * 2 / 3).expandedTo(window->minimumSizeHint()).boundedTo(area.size());
    QRect r(QPoint(), size);
    r.moveCenter(area.center());
    return r;
}

void TDesktopManager::FitPlacementToScreens(TWindowPlacement& p)
{
    const QRect r = FitOntoScreens(QRect(p.Left, p.Top, p.Right - p.Left, p.Bottom - p.Top));
    p.Left = r.left();
    p.Top = r.top();
    p.Right = r.left() + r.width();
    p.Bottom = r.top() + r.height();
}

void TDesktopManager::SetFullScreen(bool on)
{
    QMainWindow* window = m_frame.DesktopWindow();
    if (on == ::IsFullScreen(window))
        return;
    SwitchFullScreen(window, m_placement, m_placement.Valid());
}

bool TDesktopManager::IsFullScreen() const { return ::IsFullScreen(m_frame.DesktopWindow()); }

void TDesktopManager::SetStretch(bool on)
{
    m_stretch = on;
    for (QToolBar* bar : m_frame.StyledToolbars()) {
        // A stretched toolbar takes the rest of its row.
        bar->setSizePolicy(on ? QSizePolicy::Expanding : QSizePolicy::Preferred, bar->sizePolicy().verticalPolicy());
        bar->updateGeometry();
    }
}

void TDesktopManager::SetTextStyle(int style)
{
    m_textStyle = std::clamp(style, 0, 2);
    static const Qt::ToolButtonStyle styles[] = {Qt::ToolButtonIconOnly, Qt::ToolButtonTextBesideIcon,
                                                 Qt::ToolButtonTextUnderIcon};
    const QList<QToolBar*> bars = m_frame.StyledToolbars();
    for (QToolBar* bar : bars)
        bar->setUpdatesEnabled(false);
    for (QToolBar* bar : bars)
        bar->setToolButtonStyle(styles[m_textStyle]);
    for (QToolBar* bar : bars) {
        bar->setUpdatesEnabled(true);
        bar->updateGeometry();
    }
}

void TDesktopManager::SetTheme(const QString& name)
{
    if (name != m_frame.CurrentTheme())
        m_frame.SwitchTheme(name);
}

bool TDesktopManager::CopyDesktop(const std::string& from, const std::string& to, std::string* error)
{
    TDesktopNormal* source = Find(from);
    if (!source || !IsValidDesktopName(to) || Find(to)) {
        if (error)
            *error = !source ? "There is no desktop \"" + from + "\"."
                     : Find(to) ? "A desktop \"" + to + "\" exists already."
                                : "\"" + to + "\" cannot be the name of a desktop.";
        return false;
    }
    auto copy = std::make_unique<TDesktopNormal>(to, m_folder, m_store);
    copy->Assign(*source);
    std::string why;
    if (!copy->Save(&why)) {
        if (error)
            *error = "The desktop \"" + to + "\" could not be saved: " + why;
        return false;
    }
    m_desktops.push_back(std::move(copy));
    Changed();
    return true;
}

bool TDesktopManager::RenameDesktop(const std::string& from, const std::string& to, std::string* error)
{
    TDesktopNormal* desktop = Find(from);
    TDesktopNormal* clash = Find(to);
    if (!desktop || !IsValidDesktopName(to) || (clash && clash != desktop)) {
        if (error)
            *error = !desktop ? "There is no desktop \"" + from + "\"."
                     : clash  ? "A desktop \"" + to + "\" exists already."
                              : "\"" + to + "\" cannot be the name of a desktop.";
        return false;
    }
    const QString oldFile = QString::fromStdString(desktop->FileName());
    const QString newFile = QString::fromStdString(DesktopFileName(m_folder, to));
    if (QFile::exists(oldFile) && oldFile != newFile) {
        // A file of the new name that is no desktop of ours (say, not readable) is not replaced.
        if (QFile::exists(newFile) && oldFile.compare(newFile, Qt::CaseInsensitive) != 0) {
            if (error)
                *error = "The file " + newFile.toStdString() + " exists already.";
            return false;
        }
        QFile file(oldFile);
        if (!file.rename(newFile)) {
            if (error)
                *error = "The desktop file could not be renamed: " + file.errorString().toStdString();
            return false;
        }
    }
    desktop->Rename(to, m_folder);
    Changed();
    return true;
}

bool TDesktopManager::RemoveDesktop(const std::string& name, std::string* error)
{
    const int index = IndexOf(name);
    if (index < 0) {
        if (error)
            *error = "There is no desktop \"" + name + "\".";
        return false;
    }
    TDesktopNormal* desktop = m_desktops[index].get();
    QFile file(QString::fromStdString(desktop->FileName()));
    if (file.exists() && !file.remove()) {
        if (error)
            *error = "The desktop file could not be deleted: " + file.errorString().toStdString();
        return false;
    }
    // The arrangement on screen stays; it is now the built-in desktop's.
    if (m_normalDesktop == desktop) {
        m_normalDesktop = m_normalDefault.get();
        m_defaultApplied = m_mode == Normal;
    }
    if (m_runningDesktop == desktop)
        m_runningDesktop = m_runningDefault.get();
    m_desktops.erase(m_desktops.begin() + index);
    Changed();
    return true;
}
