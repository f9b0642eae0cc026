// The Window menu's commands, the page menu and the Desktop toolbar's commands.
#include "ui/commands/qt/WindowCommands.h"

#include "editor/qt/FrmEditor.h"
#include "project/qt/DesktopManager.h"
#include "project/qt/FrmDesktop.h"
#include "project/ProjectModel.h"
#include "ui/commands/qt/CommandCatalogue.h"

#include <QMainWindow>
#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>

namespace windowcmd {

void Tile(QMdiArea& area, bool vertical)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : area.subWindowList())
        if (!sub->isMinimized() && !sub->isHidden())
            windows << sub;
    if (windows.isEmpty())
        return;
    const QRect client = area.viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = windows[i];
        if (sub->isMaximized())
            sub->showNormal();
        QRect cell;
        if (vertical) {
            const int left = client.width() * i / n, right = client.width() * (i + 1) / n;
            cell = QRect(left, 0, right - left, client.height());
        } else {
            const int top = client.height() * i / n, bottom = client.height() * (i + 1) / n;
            cell = QRect(0, top, client.width(), bottom - top);
        }
        sub->setGeometry(cell);
    }
}

void ArrangeIcons(QMdiArea& area)
{
    const QRect client = area.viewport()->rect();
    int x = 0, y = client.bottom();
    for (QMdiSubWindow* sub : area.subWindowList()) {
        if (!sub->isMinimized())
            continue;
        const QSize size = sub->size();
        if (x > 0 && x + size.width() > client.width()) {
            x = 0;
            y -= size.height();
        }
        sub->move(x, y - size.height() + 1);
        x += size.width();
    }
}

void MinimizeAll(QMdiArea& area)
{
    const QList<QMdiSubWindow*> windows = area.subWindowList();
    for (int i = int(windows.size()) - 1; i >= 0; --i)
        windows[i]->showMinimized();
}

}  // namespace windowcmd

void ConnectWindowCommands(TCommandCatalogue& catalogue)
{
    IMainCore& main = catalogue.Main();
    QMdiArea* area = main.MdiArea();
    const auto on = [&catalogue](const char* id, auto slot) {
        QObject::connect(catalogue.Action(id), &QAction::triggered, &catalogue, slot);
    };
    if (area) {
        on("actVerticalTile", [area] { windowcmd::Tile(*area, true); });
        on("actHorizontalTile", [area] { windowcmd::Tile(*area, false); });
        on("actCascade", [area] { area->cascadeSubWindows(); });
        on("actArrangeIcons", [area] { windowcmd::ArrangeIcons(*area); });
        on("actMinimizeAll", [area] { windowcmd::MinimizeAll(*area); });
        on("actNext", [area] { area->activateNextSubWindow(); });
        on("actPrevious", [area] { area->activatePreviousSubWindow(); });
    }
    const auto desktops = [&main] { return main.DesktopManager(); };
    on("actFullScreen", [desktops] {
        if (TDesktopManager* d = desktops())
            d->SetFullScreen(!d->IsFullScreen());
    });
    catalogue.SetCheck("actFullScreen", [desktops] { return desktops() && desktops()->IsFullScreen(); });

    // The Desktop toolbar's commands, each with its dialog and questions.
    const std::pair<const char*, bool (*)(QWidget*, TDesktopManager&)> desktopCommands[] = {
        {"actSaveCurrentDesktop", desktopcmd::SaveCurrent}, {"actSetRunningDesktop", desktopcmd::SetRunning},
        {"actCopyDesktop", desktopcmd::Copy},               {"actRemoveDesktop", desktopcmd::Remove},
        {"actRenameDesktop", desktopcmd::Rename},           {"actResetToDefaultSettings", desktopcmd::ResetToDefaults}};
    for (const auto& [id, command] : desktopCommands)
        on(id, [&main, &catalogue, command = command] {
            if (TDesktopManager* d = main.DesktopManager())
                command(main.Window(), *d);
            catalogue.ScheduleUpdate();
        });

    // The page menu works on the entry its editor window stored before opening it, while it is still open.
    const auto stored = [&main]() -> TCustomSource* {
        TCustomSource* entry = main.PagesMenuEntry();
        return entry && ProjectManager && ProjectManager->Holds(entry) ? entry : nullptr;
    };
    on("actClosePage", [stored] {
        if (TCustomSource* entry = stored()) {
            bool dontAsk = false;
            entry->Close(dontAsk, true);
        }
    });
    on("actOpenInNewWindow", [stored] {
        TCustomSource* entry = stored();
        if (!entry || !EditorWindow(entry) || EditorWindow(entry)->PageCount() < 2)
            return;
        entry->MoveToWindow(nullptr, nullptr);
        if (TfrmEditor* window = EditorWindow(entry))
            window->ShowEntry(entry);
    });
    if (QMenu* pages = catalogue.Popup("popPages")) {
        QAction* open = catalogue.Action("actOpenInNewWindow");
        QObject::connect(pages, &QMenu::aboutToShow, &catalogue, [open, stored] {
            TCustomSource* entry = stored();
            open->setVisible(entry && EditorWindow(entry) && EditorWindow(entry)->PageCount() > 1);
        });
    }
}
