#include "editor/qt/FortranLexer.h"

#include "config/qt/SettingColors.h"
#include "editor/LineBreaks.h"
#include "editor/LongLines.h"
#include "editor/PastLastColumn.h"
#include "editor/qt/LongLineStyles.h"

#include <QTimer>


#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// How many bytes of styles are handed to the control at a time.
constexpr size_t kStylingPiece = 64 * 1024;

// A long line's next scan starts this far before its stretch, so that the stretch may move back a little
// (deleting, going left) and still start there; edits this close after that start make it start afresh,
// since the tokens just before a place may depend on a few characters after it.
constexpr size_t kBoundaryMargin = 4096;
constexpr long kEditMargin = 256;
// How long the scans of hidden rests wait for the page's paint at most.
constexpr int kFinishAtLatestMs = 200;

// Line state: set flag, start range, end range; a long line whose end range is still to be found by
// scanning its hidden rest also has the pending flag (its end range is rsUnknown until then).
constexpr int kStyled = 0x100;
constexpr int kPendingEnd = 0x200;
int MakeState(int startRange, int endRange)
{
    return kStyled | (startRange << 4) | endRange;
}
int StartRangeOf(int state)
{
    return (state & kStyled) ? (state >> 4) & 0xF : -1;
}
int EndRangeOf(int state)
{
    return (state & kStyled) ? state & 0xF : rsUnknown;
}

const char* const kStyleNames[PastLastColumnStyle + 1] = {"Comment", "Identifier", "Reserved Word", "Null",
                                                        "Number",  "Space",      "String",        "Symbol",
                                                        "Unknown", "Past last column"};

}  // namespace

TFortranLexer::TFortranLexer(TSynFortranSyn* syn, QObject* parent) : QsciLexerCustom(parent), m_syn(syn)
{
    if (!m_syn) {
        m_ownSyn = std::make_unique<TSynFortranSyn>();
        m_ownSyn->LoadAttributes();
        m_syn = m_ownSyn.get();
    }
    m_listener = m_syn->AddChangeListener([this] { ApplyAttributes(); });
}

TFortranLexer::~TFortranLexer()
{
    m_syn->RemoveChangeListener(m_listener);
}

QString TFortranLexer::description(int style) const
{
    if (style < 0 || style > PastLastColumnStyle)
        return {};
    return QString::fromLatin1(kStyleNames[style]);
}

QColor TFortranLexer::defaultColor(int style) const
{
    auto* a = m_syn->AttributeOfKind(style);
    QColor c = a ? ColorToQColor(a->Foreground()) : QColor();
    return c.isValid() ? c : QsciLexer::defaultColor();
}

QColor TFortranLexer::defaultPaper(int style) const
{
    auto* a = m_syn->AttributeOfKind(style);
    QColor c = a ? ColorToQColor(a->Background()) : QColor();
    return c.isValid() ? c : QsciLexer::defaultPaper();
}

QFont TFortranLexer::defaultFont(int style) const
{
    QFont f = QsciLexer::defaultFont();
    if (auto* a = m_syn->AttributeOfKind(style)) {
        f.setBold(a->Style() & fsBold);
        f.setItalic(a->Style() & fsItalic);
        f.setUnderline(a->Style() & fsUnderline);
        f.setStrikeOut(a->Style() & fsStrikeOut);
    }
    return f;
}

void TFortranLexer::ApplyAttributes()
{
    for (int style = 0; style <= PastLastColumnStyle; ++style) {
        setColor(defaultColor(style), style);
        setPaper(defaultPaper(style), style);
        setFont(defaultFont(style), style);
    }
}

void TFortranLexer::SetMarkPastColumn(std::optional<int> column)
{
    if (column == m_markPastColumn)
        return;
    m_markPastColumn = column;
    RestyleAll();
}

void TFortranLexer::RestyleAll()
{
    Invalidate();
    if (QsciScintilla* ed = editor())
        ed->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0L, 0L);
}

void TFortranLexer::SetSourceKind(TSourceKind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    m_free.SetPreprocessed(kind.Preprocessed);
    // Line states of one scanner mean nothing to the other.
    m_pending.clear();
    RestyleAll();
}

