// The command catalogue.
#include "ui/commands/qt/CommandCatalogue.h"

#include "app/qt/AppIcons.h"

#include "config/Config.h"
#include "config/Items.h"
#include "config/VelmoPath.h"
#include "editor/qt/FrmEditor.h"
#include "editor/qt/SearchDialogs.h"
#include "editor/qt/StreakSynEdit.h"
#include "lang/LanguageTemplate.h"
#include "lang/StringTable.h"
#include "lang/qt/Translate.h"
#include "project/qt/DesktopManager.h"
#include "project/ProjectModel.h"
#include "app/qt/Themes.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMainWindow>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {

QString Text(std::string_view s) { return QString::fromUtf8(s.data(), int(s.size())); }

// Keys that the Edit menu shares with the Console Emulator and Input Data panels: they act only while the
// focus is among the editor windows, so that each panel's own command gets them there.
bool IsSharedEditKey(std::string_view id)
{
    static const std::string_view shared[] = {"actUndo", "actRedo", "actCut", "actCopy", "actPaste", "actClear",
                                              "actSelectAll"};
    for (std::string_view s : shared)
        if (s == id)
            return true;
    return false;
}

bool IsPanelGroup(std::string_view group) { return group == "Console" || group == "Input"; }

// Hidden commands stay out of menus and toolbars but keep their actions visible: Qt ignores the shortcut of an
// invisible action.
bool IsHidden(std::string_view id)
{
    const TCommandDef* def = FindCommand(id);
    return def && (def->Flags & cfHidden);
}

// The toolbar commands' pictures: the desktop's icon theme where it has one, else the style's own.
QIcon CommandIcon(std::string_view id)
{
    static const struct {
        const char* id;
        const char* theme;
        QStyle::StandardPixmap fallback;
    } icons[] = {
        {"actNew", "document-new", QStyle::SP_FileIcon},
        {"actOpen", "document-open", QStyle::SP_DialogOpenButton},
        {"actSave", "document-save", QStyle::SP_DialogSaveButton},
        {"actSaveAll", "document-save-all", QStyle::SP_DriveFDIcon},
        {"actCut", "edit-cut", QStyle::SP_CustomBase},  // the style has none: drawn by Velmo
        {"actCopy", "edit-copy", QStyle::SP_CustomBase},
        {"actPaste", "edit-paste", QStyle::SP_CustomBase},
        {"actUndo", "edit-undo", QStyle::SP_ArrowBack},
        {"actRedo", "edit-redo", QStyle::SP_ArrowForward},
        {"actFind", "edit-find", QStyle::SP_FileDialogContentsView},
        {"actCompileandRun", "media-playback-start", QStyle::SP_MediaPlay},
        {"actStop", "process-stop", QStyle::SP_MediaStop},
        {"actDebug", "system-run", QStyle::SP_MediaSeekForward},
        {"actSaveCurrentDesktop", "document-save-as", QStyle::SP_DesktopIcon},
    };
    static const std::pair<const char*, TClipboardPicture> drawn[] = {
        {"actCut", TClipboardPicture::Cut}, {"actCopy", TClipboardPicture::Copy}, {"actPaste", TClipboardPicture::Paste}};
    for (const auto& icon : icons)
        if (id == icon.id) {
            QIcon themed = QIcon::fromTheme(icon.theme);
            if (!themed.isNull())
                return themed;
            if (icon.fallback != QStyle::SP_CustomBase)
                return QApplication::style()->standardIcon(icon.fallback);
            for (const auto& [drawnId, picture] : drawn)
                if (id == drawnId)
                    return ClipboardIcon(picture);
            return themed;
        }
    return QIcon();
}

QList<QKeySequence> Shortcuts(std::string_view id, std::string_view text)
{
    QList<QKeySequence> keys;
    if (text.empty())
        return keys;
    keys << QKeySequence::fromString(Text(text), QKeySequence::PortableText);
    // A real keyboard gives Shift+Ctrl+Tab as Backtab with Shift held.
    if (id == "actPrevious")
        keys << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab);
    return keys;
}

}  // namespace

