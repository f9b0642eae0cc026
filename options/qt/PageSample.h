#pragma once
// The options dialog's picture of a printed page.
#include "printing/PrintSettings.h"

#include <QSizeF>
#include <QWidget>

// The Print page's picture of a page: the paper, the text area inside the margins and the header and
// footer bands, as the margins typed so far lay them out.
class TPageSample : public QWidget {
    Q_OBJECT
public:
    explicit TPageSample(QWidget* parent = nullptr);
    void SetLayout(const TPrintMargins& margins, const QSizeF& paperMillimetres);
    QSize sizeHint() const override { return {220, 300}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPrintMargins m_margins;
    QSizeF m_paper{210, 297};
};
