// The main window (the frame), which only the start-up knows by its class.
#include "ui/frame/qt/FrmMain.h"

#include "app/StartupTexts.h"
#include "app/qt/AppIcons.h"
#include "app/qt/FileNameText.h"
#include "app/qt/MessageBoxes.h"
#include "build/RunRegistry.h"
#include "config/Config.h"
#include "config/Items.h"
#include "config/qt/WindowSettings.h"
#include "editor/SynFortranSyn.h"
#include "editor/qt/EditorTexts.h"
#include "editor/qt/FrmEditor.h"
#include "editor/qt/SearchDialogs.h"
#include "editor/qt/StreakSynEdit.h"
#include "lang/StringTable.h"
#include "lang/qt/Translate.h"
#include "printing/qt/PrintCommands.h"
#include "project/qt/DesktopManager.h"
#include "platform/FileSystem.h"
#include "project/ProjectModel.h"
#include "project/Session.h"
#include "ui/commands/FileHistory.h"
#include "ui/commands/qt/CommandCatalogue.h"
#include "ui/commands/qt/EditCommands.h"
#include "ui/commands/qt/FileCommands.h"
#include "ui/commands/qt/FolderCommands.h"
#include "ui/commands/qt/FileDialogs.h"
#include "ui/commands/qt/MainOptionsHost.h"
#include "ui/commands/qt/PrintFileCommands.h"
#include "ui/commands/qt/ToolsCommands.h"
#include "ui/commands/qt/ViewCommands.h"
#include "ui/commands/qt/WindowCommands.h"
#include "ui/frame/qt/FrameBuild.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>

TfrmMain* frmMain = nullptr;

namespace {

// A panel's title bar: its caption, the drop-down of its context commands, room for buttons of its own,
// and the float and close buttons. Clicks elsewhere reach the dock widget (dragging, double-click).
class TPanelTitleBar : public QWidget {
public:
    TPanelTitleBar(QDockWidget* panel, QMenu* menu) : QWidget(panel), m_panel(panel)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(4, 1, 1, 1);
        row->setSpacing(2);
        m_caption = new QLabel(panel->windowTitle(), this);
        row->addWidget(m_caption, 1);
        Buttons = new QHBoxLayout();
        Buttons->setSpacing(2);
        row->addLayout(Buttons);
        m_menuButton = new QToolButton(this);
        m_menuButton->setObjectName("PanelMenuButton");
        m_menuButton->setArrowType(Qt::DownArrow);
        m_menuButton->setAutoRaise(true);
        m_menuButton->setPopupMode(QToolButton::InstantPopup);
        m_menuButton->setMenu(menu);
        row->addWidget(m_menuButton);
        auto* floatButton = new QToolButton(this);
        floatButton->setAutoRaise(true);
        floatButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton));
        connect(floatButton, &QToolButton::clicked, panel, [panel] { panel->setFloating(!panel->isFloating()); });
        row->addWidget(floatButton);
        auto* closeButton = new QToolButton(this);
        closeButton->setAutoRaise(true);
        closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
        connect(closeButton, &QToolButton::clicked, panel, &QDockWidget::close);
        row->addWidget(closeButton);
        connect(panel, &QDockWidget::windowTitleChanged, m_caption, &QLabel::setText);
    }
    QHBoxLayout* Buttons;

private:
    QDockWidget* m_panel;
    QLabel* m_caption;
    QToolButton* m_menuButton;
};

bool Ctrl(const QKeyEvent* e) { return e->modifiers() & Qt::ControlModifier; }
bool Alt(const QKeyEvent* e) { return e->modifiers() & Qt::AltModifier; }
bool Shift(const QKeyEvent* e) { return e->modifiers() & Qt::ShiftModifier; }

}  // namespace

// ---- creation ----

