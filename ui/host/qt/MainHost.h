#pragma once
// What the main window offers the modules plugged into it (commands, panels, options, printing): a few
// small interfaces, each for one thing a module may need, gathered by IMainCore; and IMainModule, which a
// module implements to be told what the window does. Modules see the window only through these, never
// through its class, so that a new panel or command ties itself to what it uses and nothing else.
#include <QList>
#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QDockWidget;
class QMainWindow;
class QMdiArea;
class QMenu;
class QMenuBar;
class QObject;
class QStatusBar;
class QToolBar;
class QWidget;
class TCustomSource;
class TDesktopManager;
class TDockManager;
class TFileDialogSpec;
class TPrintCommands;
class TSearchCommands;
class TStreakSynEdit;
class TSynFortranSyn;
class TfrmEditor;
struct TPrintedSource;
enum class TRule;

// The page the user works on, and the editor windows around it.
class IActivePage {
public:
    virtual ~IActivePage() = default;
    virtual TCustomSource* ActiveEntry() const = 0;
    virtual TStreakSynEdit* ActiveEditorControl() const = 0;  // none without an editor window
    virtual TfrmEditor* ActiveEditorWindow() const = 0;
    virtual QList<TfrmEditor*> EditorWindows() const = 0;    // in MDI child order
    virtual QList<TStreakSynEdit*> Pages() const = 0;        // every page of every editor window
    virtual TCustomSource* PagesMenuEntry() const = 0;       // the entry the page menu was opened on
};

// The status line at the bottom of the window.
class IStatusLine {
public:
    virtual ~IStatusLine() = default;
    virtual QStatusBar* StatusBar() = 0;
    virtual void SetStatusMessage(const QString& text) = 0;
    // Shows the hint (empty: the build message again).
    virtual void SetStatusHint(const QString& hint) = 0;
    // Asks for the status line to be refreshed once the pending events are handled.
    virtual void RefreshStatusBar() = 0;
};

// The window's dockable panels. Each panel's dock starts with a placeholder that the panel's module
// replaces; a new module adds a dock of its own with AddPanel.
class IPanelSlots {
public:
    virtual ~IPanelSlots() = default;
    // The dock of that name ("tbrFiles", "tbrMessages", "tbrOutput", "tbrConsoleEmulator", "tbrInput" or one
    // added later); nullptr for none.
    virtual QDockWidget* PanelDock(std::string_view name) const = 0;
    virtual QList<QDockWidget*> Panels() const = 0;
    // The drop-down menu on a panel's title bar (its context commands); nullptr for no panel.
    virtual QMenu* PanelMenu(QDockWidget* panel) const = 0;
    virtual void AddPanelTitleButton(QDockWidget* panel, QWidget* button) = 0;
    // Puts a panel's control into its dock in place of the placeholder, and its context commands into the
    // dock's title-bar menu.
    virtual void InstallPanel(QDockWidget* dock, QWidget* panel, QMenu* commands) = 0;
    // A new dock with the frame's title bar and an empty title-bar menu named menuName, docked at area
    // (a Qt::DockWidgetArea). Its caption is translated under "Toolbar:<name without tbr>".
    virtual QDockWidget* AddPanel(const char* name, const QString& caption, const char* menuName, int area) = 0;
    // Shows or hides the Console Emulator; while it fills the client area, the editor windows take its place.
    virtual void SetConsoleEmulatorShown(bool shown) = 0;
    // The dock site the Console Emulator goes back to from the client area (empty: it floated).
    virtual QString ConsoleRestoreDock() const = 0;
    virtual void SetConsoleRestoreDock(const QString& dock) = 0;
};

// Opening, saving and closing files as the frame does it (with its questions and message boxes).
class IDocuments {
public:
    virtual ~IDocuments() = default;
    // Opens each existing regular file, a project file as a project, a folder through the module that takes it;
    // returns how many were opened.
    virtual int OpenFiles(const QStringList& files) = 0;
    // Opens one file as a page of the active project (an empty name makes a new source).
    virtual bool OpenFile(const QString& file) = 0;
    // The same for a name in the file system's bytes; with error given, a failure is reported there.
    virtual bool OpenFileName(const std::string& file, std::string* error = nullptr) = 0;
    virtual bool OpenProjectFile(const std::string& file) = 0;
    virtual void NewSource() = 0;
    // Saves an entry, asking for a name when askName is set or the entry is not on disk. False when not saved.
    virtual bool SaveEntry(TCustomSource* entry, bool askName) = 0;
    // Closes every project and loose source with the save questions; false when the user refused.
    virtual bool CloseAll() = 0;
    // The Open and Save As dialogs' specs (their titles follow the language).
    virtual const TFileDialogSpec& OpenDialog() const = 0;
    virtual const TFileDialogSpec& SaveDialog() const = 0;
};