TSynFortranSyn::TScan TFortranLexer::ScanKinds(const char* text, size_t length, int startRange, char* kinds,
                                               size_t stopAt, size_t from, size_t boundaryBefore, bool terminated)
{
    if (m_kind.Form == TSourceForm::Free)
        return m_free.ScanLineKinds(text, length, startRange, kinds, stopAt, from, boundaryBefore);
    return m_syn->ScanLineKinds(text, length, startRange, kinds, stopAt, from, boundaryBefore, terminated);
}

int TFortranLexer::ScanRange(const char* text, size_t length, int startRange, size_t resumeAt)
{
    if (m_kind.Form == TSourceForm::Free)
        return m_free.ScanLineRange(text, length, startRange, resumeAt);
    return m_syn->ScanLineRange(text, length, startRange, resumeAt);
}

void TFortranLexer::setEditor(QsciScintilla* ed)
{
    if (editor())
        disconnect(editor(), &QsciScintillaBase::SCN_MODIFIED, this, &TFortranLexer::OnModified);
    QsciLexerCustom::setEditor(ed);
    Invalidate();
    if (ed) {
        connect(ed, &QsciScintillaBase::SCN_MODIFIED, this, &TFortranLexer::OnModified);
        HideLongLineStyles(*ed);  // setting a lexer resets the styles
    }
}

void TFortranLexer::Invalidate()
{
    m_dirtyEnd = 0;
    m_validEnd = 0;
    // Lines still waiting for their end range are found by their state when their scans have gone stale.
    m_lastLongLine = {};
    m_shownLongLine = {};
    ++m_changes;
    if (!m_pending.empty())
        QueueFinishing();
}

void TFortranLexer::QueueFinishing()
{
    if (m_finishQueued)
        return;
    m_finishQueued = true;
    // Scanning a hidden rest takes a while: a page on the screen shows what changed first (PagePainted),
    // or a moment later if no paint comes.
    const QsciScintilla* ed = editor();
    if (ed && ed->isVisible()) {
        m_finishAwaitsPaint = true;
        QTimer::singleShot(kFinishAtLatestMs, this, &TFortranLexer::PagePainted);
    } else {
        QTimer::singleShot(0, this, &TFortranLexer::FinishPendingLines);
    }
}

void TFortranLexer::PagePainted()
{
    if (!std::exchange(m_finishAwaitsPaint, false))
        return;
    QTimer::singleShot(0, this, &TFortranLexer::FinishPendingLines);
}

void TFortranLexer::FinishPendingLines()
{
    m_finishQueued = false;
    m_finishAwaitsPaint = false;
    std::vector<TLongLineScan> pending;
    pending.swap(m_pending);
    QsciScintilla* ed = editor();
    if (!ed)
        return;
    using SB = QsciScintillaBase;
    const char* buffer = reinterpret_cast<const char*>(ed->SendScintilla(SB::SCI_GETCHARACTERPOINTER));
    bool stale = false;
    for (const TLongLineScan& p : pending) {
        if (p.Changes != m_changes) {
            stale = true;
            continue;
        }
        const long line = ed->SendScintilla(SB::SCI_LINEFROMPOSITION, p.Start);
        if (ed->SendScintilla(SB::SCI_POSITIONFROMLINE, line) != p.Start || !(LineState(int(line)) & kPendingEnd))
            continue;
        m_lastLongLine = p;
        m_lastLongLine.EndRange = ScanRange(buffer + p.Start, size_t(p.Length), p.StartRange, p.ResumeAt);
        FinishLine(line, p.StartRange, m_lastLongLine.EndRange);
    }
    if (!stale)
        return;
    // The text changed after the scan stopped: whatever line still waits is scanned whole.
    const long lineCount = ed->SendScintilla(SB::SCI_GETLINECOUNT);
    for (long line = 0; line < lineCount; ++line) {
        const int state = LineState(int(line));
        if (!(state & kPendingEnd))
            continue;
        const long start = ed->SendScintilla(SB::SCI_POSITIONFROMLINE, line);
        const long end = ed->SendScintilla(SB::SCI_GETLINEENDPOSITION, line);
        FinishLine(line, StartRangeOf(state), ScanRange(buffer + start, size_t(end - start), StartRangeOf(state)));
    }
}

