// The options dialog's colour controls.
#include "options/qt/ColorControls.h"

#include "config/qt/SettingColors.h"
#include "editor/SynFortranSyn.h"

#include <QColorDialog>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>

#include <vector>

TColorPicker ColorPicker;

std::optional<QColor> PickColor(const QColor& initial, QWidget* parent)
{
    if (ColorPicker)
        return ColorPicker(initial, parent);
    const QColor chosen = QColorDialog::getColor(initial, parent);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

// ---- TColorGrid ----

namespace {
constexpr int kCell = 18;
// $00BBGGRR: black, maroon, green, olive, navy, purple, teal, grey, silver, red, lime, yellow, blue,
// fuchsia, aqua, white.
constexpr TColor kGridColors[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                    0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                                    0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
}  // namespace

TColorGrid::TColorGrid(QWidget* parent) : QWidget(parent) { setFixedSize(sizeHint()); }

TColor TColorGrid::ColorAt(int index) { return index >= 0 && index < 16 ? kGridColors[index] : clNone; }

QSize TColorGrid::sizeHint() const { return {4 * kCell + 1, 4 * kCell + 1}; }

QRect TColorGrid::CellRect(int index) const { return {(index % 4) * kCell, (index / 4) * kCell, kCell, kCell}; }

int TColorGrid::IndexAt(const QPoint& pos) const
{
    if (pos.x() < 0 || pos.y() < 0 || pos.x() >= 4 * kCell || pos.y() >= 4 * kCell)
        return -1;
    return (pos.y() / kCell) * 4 + pos.x() / kCell;
}

void TColorGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (int i = 0; i < 16; ++i) {
        p.fillRect(CellRect(i), ColorToQColor(kGridColors[i]));
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(CellRect(i));
    }
}

void TColorGrid::mousePressEvent(QMouseEvent* event)
{
    const int index = IndexAt(event->position().toPoint());
    if (index >= 0 && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
        Q_EMIT ColorClicked(kGridColors[index], event->button() == Qt::LeftButton);
}

void TColorGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT DoubleClicked();
}

// ---- TColorPanel ----

TColorPanel::TColorPanel(const QString& caption, QWidget* parent) : QLabel(caption, parent)
{
    setAlignment(Qt::AlignCenter);
    setMinimumSize(40, 24);
    setAutoFillBackground(true);
    Restyle();
}

void TColorPanel::SetColor(TColor color)
{
    m_color = color;
    Restyle();
}

void TColorPanel::SetChosen(bool chosen)
{
    m_chosen = chosen;
    Restyle();
}

void TColorPanel::Restyle()
{
    setFrameStyle((m_chosen ? QFrame::Panel | QFrame::Sunken : QFrame::Panel | QFrame::Raised));
    setLineWidth(m_chosen ? 2 : 1);
    QPalette pal = palette();
    const QColor none = parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                                       : QPalette().color(QPalette::Window);
    const QColor back = m_color == clNone ? none : ColorToQColor(m_color);
    pal.setColor(QPalette::Window, back);
    // Readable text on the colour; grey on "none".
    pal.setColor(QPalette::WindowText, m_color == clNone ? QColor(Qt::gray) : ReadableTextOn(back));
    setPalette(pal);
}

void TColorPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT Clicked();
}

void TColorPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT DoubleClicked();
}

// ---- TColorButton ----

TColorButton::TColorButton(QWidget* parent) : QToolButton(parent)
{
    setIconSize({32, 12});
    SetColor(0);
    connect(this, &QToolButton::clicked, this, &TColorButton::Choose);
}

void TColorButton::SetColor(TColor color)
{
    m_color = color;
    QPixmap swatch(iconSize());
    const QColor c = ColorToQColor(color);
    swatch.fill(c.isValid() ? c : palette().color(QPalette::Button));
    QPainter(&swatch).drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    setIcon(QIcon(swatch));
}

void TColorButton::Choose()
{
    if (std::optional<QColor> chosen = PickColor(ColorToQColor(m_color), this)) {
        SetColor(QColorToColor(*chosen));
        Q_EMIT ColorChanged();
    }
}

// ---- TColorSample ----

TColorSample::TColorSample(TSynFortranSyn& highlighter, QWidget* parent) : QWidget(parent), m_highlighter(highlighter)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TColorSample::SetLines(const QStringList& lines)
{
    m_lines = lines;
    update();
}

void TColorSample::SetErrorLine(int line)
{
    m_errorLine = line;
    update();
}

void TColorSample::SetErrorLineColors(const TAttributeSpec& spec, const QColor& fallbackForeground,
                                      const QColor& fallbackBackground)
{
    m_errorSpec = spec;
    m_errorFg = fallbackForeground;
    m_errorBg = fallbackBackground;
    update();
}

