// What the options dialog may change outside the configuration store, as the window that opens it offers it.
#include "options/qt/OptionsHost.h"

#include <QPageLayout>
#include <QPrinter>

QSizeF IOptionsHost::PaperSize()
{
    const QSizeF size = QPrinter().pageLayout().fullRect(QPageLayout::Millimeter).size();
    return size.isEmpty() ? QSizeF(210, 297) : size;
}