TfrmMain::TfrmMain(QWidget* parent) : TfrmBase(parent)
{
    setObjectName("frmMain");
    // The caption is the program's name in every language.
    setWindowTitle(starttext::ApplicationTitle);
    setWindowIcon(VelmoMainIcon());
    resize(620, 440);
    setDockNestingEnabled(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    frmMain = this;
    EditorHost = this;

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName("MdiArea");
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The merged status bar follows the window in front, also when a command (not a click) brings it there.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] { RefreshStatusBar(); });
    auto* central = new QStackedWidget(this);
    central->setObjectName("ClientArea");
    central->addWidget(m_mdi);
    setCentralWidget(central);
    TEditorTabBar::AcceptDropsOnFrame(m_mdi->viewport());
    m_mdi->viewport()->installEventFilter(this);

    m_synFortranSyn = std::make_unique<TSynFortranSyn>();
    m_search = std::make_unique<TSearchCommands>(this);
    m_printing = std::make_unique<TPrintCommands>(this);

    CreateToolbars();
    CreatePanels();
    CreateStatusBar();

    // Dock manager and desktop manager; the sixteen docks and the four sides.
    m_dockManager = std::make_unique<TDockManager>();
    CreateDocks();
    m_desktopManager = std::make_unique<TDesktopManager>(*this, *m_dockManager);
    m_desktopManager->OnChange = [this] { FillDesktopBox(); };
    FillDesktopBox();

    // The project model and its events.
    m_projects = std::make_unique<TProjectManager>();
    ConnectProjectManager();

    CreateModules();

    // Hints of menus and toolbars arrive as status tips (see event()).
    // The toolbars', panels', dialogs' and trees' texts follow the language.
    m_translation = std::make_unique<TFormTranslation>("Main");
    m_translation->Bind("Toolbar:Menu", tbrMenu);
    m_translation->Bind("Toolbar:Main", tbrMain);
    m_translation->Bind("Toolbar:Edit", tbrEdit);
    m_translation->Bind("Toolbar:Run", tbrRun);
    m_translation->Bind("Toolbar:Desktop", tbrDesktop);
    m_translation->Bind("Toolbar:Files", tbrFiles);
    m_translation->Bind("Toolbar:Messages", tbrMessages);
    m_translation->Bind("Toolbar:Output", tbrOutput);
    m_translation->Bind("Toolbar:ConsoleEmulator", tbrConsoleEmulator);
    m_translation->Bind("Toolbar:Input", tbrInput);
    dlgOpen = new TFileDialogSpec("dlgOpen", "Open", this);
    dlgSave = new TFileDialogSpec("dlgSave", "Save As", this);
    m_translation->Bind("Form:Open", dlgOpen);
    m_translation->Bind("Form:Save", dlgSave);
    m_filesHint = new TPanelHint(this);
    m_messagesHint = new TPanelHint(this);
    m_translation->Bind("List:Files", m_filesHint);
    m_translation->Bind("List:Messages", m_messagesHint);
    RegisterTranslatable(this);

    // Files dropped from the file manager.
    setAcceptDrops(true);

    // The keyboard page switching watches every key before the focused control gets it.
    qApp->installEventFilter(this);

    // The panels of the build and the Run commands.
    m_frameBuild = new TFrameBuild(*this);
    Catalogue->UpdateActions();

    // The printer's header and footer when the INI file holds none.
    m_printing->SynEditPrint1.Settings.SetDefaultHeaderFooter();

    // The window's settings, and through its modules theirs.
    LoadSettings();
}

// The command catalogue and the modules of the menus' commands, which plug themselves into the frame.
void TfrmMain::CreateModules()
{
    Catalogue = new TCommandCatalogue(*this);
    CommandAction = [this](const char* id) { return Catalogue ? Catalogue->Action(id) : nullptr; };
    ConnectFileCommands(*Catalogue);
    ConnectPrintFileCommands(*Catalogue);
    ConnectEditCommands(*Catalogue);
    ConnectViewCommands(*Catalogue);
    ConnectToolsCommands(*Catalogue);
    ConnectWindowCommands(*Catalogue);
    ConnectOptionsCommands(*Catalogue);
    ConnectFolderCommands(*this);
}

IActions& TfrmMain::Actions() { return *Catalogue; }

void TfrmMain::AddModule(IMainModule* module, QObject* lifetime) { m_modules.push_back({module, lifetime}); }

std::vector<IMainModule*> TfrmMain::Modules() const
{
    std::vector<IMainModule*> modules;
    for (const TModule& m : m_modules)
        if (m.Lifetime)
            modules.push_back(m.Module);
    return modules;
}

void TfrmMain::CreateToolbars()
{
    const auto toolbar = [this](const char* name, const char* caption) {
        auto* bar = new QToolBar(caption, this);
        bar->setObjectName(name);
        addToolBar(Qt::TopToolBarArea, bar);
        return bar;
    };
    tbrMenu = toolbar("tbrMenu", "Menu");
    MainMenu = new QMenuBar(tbrMenu);
    MainMenu->setObjectName("MainMenu");
    // A menu bar inside a toolbar: the toolbar can be hidden, moved and docked like the others.
    MainMenu->setNativeMenuBar(false);
    MainMenu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tbrMenu->addWidget(MainMenu);
    addToolBarBreak(Qt::TopToolBarArea);
    tbrMain = toolbar("tbrMain", "Main");
    tbrEdit = toolbar("tbrEdit", "Edit");
    tbrRun = toolbar("tbrRun", "Run");
    tbrDesktop = toolbar("tbrDesktop", "Desktop");
    cbxDesktop = new QComboBox(tbrDesktop);
    cbxDesktop->setObjectName("cbxDesktop");
    cbxDesktop->setEditable(true);
    cbxDesktop->setInsertPolicy(QComboBox::NoInsert);
    // No completion: a typed name is a new desktop's, never a prefix that picks (and loads) an existing one.
    cbxDesktop->setCompleter(nullptr);
    cbxDesktop->setMinimumWidth(80);
    cbxDesktop->setMinimumContentsLength(10);
    cbxDesktop->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    tbrDesktop->addWidget(cbxDesktop);
    // The menu bar takes the whole first row; the other toolbars follow it on the next one, in design order.
    SetDockOrder(tbrMenu, 0, 0);
    int position = 0;
    for (QToolBar* bar : {tbrMain, tbrEdit, tbrRun, tbrDesktop})
        SetDockOrder(bar, 1, position++);
    // Choosing a desktop loads it; typing a new name and Enter saves the layout under it.
    connect(cbxDesktop, &QComboBox::activated, this, [this](int index) {
        if (m_fillingDesktopList)
            return;
        EditingDesktopName = false;
        m_desktopManager->LoadDesktop(index <= 0 ? std::string() : cbxDesktop->itemText(index).toStdString());
    });
    connect(cbxDesktop->lineEdit(), &QLineEdit::textEdited, this, [this] { EditingDesktopName = true; });
    connect(cbxDesktop->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        const QString name = cbxDesktop->currentText().trimmed();
        EditingDesktopName = false;
        if (name.isEmpty() || name == QString(DesktopNone))
            return FillDesktopBox();
        std::string error;
        if (!m_desktopManager->SaveDesktopChecked(name.toStdString(), &error))
            ShowMessageBox(QString::fromStdString(error), msg::Error, msg::Bit(msg::OK));
        FillDesktopBox();
    });
}