QFont TColorSample::SampleFont() const
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(std::max(8, QWidget::font().pointSize()));
    return font;
}

QSize TColorSample::sizeHint() const
{
    const QFontMetrics m(SampleFont());
    return {m.horizontalAdvance(QChar('M')) * 40, m.height() * int(std::max<qsizetype>(8, m_lines.size())) + 4};
}

QPoint TColorSample::CharacterPosition(int line, int column) const
{
    const QFontMetrics m(SampleFont());
    return {2 + column * m.horizontalAdvance(QChar('M')) + m.horizontalAdvance(QChar('M')) / 2,
            2 + line * m.height() + m.height() / 2};
}

int TColorSample::ElementOfKind(int kind) const
{
    const TSynHighlighterAttributes* attribute = m_highlighter.AttributeOfKind(kind);
    const auto all = m_highlighter.Attributes();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == attribute)
            return int(i);
    return -1;
}

int TColorSample::ElementAt(const QPoint& pos) const
{
    const QFontMetrics m(SampleFont());
    const int line = (pos.y() - 2) / m.height();
    if (pos.y() < 2 || line >= m_lines.size())
        return -1;
    if (line + 1 == m_errorLine)
        return ErrorLineElement;
    const int column = (pos.x() - 2) / m.horizontalAdvance(QChar('M'));
    const QByteArray text = m_lines[line].toLatin1();
    std::vector<TSynFortranSyn::TToken> tokens;
    m_highlighter.ScanLine(text.constData(), size_t(text.size()), rsUnknown, tokens);
    for (const auto& token : tokens)
        if (column >= token.Start && column < token.Start + token.Length)
            return ElementOfKind(token.Kind);
    return ElementOfKind(tkSpace);  // past the text: the line's blank space
}

void TColorSample::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor defaultFg = palette().color(QPalette::Text);
    const QColor defaultBg = palette().color(QPalette::Base);
    const TSynHighlighterAttributes& space = m_highlighter.SpaceAttri;
    const QColor spaceBg = space.Background() == clNone ? defaultBg : ColorToQColor(space.Background());
    p.fillRect(rect(), spaceBg);
    const QFont base = SampleFont();
    const QFontMetrics m(base);
    const int advance = m.horizontalAdvance(QChar('M'));
    for (int line = 0; line < m_lines.size(); ++line) {
        const int top = 2 + line * m.height();
        const QByteArray text = m_lines[line].toLatin1();
        const bool error = line + 1 == m_errorLine;
        if (error) {
            const QColor bg = m_errorSpec.Background == clNone ? m_errorBg : ColorToQColor(m_errorSpec.Background);
            p.fillRect(QRect(0, top, width(), m.height()), bg);
        }
        std::vector<TSynFortranSyn::TToken> tokens;
        m_highlighter.ScanLine(text.constData(), size_t(text.size()), rsUnknown, tokens);
        for (const auto& token : tokens) {
            const TSynHighlighterAttributes* attribute = m_highlighter.AttributeOfKind(token.Kind);
            QFont font = base;
            QColor fg = defaultFg;
            if (error) {
                // Unset, the text takes the colour that reads on the mark's background.
                fg = m_errorSpec.Foreground != clNone ? ColorToQColor(m_errorSpec.Foreground)
                     : m_errorSpec.Background == clNone ? m_errorFg
                                                        : ReadableTextOn(ColorToQColor(m_errorSpec.Background));
            } else if (attribute) {
                font.setBold(attribute->Style() & fsBold);
                font.setItalic(attribute->Style() & fsItalic);
                font.setUnderline(attribute->Style() & fsUnderline);
                if (attribute->Foreground() != clNone)
                    fg = ColorToQColor(attribute->Foreground());
                if (attribute->Background() != clNone)
                    p.fillRect(QRect(2 + token.Start * advance, top, token.Length * advance, m.height()),
                               ColorToQColor(attribute->Background()));
            }
            p.setFont(font);
            p.setPen(fg);
            const QString piece = QString::fromLatin1(text.mid(token.Start, token.Length));
            // One cell per character keeps the columns of a fixed-form line whatever the style.
            for (int i = 0; i < piece.size(); ++i)
                p.drawText(QRect(2 + (token.Start + i) * advance, top, advance, m.height()), Qt::AlignCenter, piece.mid(i, 1));
        }
    }
}

void TColorSample::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int element = ElementAt(event->position().toPoint());
    if (element >= 0)
        Q_EMIT ElementClicked(element);
}

void TColorSample::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT DoubleClicked();
}
