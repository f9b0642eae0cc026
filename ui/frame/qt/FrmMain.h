#pragma once
// The main window (the frame), which only the start-up knows by its class.
#include "app/qt/FormBase.h"
#include "editor/qt/EditorHost.h"
#include "project/qt/DesktopManager.h"
#include "ui/commands/qt/FileDialogs.h"
#include "ui/host/qt/MainHost.h"

#include <QMap>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QMimeData;
class QStatusBar;
class QToolBar;
class TCommandCatalogue;
class TPrintCommands;
struct TPrintedSource;
class TCustomSource;
class TDesktopManager;
class TDockManager;
class TFormTranslation;
class TProjectManager;
class TSearchCommands;
class TStreakSynEdit;
class TSynFortranSyn;
class TfrmEditor;

// The hint of a panel's content, kept here so that it reaches whatever control the panel module puts in.
class TPanelHint : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString toolTip MEMBER Hint)
public:
    using QObject::QObject;
    QString Hint;
};

// The frame window: an MDI area with the editor windows, five toolbars and five dockable panels around
// it in sixteen named docks, and the status bar. It owns the project model, the desktops and the command
// catalogue, and makes the modules that fill the panels and carry out the commands; they reach it only as
// IMainCore (ui/host/qt/MainHost.h).
class TfrmMain : public TfrmBase, public IEditorHost, public IDesktopFrame, public IMainCore {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Toolbars, in design order on the top outer dock. tbrMenu holds the menu bar.
    QToolBar* tbrMenu = nullptr;
    QMenuBar* MainMenu = nullptr;
    QToolBar* tbrMain = nullptr;
    QToolBar* tbrEdit = nullptr;
    QToolBar* tbrRun = nullptr;
    QToolBar* tbrDesktop = nullptr;
    QComboBox* cbxDesktop = nullptr;  // on tbrDesktop: the desktop box

    // Dockable panels; each content widget is an empty placeholder until its panel module fills it
    // (QDockWidget::setWidget).
    QDockWidget* tbrFiles = nullptr;
    QDockWidget* tbrMessages = nullptr;
    QDockWidget* tbrOutput = nullptr;
    QDockWidget* tbrConsoleEmulator = nullptr;
    QDockWidget* tbrInput = nullptr;
    // IPanelSlots. Panels() gives the five panels in the order Files, Messages, Output, Console Emulator,
    // Input, then those added later.
    QDockWidget* PanelDock(std::string_view name) const override;
    QList<QDockWidget*> Panels() const override;
    QMenu* PanelMenu(QDockWidget* panel) const override;
    void AddPanelTitleButton(QDockWidget* panel, QWidget* button) override;
    void InstallPanel(QDockWidget* dock, QWidget* panel, QMenu* commands) override;
    QDockWidget* AddPanel(const char* name, const QString& caption, const char* menuName, int area) override;
    QList<QToolBar*> Toolbars() const;  // tbrMenu, tbrMain, tbrEdit, tbrRun, tbrDesktop

    // Status bar, left to right: the merged editor status items, the build message, the hint.
    QStatusBar* sbrMain = nullptr;
    QWidget* mainStatusEditor = nullptr;
    QLabel* statusMessage = nullptr;
    QLabel* statusHint = nullptr;

    TCommandCatalogue* Catalogue = nullptr;
    // The Open dialog (several files, each must exist) and the Save As dialog (asks before replacing).
    TFileDialogSpec* dlgOpen = nullptr;
    TFileDialogSpec* dlgSave = nullptr;
    const TFileDialogSpec& OpenDialog() const override { return *dlgOpen; }
    const TFileDialogSpec& SaveDialog() const override { return *dlgSave; }
    TDockManager* DockManager() const override { return m_dockManager.get(); }
    TDesktopManager* DesktopManager() const override { return m_desktopManager.get(); }

    // IMainCore
    QMainWindow* Window() override { return this; }
    QMenuBar* MenuBar() override { return MainMenu; }
    QToolBar* Toolbar(std::string_view name) const override;
    IActions& Actions() override;
    void AddModule(IMainModule* module, QObject* lifetime) override;

    // IActivePage
    TCustomSource* ActiveEntry() const override;
    TStreakSynEdit* ActiveEditorControl() const override;
    TfrmEditor* ActiveEditorWindow() const override;
    QList<TfrmEditor*> EditorWindows() const override;
    bool IsBuildRunning() const override;
    void StopBuild() override;

    // IStatusLine. The hint also follows the application's status tips.
    QStatusBar* StatusBar() override { return sbrMain; }
    void SetStatusMessage(const QString& text) override;
    void SetStatusHint(const QString& hint) override;
    // Asks for the refresh once (several requests before it runs make one).
    void RefreshStatusBar() override;
    // The refresh itself.
    void DoRefreshStatusBar();

    // Opens, in order, each name that is an existing regular file, a project file as a project; other names
    // are skipped without a message. Returns how many were opened (or already open and brought forward).
    int OpenFiles(const QStringList& files) override;
    // Opens one file as a page of the active project, or shows its page when it is open already. A file that
    // cannot be read is reported in a message box; false then. An empty name makes a new source.
    bool OpenFile(const QString& file) override;
    // The same for a name in the file system's own bytes (which need not be valid UTF-8). With error given,
    // a file that cannot be read is reported there instead of in a box.
    bool OpenFileName(const std::string& file, std::string* error = nullptr) override;
    // Opens a project file as a new project; a file that cannot be read is reported. False then.
    bool OpenProjectFile(const std::string& file) override;
    // A new untitled source, as a loose file.
    void NewSource() override;
    // Restores the window from the minimised state and brings it to the front.
    void BringToFront();
    // Saves an entry, asking for a name when askName is set or the entry is not on disk; a failure is
    // reported in a message box. False when it was not saved.
    bool SaveEntry(TCustomSource* entry, bool askName) override;
    // Closes every project and loose source with the save questions; false when the user refused.
    bool CloseAll() override;