// A dock with a placeholder content, the frame's title bar and an empty title-bar menu.
QDockWidget* TfrmMain::CreatePanel(const char* name, const QString& caption, const char* menuName)
{
    auto* dock = new QDockWidget(caption, this);
    dock->setObjectName(name);
    auto* content = new QWidget(dock);
    content->setObjectName(QString(name) + "Content");
    dock->setWidget(content);
    auto* menu = new QMenu(dock);
    menu->setObjectName(menuName);
    m_panelMenus.insert(dock, menu);
    dock->setTitleBarWidget(new TPanelTitleBar(dock, menu));
    return dock;
}

void TfrmMain::CreatePanels()
{
    tbrFiles = CreatePanel("tbrFiles", "Files", "popFileView");
    tbrMessages = CreatePanel("tbrMessages", "Messages", "popMessages");
    tbrOutput = CreatePanel("tbrOutput", "Output", "popOutput");
    tbrConsoleEmulator = CreatePanel("tbrConsoleEmulator", "Console Emulator", "popConsole");
    tbrInput = CreatePanel("tbrInput", "Input Data", "popInput");

    addDockWidget(Qt::LeftDockWidgetArea, tbrFiles);
    addDockWidget(Qt::BottomDockWidgetArea, tbrMessages);
    splitDockWidget(tbrMessages, tbrOutput, Qt::Horizontal);
    addDockWidget(Qt::RightDockWidgetArea, tbrConsoleEmulator);
    splitDockWidget(tbrConsoleEmulator, tbrInput, Qt::Vertical);
    SetDockOrder(tbrOutput, 0, 1);
    SetDockOrder(tbrInput, 0, 1);
    resizeDocks({tbrFiles, tbrConsoleEmulator}, {150, 150}, Qt::Horizontal);
    resizeDocks({tbrMessages, tbrConsoleEmulator}, {150, 150}, Qt::Vertical);
}

void TfrmMain::SetConsoleEmulatorShown(bool shown)
{
    if (!tbrConsoleEmulator)
        return;
    auto* central = static_cast<QStackedWidget*>(centralWidget());
    if (central->indexOf(tbrConsoleEmulator) >= 0)
        central->setCurrentWidget(shown ? static_cast<QWidget*>(tbrConsoleEmulator) : m_mdi);
    tbrConsoleEmulator->setVisible(shown);
}

void TfrmMain::CreateDocks()
{
    CreateStandardDockSites(this);
    // The Console Emulator's maximised place: the client area, in front of the editor windows.
    auto* console = new TDockSite(this, "ConsoleEmulatorDock", TDockSite::Custom, 0);
    console->DockHandler = [this](QWidget* panel) {
        if (panel != tbrConsoleEmulator)
            return;
        auto* central = static_cast<QStackedWidget*>(centralWidget());
        removeDockWidget(tbrConsoleEmulator);
        central->addWidget(tbrConsoleEmulator);
        central->setCurrentWidget(tbrConsoleEmulator);
    };
    for (const char* side : {"Top", "Left", "Right", "Bottom"}) {
        const QString s = side;
        m_dockManager->AddSide(FindDockSite(this, s + "OuterDock"), FindDockSite(this, s + "MiddleDock"),
                               FindDockSite(this, s + "InnerDock"));
    }
}

void TfrmMain::CreateStatusBar()
{
    sbrMain = statusBar();
    sbrMain->setObjectName("sbrMain");
    mainStatusEditor = new QWidget(sbrMain);
    mainStatusEditor->setObjectName("mainStatusEditor");
    auto* row = new QHBoxLayout(mainStatusEditor);
    row->setContentsMargins(0, 0, 0, 0);
    statusMessage = new QLabel(sbrMain);
    statusMessage->setObjectName("statusMessage");
    statusHint = new QLabel(sbrMain);
    statusHint->setObjectName("statusHint");
    statusHint->hide();
    auto* separator = new QFrame(sbrMain);
    separator->setFrameShape(QFrame::VLine);
    sbrMain->addWidget(mainStatusEditor);
    sbrMain->addWidget(statusMessage, 1);
    sbrMain->addWidget(separator);
    sbrMain->addWidget(statusHint, 1);
    sbrMain->installEventFilter(this);
}

