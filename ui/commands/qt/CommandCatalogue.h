#pragma once
// The command catalogue: every command as one action, the menus and toolbars built from the table.
#include "ui/commands/CommandTable.h"
#include "ui/host/qt/MainHost.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QTimer;
class QToolBar;
class TApplyLanguageEvent;
class TFormTranslation;

// Every user command of the main window as one QAction, registered once from the command table; the menu
// bar, the toolbars and the context menus are built from the same table. The enabling rules and check
// marks are evaluated in one pass when the event loop goes idle. The modules reach it as IActions.
class TCommandCatalogue : public QObject, public IActions, public IMainModule {
    Q_OBJECT
public:
    explicit TCommandCatalogue(IMainCore& main);
    ~TCommandCatalogue() override;

    IMainCore& Main() const { return m_main; }

    // IActions
    QAction* Action(std::string_view id) const override;
    // Fills the menu bar with the menus of the catalogue (once).
    void BuildMenus(QMenuBar* bar);
    // Fills tbrMain, tbrEdit, tbrRun and tbrDesktop (once).
    void BuildToolbars();
    // popEditor, popWindow, popView (the Edit, Window and View menus), popPages, popFileView, popMessages,
    // popOutput, popConsole, popInput; a menu-bar menu by its name ("mnuFile"); a submenu by its holder action
    // ("actConvert"); "HistoryGroup" for the file history. nullptr for an unknown name.
    QMenu* Popup(std::string_view name) const override;

    // The idle-time pass over every rule and check mark.
    void UpdateActions();
    // Asks for a pass once the pending events are handled.
    void ScheduleUpdate() override;
    // The facts of the rules as they are now.
    TCommandFacts Facts() const;

    // Facts decided by the panels and the file history, which their own modules supply.
    void SetFact(TRule rule, std::function<bool()> holds) override;
    // A check mark or visibility decided elsewhere (overrides the catalogue's own, if any).
    void SetCheck(std::string_view id, std::function<bool()> checked) override;
    void SetVisible(std::string_view id, std::function<bool()> visible) override;

    // The theme box of the Options menu and its label (which follows actTheme's caption).
    QComboBox* ThemeBox() const { return m_themeBox; }
    QLabel* ThemeLabel() const { return m_themeLabel; }
    // The flat menu style (Item::FlatMenuStyle): 0 automatic, 1 enabled, 2 disabled.
    int FlatMenuStyle() const { return m_flatMenuStyle; }
    void SetFlatMenuStyle(int style);

    // IMainModule: the client area's context menu is the Window menu; a theme is applied with the flat menu
    // style and shown in the theme box.
    QMenu* ClientAreaMenu() override { return Popup("popWindow"); }
    void ThemeSwitched(const QString& name) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    QMenu* BuildMenu(const TMenuDef& def, QWidget* parent);
    void AddItems(QMenu* menu, const std::vector<std::string_view>& items);
    QMenu* SubMenu(std::string_view holder, QWidget* parent);
    QWidget* CreateThemeBox(QWidget* parent);
    void FillWindowList(QMenu* menu);
    void FillPagesMenu(QMenu* menu);
    void ApplyLanguage(TApplyLanguageEvent& event);
    bool FactHolds(TRule rule, const TCommandFacts& facts) const;

    IMainCore& m_main;
    std::map<std::string, QAction*, std::less<>> m_actions;
    std::map<std::string, QPointer<QMenu>, std::less<>> m_menus;
    std::map<TRule, std::function<bool()>> m_facts;
    std::map<std::string, std::function<bool()>, std::less<>> m_checks;
    std::map<std::string, std::function<bool()>, std::less<>> m_visible;
    std::unique_ptr<TFormTranslation> m_translation;
    QTimer* m_idle = nullptr;
    QTimer* m_periodic = nullptr;
    QComboBox* m_themeBox = nullptr;
    QLabel* m_themeLabel = nullptr;
    QMenu* m_pagesSubmenu = nullptr;
    QList<QAction*> m_windowListActions;
    bool m_menusBuilt = false;
    bool m_toolbarsBuilt = false;
    bool m_clipboardText = false;
    int m_flatMenuStyle = 0;
};