    TSearchCommands& Search() override { return *m_search; }
    // The print engine and the exporters, with the print and export commands.
    TPrintCommands& Printing() override { return *m_printing; }
    // What printing and exporting take of the active page (no editor when none is active).
    TPrintedSource PrintedSource() const override;

    // What is open now is kept in the settings for the next start (when item "Reopen files at start" says
    // so); the first call of a close counts, as closing empties the projects.
    void RememberSession();
    // Opens what the last session kept; true when something was opened. Unreadable files are reported
    // together in one box.
    bool RestoreSession();

    // The window's settings (loaded at the end of creation, saved when it closes).
    void LoadSettings();
    // Saves once; a later call (the end of the session after a close) does nothing.
    void SaveSettings();
    bool SettingsSaved() const { return m_settingsSaved; }
    // The first-show question about a hidden menu bar.
    void AskForHiddenMenu();

    // IEditorHost
    QMdiArea* MdiArea() override { return m_mdi; }
    QWidget* MainWidget() override { return this; }
    void BeginRedrawLock() override { BeginFormUpdate(this); }
    void EndRedrawLock() override { EndFormUpdate(this); }
    TSynFortranSyn* FortranHighlighter() override { return m_synFortranSyn.get(); }
    QMenu* EditorMenu() override;
    QMenu* PagesMenu() override;
    void SetPagesMenuEntry(TCustomSource* entry) override { m_pagesMenuEntry = entry; }
    void SelectInFiles(TCustomSource* entry) override;
    TCustomSource* PagesMenuEntry() const override { return m_pagesMenuEntry; }

    // IDesktopFrame
    QMainWindow* DesktopWindow() override { return this; }
    QWidget* DesktopPanel(int item) override;
    QString ConsoleRestoreDock() const override { return m_consoleRestoreDock; }
    void SetConsoleRestoreDock(const QString& dock) override { m_consoleRestoreDock = dock; }
    void SetConsoleEmulatorShown(bool shown) override;
    QStatusBar* DesktopStatusBar() override { return sbrMain; }
    QList<QToolBar*> StyledToolbars() override;
    QString CurrentTheme() const override { return m_theme; }
    void SwitchTheme(const QString& name) override;

    // Every page of every editor window, in window order.
    QList<TStreakSynEdit*> Pages() const override;
    // The file shown by a page; empty for a new source.
    static QString PageFile(const TStreakSynEdit* page);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The local files among dropped URLs, as the file system's names.
    static std::vector<std::string> DroppedFiles(const QMimeData* mime);
    void OpenDropped(const std::vector<std::string>& names);

private:
    void CreateDocks();
    void CreateToolbars();
    void CreatePanels();
    QDockWidget* CreatePanel(const char* name, const QString& caption, const char* menuName);
    void CreateStatusBar();
    void CreateModules();
    void ConnectProjectManager();
    // The registered modules still there, in the order they registered.
    std::vector<IMainModule*> Modules() const;
    void FillDesktopBox();
    void ApplyLanguage(class TApplyLanguageEvent& event);
    // The page keys: code 0 a Ctrl-held sequence begins, 1 it ends, 2 next (direction 1) or previous page,
    // 3 close the page (or stop the program that holds the console).
    void HandleMdiKey(int code, int direction = 0);
    void WatchKeyboard(QObject* watched, QEvent* event, bool& swallow);
    void LinkStatusGroup(TfrmEditor* window);

    QMdiArea* m_mdi = nullptr;
    class TFrameBuild* m_frameBuild = nullptr;
    std::unique_ptr<TSynFortranSyn> m_synFortranSyn;
    std::unique_ptr<TProjectManager> m_projects;
    std::unique_ptr<TSearchCommands> m_search;
    std::unique_ptr<TPrintCommands> m_printing;
    std::unique_ptr<TDockManager> m_dockManager;
    std::unique_ptr<TDesktopManager> m_desktopManager;
    std::unique_ptr<TFormTranslation> m_translation;
    QMap<QDockWidget*, QMenu*> m_panelMenus;
    QList<QDockWidget*> m_addedPanels;
    struct TModule {
        IMainModule* Module;
        QPointer<QObject> Lifetime;
    };
    std::vector<TModule> m_modules;
    TPanelHint* m_filesHint = nullptr;     // trvFiles
    TPanelHint* m_messagesHint = nullptr;  // trvMessages
    TCustomSource* m_pagesMenuEntry = nullptr;
    QPointer<TfrmEditor> m_linkedStatus;  // the editor window whose status items the status bar shows
    QMetaObject::Connection m_linkedConnection;
    QString m_statusText;       // the build message
    QString m_consoleRestoreDock;
    QString m_theme = "Default";
    bool m_shownOnce = false;
    bool m_settingsSaved = false;
    bool m_sessionKept = false;
    bool m_refreshPosted = false;
    bool m_mdiSequence = false;  // a Ctrl-held page switching sequence is under way
    bool m_fillingDesktopList = false;

public:
    bool EditingDesktopName = false;
    bool FillingDesktopList() const { return m_fillingDesktopList; }
};

// The program's main window while it exists.
extern TfrmMain* frmMain;