void TfrmMain::ConnectProjectManager()
{
    m_projects->OnSaveSourceQuery = [this](TCustomSource* entry, bool& saved) { saved = SaveEntry(entry, false); };
    m_projects->OnCloseSourceQuery = [this](TCustomSource* entry, bool& canClose, bool& dontAsk) {
        if (!entry->GetModified())
            return;
        QString text = edtext::strSaveChanges();
        if (text.contains("%s"))
            text = edtext::Format(text, FileNameShown(entry->DisplayName()));
        else
            text += "\r\n\r\n" + FileNameShown(entry->DisplayName()) + "\r\n";
        msg::Buttons buttons = msg::YesNoCancel;
        if (ClosingSeveral)
            buttons |= msg::Bit(msg::NoToAll);
        switch (ShowMessageBox(text, msg::Confirmation, buttons)) {
        case msg::mrCancel:
            ClosingSeveral = false;
            canClose = false;
            break;
        case msg::mrYes:
            canClose = SaveEntry(entry, false);
            break;
        case msg::mrNoToAll:
            dontAsk = true;
            break;
        default:
            break;
        }
    };
}


// ---- destruction ----

TfrmMain::~TfrmMain()
{
    // The modules are not told what a window half gone does.
    m_modules.clear();
    qApp->removeEventFilter(this);
    // The status items go back to their window now: the link's handler must not run on a frame half gone.
    LinkStatusGroup(nullptr);
    // The editor windows go first, last to first; the model outlives them. A window closed just before
    // has left the area's list but still waits for its deferred delete.
    const QList<QMdiSubWindow*> subs = m_mdi->subWindowList();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        delete *it;
    qDeleteAll(m_mdi->findChildren<QMdiSubWindow*>());
    m_search.reset();
    m_projects.reset();
    m_desktopManager.reset();
    m_dockManager.reset();
    // The modules go while the frame is still whole, as they may call it while they go: the commands, then
    // the build side, whose running work may still report.
    delete Catalogue;
    Catalogue = nullptr;
    delete m_frameBuild;
    m_refreshPosted = true;  // no refresh is asked for any more, and none still waiting runs
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    CommandAction = nullptr;
    if (EditorHost == this)
        EditorHost = nullptr;
    if (frmMain == this)
        frmMain = nullptr;
}

// ---- panels and menus ----

QMenu* TfrmMain::PanelMenu(QDockWidget* panel) const { return m_panelMenus.value(panel, nullptr); }

void TfrmMain::AddPanelTitleButton(QDockWidget* panel, QWidget* button)
{
    if (auto* bar = dynamic_cast<TPanelTitleBar*>(panel ? panel->titleBarWidget() : nullptr)) {
        button->setParent(bar);
        bar->Buttons->addWidget(button);
    }
}

QList<QDockWidget*> TfrmMain::Panels() const
{
    return QList<QDockWidget*>{tbrFiles, tbrMessages, tbrOutput, tbrConsoleEmulator, tbrInput} + m_addedPanels;
}

QDockWidget* TfrmMain::PanelDock(std::string_view name) const
{
    for (QDockWidget* dock : Panels())
        if (dock && dock->objectName() == QLatin1String(name.data(), qsizetype(name.size())))
            return dock;
    return nullptr;
}

void TfrmMain::InstallPanel(QDockWidget* dock, QWidget* panel, QMenu* commands)
{
    if (!dock)
        return;
    QWidget* placeholder = dock->widget();
    dock->setWidget(panel);
    if (placeholder && placeholder != panel)
        placeholder->deleteLater();
    if (QMenu* titleMenu = PanelMenu(dock); titleMenu && commands)
        titleMenu->addActions(commands->actions());
}

QDockWidget* TfrmMain::AddPanel(const char* name, const QString& caption, const char* menuName, int area)
{
    QDockWidget* dock = CreatePanel(name, caption, menuName);
    addDockWidget(static_cast<Qt::DockWidgetArea>(area), dock);
    if (m_translation)
        m_translation->Bind("Toolbar:" + QString(name).remove(0, 3).toStdString(), dock);
    m_addedPanels.push_back(dock);
    return dock;
}

QToolBar* TfrmMain::Toolbar(std::string_view name) const
{
    for (QToolBar* bar : Toolbars())
        if (bar && bar->objectName() == QLatin1String(name.data(), qsizetype(name.size())))
            return bar;
    return nullptr;
}

QWidget* TfrmMain::DesktopPanel(int item)
{
    switch (item) {
    case Item::MenuToolbar: return tbrMenu;
    case Item::FilesWindow: return tbrFiles;
    case Item::MessagesWindow: return tbrMessages;
    case Item::OutputWindow: return tbrOutput;
    case Item::MainToolbar: return tbrMain;
    case Item::EditToolbar: return tbrEdit;
    case Item::RunToolbar: return tbrRun;
    case Item::DesktopToolbar: return tbrDesktop;
    case Item::ConsoleEmulatorWindow: return tbrConsoleEmulator;
    case Item::InputWindow: return tbrInput;
    default: return nullptr;
    }
}

QList<QToolBar*> TfrmMain::StyledToolbars() { return {tbrMain, tbrEdit, tbrRun, tbrDesktop}; }

