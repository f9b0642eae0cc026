// The preview control that shows one page of the print engine, scaled.
#include "printing/qt/SynEditPrintPreview.h"

#include "printing/qt/SynEditPrint.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

TNewSynEditPrintPreview::TNewSynEditPrintPreview(QWidget* parent) : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

void TNewSynEditPrintPreview::SetSynEditPrint(TSynEditPrint* print, QPrinter* printer)
{
    m_print = print;
    m_printer = printer;
}

void TNewSynEditPrintPreview::UpdatePreview()
{
    if (m_print && m_printer) {
        m_printer->setFullPage(true);
        m_print->UpdatePages(*m_printer);
    }
    const int page = std::clamp(m_page, 1, std::max(1, PageCount()));
    const bool changed = page != m_page;
    m_page = page;
    UpdateScrollBars();
    viewport()->update();
    if (changed)
        Q_EMIT PageChanged(m_page);
}

int TNewSynEditPrintPreview::PageCount() const
{
    return m_print ? m_print->PageCount() : 0;
}

void TNewSynEditPrintPreview::GoToPage(int n)
{
    n = std::clamp(n, 1, std::max(1, PageCount()));
    if (n == m_page)
        return;
    m_page = n;
    verticalScrollBar()->setValue(0);
    Q_EMIT PageChanged(m_page);
    viewport()->update();
}

void TNewSynEditPrintPreview::SetScaleMode(TScaleMode mode)
{
    m_mode = mode;
    UpdateScrollBars();
    viewport()->update();
}

void TNewSynEditPrintPreview::SetScalePercent(int percent)
{
    m_percent = std::max(1, percent);
    SetScaleMode(pscUserScaled);
}

qreal TNewSynEditPrintPreview::ScreenPerLayout() const
{
    if (!m_print || m_print->PaperSize().isEmpty())
        return 1;
    const QSizeF paper = m_print->PaperSize();
    const qreal w = std::max(1, viewport()->width() - 2 * Border);
    const qreal h = std::max(1, viewport()->height() - 2 * Border);
    switch (m_mode) {
    case pscPageWidth: return w / paper.width();
    case pscWholePage: return std::min(w / paper.width(), h / paper.height());
    default: return m_percent / 100.0 * logicalDpiX() / m_print->Resolution();
    }
}

int TNewSynEditPrintPreview::ScalePercent() const
{
    if (m_mode == pscUserScaled || !m_print)
        return m_percent;
    return std::max(1, static_cast<int>(std::lround(ScreenPerLayout() * m_print->Resolution() * 100.0 / logicalDpiX())));
}

QSizeF TNewSynEditPrintPreview::PageOnScreen() const
{
    return m_print ? m_print->PaperSize() * ScreenPerLayout() : QSizeF();
}

void TNewSynEditPrintPreview::UpdateScrollBars()
{
    const QSizeF page = PageOnScreen();
    const int w = static_cast<int>(std::ceil(page.width())) + 2 * Border;
    const int h = static_cast<int>(std::ceil(page.height())) + 2 * Border;
    horizontalScrollBar()->setRange(0, std::max(0, w - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, h - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

void TNewSynEditPrintPreview::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TNewSynEditPrintPreview::paintEvent(QPaintEvent*)
{
    if (!m_print || PageCount() == 0)
        return;
    QPainter painter(viewport());
    const QSizeF page = PageOnScreen();
    const qreal x = std::max<qreal>(Border, (viewport()->width() - page.width()) / 2) - horizontalScrollBar()->value();
    const qreal y = Border - verticalScrollBar()->value();
    const QRectF sheet(QPointF(x, y), page);
    painter.fillRect(sheet.translated(3, 3), palette().shadow());
    painter.fillRect(sheet, Qt::white);
    painter.setClipRect(sheet);
    painter.translate(sheet.topLeft());
    const qreal s = ScreenPerLayout();
    painter.scale(s, s);
    m_print->PaintPage(painter, m_page);
}

void TNewSynEditPrintPreview::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        Q_EMIT PageClicked(event->button());
    QAbstractScrollArea::mousePressEvent(event);
}
