// The print engine.
#include "printing/qt/SynEditPrint.h"

#include "config/qt/SettingColors.h"
#include "platform/CodePages.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

TSynEditPrint::TSynEditPrint() = default;
TSynEditPrint::~TSynEditPrint() = default;

void TSynEditPrint::SetText(std::string utf8)
{
    m_text.Assign(std::move(utf8));
    m_pages.clear();
    m_startRanges.clear();
}

double TSynEditPrint::Px(double distanceInUnits) const
{
    return std::max(0.0, Settings.Margins.InMillimetres(distanceInUnits)) * m_resolution / 25.4;
}

QFont TSynEditPrint::LayoutFont(const QFont& font) const
{
    QFont f(font);
    const double pixels = font.pointSizeF() > 0 ? font.pointSizeF() * m_resolution / 72.0
                                                : std::max(1, font.pixelSize()) * m_resolution / 96.0;
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    return f;
}

QFont TSynEditPrint::LayoutFont(const TFontSpec& spec) const
{
    QFont f = FontSpecToQFont(spec);
    const int ppi = spec.PixelsPerInch > 0 ? spec.PixelsPerInch : 96;
    const double pixels = spec.Height != 0 ? std::abs(spec.Height) * static_cast<double>(m_resolution) / ppi
                                           : spec.Size() * m_resolution / 72.0;
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    return f;
}

qreal TSynEditPrint::Advance(char32_t c)
{
    if (c < 128)
        return m_asciiAdvance[c];
    auto it = m_otherAdvances.constFind(c);
    if (it != m_otherAdvances.constEnd())
        return *it;
    const qreal w = m_metrics->horizontalAdvance(QString::fromUcs4(&c, 1));
    m_otherAdvances.insert(c, w);
    return w;
}

void TSynEditPrint::UpdatePages(const QPrinter& printer)
{
    UpdatePages(printer.pageLayout(), printer.resolution());
}

void TSynEditPrint::UpdatePages(const QPageLayout& layout, int resolution)
{
    m_resolution = std::max(1, resolution);
    m_paper = QRectF(QPointF(0, 0), QSizeF(layout.fullRectPixels(m_resolution).size()));
    m_font = LayoutFont(Font);
    m_metrics = std::make_unique<QFontMetricsF>(m_font);
    m_lineHeight = std::max<qreal>(1, m_metrics->lineSpacing());
    m_maxAsciiAdvance = 0;
    for (int c = 0; c < 128; ++c) {
        m_asciiAdvance[c] = m_metrics->horizontalAdvance(QChar(VisibleCharacter(static_cast<char32_t>(c))));
        m_maxAsciiAdvance = std::max(m_maxAsciiAdvance, m_asciiAdvance[c]);
    }
    m_otherAdvances.clear();

    const qreal digit = m_asciiAdvance['0'];
    const int digits = static_cast<int>(std::to_string(std::max<size_t>(1, m_text.LineCount())).size());
    m_numberWidth = Settings.LineNumbers ? (digits + 1) * digit : 0;
    const qreal numbersInBody = Settings.LineNumbersInMargin ? 0 : m_numberWidth;
    m_textWidth = std::max(m_maxAsciiAdvance, m_paper.width() - Px(Settings.Margins.Left) -
                                                  Px(Settings.Margins.Right) - Px(Settings.Margins.Gutter) -
                                                  numbersInBody);
    const qreal bodyHeight = m_paper.height() - Px(Settings.Margins.Top) - Px(Settings.Margins.Bottom);
    m_rowsPerPage = std::max(1, static_cast<int>(std::floor(bodyHeight / m_lineHeight)));

    m_pages.clear();
    m_pages.push_back({0, 0});
    int used = 0;
    const size_t count = m_text.LineCount();
    for (size_t line = 0; line < count; ++line) {
        const int rows = RowsOf(m_text.Line(line));
        if (used + rows <= m_rowsPerPage) {
            used += rows;
            continue;
        }
        for (int row = 0; row < rows; ++row) {
            if (used == m_rowsPerPage) {
                m_pages.push_back({line, row});
                used = 0;
            }
            ++used;
        }
    }
    m_startRanges.assign(1, static_cast<signed char>(rsUnknown));

    const QDateTime now = QDateTime::currentDateTime();
    QLocale locale;
    m_date = locale.toString(now.date(), QLocale::ShortFormat).toStdString();
    m_time = locale.toString(now.time(), QLocale::ShortFormat).toStdString();
}

int TSynEditPrint::RowsOf(std::string_view line)
{
    if (!Settings.Wrap)
        return 1;
    if (line.size() * m_maxAsciiAdvance <= m_textWidth && line.find('\t') == std::string_view::npos)
        return 1;
    return std::max<int>(1, static_cast<int>(LayLine({{PlainKind, line}}, true).Rows.size()));
}