void TfrmMain::SwitchTheme(const QString& name)
{
    m_theme = name;
    for (IMainModule* module : Modules())
        module->ThemeSwitched(name);
    // The client area is repainted in the new look.
    m_mdi->viewport()->update();
}

QList<QToolBar*> TfrmMain::Toolbars() const { return {tbrMenu, tbrMain, tbrEdit, tbrRun, tbrDesktop}; }

QMenu* TfrmMain::EditorMenu()
{
    return Catalogue ? Catalogue->Popup("popEditor") : nullptr;
}

QMenu* TfrmMain::PagesMenu()
{
    return Catalogue ? Catalogue->Popup("popPages") : nullptr;
}

void TfrmMain::FillDesktopBox()
{
    if (!cbxDesktop || !m_desktopManager)
        return;
    m_fillingDesktopList = true;
    cbxDesktop->clear();
    cbxDesktop->addItem(QString(DesktopNone));
    for (int i = 0; i < m_desktopManager->DesktopCount(); ++i)
        cbxDesktop->addItem(QString::fromStdString(m_desktopManager->DesktopName(i)));
    const std::string current = m_desktopManager->CurrentDesktopName();
    cbxDesktop->setCurrentIndex(current.empty() ? 0 : m_desktopManager->IndexOf(current) + 1);
    m_fillingDesktopList = false;
}

// ---- queries ----

TfrmEditor* TfrmMain::ActiveEditorWindow() const
{
    QMdiSubWindow* sub = m_mdi->activeSubWindow();
    if (!sub) {
        // The area forgets its active child while the frame is inactive; the top one is the active one.
        const QList<QMdiSubWindow*> stack = m_mdi->subWindowList(QMdiArea::StackingOrder);
        for (auto it = stack.rbegin(); it != stack.rend() && !sub; ++it)
            if ((*it)->isVisible())
                sub = *it;
    }
    return sub ? qobject_cast<TfrmEditor*>(sub->widget()) : nullptr;
}

QList<TfrmEditor*> TfrmMain::EditorWindows() const
{
    QList<TfrmEditor*> windows;
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (auto* window = qobject_cast<TfrmEditor*>(sub->widget()))
            windows.push_back(window);
    return windows;
}

TCustomSource* TfrmMain::ActiveEntry() const
{
    TfrmEditor* window = ActiveEditorWindow();
    return window ? window->ShownEntry() : nullptr;
}

TStreakSynEdit* TfrmMain::ActiveEditorControl() const
{
    TCustomSource* entry = ActiveEntry();
    return entry ? EditorControl(entry) : nullptr;
}

bool TfrmMain::IsBuildRunning() const
{
    TProject* project = ProjectManager ? ProjectManager->ActiveProject() : nullptr;
    return project && RunningWork().Running(project);
}

void TfrmMain::StopBuild()
{
    for (IMainModule* module : Modules())
        module->StoppingBuild();
    if (TProject* project = ProjectManager ? ProjectManager->ActiveProject() : nullptr)
        RunningWork().Stop(project);
}

// ---- status bar ----

void TfrmMain::SetStatusMessage(const QString& text)
{
    m_statusText = text;
    statusMessage->setText(text);
}

void TfrmMain::SetStatusHint(const QString& hint)
{
    QString text = hint.trimmed();
    if (sbrMain->isVisible() && sbrMain->rect().contains(sbrMain->mapFromGlobal(QCursor::pos())))
        text.clear();
    for (QChar& c : text)
        if (c.unicode() < 32)
            c = u' ';
    statusHint->setText(text);
    RefreshStatusBar();
}

void TfrmMain::RefreshStatusBar()
{
    if (m_refreshPosted)
        return;
    m_refreshPosted = true;
    QMetaObject::invokeMethod(this, &TfrmMain::DoRefreshStatusBar, Qt::QueuedConnection);
}

void TfrmMain::DoRefreshStatusBar()
{
    m_refreshPosted = false;
    TfrmEditor* active = ActiveEditorWindow();
    bool merge = false;
    if (!statusHint->text().isEmpty()) {
        LinkStatusGroup(nullptr);
        statusHint->show();
        statusMessage->hide();
    } else {
        statusMessage->show();
        statusHint->hide();
        merge = IniConfig && IniConfig->ValueBool(Item::MergeStatusbar);
        LinkStatusGroup(merge && ActiveEntry() ? active : nullptr);
    }
    try {
        const bool own = !(IniConfig && IniConfig->ValueBool(Item::MergeStatusbar));
        for (TfrmEditor* window : EditorWindows())
            if (window != m_linkedStatus)
                window->SetStatusbarVisible(own);
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromStdString(e.what()), msg::Error, msg::Bit(msg::OK));
    }
}

void TfrmMain::LinkStatusGroup(TfrmEditor* window)
{
    if (window == m_linkedStatus)
        return;
    if (m_linkedStatus) {
        // Back into its own status bar.
        QWidget* group = m_linkedStatus->StatusGroup();
        m_linkedStatus->StatusBar()->addWidget(group, 1);
        group->show();
        disconnect(m_linkedConnection);
    }
    m_linkedStatus = window;
    if (window) {
        QWidget* group = window->StatusGroup();
        window->SetStatusbarVisible(false);
        mainStatusEditor->layout()->addWidget(group);
        group->show();
        // A window that goes while its items are shown here takes them with it.
        m_linkedConnection = connect(window, &QObject::destroyed, this, [this, group] {
            delete group;
            m_linkedStatus = nullptr;
        });
    }
    mainStatusEditor->setVisible(window != nullptr);
}