TCommandCatalogue::TCommandCatalogue(IMainCore& main) : QObject(main.Window()), m_main(main)
{
    setObjectName("Actions");
    m_flatMenuStyle = IniConfig ? IniConfig->ValueInt(Item::FlatMenuStyle) & 0x7F : 0;
    CreateActions();
    m_translation = std::make_unique<TFormTranslation>("Main");
    m_translation->Bind("", m_main.Window());
    for (const TCommandDef& def : CommandTable())
        if (!def.Block.empty())
            m_translation->Bind(std::string(def.Block), Action(def.Id));

    if (m_main.MenuBar())
        BuildMenus(m_main.MenuBar());
    BuildToolbars();
    m_main.AddModule(this, this);

    m_clipboardText = QApplication::clipboard()->mimeData() && QApplication::clipboard()->mimeData()->hasText();
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        m_clipboardText = data && (data->hasText() || data->hasFormat("text/x-qscintilla-rectangular"));
        ScheduleUpdate();
    });

    // The pass runs once the events that may have changed a rule are handled, and now and then for what no
    // event tells (a build that ended, a file that appeared).
    m_idle = new QTimer(this);
    m_idle->setSingleShot(true);
    m_idle->setInterval(0);
    connect(m_idle, &QTimer::timeout, this, &TCommandCatalogue::UpdateActions);
    m_periodic = new QTimer(this);
    m_periodic->setInterval(500);
    connect(m_periodic, &QTimer::timeout, this, &TCommandCatalogue::UpdateActions);
    m_periodic->start();
    if (m_main.MdiArea())
        connect(m_main.MdiArea(), &QMdiArea::subWindowActivated, this, &TCommandCatalogue::ScheduleUpdate);
    qApp->installEventFilter(this);
    m_main.Window()->installEventFilter(this);
    UpdateActions();
}

TCommandCatalogue::~TCommandCatalogue()
{
    qApp->removeEventFilter(this);
}

void TCommandCatalogue::CreateActions()
{
    QActionGroup* flat = new QActionGroup(this);
    flat->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const TCommandDef& def : CommandTable()) {
        auto* action = new QAction(Text(def.Caption), this);
        action->setObjectName(Text(def.Id));
        action->setToolTip(Text(def.Hint.empty() ? def.Caption : def.Hint).remove('&'));
        action->setStatusTip(Text(def.Hint));
        action->setShortcuts(Shortcuts(def.Id, def.Shortcut));
        action->setCheckable(def.Flags & cfCheckable);
        action->setData(def.Tag);
        if (const QIcon icon = CommandIcon(def.Id); !icon.isNull())
            action->setIcon(icon);
        if (IsPanelGroup(def.Group)) {
            // Live only where the panel adds it to its own widget.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        } else if (IsSharedEditKey(def.Id)) {
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            if (m_main.MdiArea())
                m_main.MdiArea()->addAction(action);
        } else if (def.Id == "actCloseAll2") {
            // The File menu's Close All takes the key.
            action->setShortcutContext(Qt::WidgetShortcut);
        } else if (def.Group != "FileView" && def.Group != "Messages" && def.Group != "Output" &&
                   def.Group != "Pages") {
            // Every other key works while the menu bar is hidden, too.
            m_main.Window()->addAction(action);
        }
        if (def.Id == "actAuto" || def.Id == "actEnable")
            flat->addAction(action);
        m_actions.emplace(std::string(def.Id), action);
    }
}

QAction* TCommandCatalogue::Action(std::string_view id) const
{
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QMenu* TCommandCatalogue::Popup(std::string_view name) const
{
    static const std::pair<std::string_view, std::string_view> aliases[] = {
        {"popEditor", "mnuEdit"}, {"popWindow", "mnuWindow"}, {"popView", "mnuView"}};
    for (const auto& [alias, menu] : aliases)
        if (alias == name)
            name = menu;
    auto it = m_menus.find(name);
    return it == m_menus.end() ? nullptr : it->second.data();
}

QMenu* TCommandCatalogue::SubMenu(std::string_view holder, QWidget* parent)
{
    if (QMenu* existing = Popup(holder))
        return existing;
    const TMenuDef* def = FindMenu(SubMenuTable(), holder);
    if (!def)
        return nullptr;
    auto* menu = new QMenu(parent);
    menu->setObjectName(Text(holder).replace("act", "mnu"));
    m_menus.emplace(std::string(holder), menu);
    AddItems(menu, def->Items);
    return menu;
}

void TCommandCatalogue::AddItems(QMenu* menu, const std::vector<std::string_view>& items)
{
    for (std::string_view item : items) {
        if (IsHidden(item.back() == '>' ? item.substr(0, item.size() - 1) : item)) {
            continue;
        } else if (item == "-") {
            menu->addSeparator();
        } else if (item == "{Theme}") {
            auto* holder = new QWidgetAction(menu);
            holder->setDefaultWidget(CreateThemeBox(menu));
            menu->addAction(holder);
        } else if (item == "{WindowList}") {
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillWindowList(menu); });
        } else if (item == "{History}") {
            // The file history fills this menu; one menu serves the Reopen submenu and the Open button.
            if (!Popup("HistoryGroup")) {
                auto* history = new QMenu(m_main.Window());
                history->setObjectName("HistoryGroup");
                m_menus.emplace("HistoryGroup", history);
            }
        } else if (item == "{Pages}") {
            m_pagesSubmenu = menu->addMenu(m_translation->DesignText("Menu:Pages", "Caption"));
            m_pagesSubmenu->setObjectName("mnuPages");
            m_translation->Bind("Menu:Pages", m_pagesSubmenu->menuAction());
            connect(m_pagesSubmenu, &QMenu::aboutToShow, this, [this] { FillPagesMenu(m_pagesSubmenu); });
        } else if (item.back() == '>') {
            const std::string_view holder = item.substr(0, item.size() - 1);
            QAction* action = Action(holder);
            QMenu* sub = holder == "actReopen" || holder == "actOpen" ? nullptr : SubMenu(holder, menu);
            if (holder == "actReopen") {
                SubMenu(holder, menu);
                sub = Popup("HistoryGroup");
            }
            if (action && sub) {
                action->setMenu(sub);
                menu->addAction(action);
            }
        } else if (QAction* action = Action(item)) {
            menu->addAction(action);
        }
    }
    connect(menu, &QMenu::aboutToShow, this, &TCommandCatalogue::UpdateActions);
}

