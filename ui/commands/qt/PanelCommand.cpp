#include "ui/commands/qt/PanelCommand.h"

#include "ui/commands/CommandTable.h"

#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace {

QString Text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

}  // namespace

QAction* AddPanelCommand(QWidget* panel, QMenu* menu, const char* id)
{
    const TCommandDef* def = FindCommand(id);
    auto* action = new QAction(def ? Text(def->Caption) : QString(), panel);
    action->setObjectName(id);
    if (def && !def->Hint.empty()) {
        action->setToolTip(Text(def->Hint));
        action->setStatusTip(Text(def->Hint));
    }
    if (def && !def->Shortcut.empty()) {
        action->setShortcut(QKeySequence::fromString(Text(def->Shortcut), QKeySequence::PortableText));
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    menu->addAction(action);
    return action;
}