// Places the characters of one line on rows of the text width, tabs expanded, controls made visible.
TSynEditPrint::TLaidLine TSynEditPrint::LayLine(const std::vector<TTokenRun>& runs, bool measureOnly)
{
    TLaidLine laid;
    laid.Rows.emplace_back();
    qreal x = 0;
    bool pieceOpen = false;
    const qreal tabStop = std::max<qreal>(1, m_asciiAdvance[' '] * std::max(1, TabWidth));
    auto newRow = [&] {
        laid.Rows.emplace_back();
        x = 0;
        pieceOpen = false;
    };
    for (const auto& run : runs) {
        pieceOpen = false;
        for (size_t i = 0; i < run.Text.size();) {
            char32_t c = static_cast<unsigned char>(run.Text[i]);
            if (c >= 0x80)
                c = codepage::NextUtf8(run.Text, i);
            else
                ++i;
            if (c == '\t') {
                qreal target = (std::floor(x / tabStop + 1e-9) + 1) * tabStop;
                if (Settings.Wrap && target > m_textWidth && x > 0) {
                    newRow();
                    target = tabStop;
                }
                x = target;
                pieceOpen = false;
                continue;
            }
            c = VisibleCharacter(c);
            const qreal adv = Advance(c);
            if (Settings.Wrap && x + adv > m_textWidth && x > 0)
                newRow();
            if (!measureOnly) {
                if (!pieceOpen) {
                    laid.Rows.back().push_back({run.Kind, QString(), x});
                    pieceOpen = true;
                }
                laid.Rows.back().back().Text += QString::fromUcs4(&c, 1);
            }
            x += adv;
        }
    }
    return laid;
}

int TSynEditPrint::StartRange(size_t line)
{
    if (!Highlighter || !Settings.SyntaxPrint)
        return rsUnknown;
    if (m_startRanges.empty())
        m_startRanges.push_back(static_cast<signed char>(rsUnknown));
    while (m_startRanges.size() <= line) {
        const size_t from = m_startRanges.size() - 1;
        const TFreeFormScanner freeForm(SourceKind.Preprocessed);
        const int next = WalkTokens(Highlighter, m_text, from, from + 1, m_startRanges.back(), [](size_t, auto&) {},
                                    SourceKind.Form == TSourceForm::Free ? &freeForm : nullptr);
        m_startRanges.push_back(static_cast<signed char>(next));
    }
    return m_startRanges[line];
}

QString TSynEditPrint::Expanded(const std::string& text, int page) const
{
    return QString::fromStdString(
        ExpandPageMacros(text, {Settings.Title, page, PageCount(), m_date, m_time}));
}

QRectF TSynEditPrint::BodyRect(int page) const
{
    const auto& m = Settings.Margins;
    const bool swap = m.MirrorMargins && page % 2 == 0;
    const qreal left = swap ? Px(m.Right) : Px(m.Left) + Px(m.Gutter);
    const qreal right = m_paper.width() - (swap ? Px(m.Left) + Px(m.Gutter) : Px(m.Right));
    return QRectF(QPointF(left, Px(m.Top)), QPointF(right, m_paper.height() - Px(m.Bottom)));
}

namespace {

// Colours on paper: a system colour (window text and the like) prints black, whatever the screen's theme.
QColor PaperColor(TColor c)
{
    return c == clNone || IsSystemColor(c) ? QColor(Qt::black) : ColorToQColor(c);
}

}  // namespace

void TSynEditPrint::PaintHeaderFooter(QPainter& painter, const THeaderFooter& hf, bool header, int page)
{
    const int lines = hf.LineCount();
    if (lines == 0)
        return;
    std::vector<qreal> heights(static_cast<size_t>(lines)), ascents(static_cast<size_t>(lines));
    const QFontMetricsF defaultMetrics(LayoutFont(hf.DefaultFont));
    qreal total = 0;
    for (int l = 1; l <= lines; ++l) {
        qreal h = 0, a = 0;
        for (const auto* item : hf.ItemsOfLine(l)) {
            const QFontMetricsF fm(LayoutFont(item->Font));
            h = std::max(h, fm.lineSpacing());
            a = std::max(a, fm.ascent());
        }
        if (h == 0) {
            h = defaultMetrics.lineSpacing();
            a = defaultMetrics.ascent();
        }
        heights[static_cast<size_t>(l - 1)] = h;
        ascents[static_cast<size_t>(l - 1)] = a;
        total += h;
    }
    const QRectF body = BodyRect(page);
    const auto& m = Settings.Margins;
    const qreal top = header ? Px(m.Header) : m_paper.height() - Px(m.Footer) - total;
    const qreal internal = Px(m.InternalMargin);
    const QRectF frame(QPointF(body.left(), top - internal), QPointF(body.right(), top + total + internal));
    const qreal penWidth = std::max<qreal>(1, m_resolution / 144.0);

    painter.save();
    if (hf.FrameTypes & hfShadow) {
        const qreal offset = std::max<qreal>(1, m_resolution / 48.0);
        painter.fillRect(frame.translated(offset, offset), PaperColor(hf.ShadowColor));
        painter.fillRect(frame, Qt::white);
    }
    painter.setPen(QPen(PaperColor(hf.LineColor), penWidth));
    painter.setBrush(Qt::NoBrush);
    if (hf.FrameTypes & hfBox)
        painter.drawRect(frame);
    else if (hf.FrameTypes & hfLine)
        painter.drawLine(header ? QLineF(frame.bottomLeft(), frame.bottomRight())
                                : QLineF(frame.topLeft(), frame.topRight()));

    const bool mirrored = hf.MirrorPosition && page % 2 == 0;
    qreal y = top;
    for (int l = 1; l <= lines; ++l) {
        for (const auto* item : hf.ItemsOfLine(l)) {
            const QFont font = LayoutFont(item->Font);
            const QString text = Expanded(item->Text, page);
            const qreal width = QFontMetricsF(font).horizontalAdvance(text);
            int alignment = item->Alignment;
            if (mirrored && alignment != hfaCenter)
                alignment = alignment == hfaLeft ? hfaRight : hfaLeft;
            qreal x = body.left() + Px(m.LeftTextIndent);
            if (alignment == hfaRight)
                x = body.right() - Px(m.RightTextIndent) - width;
            else if (alignment == hfaCenter)
                x = (body.left() + body.right() - width) / 2;
            painter.setFont(font);
            painter.setPen(PaperColor(item->Font.Color));
            painter.drawText(QPointF(x, y + ascents[static_cast<size_t>(l - 1)]), text);
        }
        y += heights[static_cast<size_t>(l - 1)];
    }
    painter.restore();
}