void TFortranLexer::FinishLine(long line, int startRange, int endRange)
{
    QsciScintilla* ed = editor();
    using SB = QsciScintillaBase;
    ed->SendScintilla(SB::SCI_SETLINESTATE, static_cast<unsigned long>(line), static_cast<long>(MakeState(startRange, endRange)));
    if (endRange == rsUnknown)
        return;  // what the lines after it were styled from
    const long next = ed->SendScintilla(SB::SCI_POSITIONFROMLINE, line + 1);
    const long styledTo = ed->SendScintilla(SB::SCI_GETENDSTYLED);
    if (next < 0 || next >= styledTo)
        return;
    StyleFrom(static_cast<int>(next), static_cast<int>(styledTo));
    if (ed->SendScintilla(SB::SCI_GETENDSTYLED) < styledTo)
        ed->SendScintilla(SB::SCI_STARTSTYLING, styledTo, 0L);
}

int TFortranLexer::LineState(int line) const
{
    return static_cast<int>(editor()->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, line));
}

int TFortranLexer::LineEndRange(int line) const
{
    return editor() ? EndRangeOf(LineState(line)) : rsUnknown;
}

void TFortranLexer::OnModified(int position, int modificationType, const char*, int length, int linesAdded, int,
                               int, int, int, int)
{
    const bool inserted = modificationType & QsciScintillaBase::SC_MOD_INSERTTEXT;
    const bool deleted = modificationType & QsciScintillaBase::SC_MOD_DELETETEXT;
    if (!inserted && !deleted)
        return;
    ++m_changes;
    FollowEditInLongLine(position, length, inserted, linesAdded);
    auto shift = [&](long& mark) {
        if (mark > position)
            mark = inserted ? mark + length : std::max<long>(position, mark - length);
    };
    shift(m_validEnd);
    shift(m_dirtyEnd);
    // The line holding the end of the change is edited too; its state may belong to a line that went away.
    QsciScintilla* ed = editor();
    long last = ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position + (inserted ? length : 0));
    long next = ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, last + 1);
    if (next < 0)
        next = ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    m_dirtyEnd = std::max(m_dirtyEnd, next);

    // Typed or deleted at the caret within a long line: styled now, before the control lays the line out
    // to show the caret, so that the keystroke costs one layout of the line instead of two. Edits made
    // elsewhere (replacing all, undoing) wait for the next paint, which styles them at once.
    using SB = QsciScintillaBase;
    if (!(modificationType & SB::SC_PERFORMED_USER) || linesAdded != 0)
        return;
    if (std::abs(position - long(ed->SendScintilla(SB::SCI_GETCURRENTPOS))) > 1)
        return;
    const long start = ed->SendScintilla(SB::SCI_POSITIONFROMLINE, last);
    const long end = ed->SendScintilla(SB::SCI_GETLINEENDPOSITION, last);
    if (static_cast<size_t>(end - start) > longlines::LongLineLimit && ed->SendScintilla(SB::SCI_GETENDSTYLED) >= start)
        StyleFrom(static_cast<int>(start), static_cast<int>(end));
}

void TFortranLexer::FollowEditInLongLine(long position, long length, bool inserted, int linesAdded)
{
    TShownLongLine& shown = m_shownLongLine;
    if (shown.Start < 0 || position > shown.Start + shown.Length)
        return;  // after that line
    const long from = shown.Start + long(shown.Shown.From), to = shown.Start + long(shown.Shown.To);
    const long end = inserted ? position : position + length;
    if (linesAdded != 0 || position < from || end > to) {
        shown = {};  // its hidden text or its lines changed: styled afresh
        return;
    }
    const long delta = inserted ? length : -length;
    shown.Length += delta;
    shown.Shown.To = size_t(long(shown.Shown.To) + delta);
    if (position < shown.Start + long(shown.ScanFrom) + kEditMargin)
        shown.ScanFrom = 0;
}

void TFortranLexer::styleText(int start, int end)
{
    if (start == 0)
        Invalidate();  // a request from the top: new text, a new lexer or a recolouring
    StyleFrom(start, end);
}