QMenu* TCommandCatalogue::BuildMenu(const TMenuDef& def, QWidget* parent)
{
    auto* menu = new QMenu(Text(def.Caption), parent);
    menu->setObjectName(Text(def.Name));
    m_menus.emplace(std::string(def.Name), menu);
    AddItems(menu, def.Items);
    return menu;
}

void TCommandCatalogue::BuildMenus(QMenuBar* bar)
{
    if (m_menusBuilt || !bar)
        return;
    m_menusBuilt = true;
    for (const TMenuDef& def : MenuBarTable()) {
        QMenu* menu = BuildMenu(def, bar);
        bar->addMenu(menu);
        if (def.Hidden)
            menu->menuAction()->setVisible(false);
        if (!def.Block.empty())
            m_translation->Bind(std::string(def.Block), menu->menuAction());
    }
    for (const TMenuDef& def : PopupTable())
        BuildMenu(def, m_main.Window());
    // A panel's title-bar drop-down lists the same commands as its context menu.
    for (QDockWidget* panel : m_main.Panels())
        if (QMenu* menu = m_main.PanelMenu(panel))
            if (const TMenuDef* def = FindMenu(PopupTable(), menu->objectName().toStdString()); def && menu->isEmpty())
                AddItems(menu, def->Items);
}

void TCommandCatalogue::BuildToolbars()
{
    if (m_toolbarsBuilt)
        return;
    m_toolbarsBuilt = true;
    const std::pair<const char*, QToolBar*> bars[] = {
        {"tbrMain", m_main.Toolbar("tbrMain")}, {"tbrEdit", m_main.Toolbar("tbrEdit")},
        {"tbrRun", m_main.Toolbar("tbrRun")}, {"tbrDesktop", m_main.Toolbar("tbrDesktop")}};
    for (const auto& [name, bar] : bars) {
        const TMenuDef* def = FindMenu(ToolbarTable(), name);
        if (!bar || !def)
            continue;
        for (std::string_view item : def->Items) {
            if (IsHidden(item.back() == '>' ? item.substr(0, item.size() - 1) : item)) {
                continue;
            } else if (item == "-") {
                bar->addSeparator();
            } else if (item == "{DesktopBox}") {
                // The frame's own desktop box is on the bar already.
            } else if (item.back() == '>') {
                const std::string_view id = item.substr(0, item.size() - 1);
                QMenu* sub = id == "actOpen" ? (SubMenu("actReopen", m_main.Window()), Popup("HistoryGroup")) : SubMenu(id, m_main.Window());
                auto* button = new QToolButton(bar);
                button->setObjectName(Text(id).replace("act", "btn"));
                button->setDefaultAction(Action(id));
                button->setMenu(sub);
                button->setPopupMode(QToolButton::MenuButtonPopup);
                bar->addWidget(button);
            } else if (QAction* action = Action(item)) {
                bar->addAction(action);
            }
        }
    }
}

