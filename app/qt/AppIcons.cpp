// Velmo's icons, drawn at run time.
#include "app/qt/AppIcons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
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

const QColor MainColour(0x1f, 0x4e, 0x8c);

}  // namespace

QPixmap VelmoMainPicture(int size)
{
    return Draw(size, MainColour, "V");
}

QIcon VelmoMainIcon()
{
    static const QIcon icon = Make(MainColour, "V");
    return icon;
}

QIcon VelmoSourceIcon()
{
    static const QIcon icon = Make(QColor(0x3c, 0x7a, 0x3c), "F");
    return icon;
}

namespace {

// Drawn on a 16-unit grid, scaled to the pixmap: dark outlines that read on light and dark bars.
QPixmap DrawClipboard(int size, TClipboardPicture picture)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    const QColor ink(0x30, 0x30, 0x30);
    const QPen outline(ink, 1.0);
    const auto sheet = [&](QRectF r) {
        p.setPen(outline);
        p.setBrush(Qt::white);
        p.drawRect(r);
        for (double y = r.top() + 2.5; y < r.bottom() - 1; y += 2)
            p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    };
    switch (picture) {
    case TClipboardPicture::Cut: {
        p.setPen(QPen(ink, 1.4));
        p.drawLine(QPointF(5, 1.5), QPointF(10, 10));
        p.drawLine(QPointF(11, 1.5), QPointF(6, 10));
        p.setBrush(QColor(0xc0, 0x30, 0x30));
        p.setPen(QPen(QColor(0x80, 0x10, 0x10), 1.0));
        p.drawEllipse(QRectF(2.5, 9.5, 4.5, 4.5));
        p.drawEllipse(QRectF(9, 9.5, 4.5, 4.5));
        break;
    }
    case TClipboardPicture::Copy:
        sheet(QRectF(1.5, 1.5, 8, 10));
        sheet(QRectF(6.5, 4.5, 8, 10));
        break;
    case TClipboardPicture::Paste:
        p.setPen(outline);
        p.setBrush(QColor(0xb0, 0x80, 0x40));
        p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1, 1);
        p.setBrush(QColor(0x90, 0x90, 0x90));
        p.drawRect(QRectF(4, 1, 5, 3));
        sheet(QRectF(6.5, 6.5, 8, 8.5));
        break;
    }
    return pixmap;
}

}  // namespace

QIcon ClipboardIcon(TClipboardPicture picture)
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48})
        icon.addPixmap(DrawClipboard(size, picture));
    return icon;
}
