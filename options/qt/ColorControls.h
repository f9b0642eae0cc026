#pragma once
// The options dialog's colour controls: the colour picker, grid, panel, button and sample.
#include "config/SettingEncodings.h"

#include <QColor>
#include <QLabel>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <optional>

class TSynFortranSyn;

// Asks the user for a colour, starting from the given one; none when the choice was cancelled. Tests put an
// answer in its place.
using TColorPicker = std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)>;
extern TColorPicker ColorPicker;
std::optional<QColor> PickColor(const QColor& initial, QWidget* parent);

// The sixteen standard colours in four rows of four. The left button picks for the chosen panel, the right
// button for the other one.
class TColorGrid : public QWidget {
    Q_OBJECT
public:
    explicit TColorGrid(QWidget* parent = nullptr);
    static TColor ColorAt(int index);  // 0..15
    int IndexAt(const QPoint& pos) const;  // -1 outside the cells
    QRect CellRect(int index) const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void ColorClicked(TColor color, bool leftButton);
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A panel that shows one colour of an element; "none" is the dialog's own colour with grey text.
class TColorPanel : public QLabel {
    Q_OBJECT
public:
    explicit TColorPanel(const QString& caption, QWidget* parent = nullptr);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    void SetChosen(bool chosen);

Q_SIGNALS:
    void Clicked();
    void DoubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Restyle();
    TColor m_color = clNone;
    bool m_chosen = false;
};

// A button showing a colour swatch; clicking it asks for a new colour.
class TColorButton : public QToolButton {
    Q_OBJECT
public:
    explicit TColorButton(QWidget* parent = nullptr);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);

Q_SIGNALS:
    void ColorChanged();

private:
    void Choose();
    TColor m_color = 0;
};

// The Color page's sample: Fortran lines drawn with the working highlighter's attributes and one line in
// the error-line colours. Clicking a token tells its element (0..6 in the highlighter's attribute order),
// clicking the error line tells element 7. The language file sets the lines and which one is the error line.
class TColorSample : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(int ErrorLine READ ErrorLine WRITE SetErrorLine)
public:
    TColorSample(TSynFortranSyn& highlighter, QWidget* parent = nullptr);

    QStringList Lines() const { return m_lines; }
    void SetLines(const QStringList& lines);
    int ErrorLine() const { return m_errorLine; }  // 1-based
    void SetErrorLine(int line);
    // The error line's colours (either may be clNone) and what a "none" colour falls back to.
    void SetErrorLineColors(const TAttributeSpec& spec, const QColor& fallbackForeground,
                            const QColor& fallbackBackground);

    // The element shown at a point: 0..6, 7 for the error line, -1 for none.
    int ElementAt(const QPoint& pos) const;
    // Where a character of a line (both 0-based) is drawn, for tests and clicks.
    QPoint CharacterPosition(int line, int column) const;
    static constexpr int ErrorLineElement = 7;
    static constexpr int PastLastColumnElement = 8;  // in the list, not in the sample
    QSize sizeHint() const override;

Q_SIGNALS:
    void ElementClicked(int element);
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QFont SampleFont() const;
    int ElementOfKind(int kind) const;

    TSynFortranSyn& m_highlighter;
    QStringList m_lines;
    int m_errorLine = 7;
    TAttributeSpec m_errorSpec;
    QColor m_errorFg{Qt::white};
    QColor m_errorBg{0x80, 0, 0};
};