QWidget* TCommandCatalogue::CreateThemeBox(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(24, 2, 4, 2);
    m_themeLabel = new QLabel(box);
    m_themeLabel->setObjectName("lblTheme");
    m_themeBox = new QComboBox(box);
    m_themeBox->setObjectName("cbxTheme");
    m_themeBox->setEditable(false);
    m_themeBox->setFixedWidth(110);
    m_themeLabel->setBuddy(m_themeBox);
    row->addWidget(m_themeLabel);
    row->addWidget(m_themeBox);
    QAction* theme = Action("actTheme");
    const auto follow = [this, theme] {
        m_themeLabel->setText(theme->text());
        m_themeBox->setToolTip(theme->toolTip());
    };
    connect(theme, &QAction::changed, m_themeLabel, follow);
    follow();
    return box;
}

void TCommandCatalogue::FillWindowList(QMenu* menu)
{
    qDeleteAll(m_windowListActions);
    m_windowListActions.clear();
    QMdiArea* area = m_main.MdiArea();
    if (!area)
        return;
    int number = 0;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        ++number;
        QString caption = sub->windowTitle();
        caption.replace("&", "&&");
        auto* action = menu->addAction(number < 10 ? QString("&%1 %2").arg(number).arg(caption) : caption);
        action->setCheckable(true);
        action->setChecked(sub == area->activeSubWindow());
        connect(action, &QAction::triggered, area, [area, sub = QPointer<QMdiSubWindow>(sub)] {
            if (sub)
                area->setActiveSubWindow(sub);
        });
        m_windowListActions << action;
    }
}

void TCommandCatalogue::FillPagesMenu(QMenu* menu)
{
    menu->clear();
    TCustomSource* active = m_main.ActiveEntry();
    TfrmEditor* window = m_main.ActiveEditorWindow();
    if (!active || !window || window->PageCount() == 0) {
        menu->addAction(QString::fromStdString(StringTable[strNone]))->setEnabled(false);
        return;
    }
    for (int i = 0; i < window->PageCount(); ++i) {
        TCustomSource* entry = window->PageEntry(i);
        QString caption = QString::fromStdString(entry->DisplayName());
        caption.replace("&", "&&");
        QAction* action = menu->addAction(caption);
        action->setCheckable(true);
        action->setChecked(entry == window->ShownEntry());
        connect(action, &QAction::triggered, window, [window = QPointer<TfrmEditor>(window), entry] {
            if (window && window->TabRow()->IndexOfEntry(entry) >= 0)
                window->ShowEntry(entry);
        });
    }
}

void TCommandCatalogue::ScheduleUpdate()
{
    if (m_idle && !m_idle->isActive())
        m_idle->start();
}

void TCommandCatalogue::SetFact(TRule rule, std::function<bool()> holds) { m_facts[rule] = std::move(holds); }

void TCommandCatalogue::SetCheck(std::string_view id, std::function<bool()> checked)
{
    m_checks[std::string(id)] = std::move(checked);
}

void TCommandCatalogue::SetVisible(std::string_view id, std::function<bool()> visible)
{
    m_visible[std::string(id)] = std::move(visible);
}

void TCommandCatalogue::SetFlatMenuStyle(int style)
{
    m_flatMenuStyle = style;
    if (IniConfig)
        IniConfig->WriteValue(Item::FlatMenuStyle, SettingValue(int32_t(style)));
    themes::Apply(themes::Current(), m_flatMenuStyle);
}

void TCommandCatalogue::ThemeSwitched(const QString& name)
{
    themes::Apply(name, m_flatMenuStyle);
    if (m_themeBox)
        m_themeBox->setCurrentText(themes::Current());
}

