#pragma once
// The preview control that shows one page of the print engine, scaled.
#include <QAbstractScrollArea>

class QPrinter;
class TSynEditPrint;

// Shows one page of a print engine at a time, scaled: a percentage of its real size, the page width or the
// whole page. Pages are painted when shown, so that a long source previews as fast as its first page.
class TNewSynEditPrintPreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum TScaleMode { pscUserScaled, pscWholePage, pscPageWidth };

    explicit TNewSynEditPrintPreview(QWidget* parent = nullptr);

    // Neither is owned; the printer gives the paper and its resolution.
    void SetSynEditPrint(TSynEditPrint* print, QPrinter* printer);
    TSynEditPrint* SynEditPrint() const { return m_print; }

    // Lays the pages out again and repaints; the current page stays where it can.
    void UpdatePreview();
    int PageCount() const;
    int PageNumber() const { return m_page; }
    // n above the page count shows the last page, 0 or less the first.
    void GoToPage(int n);

    TScaleMode ScaleMode() const { return m_mode; }
    void SetScaleMode(TScaleMode mode);
    void SetScalePercent(int percent);  // user scaled
    int ScalePercent() const;          // the scale shown, whatever the mode

Q_SIGNALS:
    void PageChanged(int page);
    void PageClicked(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    qreal ScreenPerLayout() const;  // screen pixels per layout pixel
    QSizeF PageOnScreen() const;
    void UpdateScrollBars();

    TSynEditPrint* m_print = nullptr;
    QPrinter* m_printer = nullptr;
    int m_page = 1;
    TScaleMode m_mode = pscUserScaled;
    int m_percent = 100;
    static constexpr int Border = 10;
};
