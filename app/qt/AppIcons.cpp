#include "app/qt/AppIcons.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace {

QPixmap Draw(int size, const QColor& back, const QString& letter)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(size * 3 / 4);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letter);
    return pixmap;
}

QIcon Make(const QColor& back, const QString& letter)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(Draw(size, back, letter));
    return icon;
}

}  // namespace

QIcon VelmoMainIcon()
{
    static const QIcon icon = Make(QColor(0x1f, 0x4e, 0x8c), "V");
    return icon;
}

QIcon VelmoSourceIcon()
{
    static const QIcon icon = Make(QColor(0x3c, 0x7a, 0x3c), "F");
    return icon;
}