void TSynEditPrint::PaintPage(QPainter& painter, int page)
{
    if (page < 1 || page > PageCount())
        return;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintHeaderFooter(painter, Settings.Header, true, page);
    PaintHeaderFooter(painter, Settings.Footer, false, page);

    const QRectF body = BodyRect(page);
    const qreal textLeft = body.left() + (Settings.LineNumbersInMargin ? 0 : m_numberWidth);
    const qreal ascent = m_metrics->ascent();
    const TPageStart start = m_pages[static_cast<size_t>(page - 1)];
    const bool syntax = Settings.SyntaxPrint && Highlighter;
    TSynFortranSyn* syn = syntax ? Highlighter : nullptr;
    const TFreeFormScanner freeForm(SourceKind.Preprocessed);

    QFont styled[8];
    for (int s = 0; s < 8; ++s) {
        styled[s] = m_font;
        styled[s].setBold(s & fsBold);
        styled[s].setItalic(s & fsItalic);
        styled[s].setUnderline(s & fsUnderline);
    }
    painter.setClipRect(QRectF(body.left() - m_numberWidth, body.top(), body.width() + m_numberWidth + 1,
                               m_rowsPerPage * m_lineHeight + 1));

    int row = 0;
    const size_t lastLine = std::min(m_text.LineCount(), start.Line + static_cast<size_t>(m_rowsPerPage) + 1);
    WalkTokens(syn, m_text, start.Line, lastLine, StartRange(start.Line), [&](size_t l, const std::vector<TTokenRun>& runs) {
        if (row >= m_rowsPerPage)
            return;
        const TLaidLine laid = LayLine(runs, false);
        const int firstRow = l == start.Line ? start.Row : 0;
        for (int r = firstRow; r < static_cast<int>(laid.Rows.size()) && row < m_rowsPerPage; ++r, ++row) {
            const qreal baseline = body.top() + row * m_lineHeight + ascent;
            if (r == 0 && Settings.LineNumbers) {
                const QString number = QString::number(l + 1);
                painter.setFont(m_font);
                painter.setPen(Qt::black);
                const qreal w = m_metrics->horizontalAdvance(number);
                painter.drawText(QPointF(textLeft - m_asciiAdvance['0'] - w, baseline), number);
            }
            for (const auto& piece : laid.Rows[static_cast<size_t>(r)]) {
                TColor fg = clNone;
                uint8_t style = 0;
                if (syn && piece.Kind != PlainKind) {
                    if (const auto* a = syn->AttributeOfKind(piece.Kind)) {
                        fg = a->Foreground();
                        style = a->Style();
                    }
                }
                painter.setFont(styled[style & 7]);
                painter.setPen(Settings.UseColors ? PaperColor(fg) : QColor(Qt::black));
                painter.drawText(QPointF(textLeft + piece.X, baseline), piece.Text);
            }
        }
    }, SourceKind.Form == TSourceForm::Free ? &freeForm : nullptr);
    painter.restore();
}

bool TSynEditPrint::Print(QPrinter& printer, int from, int to)
{
    printer.setFullPage(true);
    printer.setCopyCount(std::max(1, Copies));
    if (!Settings.Title.empty())
        printer.setDocName(QString::fromStdString(Settings.Title));
    UpdatePages(printer);
    if (from <= 0 && to <= 0) {
        from = 1;
        to = PageCount();
    }
    from = std::clamp(from, 1, PageCount());
    to = std::clamp(to, from, PageCount());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int page = from; page <= to; ++page) {
        if (page > from && !printer.newPage())
            return false;
        PaintPage(painter, page);
    }
    return painter.end();
}
