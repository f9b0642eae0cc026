#pragma once
// A panel's own action for a command of the command table.
#include <QAction>

class QMenu;
class QWidget;

#include <functional>

// A panel's own action for a command of the command table, with the name, caption, hint and key of the
// command's row, at the end of the panel's context menu; triggering it runs onTrigger. Its key works only
// in the panel's control, which handles those keys itself. A panel shown on its own (as in its tests) keeps
// this action; in the main window the command's one action takes its place (UsePanelCommand).
QAction* AddPanelCommand(QWidget* panel, QMenu* menu, const char* id, std::function<void()> onTrigger);

// Makes shared, the catalogue's action of the same command, the panel's action for it: shared runs the
// panel's handler and takes the place of the panel's own action in the panel's menu, and the own action
// goes; own then names shared. Nothing when either is missing.
void UsePanelCommand(QAction*& own, QAction* shared);