TCommandFacts TCommandCatalogue::Facts() const
{
    TCommandFacts f;
    TStreakSynEdit* page = m_main.ActiveEditorControl();
    TCustomSource* entry = m_main.ActiveEntry();
    f.Editor = page != nullptr;
    f.Entry = entry != nullptr;
    f.Windows = m_main.MdiArea() && !m_main.MdiArea()->subWindowList().isEmpty();
    if (ProjectManager && ProjectManager->ActiveProject()) {
        TProject* project = ProjectManager->ActiveProject();
        f.NamedProject = !project->StandAlone();
        f.NamedProjectHasSource = f.NamedProject && project->SourceCount() > 0;
        f.StandAloneHasSource = project->StandAlone() && project->SourceCount() > 0;
        f.FolderProject = project->Folder() != nullptr;
    }
    if (page) {
        f.CanUndo = page->isUndoAvailable();
        f.CanRedo = page->isRedoAvailable();
        f.Selection = page->hasSelectedText();
        f.Modified = page->Modified();
        f.PasteText = m_clipboardText;
    }
    f.EntryOnDisk = entry && entry->ExistsOnDisk();
    f.LooseEntry = entry && entry->Project() && entry->Project()->StandAlone();
    f.LastSearch = !m_main.Search().LastSearch.FindText.empty();
    f.Building = m_main.IsBuildRunning();
    if (VelmoExtension) {
        // One look-up of each component per pass.
        f.Compiler = !VelmoExtension->GetFile(Item::CompilerExtension).empty();
        f.Analyzer = !VelmoExtension->GetFile(Item::AnalyzerExtension).empty();
        f.Debugger = !VelmoExtension->GetFile(Item::DebuggerExtension).empty();
    }
    if (TDesktopManager* desktops = m_main.DesktopManager())
        f.NamedDesktop = desktops->DesktopCount() > 0;
    f.ClipboardText = m_clipboardText;
    const auto fact = [this](TRule rule) {
        auto it = m_facts.find(rule);
        return it != m_facts.end() && it->second && it->second();
    };
    f.History = fact(TRule::History);
    f.FolderHistory = fact(TRule::FolderHistory);
    f.Messages = fact(TRule::Messages);
    f.Output = fact(TRule::Output);
    f.ConsoleSelection = fact(TRule::ConsoleSelection);
    f.InputUndo = fact(TRule::InputUndo);
    f.InputRedo = fact(TRule::InputRedo);
    f.InputSelection = fact(TRule::InputSelection);
    f.InputPaste = fact(TRule::InputPaste);
    f.FilesSelection = fact(TRule::FilesSelection);
    f.InWindowDebugger = fact(TRule::Breakpoint);
    f.DebugStopped = fact(TRule::DebugStep);
    f.DebugRunning = fact(TRule::DebugPause);
    return f;
}

bool TCommandCatalogue::FactHolds(TRule rule, const TCommandFacts& facts) const { return RuleHolds(rule, facts); }

void TCommandCatalogue::UpdateActions()
{
    const TCommandFacts facts = Facts();
    for (const TCommandDef& def : CommandTable()) {
        QAction* action = Action(def.Id);
        const bool enabled = FactHolds(def.Rule, facts);
        if (action->isEnabled() != enabled)
            action->setEnabled(enabled);
        auto check = m_checks.find(def.Id);
        if (check != m_checks.end() && check->second) {
            const bool checked = check->second();
            if (action->isChecked() != checked)
                action->setChecked(checked);
        }
        auto visible = m_visible.find(def.Id);
        if (visible != m_visible.end() && visible->second && !(def.Flags & cfHidden)) {
            const bool shown = visible->second();
            if (action->isVisible() != shown)
                action->setVisible(shown);
        }
    }
}

bool TCommandCatalogue::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* frame = m_main.Window();
    if (watched == frame && event->type() == TApplyLanguageEvent::EventType()) {
        ApplyLanguage(*static_cast<TApplyLanguageEvent*>(event));
        return false;
    }
    if (watched == frame && event->type() == QEvent::ContextMenu) {
        // A right click on a toolbar, a panel or a dock's free space shows the View menu.
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        for (QWidget* w = frame->childAt(menuEvent->pos()); w && w != frame; w = w->parentWidget())
            if (w == m_main.MdiArea())
                return false;
        if (QMenu* view = Popup("popView")) {
            view->popup(menuEvent->globalPos());
            return true;
        }
    }
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // A shortcut is matched against the enabled actions right after this: bring the rules up to date
        // first when something may have changed since the last pass (plain typing changes none).
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool command = (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ||
                             (key->key() >= Qt::Key_Escape && !(key->key() >= Qt::Key_Shift && key->key() <= Qt::Key_ScrollLock));
        if (command)
            UpdateActions();
        break;
    }
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
        ScheduleUpdate();
        break;
    default:
        break;
    }
    return false;
}

void TCommandCatalogue::ApplyLanguage(TApplyLanguageEvent& event)
{
    m_translation->Apply(event);
    // The editing modes are named by the string table, as in the editor's status bar.
    const std::pair<const char*, int> modes[] = {
        {"actEditorModeInsert", strInsert},         {"actEditorModeOverwrite", strOverwrite},
        {"actEditorSelModeNormal", strSelectionModeNormal}, {"actEditorSelModeLine", strSelectionModeLine},
        {"actEditorSelModeColumn", strSelectionModeColumn}};
    for (const auto& [id, text] : modes)
        if (QAction* mode = Action(id))
            mode->setText(QString::fromStdString(StringTable[text]));
    // The language may give actPrevious another key; a real keyboard's Backtab form goes with it.
    QAction* previous = Action("actPrevious");
    QList<QKeySequence> keys{previous->shortcut()};
    if (previous->shortcut() == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab))
        keys << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab);
    previous->setShortcuts(keys);
}
