// A panel's own action for a command of the command table.
#include "ui/panels/qt/PanelCommand.h"

#include "ui/commands/CommandTable.h"

#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace {

QString Text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// What a panel command does, kept with its action so that another action can take the command over.
class TPanelHandler : public QObject {
public:
    TPanelHandler(QAction* action, std::function<void()> run) : QObject(action), Run(std::move(run))
    {
        setObjectName("PanelHandler");
    }
    std::function<void()> Run;
};

}  // namespace

QAction* AddPanelCommand(QWidget* panel, QMenu* menu, const char* id, std::function<void()> onTrigger)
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
    auto* handler = new TPanelHandler(action, std::move(onTrigger));
    QObject::connect(action, &QAction::triggered, panel, [handler] {
        if (handler->Run)
            handler->Run();
    });
    menu->addAction(action);
    return action;
}

void UsePanelCommand(QAction*& own, QAction* shared)
{
    if (!own || !shared || own == shared)
        return;
    QObject* panel = own->parent();
    if (auto* handler = own->findChild<TPanelHandler*>("PanelHandler", Qt::FindDirectChildrenOnly))
        QObject::connect(shared, &QAction::triggered, panel ? panel : shared, handler->Run);
    for (QObject* holder : own->associatedObjects())
        if (auto* widget = qobject_cast<QWidget*>(holder)) {
            widget->insertAction(own, shared);
            widget->removeAction(own);
        }
    delete own;
    own = shared;
}