// The commands' actions as a module uses them: every command of the command table is one action, made
// once; a module connects to it and may supply the facts and check marks it decides.
class IActions {
public:
    virtual ~IActions() = default;
    // The action of that name (such as "actCompile"); nullptr for an unknown name.
    virtual QAction* Action(std::string_view id) const = 0;
    // A context menu (popEditor, popFileView, ...), a menu-bar menu ("mnuFile") or a submenu by its holder
    // action ("actConvert"); nullptr for an unknown name.
    virtual QMenu* Popup(std::string_view name) const = 0;
    virtual void SetFact(TRule rule, std::function<bool()> holds) = 0;
    virtual void SetCheck(std::string_view id, std::function<bool()> checked) = 0;
    virtual void SetVisible(std::string_view id, std::function<bool()> visible) = 0;
    // Asks for the enabling pass once the pending events are handled.
    virtual void ScheduleUpdate() = 0;
};

// A module plugged into the window: told what the window does, each call a no-op unless the module cares.
// Any number of modules register (IMainCore::AddModule); they are told in the order they registered.
class IMainModule {
public:
    virtual ~IMainModule() = default;
    // The window's settings are loaded (at the end of its creation) or saved (once, when it closes).
    virtual void LoadSettings() {}
    virtual void SaveSettings() {}
    // An entry was opened or saved under its name.
    virtual void EntryStored(TCustomSource* entry) {}
    // The editor asks for the entry to be selected in the Files panel.
    virtual void SelectInFiles(TCustomSource* entry) {}
    // Files dropped from the file manager, as the file system's names; true when the module opened them.
    virtual bool FilesDropped(const std::vector<std::string>& names) { return false; }
    // A folder to open (named on the command line or dropped); true when the module opened it.
    virtual bool OpenFolder(const std::string& folder) { return false; }
    // The look switched to the theme of that name.
    virtual void ThemeSwitched(const QString& name) {}
    // The running work of the active project is about to be stopped.
    virtual void StoppingBuild() {}
    // True while the module holds the keyboard of a running program: Ctrl+F4 then stops instead of closing.
    virtual bool HoldsRunningProgram() const { return false; }
    // The menu the client area shows on a right click (the first module's that gives one).
    virtual QMenu* ClientAreaMenu() { return nullptr; }
};

// The window as a module reaches it.
class IMainCore : public IActivePage, public IStatusLine, public IPanelSlots, public IDocuments {
public:
    virtual QMainWindow* Window() = 0;
    virtual QMdiArea* MdiArea() = 0;
    virtual QMenuBar* MenuBar() = 0;
    // The toolbar of that name ("tbrMenu", "tbrMain", "tbrEdit", "tbrRun", "tbrDesktop"); nullptr for none.
    virtual QToolBar* Toolbar(std::string_view name) const = 0;
    virtual IActions& Actions() = 0;
    // A redraw lock over the whole window (nests): it paints once, when the outermost lock ends.
    virtual void BeginRedrawLock() = 0;
    virtual void EndRedrawLock() = 0;
    virtual TDesktopManager* DesktopManager() const = 0;
    virtual TDockManager* DockManager() const = 0;
    virtual TSynFortranSyn* FortranHighlighter() = 0;
    virtual TSearchCommands& Search() = 0;
    // The print engine and the exporters, and what they take of the active page.
    virtual TPrintCommands& Printing() = 0;
    virtual TPrintedSource PrintedSource() const = 0;
    virtual void SwitchTheme(const QString& name) = 0;
    // Any build or run of the active project going on; Stop ends it.
    virtual bool IsBuildRunning() const = 0;
    virtual void StopBuild() = 0;

    // A module tells the window it is there; it is told until lifetime (the module itself, or its owner) is
    // destroyed, and never while the window itself is being destroyed.
    virtual void AddModule(IMainModule* module, QObject* lifetime) = 0;
};
