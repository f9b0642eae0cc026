#pragma once
// The print engine: pages of a source, laid out and painted.
#include "printing/PrintSettings.h"
#include "editor/SourceForm.h"
#include "printing/TokenWalker.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QPrinter;

// The print engine: lays a source out on pages and paints any one of them, for the printer and for the
// preview alike. Layout coordinates are device pixels at Resolution() of the page layout given to
// UpdatePages; the painter must map them to its device (the printer's own painter does).
class TSynEditPrint {
public:
    TSynEditPrint();
    ~TSynEditPrint();

    TPrintSettings Settings;
    QFont Font{QStringLiteral("Courier New"), 10};  // the body text; its point size counts
    TSynFortranSyn* Highlighter = nullptr;           // none: no syntax print
    TSourceKind SourceKind;                          // which scanner reads the text
    int TabWidth = 8;
    int Copies = 1;

    void SetText(std::string utf8);
    const TSourceText& Text() const { return m_text; }

    // Lays the pages out for a paper size and resolution. Date and time for the macros are taken now.
    void UpdatePages(const QPageLayout& layout, int resolution);
    void UpdatePages(const QPrinter& printer);
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    int Resolution() const { return m_resolution; }
    QSizeF PaperSize() const { return m_paper.size(); }  // in layout pixels

    // Paints page (1 upward) with its top left corner at the painter's origin.
    void PaintPage(QPainter& painter, int page);

    // Prints pages from..to (1 upward; 0 for all) on printer; false when the printer could not start.
    bool Print(QPrinter& printer, int from = 0, int to = 0);

private:
    struct TPageStart {
        size_t Line;
        int Row;  // the first row of Line on this page (wrapped lines have several)
    };
    struct TRowPiece {
        int Kind;
        QString Text;
        qreal X;
    };
    struct TLaidLine {
        std::vector<std::vector<TRowPiece>> Rows;
    };

    double Px(double distanceInUnits) const;  // a margin in layout pixels
    QFont LayoutFont(const QFont& font) const;
    QFont LayoutFont(const TFontSpec& spec) const;
    qreal Advance(char32_t c);
    int RowsOf(std::string_view line);
    TLaidLine LayLine(const std::vector<TTokenRun>& runs, bool measureOnly);
    int StartRange(size_t line);
    QString Expanded(const std::string& text, int page) const;
    void PaintHeaderFooter(QPainter& painter, const THeaderFooter& hf, bool header, int page);
    QRectF BodyRect(int page) const;

    TSourceText m_text;
    std::vector<TPageStart> m_pages;
    std::vector<signed char> m_startRanges;  // start range of every line scanned so far
    int m_resolution = 1200;
    QRectF m_paper;
    QFont m_font;
    std::unique_ptr<QFontMetricsF> m_metrics;
    qreal m_lineHeight = 1;
    qreal m_textWidth = 1;
    qreal m_numberWidth = 0;
    qreal m_asciiAdvance[128] = {};
    qreal m_maxAsciiAdvance = 1;
    QHash<char32_t, qreal> m_otherAdvances;
    int m_rowsPerPage = 1;
    std::string m_date;
    std::string m_time;
};
