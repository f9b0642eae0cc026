#pragma once
#include <QAction>

class QMenu;
class QWidget;

// A panel's own action for a command of the command table, with the name, caption, hint and key of the
// command's row, at the end of the panel's context menu. Its key works only in the panel's control, which
// handles those keys itself; the catalogue's action of the same name triggers this one.
QAction* AddPanelCommand(QWidget* panel, QMenu* menu, const char* id);

template <class Fn>
QAction* AddPanelCommand(QWidget* panel, QMenu* menu, const char* id, Fn onTrigger)
{
    QAction* action = AddPanelCommand(panel, menu, id);
    QObject::connect(action, &QAction::triggered, panel, onTrigger);
    return action;
}
