// The options dialog's picture of a printed page.
#include "options/qt/PageSample.h"

#include <QPainter>

TPageSample::TPageSample(QWidget* parent) : QWidget(parent) {}

void TPageSample::SetLayout(const TPrintMargins& margins, const QSizeF& paperMillimetres)
{
    m_margins = margins;
    if (!paperMillimetres.isEmpty())
        m_paper = paperMillimetres;
    update();
}

void TPageSample::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = std::min((width() - 16) / m_paper.width(), (height() - 16) / m_paper.height());
    const QSizeF size = m_paper * scale;
    const QRectF page(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    p.fillRect(page.translated(3, 3), palette().color(QPalette::Shadow));
    p.fillRect(page, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(page);
    auto mm = [&](double distance) { return m_margins.InMillimetres(distance) * scale; };
    const QRectF text = page.adjusted(mm(m_margins.Left) + mm(m_margins.Gutter), mm(m_margins.Top),
                                      -mm(m_margins.Right), -mm(m_margins.Bottom));
    if (text.isValid()) {
        p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
        p.drawRect(text);
        // Grey bars stand for the lines of text.
        const double step = std::max(3.0, 4.2 * scale);
        for (double y = text.top() + step; y < text.bottom() - 1; y += step)
            p.fillRect(QRectF(text.left() + 2, y - 1, text.width() * (0.55 + 0.4 * std::abs(std::sin(y))) - 4, 1.2),
                       QColor(0xA0, 0xA0, 0xA0));
    }
    p.setPen(QPen(Qt::darkBlue, 1, Qt::DotLine));
    const double header = page.top() + mm(m_margins.Header), footer = page.bottom() - mm(m_margins.Footer);
    if (header > page.top() && header < page.bottom())
        p.drawLine(QPointF(page.left(), header), QPointF(page.right(), header));
    if (footer > page.top() && footer < page.bottom())
        p.drawLine(QPointF(page.left(), footer), QPointF(page.right(), footer));
}