// ---- files ----

int TfrmMain::OpenFiles(const QStringList& files)
{
    int opened = 0;
    TProjectManager::TBatch batch(ProjectManager);
    for (const QString& file : files) {
        // Only regular files: a pipe or a device would never end reading.
        const std::string name = TextToFileName(file);
        if (fsys::DirectoryExists(name)) {
            const std::string folder = fsys::AbsolutePath(name);
            for (IMainModule* module : Modules())
                if (module->OpenFolder(folder)) {
                    ++opened;
                    break;
                }
            continue;
        }
        if (!fsys::IsRegularFile(name))
            continue;
        if (TFileHistory::IsProjectFile(name) ? OpenProjectFile(fsys::AbsolutePath(name)) : OpenFile(file))
            ++opened;
    }
    return opened;
}

bool TfrmMain::OpenFile(const QString& file)
{
    if (file.isEmpty()) {
        NewSource();
        return true;
    }
    return OpenFileName(fsys::AbsolutePath(TextToFileName(file)));
}

bool TfrmMain::OpenFileName(const std::string& file, std::string* error)
{
    if (file.empty()) {
        NewSource();
        return true;
    }
    try {
        if (TCustomSource* entry = ProjectManager->ActiveProject()->AddSource(file))
            for (IMainModule* module : Modules())
                module->EntryStored(entry);
    } catch (const EFileError& e) {
        if (error) {
            *error = e.what();
            return false;
        }
        ShowMessageBox(QString::fromStdString(e.what()), msg::Error, msg::Bit(msg::OK));
        return false;
    }
    return true;
}

bool TfrmMain::OpenProjectFile(const std::string& file)
{
    // A project that is open already is made active, not opened a second time beside itself.
    for (int i = 0; i < ProjectManager->ProjectCount(); ++i) {
        TProject* project = ProjectManager->ProjectAt(i);
        if (!project->StandAlone() && project->ProjectSource()->ExistsOnDisk() &&
            project->ProjectSource()->IsFile(file)) {
            ProjectManager->SetActiveProject(project);
            return true;
        }
    }
    try {
        ProjectManager->OpenProject(file);
        return true;
    } catch (const EFileError& e) {
        ShowMessageBox(QString::fromStdString(e.what()), msg::Error, msg::Bit(msg::OK));
        return false;
    }
}

// A new page is a loose file, whichever project is active, until the user adds it to one.
void TfrmMain::NewSource() { ProjectManager->StandAloneProject()->AddSource(std::string()); }

