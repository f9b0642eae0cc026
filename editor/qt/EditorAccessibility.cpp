#include "editor/qt/EditorAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QWidget>

namespace {

const char* const kPageClass = "TStreakSynEdit";
bool g_toldActive = false;

class TQuietPageAccessible : public QAccessibleWidget {
public:
    explicit TQuietPageAccessible(QWidget* page) : QAccessibleWidget(page, QAccessible::EditableText) {}
};

QAccessibleInterface* QuietPageFactory(const QString& className, QObject* object)
{
    if (AccessibilityListening() || !object || !object->isWidgetType() || className != QLatin1String(kPageClass))
        return nullptr;
    return new TQuietPageAccessible(static_cast<QWidget*>(object));
}

class TActivation : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        g_toldActive = active;
        if (!active)
            return;
        const QWidgetList widgets = QApplication::allWidgets();
        for (QWidget* w : widgets) {
            if (!w->inherits(kPageClass))
                continue;
            if (auto* quiet = dynamic_cast<TQuietPageAccessible*>(QAccessible::queryAccessibleInterface(w)))
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(quiet));
        }
    }
};

}  // namespace

bool AccessibilityListening() { return g_toldActive || QAccessible::isActive(); }

void UseQuietEditorAccessibles()
{
    static const bool installed = [] {
        static TActivation activation;
        QAccessible::installFactory(QuietPageFactory);
        QAccessible::installActivationObserver(&activation);
        return true;
    }();
    (void)installed;
}
