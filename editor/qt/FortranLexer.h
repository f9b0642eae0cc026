#pragma once
#include "editor/FreeFormScanner.h"
#include "editor/LongLines.h"
#include "editor/SourceForm.h"
#include "editor/SynFortranSyn.h"

#include "editor/qt/QsciHeaders.h"

#include <memory>
#include <optional>
#include <vector>

class QsciScintilla;

// Binds the Fortran scanner to a QScintilla editor. Styles whole lines: the buffer is read in place once per
// request, each line gets one styling call, and the range it ends with is kept in the line's state (with
// the range it started from). Lines after an edit are scanned again only while their start range differs
// from the one they were last styled with; once a line's start range agrees, the rest is still right.
// Style numbers are the token kinds. Of a very long line only a stretch around the caret is shown (see
// editor/LongLines.h); the rest has the hidden styles.
class TFortranLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    // Uses syn (not owned; it must outlive the lexer), or an own scanner with the stored attributes.
    explicit TFortranLexer(TSynFortranSyn* syn = nullptr, QObject* parent = nullptr);
    ~TFortranLexer() override;

    TSynFortranSyn& Highlighter() { return *m_syn; }

    // Which scanner reads the text: the fixed-form one (the default) or the free-form one; the attributes
    // are the same. A change styles the whole text again.
    void SetSourceKind(TSourceKind kind);
    TSourceKind SourceKind() const { return m_kind; }
    // In fixed form, what stands past this column gets the style of its own (PastLastColumnStyle); none:
    // nothing is marked. A change styles the whole text again.
    void SetMarkPastColumn(std::optional<int> column);

    const char* language() const override { return TSynFortranSyn::GetLanguageName(); }
    QString description(int style) const override;
    const char* wordCharacters() const override { return TSynFortranSyn::WordCharacters(); }
    bool caseSensitive() const override { return false; }
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;

    void styleText(int start, int end) override;
    // Styles a line again (its long-line stretch follows the caret and the selection).
    void RestyleLine(int line);
    void setEditor(QsciScintilla* editor) override;

    // Forgets what is styled, so that the next request scans from its start to its end.
    void Invalidate();
    // The page has been painted: scans of the hidden rests of long lines that waited for it may go.
    void PagePainted();
    // Whether such scans still wait.
    bool ScansWaiting() const { return m_finishQueued; }

    // The lines scanned since the last reset, and the first and last of them (-1 when none).
    struct TStyledLines {
        int Count = 0;
        int First = -1;
        int Last = -1;
    };
    const TStyledLines& StyledLines() const { return m_styled; }
    void ResetStyledLines() { m_styled = {}; }

    // The range a line ends with, as last styled (2 for lines never styled).
    int LineEndRange(int line) const;

    // Puts the attributes' colours and font styles on every style again, over the lexer's default font
    // (the page's font: no style may draw in another face or size).
    void ApplyAttributes();

private:
    void OnModified(int position, int modificationType, const char* text, int length, int linesAdded,
                    int line, int foldNow, int foldPrev, int token, int annotationLines);
    int LineState(int line) const;
    void StyleFrom(int start, int end);
    void QueueFinishing();
    void FinishPendingLines();
    void FinishLine(long line, int startRange, int endRange);
    // Forgets what is styled and has the control ask for the whole text again.
    void RestyleAll();
    TSynFortranSyn::TScan ScanKinds(const char* text, size_t length, int startRange, char* kinds,
                                    size_t stopAt = SIZE_MAX, size_t from = 0, size_t boundaryBefore = 0,
                                    bool terminated = false);
    int ScanRange(const char* text, size_t length, int startRange, size_t resumeAt = 0);

    // A scan of a long line: where it lay, at which count of changes, from which start range, where
    // its scan stopped, and the end range it found.
    struct TLongLineScan {
        long Start = -1;
        long Length = -1;
        long Changes = -1;
        int StartRange = -1;
        size_t ResumeAt = 0;
        int EndRange = rsUnknown;
        bool SameTextAs(const TLongLineScan& o) const
        {
            return Start == o.Start && Length == o.Length && Changes == o.Changes && StartRange == o.StartRange;
        }
    };
    // The long line styled last: its stretch and a token boundary before it whose text has not changed
    // since, kept in step with edits inside the stretch, so that a keystroke there scans and restyles
    // only around the caret instead of the line from its start.
    struct TShownLongLine {
        long Start = -1;  // -1: none
        long Length = 0;  // line end excluded
        int StartRange = -1;
        longlines::TStretch Shown;
        size_t ScanFrom = 0;
    };
    TShownLongLine m_shownLongLine;
    void FollowEditInLongLine(long position, long length, bool inserted, int linesAdded);
    std::vector<TLongLineScan> m_pending;  // long lines styled without their end range yet
    TLongLineScan m_lastLongLine;          // the last long line scanned whole (moving its stretch needs no new scan)
    bool m_finishQueued = false;
    bool m_finishAwaitsPaint = false;
    long m_changes = 0;                    // insertions and deletions so far

    std::unique_ptr<TSynFortranSyn> m_ownSyn;
    TSynFortranSyn* m_syn;
    TSourceKind m_kind;
    TFreeFormScanner m_free;
    std::optional<int> m_markPastColumn;
    int m_listener = 0;
    // Below m_dirtyEnd lies edited text not yet styled again; below m_validEnd every line has been styled,
    // if perhaps from a start range that has changed since.
    long m_dirtyEnd = 0;
    long m_validEnd = 0;
    TStyledLines m_styled;
    std::vector<char> m_styles;
    std::vector<char> m_longLineStyles;  // the kinds of a long line up to the end of its shown stretch
};