void TfrmMain::BringToFront()
{
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

bool TfrmMain::SaveEntry(TCustomSource* entry, bool askName)
{
    std::string name;
    if (askName || !entry->ExistsOnDisk()) {
        // A file on disk is proposed in its own folder.
        const bool project = entry->Project() && entry == entry->Project()->ProjectSource();
        name = ChooseFileToSave(this, *dlgSave, entry->ExistsOnDisk() ? entry->FileName() : entry->DisplayName(),
                                project);
        if (name.empty())
            return false;
    }
    try {
        if (!entry->SaveAs(name))
            return false;
        for (IMainModule* module : Modules())
            module->EntryStored(entry);
        return true;
    } catch (const EFileError& e) {
        ShowMessageBox(QString::fromStdString(e.what()), msg::Error, msg::Bit(msg::OK));
        return false;
    }
}

bool TfrmMain::CloseAll()
{
    bool dontAsk = false;
    for (int i = ProjectManager->ProjectCount() - 1; i >= 0; --i) {
        TProject* p = ProjectManager->ProjectAt(i);
        if (!p->StandAlone() && !p->Close(dontAsk, true))
            return false;
    }
    TProject* loose = ProjectManager->StandAloneProject();
    for (int i = loose->SourceCount() - 1; i >= 0; --i)
        if (!loose->SourceAt(i)->Close(dontAsk, true))
            return false;
    return true;
}

QList<TStreakSynEdit*> TfrmMain::Pages() const
{
    QList<TStreakSynEdit*> pages;
    for (TfrmEditor* window : EditorWindows())
        for (int i = 0; i < window->PageCount(); ++i)
            if (TStreakSynEdit* page = EditorControl(window->PageEntry(i)))
                pages.push_back(page);
    return pages;
}

QString TfrmMain::PageFile(const TStreakSynEdit* page)
{
    return page->Entry && page->Entry->ExistsOnDisk() ? QString::fromStdString(page->Entry->FileName()) : QString();
}

// ---- settings ----


void TfrmMain::LoadSettings()
{
    if (!IniConfig)
        return;
    // The desktops of both modes (unknown names give the built-in ones).
    const std::string normal = IniConfig->ValueString(Item::Desktop);
    m_desktopManager->LoadDesktop(m_desktopManager->IndexOf(normal) >= 0 ? normal : std::string());
    const std::string running = IniConfig->ValueString(Item::RunningDesktop);
    m_desktopManager->SetModeDesktop(1, m_desktopManager->IndexOf(running) >= 0 ? running : std::string());
    // The highlighter's colours and styles.
    m_synFortranSyn->LoadAttributes(*IniConfig);
    // The printer's settings.
    m_printing->LoadSettings(*IniConfig);
    for (IMainModule* module : Modules())
        module->LoadSettings();
    RefreshStatusBar();
}

TPrintedSource TfrmMain::PrintedSource() const
{
    TPrintedSource source;
    source.Editor = ActiveEditorControl();
    if (const TCustomSource* entry = ActiveEntry()) {
        source.FileName = entry->FileName();
        source.DisplayName = entry->DisplayName();
    }
    return source;
}

void TfrmMain::RememberSession()
{
    if (!IniConfig || !ProjectManager || m_sessionKept)
        return;
    m_sessionKept = true;
    if (IniConfig->ValueBool(Item::ReopenFilesAtStart))
        IniConfig->WriteStrings(Item::Session, session::Lines(*ProjectManager, ActiveEntry()));
}

bool TfrmMain::RestoreSession()
{
    if (!IniConfig || !ProjectManager || !IniConfig->ValueBool(Item::ReopenFilesAtStart))
        return false;
    StringList lines;
    IniConfig->ReadStrings(Item::Session, lines);
    BeginRedrawLock();
    const session::TRestored restored = session::Restore(*ProjectManager, lines);
    EndRedrawLock();
    if (!restored.Errors.empty()) {
        QStringList texts;
        for (const std::string& error : restored.Errors)
            texts << QString::fromStdString(error);
        ShowMessageBox(texts.join("\r\n"), msg::Error, msg::Bit(msg::OK));
    }
    return restored.Opened;
}

void TfrmMain::SaveSettings()
{
    if (!IniConfig || m_settingsSaved)
        return;
    // A session that ends without the window being closed (a termination signal) keeps its files too.
    RememberSession();
    m_settingsSaved = true;
    IniConfig->WriteValue(Item::Desktop, SettingValue(m_desktopManager->NormalDesktopName()));
    // The colours chosen in the options dialog live in the highlighter until now, the print settings in
    // the print engine.
    m_synFortranSyn->SaveAttributes(*IniConfig);
    m_printing->SaveSettings(*IniConfig);
    for (IMainModule* module : Modules())
        module->SaveSettings();
    if (m_desktopManager->CurrentIsDefault()) {
        std::string error;
        m_desktopManager->SaveDesktopChecked(std::string(), &error);
    }
}

// ---- show, close ----

void TfrmMain::showEvent(QShowEvent* event)
{
    TfrmBase::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    QApplication::restoreOverrideCursor();
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    QApplication::restoreOverrideCursor();
    // The question waits until the window is on screen.
    QMetaObject::invokeMethod(this, &TfrmMain::AskForHiddenMenu, Qt::QueuedConnection);
}

void TfrmMain::AskForHiddenMenu()
{
    if (!IniConfig || !tbrMenu->isHidden() || !IniConfig->ValueBool(Item::AskMenuToolbarHidden))
        return;
    bool show = true;
    const int answer = ShowMessageDialog(QString::fromStdString(StringTable[strMsgMenuInvisible]), msg::Information,
                                         msg::YesNo, 0, show);
    if (answer == msg::mrYes)
        tbrMenu->show();
    IniConfig->WriteValue(Item::AskMenuToolbarHidden, SettingValue(show));
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // Before the questions close the pages: what was open is what the next start reopens.
    m_sessionKept = false;
    RememberSession();
    // Every editor window in MDI child order; a refusal keeps Velmo open (pages closed so far stay closed).
    const bool wasClosingSeveral = ClosingSeveral;
    ClosingSeveral = true;
    bool closed = true;
    for (TfrmEditor* window : EditorWindows()) {
        if (!window->SubWindow() || !window->SubWindow()->close()) {
            closed = false;
            break;
        }
    }
    if (closed)
        closed = CloseAll();
    ClosingSeveral = wasClosingSeveral;
    if (!closed) {
        m_sessionKept = false;  // Velmo goes on: a later end keeps what is open then
        event->ignore();
        return;
    }
    if (IsBuildRunning())
        StopBuild();
    SaveSettings();
    event->accept();
}

// ---- messages and keys ----

bool TfrmMain::event(QEvent* e)
{
    if (e->type() == TApplyLanguageEvent::EventType()) {
        ApplyLanguage(*static_cast<TApplyLanguageEvent*>(e));
        return true;
    }
    if (e->type() == QEvent::StatusTip) {
        SetStatusHint(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return TfrmBase::event(e);
}

void TfrmMain::ApplyLanguage(TApplyLanguageEvent& event)
{
    BeginFormUpdate(this);
    m_dockManager->BeginUpdate();
    try {
        m_translation->Apply(event);
    } catch (...) {
        m_dockManager->EndUpdate();
        EndFormUpdate(this);
        throw;
    }
    m_dockManager->EndUpdate();
    EndFormUpdate(this);
    // The trees' hints go to whatever the Files and Messages panels show now.
    for (auto [panel, hint] : {std::pair{tbrFiles, m_filesHint}, std::pair{tbrMessages, m_messagesHint}})
        if (QWidget* content = panel->widget(); content && !hint->Hint.isEmpty()) {
            content->setToolTip(hint->Hint);
            content->setStatusTip(hint->Hint);
        }
    const QString more = QString::fromStdString(StringTable[strMoreButtons]);
    for (QToolBar* bar : Toolbars())
        if (auto* chevron = bar->findChild<QToolButton*>("qt_toolbar_ext_button"))
            chevron->setToolTip(more);
}

void TfrmMain::HandleMdiKey(int code, int direction)
{
    if (code == 2) {
        if (TfrmEditor* window = ActiveEditorWindow())
            direction == 1 ? window->NextPage() : window->PreviousPage();
    } else if (code == 3) {
        const std::vector<IMainModule*> modules = Modules();
        const bool holding =
            std::any_of(modules.begin(), modules.end(), [](IMainModule* m) { return m->HoldsRunningProgram(); });
        if (IsBuildRunning() && holding) {
            StopBuild();
        } else if (TCustomSource* entry = ActiveEntry()) {
            bool dontAsk = false;
            entry->Close(dontAsk, true);
        }
    }
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* e)
{
    const QEvent::Type type = e->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) {
        bool swallow = false;
        WatchKeyboard(watched, e, swallow);
        if (swallow)
            return true;
    } else if (watched == sbrMain && type == QEvent::Enter) {
        // Pointing at the status bar clears the hint.
        if (!statusHint->text().isEmpty())
            SetStatusHint(QString());
    } else if ((type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) &&
               watched->isWidgetType() && watched != this && isAncestorOf(static_cast<QWidget*>(watched))) {
        // Files from the file manager open wherever they land, also on a page (which would insert their
        // names as text) or a panel.
        auto* drop = static_cast<QDropEvent*>(e);
        if (const std::vector<std::string> names = DroppedFiles(drop->mimeData()); !names.empty()) {
            drop->acceptProposedAction();
            if (type == QEvent::Drop)
                OpenDropped(names);
            return true;
        }
    } else if (watched == m_mdi->viewport() && type == QEvent::ContextMenu) {
        for (IMainModule* module : Modules())
            if (QMenu* menu = module->ClientAreaMenu()) {
                menu->exec(static_cast<QContextMenuEvent*>(e)->globalPos());
                return true;
            }
    }
    return TfrmBase::eventFilter(watched, e);
}

void TfrmMain::WatchKeyboard(QObject* watched, QEvent* e, bool& swallow)
{
    auto* key = static_cast<QKeyEvent*>(e);
    // Only while the focus is inside the active editor window: the frame, its panels and the dialogs keep
    // their own keys.
    TfrmEditor* window = ActiveEditorWindow();
    QWidget* focus = QApplication::focusWidget();
    if (!window || !focus || watched != focus || QApplication::activeWindow() != this || !window->isAncestorOf(focus))
        return;
    const int k = key->key();
    const bool pageKey = (k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_F6) && Ctrl(key) && !Alt(key);
    const bool closeKey = k == Qt::Key_F4 && Ctrl(key) && !Alt(key) && !Shift(key);
    if (e->type() == QEvent::ShortcutOverride) {
        // Keep the keys away from the shortcuts of the menus; they arrive as key presses below.
        if (pageKey || closeKey) {
            e->accept();
            swallow = true;
        }
        return;
    }
    if (e->type() == QEvent::KeyRelease) {
        if (m_mdiSequence && k == Qt::Key_Control) {
            m_mdiSequence = false;
            HandleMdiKey(1);
        }
        return;
    }
    if (pageKey) {
        if (!m_mdiSequence) {
            m_mdiSequence = true;
            HandleMdiKey(0);
        }
        // Shift+Tab arrives as Backtab from a real keyboard.
        const int direction = (k == Qt::Key_Backtab || Shift(key)) ? 0 : 1;
        HandleMdiKey(2, direction);
        swallow = true;
    } else if (closeKey) {
        HandleMdiKey(3);
        swallow = true;
    }
}

// ---- dragging over the frame ----

void TfrmMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedFiles(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        TfrmBase::dragEnterEvent(event);
}

void TfrmMain::dropEvent(QDropEvent* event)
{
    const std::vector<std::string> names = DroppedFiles(event->mimeData());
    if (names.empty())
        return TfrmBase::dropEvent(event);
    event->acceptProposedAction();
    OpenDropped(names);
}

std::vector<std::string> TfrmMain::DroppedFiles(const QMimeData* mime)
{
    std::vector<std::string> names;
    if (!mime || !mime->hasUrls())
        return names;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())  // the URL's own bytes: a name that is not valid UTF-8 survives only that way
            names.push_back(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
    return names;
}

void TfrmMain::OpenDropped(const std::vector<std::string>& names)
{
    for (IMainModule* module : Modules())
        if (module->FilesDropped(names))
            return;
    QStringList files;
    for (const std::string& name : names)
        files << FileNameToText(name);
    OpenFiles(files);
}

void TfrmMain::SelectInFiles(TCustomSource* entry)
{
    for (IMainModule* module : Modules())
        module->SelectInFiles(entry);
}
