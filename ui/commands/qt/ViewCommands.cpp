// The View menu's commands and the Options menu's look commands.
#include "ui/commands/qt/ViewCommands.h"

#include "app/qt/MessageBoxes.h"
#include "config/Config.h"
#include "config/Items.h"
#include "editor/qt/EditorTexts.h"
#include "lang/StringTable.h"
#include "project/qt/DesktopManager.h"
#include "ui/commands/qt/CommandCatalogue.h"
#include "app/qt/Themes.h"

#include <QMainWindow>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QMdiArea>
#include <QStatusBar>
#include <QToolBar>

void ToggleMenuBar(TCommandCatalogue& catalogue)
{
    IMainCore& main = catalogue.Main();
    QToolBar* menuBar = main.Toolbar("tbrMenu");
    if (!menuBar)
        return;
    menuBar->setVisible(menuBar->isHidden());
    if (!menuBar->isHidden() || !IniConfig || !IniConfig->ValueBool(Item::AskHidingMenuToolbar))
        return;
    const QString key = catalogue.Action("actMenuBar")->shortcut().toString(QKeySequence::NativeText);
    bool show = true;
    ShowMessageDialog(edtext::Format(QString::fromStdString(StringTable[strMsgShowMenu]), key), msg::Information,
                      msg::Bit(msg::OK), 0, show);
    IniConfig->WriteValue(Item::AskHidingMenuToolbar, SettingValue(show));
}

void ConnectViewCommands(TCommandCatalogue& catalogue)
{
    IMainCore& main = catalogue.Main();
    const auto on = [&catalogue](const char* id, auto slot) {
        QObject::connect(catalogue.Action(id), &QAction::triggered, &catalogue, slot);
    };
    on("actMenuBar", [&catalogue] { ToggleMenuBar(catalogue); });
    QToolBar* menuBar = main.Toolbar("tbrMenu");
    catalogue.SetCheck("actMenuBar", [menuBar] { return menuBar && !menuBar->isHidden(); });

    // Panels, toolbars and the status bar: the check mark follows what is shown.
    const std::pair<const char*, QWidget*> toggles[] = {
        {"actFiles", main.PanelDock("tbrFiles")},       {"actMessages", main.PanelDock("tbrMessages")},
        {"actOutput", main.PanelDock("tbrOutput")},     {"actInput", main.PanelDock("tbrInput")},
        {"actMainBar", main.Toolbar("tbrMain")},        {"actEditBar", main.Toolbar("tbrEdit")},
        {"actRunBar", main.Toolbar("tbrRun")},          {"actDesktopBar", main.Toolbar("tbrDesktop")},
        {"actStatusBar", main.StatusBar()}};
    for (const auto& [id, widget] : toggles) {
        if (!widget)
            continue;
        QWidget* w = widget;
        on(id, [w] { w->setVisible(w->isHidden()); });
        catalogue.SetCheck(id, [w] { return !w->isHidden(); });
    }
    if (QWidget* console = main.PanelDock("tbrConsoleEmulator")) {
        on("actConsoleEmulator", [&main, console] { main.SetConsoleEmulatorShown(console->isHidden()); });
        catalogue.SetCheck("actConsoleEmulator", [console] { return !console->isHidden(); });
    }

    // Text style: Right and Bottom each toggle their own mark; none set means icons only.
    const auto desktops = [&main] { return main.DesktopManager(); };
    for (const char* id : {"actRight", "actBottom"}) {
        QAction* action = catalogue.Action(id);
        QAction* other = catalogue.Action(std::string_view(id) == "actRight" ? "actBottom" : "actRight");
        on(id, [action, other, desktops] {
            other->setChecked(false);
            if (TDesktopManager* d = desktops())
                d->SetTextStyle(action->isChecked() ? action->data().toInt() : 0);
        });
        catalogue.SetCheck(id, [action, desktops] {
            return desktops() && desktops()->TextStyle() == action->data().toInt();
        });
    }

    for (const char* id : {"actAuto", "actEnable"}) {
        QAction* action = catalogue.Action(id);
        on(id, [&catalogue, action] { catalogue.SetFlatMenuStyle(action->isChecked() ? action->data().toInt() : 2); });
        catalogue.SetCheck(id, [&catalogue, action] { return (catalogue.FlatMenuStyle() & 0x7F) == action->data().toInt(); });
    }

    on("actStretch", [desktops] {
        if (TDesktopManager* d = desktops())
            d->SetStretch(!d->Stretch());
    });
    catalogue.SetCheck("actStretch", [desktops] { return desktops() && desktops()->Stretch(); });

    // The theme box lists the themes; choosing one goes through the desktop, which keeps it.
    if (QComboBox* box = catalogue.ThemeBox()) {
        box->addItems(themes::Names());
        box->setCurrentText(themes::Current());
        QObject::connect(box, &QComboBox::activated, &catalogue, [box, desktops, &catalogue](int index) {
            const QString name = box->itemText(index);
            if (TDesktopManager* d = desktops())
                d->SetTheme(name);
            else
                themes::Apply(name, catalogue.FlatMenuStyle());
        });
    }

    QAction* merge = catalogue.Action("actMergeStatusbar");
    merge->setChecked(IniConfig && IniConfig->ValueBool(Item::MergeStatusbar));
    on("actMergeStatusbar", [merge, &main] {
        if (IniConfig)
            IniConfig->WriteValue(Item::MergeStatusbar, SettingValue(merge->isChecked()));
        main.RefreshStatusBar();
    });
    catalogue.Action("actEnableInput")->setChecked(IniConfig && IniConfig->ValueBool(Item::EnableInput));
}