void TFortranLexer::RestyleLine(int line)
{
    QsciScintilla* ed = editor();
    if (!ed)
        return;
    using SB = QsciScintillaBase;
    const long lineStart = ed->SendScintilla(SB::SCI_POSITIONFROMLINE, line);
    const long lineEnd = ed->SendScintilla(SB::SCI_GETLINEENDPOSITION, line);
    const long styledTo = ed->SendScintilla(SB::SCI_GETENDSTYLED);
    if (styledTo < lineEnd) {
        // Not styled since it changed: styled now, with the rest of what is unstyled before it.
        ed->SendScintilla(SB::SCI_COLOURISE, static_cast<unsigned long>(styledTo), lineEnd);
        return;
    }
    StyleFrom(static_cast<int>(lineStart), static_cast<int>(lineEnd));
    // Only this line's styles changed: what was styled after it still is.
    if (ed->SendScintilla(SB::SCI_GETENDSTYLED) < styledTo)
        ed->SendScintilla(SB::SCI_STARTSTYLING, styledTo, 0L);
}

void TFortranLexer::StyleFrom(int start, int end)
{
    QsciScintilla* ed = editor();
    if (!ed)
        return;
    using SB = QsciScintillaBase;
    const long length = ed->SendScintilla(SB::SCI_GETLENGTH);
    end = static_cast<int>(std::min<long>(end, length));
    const long caret = ed->SendScintilla(SB::SCI_GETCURRENTPOS);
    const long selStart = ed->SendScintilla(SB::SCI_GETSELECTIONSTART);
    const long selEnd = ed->SendScintilla(SB::SCI_GETSELECTIONEND);
    const char* buffer = reinterpret_cast<const char*>(ed->SendScintilla(SB::SCI_GETCHARACTERPOINTER));
    const std::string_view document(buffer, size_t(length));
    const long lineCount = ed->SendScintilla(SB::SCI_GETLINECOUNT);
    long line = ed->SendScintilla(SB::SCI_LINEFROMPOSITION, start);
    long pos = ed->SendScintilla(SB::SCI_POSITIONFROMLINE, line);
    int range = line > 0 ? EndRangeOf(LineState(static_cast<int>(line - 1))) : rsUnknown;
    const long firstLine = line;

    // Styling reports nothing that listeners need; leaving those notifications out saves a signal per line.
    const long mask = ed->SendScintilla(SB::SCI_GETMODEVENTMASK);
    ed->SendScintilla(SB::SCI_SETMODEVENTMASK, mask & ~(SB::SC_MOD_CHANGESTYLE | SB::SC_MOD_CHANGELINESTATE));
    ed->SendScintilla(SB::SCI_STARTSTYLING, pos, 0L);
    // The styles of consecutive lines go to the control in one piece: a call per line costs more than the
    // scanning.
    // m_styles only grows: bytes are written before they are handed on, and what lies past used is stale.
    size_t used = 0;
    const auto flush = [&] {
        if (used > 0)
            ed->SendScintilla(SB::SCI_SETSTYLINGEX, static_cast<unsigned long>(used), m_styles.data());
        used = 0;
    };

    while (line < lineCount && pos < length) {
        const bool known = pos >= m_dirtyEnd && pos < m_validEnd;
        const int state = known ? LineState(static_cast<int>(line)) : 0;
        long validLine = 0, validPos = 0;
        if (line > firstLine && known && StartRangeOf(state) == range) {
            validLine = ed->SendScintilla(SB::SCI_LINEFROMPOSITION, m_validEnd);
            validPos = ed->SendScintilla(SB::SCI_POSITIONFROMLINE, validLine);
        }
        if (validPos > pos) {
            // Unchanged text from an unchanged start range: every line up to m_validEnd is still right.
            flush();
            if (validPos >= end || validLine >= lineCount) {
                ed->SendScintilla(SB::SCI_STARTSTYLING, std::max<long>(validPos, end), 0L);
                break;
            }
            line = validLine;
            pos = validPos;
            range = EndRangeOf(LineState(static_cast<int>(line - 1)));
            ed->SendScintilla(SB::SCI_STARTSTYLING, pos, 0L);
            continue;
        }
        if (pos >= end && !known)
            break;

        const long textEnd = long(linebreaks::Next(document, size_t(pos)));
        long lineEnd = textEnd;
        if (lineEnd < length && buffer[lineEnd] == '\r')
            ++lineEnd;
        if (lineEnd < length && buffer[lineEnd] == '\n')
            ++lineEnd;

        const size_t textLength = static_cast<size_t>(textEnd - pos);
        int endRange = rsUnknown;
        int pending = 0;
        if (textLength <= longlines::LongLineLimit) {
            const size_t at = used;
            used += static_cast<size_t>(lineEnd - pos);
            if (m_styles.size() < used)
                m_styles.resize(std::max(used, kStylingPiece + kStylingPiece / 2));
            char* styles = m_styles.data() + at;
            // The scan styles every byte of the text (what follows an embedded NUL as Unknown); the line end
            // is Space.
            std::memset(styles + textLength, tkSpace, static_cast<size_t>(lineEnd - textEnd));
            // The control's text ends with a NUL: each line has a line end or that NUL after it.
            endRange = ScanKinds(buffer + pos, textLength, range, styles, SIZE_MAX, 0, 0, true).EndRange;
            if (m_markPastColumn && m_kind.Form == TSourceForm::Fixed && textLength > size_t(*m_markPastColumn) / 8) {
                const size_t from = pastcolumn::IgnoredFrom({buffer + pos, textLength}, *m_markPastColumn);
                if (from != std::string_view::npos)
                    std::memset(styles + from, PastLastColumnStyle, textLength - from);
            }
            if (used >= kStylingPiece)
                flush();
        } else {
            // Only the shown stretch needs its tokens now; the hidden rest is scanned for the range the
            // next line starts with once the page has been painted (FinishPendingLines).
            flush();
            const size_t caretAt = caret >= pos && caret <= textEnd ? static_cast<size_t>(caret - pos) : SIZE_MAX;
            const longlines::TStretch shown = longlines::ShownStretch(
                buffer + pos, textLength, caretAt, size_t(std::clamp(selStart, pos, textEnd) - pos),
                size_t(std::clamp(selEnd, pos, textEnd) - pos));
            const TLongLineScan here{pos, static_cast<long>(textLength), m_changes, range, 0};
            const bool endKnown = m_lastLongLine.SameTextAs(here);
            const TShownLongLine& last = m_shownLongLine;
            const bool sameLine = last.Start == pos && last.Length == long(textLength) && last.StartRange == range;
            const size_t scanFrom = sameLine && last.ScanFrom <= shown.From ? last.ScanFrom : 0;
            m_longLineStyles.assign(shown.To - scanFrom, char(tkUnknown));
            const size_t boundaryBefore = shown.From > kBoundaryMargin ? shown.From - kBoundaryMargin : 0;
            const auto scan = ScanKinds(buffer + pos, textLength, range, m_longLineStyles.data(), shown.To,
                                                   scanFrom, boundaryBefore);
            if (scan.Complete) {
                endRange = scan.EndRange;
                m_lastLongLine = here;
                m_lastLongLine.EndRange = endRange;
            } else if (endKnown) {
                endRange = m_lastLongLine.EndRange;
            } else {
                pending = kPendingEnd;
                TLongLineScan later = here;
                later.ResumeAt = scan.ResumeAt;
                m_pending.push_back(later);
                QueueFinishing();
            }
            StyleLongLine(*ed, pos, textLength, shown, m_longLineStyles.data() + (shown.From - scanFrom),
                          sameLine ? &last.Shown : nullptr);
            m_shownLongLine = {pos, long(textLength), range, shown, scan.Boundary};
            if (lineEnd > textEnd)
                ed->SendScintilla(SB::SCI_SETSTYLING, static_cast<unsigned long>(lineEnd - textEnd), long(tkSpace));
        }
        const int newState = MakeState(range, endRange) | pending;
        if (!known || state != newState)
            ed->SendScintilla(SB::SCI_SETLINESTATE, static_cast<unsigned long>(line), static_cast<long>(newState));

        if (m_styled.First < 0 || line < m_styled.First)
            m_styled.First = static_cast<int>(line);
        m_styled.Last = std::max(m_styled.Last, static_cast<int>(line));
        ++m_styled.Count;

        range = endRange;
        pos = lineEnd;
        ++line;
    }

    flush();
    ed->SendScintilla(SB::SCI_SETMODEVENTMASK, mask);
    const long styledTo = ed->SendScintilla(SB::SCI_GETENDSTYLED);
    m_validEnd = std::max(m_validEnd, styledTo);
    if (styledTo >= m_dirtyEnd)
        m_dirtyEnd = 0;
}
