#pragma once
// The desktops of the main window: loading, saving and switching them, and the running mode.
#include "config/SettingEncodings.h"
#include "project/Desktop.h"

#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMainWindow;
class QStatusBar;
class QToolBar;
class QWidget;
class TDefaultConfig;
class TDockSite;

// What the desktops need of the main window.
class IDesktopFrame {
public:
    virtual ~IDesktopFrame() = default;
    virtual QMainWindow* DesktopWindow() = 0;
    // The toolbar or panel whose dock state an item (3..12) holds.
    virtual QWidget* DesktopPanel(int item) = 0;
    virtual QString ConsoleRestoreDock() const = 0;
    virtual void SetConsoleRestoreDock(const QString& dock) = 0;
    virtual QStatusBar* DesktopStatusBar() = 0;
    // The toolbars that text style and stretch apply to: main, edit, run, desktop.
    virtual QList<QToolBar*> StyledToolbars() = 0;
    virtual QString CurrentTheme() const = 0;
    virtual void SwitchTheme(const QString& name) = 0;
};

// The docks of the four sides: outer, middle (panel) and inner dock of each, in the order added.
class TDockManager {
public:
    void AddSide(TDockSite* outer, TDockSite* middle, TDockSite* inner);
    // Layout updates of every registered dock are suspended until the outermost EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return m_updates > 0; }
    const std::vector<TDockSite*>& Outer() const { return m_outer; }
    const std::vector<TDockSite*>& Middle() const { return m_middle; }
    const std::vector<TDockSite*>& Inner() const { return m_inner; }

private:
    std::vector<TDockSite*> m_outer, m_middle, m_inner;
    int m_updates = 0;
};

// The normal and the running desktop, the named desktops of the ".dsk" files beside the INI file, and the
// main window's look (theme, text style, stretch) that goes with every desktop.
class TDesktopManager {
public:
    // The store gives the INI desktop and the look items; folder holds the ".dsk" files (empty: the INI
    // file's folder).
    TDesktopManager(IDesktopFrame& frame, TDockManager& docks, TDefaultConfig* store = nullptr,
                    std::string folder = {});
    ~TDesktopManager();

    enum TMode { Normal = 0, Running = 1 };

    // Captures the screen into the desktop of that name (empty: the mode's built-in one) for the current
    // mode. False with the reason when the name is not valid or its file cannot be written.
    bool SaveDesktop(const std::string& name, std::string* error = nullptr);
    bool SaveDesktopChecked(const std::string& name, std::string* error) { return SaveDesktop(name, error); }
    // Makes the named desktop (empty: the built-in one) current for the current mode and applies it. An
    // unknown name changes nothing.
    void LoadDesktop(const std::string& name);
    void SetMode(int mode);
    int Mode() const { return m_mode; }
    void SetModeDesktop(int mode, const std::string& name);
    void ResetToDefaults();
    // Shows the main window at the placement of the desktop (once, at start-up).
    void ShowMainWindow();

    void SetFullScreen(bool on);
    bool IsFullScreen() const;
    void SetStretch(bool on);
    bool Stretch() const { return m_stretch; }
    void SetTextStyle(int style);
    int TextStyle() const { return m_textStyle; }
    void SetTheme(const QString& name);

    int DesktopCount() const { return int(m_desktops.size()); }
    std::string DesktopName(int index) const { return m_desktops.at(index)->DesktopName(); }
    int IndexOf(const std::string& name) const;  // without regard to case; -1 when unknown
    std::string CurrentDesktopName() const { return Current()->DesktopName(); }
    std::string NormalDesktopName() const { return m_normalDesktop->DesktopName(); }
    std::string RunningDesktopName() const { return m_runningDesktop->DesktopName(); }
    bool CurrentIsDefault() const { return Current()->IsDefault(); }
    const TDesktop& NormalDesktop() const { return *m_normalDesktop; }
    const std::string& Folder() const { return m_folder; }

    // Copy, rename and remove a named desktop with its file. False with the reason.
    bool CopyDesktop(const std::string& from, const std::string& to, std::string* error);
    bool RenameDesktop(const std::string& from, const std::string& to, std::string* error);
    bool RemoveDesktop(const std::string& name, std::string* error);

    std::function<void()> OnChange;

    // The placement moved onto a screen that shows it: a rectangle outside every screen goes to the nearest
    // one, keeping its size where it fits.
    static void FitPlacementToScreens(TWindowPlacement& placement);
    // Where the main window opens when no placement is stored: two thirds of its screen's work area, centred.
    static QRect FirstStartGeometry(const QWidget* window);

private:
    TDesktop* Current() const { return m_mode == Running ? m_runningDesktop : m_normalDesktop; }
    TDesktop*& CurrentSlot() { return m_mode == Running ? m_runningDesktop : m_normalDesktop; }
    TDesktop* BuiltIn(int mode) const;
    TDesktopNormal* Find(const std::string& name) const;
    void ApplyLook();
    void ApplyCurrent();
    void ResizeDockedPanels();
    void Changed();
    QWidget* PanelOf(int item) const { return m_frame.DesktopPanel(item); }

    std::unique_ptr<TDefaultConfig> m_ownStore;  // the table defaults when there is no store
    IDesktopFrame& m_frame;
    TDockManager& m_docks;
    TDefaultConfig& m_store;
    std::string m_folder;
    TWindowPlacement m_placement;
    std::unique_ptr<TDesktopNormalDefault> m_normalDefault;
    std::unique_ptr<TDesktopRunningDefault> m_runningDefault;
    TDesktop* m_normalDesktop = nullptr;
    TDesktop* m_runningDesktop = nullptr;
    bool m_defaultApplied = false;
    bool m_stretch = false;
    std::vector<std::unique_ptr<TDesktopNormal>> m_desktops;
    int m_textStyle = 0;
    int m_mode = Normal;
};
