#pragma once
#include "app/qt/FormBase.h"
#include "editor/qt/EditorHost.h"
#include "project/qt/DesktopManager.h"

#include <QEvent>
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

// The window messages of the frame, as event types (their numbers are those the other windows post).
constexpr int WM_MDIKEY = 4024;         // code: 0 sequence begins, 1 ends, 2 next/previous page, 3 close page
constexpr int WM_REFRESHSTATUS = 5024;  // refresh the status bar
constexpr int WM_SHOWCONSOLE = 5025;    // show and focus the Console Emulator
constexpr int WM_SENDINPUT = 5026;      // send the Input Data text to the hosted program

// A frame message with its two parameters.
class TFrameMessage : public QEvent {
public:
    TFrameMessage(int message, int wParam = 0, int lParam = 0);
    static QEvent::Type TypeOf(int message);
    int WParam;
    int LParam;
    int Result = 0;
};

// What a file dialog of the main window keeps between uses: its title (translated with the window).
class TFileDialogSpec : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString windowTitle MEMBER Title)
public:
    TFileDialogSpec(const QString& name, const QString& title, QObject* parent) : QObject(parent), Title(title)
    {
        setObjectName(name);
    }
    QString Title;
};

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
// catalogue. The panels' contents and the commands are plugged in by their own modules through the public
// members below.
class TfrmMain : public TfrmBase, public IEditorHost, public IDesktopFrame {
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
    // The drop-down menu on a panel's title bar (the panel's context commands); nullptr for no panel.
    QMenu* PanelMenu(QDockWidget* panel) const;
    // The five panels in the order Files, Messages, Output, Console Emulator, Input.
    QList<QDockWidget*> Panels() const;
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
    TDockManager* DockManager() const { return m_dockManager.get(); }
    TDesktopManager* DesktopManager() const { return m_desktopManager.get(); }

    // Queries of the other windows and commands.
    TCustomSource* ActiveEntry() const;
    TStreakSynEdit* ActiveEditorControl() const;
    TfrmEditor* ActiveEditorWindow() const;
    QList<TfrmEditor*> EditorWindows() const;  // in MDI child order
    bool IsBuildRunning() const;
    void StopBuild();
    void SetStatusMessage(const QString& text);
    // Shows the hint (empty: the build message) and refreshes; as the application's hint changes.
    void SetStatusHint(const QString& hint);
    // Posts the status refresh.
    void RefreshStatusBar() override;
    // The refresh itself (what WM_REFRESHSTATUS does).
    void DoRefreshStatusBar();

    // Opens, in order, each name that is an existing regular file, a project file as a project; other names
    // are skipped without a message. Returns how many were opened (or already open and brought forward).
    int OpenFiles(const QStringList& files);
    // Opens one file as a page of the active project, or shows its page when it is open already. A file that
    // cannot be read is reported in a message box; false then. An empty name makes a new source.
    bool OpenFile(const QString& file);
    // The same for a name in the file system's own bytes (which need not be valid UTF-8). With error given,
    // a file that cannot be read is reported there instead of in a box.
    bool OpenFileName(const std::string& file, std::string* error = nullptr);
    // Opens a project file as a new project; a file that cannot be read is reported. False then.
    bool OpenProjectFile(const std::string& file);
    // A new untitled source, as a loose file.
    void NewSource();
    // Restores the window from the minimised state and brings it to the front.
    void BringToFront();
    // Saves an entry, asking for a name when askName is set or the entry is not on disk; a failure is
    // reported in a message box. False when it was not saved.
    bool SaveEntry(TCustomSource* entry, bool askName);
    // Closes every project and loose source with the save questions; false when the user refused.
    bool CloseAll();

    TSearchCommands& Search() { return *m_search; }
    // The print engine and the exporters, with the print and export commands.
    TPrintCommands& Printing() { return *m_printing; }
    // What printing and exporting take of the active page (no editor when none is active).
    TPrintedSource PrintedSource() const;

    // Plug points for the panels and commands built elsewhere; each is skipped while empty.
    std::function<void()> DetachConsole;     // the Console Emulator stops sending typed keys
    std::function<bool()> ConsoleAttached;   // the Console Emulator is attached to a hosted program
    std::function<void()> ShowConsole;       // WM_SHOWCONSOLE
    std::function<void()> SendInput;         // WM_SENDINPUT
    std::function<QMenu*()> WindowMenu;      // the client area's context menu (popWindow)
    std::function<void()> LoadPanelSettings; // the panels' and commands' own items, at the end of loading
    std::function<void()> SavePanelSettings; // the same, when the window closes
    std::function<void(const QString&)> ApplyTheme;  // switches the look to a theme of that name
    std::function<void(TCustomSource*)> AddToHistory;  // an entry was opened or saved
    std::function<void(TCustomSource*)> SelectEntryInFiles;  // the Files panel selects the entry's node
    // Files dropped from the file manager, as the file system's names; empty: OpenFiles takes them.
    std::function<void(const std::vector<std::string>&)> FilesDropped;
    // Adds a button to a panel's title bar (the Input panel's "Enabled").
    void AddPanelTitleButton(QDockWidget* panel, QWidget* button);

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
    void SelectInFiles(TCustomSource* entry) override
    {
        if (SelectEntryInFiles)
            SelectEntryInFiles(entry);
    }
    TCustomSource* PagesMenuEntry() const { return m_pagesMenuEntry; }

    // IDesktopFrame
    QMainWindow* DesktopWindow() override { return this; }
    QWidget* DesktopPanel(int item) override;
    QString ConsoleRestoreDock() const override { return m_consoleRestoreDock; }
    void SetConsoleRestoreDock(const QString& dock) override { m_consoleRestoreDock = dock; }
    // Shows or hides the Console Emulator; while it fills the client area, the editor windows take its place.
    void SetConsoleEmulatorShown(bool shown);
    QStatusBar* DesktopStatusBar() override { return sbrMain; }
    QList<QToolBar*> StyledToolbars() override;
    QString CurrentTheme() const override { return m_theme; }
    void SwitchTheme(const QString& name) override;

    // Every page of every editor window, in window order.
    QList<TStreakSynEdit*> Pages() const;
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
    void CreateStatusBar();
    void ConnectProjectManager();
    void FillDesktopBox();
    void ApplyLanguage(class TApplyLanguageEvent& event);
    void HandleMdiKey(int code, int direction);
    void WatchKeyboard(QObject* watched, QEvent* event, bool& swallow);
    void LinkStatusGroup(TfrmEditor* window);

    QMdiArea* m_mdi = nullptr;
    std::unique_ptr<TSynFortranSyn> m_synFortranSyn;
    std::unique_ptr<TProjectManager> m_projects;
    std::unique_ptr<TSearchCommands> m_search;
    std::unique_ptr<TPrintCommands> m_printing;
    std::unique_ptr<TDockManager> m_dockManager;
    std::unique_ptr<TDesktopManager> m_desktopManager;
    std::unique_ptr<TFormTranslation> m_translation;
    QMap<QDockWidget*, QMenu*> m_panelMenus;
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
