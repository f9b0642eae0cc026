// Reading order for the Tab key in a window.
#include "app/qt/TabOrder.h"

#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace {

// Two siblings are in one row when their vertical middles lie within each other's height.
bool Before(const QWidget* a, const QWidget* b)
{
    const QRect ra = a->geometry(), rb = b->geometry();
    const bool sameRow = ra.center().y() >= rb.top() && ra.center().y() <= rb.bottom() &&
                         rb.center().y() >= ra.top() && rb.center().y() <= ra.bottom();
    if (!sameRow)
        return ra.top() < rb.top();
    return ra.left() < rb.left();
}

void Collect(QWidget* parent, QList<QWidget*>& order)
{
    QList<QWidget*> children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](QWidget* w) { return w->isWindow() || w->isHidden(); }),
                   children.end());
    std::stable_sort(children.begin(), children.end(), Before);
    for (QWidget* child : children) {
        // A control that takes the focus itself is one stop (an editable combo box's line edit goes with it).
        if ((child->focusPolicy() & Qt::TabFocus) && !child->focusProxy())
            order << child;
        else
            Collect(child, order);
    }
}

}  // namespace

void SetVisualTabOrder(QWidget* window)
{
    if (QLayout* layout = window->layout())
        layout->activate();
    QList<QWidget*> order;
    Collect(window, order);
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}
