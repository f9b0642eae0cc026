#include "editor/qt/StreakSynEdit.h"

#include "config/qt/SettingColors.h"
#include "config/qt/SettingFonts.h"
#include "editor/LineBreaks.h"
#include "editor/LongLines.h"
#include "editor/TextColumns.h"
#include "editor/qt/EditorAccessibility.h"
#include "editor/qt/FortranLexer.h"
#include "editor/qt/LongLineStyles.h"
#include "platform/CodePages.h"
#include "platform/FileSystem.h"



#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <utility>

namespace {

using Sci = QsciScintillaBase;

// Which code page a document's text is held in. A document can be shared by several controls, and
// switching the display must convert it once, not once per control.
std::unordered_map<long, TextCodePage>& DocumentPages()
{
    static std::unordered_map<long, TextCodePage> pages;
    return pages;
}

// How many text replacements that are no edits are under way (on the user-interface thread).
int& UnrecordedReplacements()
{
    static int count = 0;
    return count;
}


// Which line break a file uses, from its first one.
class TLineBreakSniffer {
public:
    void Feed(const char* data, size_t size)
    {
        for (size_t i = 0; i < size && m_state != Done; ++i) {
            if (m_state == AfterCr) {
                m_mode = data[i] == '\n' ? QsciScintilla::EolWindows : QsciScintilla::EolMac;
                m_state = Done;
            } else {
                i = linebreaks::Next(std::string_view(data, size), i);
                if (i == size)
                    break;
                m_state = data[i] == '\n' ? Done : AfterCr;
            }
        }
    }
    QsciScintilla::EolMode Mode() const { return m_state == AfterCr ? QsciScintilla::EolMac : m_mode; }

private:
    enum { Looking, AfterCr, Done } m_state = Looking;
    QsciScintilla::EolMode m_mode = QsciScintilla::EolUnix;
};

}  // namespace

// ---- TStreaks ----

void TStreaks::Add(int column)
{
    m_items.push_back(TStreak{column, 0});
    Changed();
}

void TStreaks::SetColumn(int index, int column)
{
    TStreak& s = m_items.at(index);
    s.OldColumn = s.Column;
    s.Column = column;
    Changed();
}

void TStreaks::Remove(int index)
{
    SetColumn(index, 0);
    m_items.erase(m_items.begin() + index);
    Changed();
}

void TStreaks::Clear()
{
    m_items.clear();
    Changed();
}

void TStreaks::Assign(const std::vector<int>& columns)
{
    m_items.clear();
    for (int c : columns)
        m_items.push_back(TStreak{c, 0});
    Changed();
}

void TStreaks::Changed()
{
    m_owner.clearEdgeColumns();
    // Column guides mark fixed form's columns: a free-form page keeps them set but draws none.
    if (m_owner.SourceKind().Form == TSourceForm::Free)
        return;
    for (const TStreak& s : m_items)
        if (s.Column > 0)
            m_owner.addEdgeColumn(s.Column, m_owner.StreaksColor());
}

// ---- TStreakSynEdit ----

TStreakSynEdit::TStreakSynEdit(QWidget* parent) : QsciScintilla(parent), m_streaks(*this), m_streaksColor(0xC0, 0xC0, 0xC0)
{
    setUtf8(true);
    // The guides are the only column lines.
    setEdgeMode(QsciScintilla::EdgeMultipleLines);
    setMarginWidth(1, 0);
    setFrameShape(QFrame::NoFrame);
    m_errorMarker = markerDefine(QsciScintilla::Background);
    SendScintilla(SCI_INDICSETSTYLE, m_errorIndicator, long(INDIC_TEXTFORE));
    HideLongLineStyles(*this);
    SendScintilla(SCI_ANNOTATIONSETVISIBLE, long(ANNOTATION_BOXED));
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1L);
    // The control keeps the layouts of the lines on the screen, not only the caret's: by default its one
    // place is taken by each line drawn in turn, so every paint laid every visible line out again, which
    // for a line of megabytes cost a fifth of a second per paint (each caret blink, each keystroke twice).
    SendScintilla(SCI_SETLAYOUTCACHE, long(SC_CACHE_PAGE));
    SendScintilla(SCI_SETSCROLLWIDTH, 1L);
    SetErrorLineColors(Qt::white, QColor(0x80, 0, 0));
    DocumentPages()[DocumentId()] = m_codePage;
    UseQuietEditorAccessibles();
    // Connected before any highlighter is: the changes held back are told before styling starts.
    connect(this, &QsciScintillaBase::SCN_STYLENEEDED, this, [this](int) { DeliverHeldChanges(); });

    connect(this, &QsciScintilla::cursorPositionChanged, this, [this](int line, int) {
        // Trailing blanks go when the caret leaves a line that was edited.
        if (m_dirtyLine < 0 || m_dirtyLine == line)
            return;
        const int edited = std::exchange(m_dirtyLine, -1);
        if (m_options.TrimTrailingSpaces)
            TrimLine(edited);
        m_dirtyLine = -1;
    });
    connect(this, &QsciScintilla::textChanged, this, [this]() {
        // A replacement made by a page sharing this document (a code-page switch) is no edit either.
        // Held changes are told later, the line of the last one is the one edited.
        m_dirtyLine = UnrecordedReplacements() > 0 ? -1 : m_held.Delivering ? m_held.EditedLine : CaretLine() - 1;
        Q_EMIT PageTextChanged();
    });
    connect(this, &QsciScintilla::selectionChanged, this, [this]() {
        if (m_options.NoSelection && hasSelectedText())
            SendScintilla(SCI_SETEMPTYSELECTION, SendScintilla(SCI_GETCURRENTPOS));
    });
    // The control's own report of caret moves counts the caret's column from the line start character by
    // character, which deep in a line of megabytes took longer than the rest of the keystroke: the page
    // reports them itself (only the line is wanted).
    m_ownCaretReports = disconnect(this, SIGNAL(SCN_UPDATEUI(int)), this, SLOT(handleUpdateUI(int)));
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
        DeliverHeldChanges();
        if (m_typedEnd >= 0 && m_typedEnd != SendScintilla(SCI_GETCURRENTPOS))
            m_typedEnd = -1;
        FollowCaretInLongLine();
        UpdateStatus();
        if (m_ownCaretReports) {
            const long caret = SendScintilla(SCI_GETCURRENTPOS);
            if (caret != std::exchange(m_reportedCaret, caret))
                Q_EMIT cursorPositionChanged(m_lastStatus.Line - 1, m_lastStatus.Column - 1);
        }
        if (m_customCaret)
            RefreshCustomCaret();
        if (m_textLineNumbers)
            RefreshLineNumberTexts();
        UpdateCaretLine();
    });
    connect(this, &QsciScintilla::modificationChanged, this, [this](bool modified) {
        // What was saved stays as saved: a trim left pending would change the page after the save.
        if (!modified)
            m_dirtyLine = -1;
        m_typedEnd = -1;  // a save point is where the control starts a new undo step
        UpdateStatus();
    });
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this, [this](int) {
        // Without grouping every typed character is an undo step of its own: an empty action between two
        // keystrokes keeps them from merging.
        if (!m_options.GroupUndo) {
            SendScintilla(SCI_BEGINUNDOACTION);
            SendScintilla(SCI_ENDUNDOACTION);
        }
    });
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                if (m_held.Delivering)
                    return;
                if (m_held.Depth > 0 && (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE))) {
                    if (type & SC_MOD_BEFOREINSERT)
                        m_held.Region.Inserted(position, length);
                    else
                        m_held.Region.Deleted(position, length);
                    m_held.Changed = true;
                }
                if (type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT))
                    m_typedEnd = -1;
                const int limit = UndoLimit();
                if ((type & SC_PERFORMED_USER) && (type & SC_STARTACTION))
                    m_undoDepth = std::min(m_undoDepth + 1, limit);
                else if ((type & SC_PERFORMED_UNDO) && (type & SC_LASTSTEPINUNDOREDO))
                    m_undoDepth = std::max(0, m_undoDepth - 1);
                else if ((type & SC_PERFORMED_REDO) && (type & SC_LASTSTEPINUNDOREDO))
                    m_undoDepth = std::min(m_undoDepth + 1, limit);
            });
    connect(this, &QsciScintilla::linesChanged, this, [this]() {
        if (m_lineCount != lines()) {
            m_lineCount = lines();
            ApplyGutter();
        }
    });
    connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, &TStreakSynEdit::OnScrollBarMoved);
    connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [this]() {
        m_scrollHint.clear();
        QToolTip::hideText();
    });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &TStreakSynEdit::UpdateScrollArrows);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &TStreakSynEdit::UpdateScrollArrows);
}

TStreakSynEdit::~TStreakSynEdit() = default;

long TStreakSynEdit::DocumentId() const { return long(const_cast<TStreakSynEdit*>(this)->SendScintilla(SCI_GETDOCPOINTER)); }

void TStreakSynEdit::SetSourceKind(TSourceKind kind)
{
    if (kind == m_sourceKind)
        return;
    m_sourceKind = kind;
    if (auto* fortran = qobject_cast<TFortranLexer*>(lexer()))
        fortran->SetSourceKind(kind);
    ApplyGuides();
    RaiseStatusChange(scSourceForm);
}

void TStreakSynEdit::ApplyGuides()
{
    std::vector<int> columns;
    for (int i = 0; i < m_streaks.Count(); ++i)
        columns.push_back(m_streaks.At(i).Column);
    m_streaks.Assign(columns);
}

void TStreakSynEdit::LoadBytes(const std::string& bytes)
{
    LoadPieces([&bytes](const fsys::TPieceReader& piece, const std::function<void(size_t)>&) {
        piece(bytes.data(), bytes.size());
        return true;
    });
}

bool TStreakSynEdit::LoadFile(const std::string& fileName, std::string* error)
{
    // Piece by piece into the control: a large file is never held twice.
    return LoadPieces([&](const fsys::TPieceReader& piece, const std::function<void(size_t)>& sizeHint) {
        return fsys::ReadFilePieces(fileName, piece, error, nullptr, sizeHint);
    });
}

bool TStreakSynEdit::LoadPieces(const TPieceSource& source)
{
    TLineBreakSniffer breaks;
    std::string decoded;
    const auto add = [&](const char* data, size_t size) {
        if (size == 0)
            return;
        // Plain ASCII (most sources) is its own text: no copy.
        if (codepage::IsAscii(data, size)) {
            SendScintilla(SCI_ADDTEXT, static_cast<unsigned long>(size), data);
            return;
        }
        decoded = codepage::DecodeToUtf8(std::string_view(data, size), m_codePage);
        SendScintilla(SCI_ADDTEXT, static_cast<unsigned long>(decoded.size()), decoded.data());
    };
    // Text goes in whole lines: each addition to a line costs the control time in the line's length, so a
    // very long line added piece by piece would cost the square of its length. Only the part of a piece
    // after its last line break waits for the next.
    std::string pending;
    size_t fileSize = 0;
    bool read = false;
    ReplaceUnrecorded(
        [&]() {
            read = source(
                [&](const char* data, size_t size) {
                    breaks.Feed(data, size);
                    const std::string_view piece(data, size);
                    const size_t after = linebreaks::AfterLast(piece);
                    if (after == 0) {
                        // A line of megabytes would otherwise be copied each time the buffer doubles.
                        if (pending.capacity() < pending.size() + size)
                            pending.reserve(std::max(fileSize, pending.size() + size));
                        pending.append(data, size);
                        return;
                    }
                    const size_t last = after - 1;
                    size_t from = 0;
                    if (!pending.empty()) {
                        from = linebreaks::Next(piece) + 1;
                        pending.append(data, from);
                        add(pending.data(), pending.size());
                        pending.clear();
                    }
                    add(data + from, last + 1 - from);
                    pending.assign(data + last + 1, size - last - 1);
                },
                [&](size_t size) {
                    fileSize = size;
                    SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(size + size / 16 + 1));
                });
            add(pending.data(), pending.size());
        },
        false, 0);
    // Typed line breaks follow the file's own.
    setEolMode(breaks.Mode());
    DocumentPages()[DocumentId()] = m_codePage;
    return read;
}

std::string_view TStreakSynEdit::DocumentView() const
{
    auto* self = const_cast<TStreakSynEdit*>(this);
    const long len = self->SendScintilla(SCI_GETLENGTH);
    const char* data = reinterpret_cast<const char*>(self->SendScintilla(SCI_GETCHARACTERPOINTER));
    return data ? std::string_view(data, size_t(len)) : std::string_view();
}

std::string TStreakSynEdit::DocumentText() const { return std::string(DocumentView()); }

void TStreakSynEdit::SetTextUnrecorded(const std::string& utf8, bool modified, long caret)
{
    ReplaceUnrecorded([&]() { SendScintilla(SCI_ADDTEXT, static_cast<unsigned long>(utf8.size()), utf8.data()); },
                      modified, caret);
}

void TStreakSynEdit::ReplaceUnrecorded(const std::function<void()>& addText, bool modified, long caret)
{
    // Not an edit of the user's: no undo step, and the modified state stays as it was.
    // Nobody listens for this replacement as an edit, and each change notification hands the whole text to
    // the accessibility layer as a UTF-16 copy (a third of the time to load a large file): the notifications
    // are held back and their effects applied once below.
    struct TQuiet {
        TStreakSynEdit& edit;
        const long mask = edit.SendScintilla(SCI_GETMODEVENTMASK);
        explicit TQuiet(TStreakSynEdit& e) : edit(e)
        {
            ++UnrecordedReplacements();
            edit.SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
            edit.SendScintilla(SCI_SETMODEVENTMASK, 0L);
        }
        ~TQuiet()
        {
            edit.SendScintilla(SCI_SETMODEVENTMASK, mask);
            edit.SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
            --UnrecordedReplacements();
        }
    };
    {
        TQuiet quiet(*this);
        SendScintilla(SCI_CLEARALL);
        addText();
    }
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    if (!modified)
        SendScintilla(SCI_SETSAVEPOINT);
    if (auto* fortran = qobject_cast<TFortranLexer*>(lexer()))
        fortran->Invalidate();
    m_lineCount = lines();
    ApplyGutter();
    PresetScrollWidth();
    // To the start without scrolling there: that makes the control lay the first line out at once, which
    // for a line of megabytes took seconds; the first paint lays out no more than it shows.
    if (caret > 0) {
        SendScintilla(SCI_GOTOPOS, caret);
    } else {
        SendScintilla(SCI_SETEMPTYSELECTION, 0L);
        SendScintilla(SCI_SETXOFFSET, 0L);
    }
    if (!lexer())
        HidePlainLongLines();  // around the caret where it now is
    m_undoDepth = 0;
    m_typedEnd = -1;
    m_dirtyLine = -1;
    Q_EMIT PageTextChanged();
}

void TStreakSynEdit::PresetScrollWidth()
{
    // The control widens its scroll range to the widest line it has drawn, a moment after drawing it, and
    // draws the whole page again when it does: the lines a first paint can show are measured before it.
    constexpr int kMeasuredLines = 300;
    constexpr size_t kMeasuredLength = 4096;
    const std::string_view text = DocumentView();
    const long tabWidth = SendScintilla(SCI_GETTABWIDTH);
    long widest = 0;
    size_t start = 0;
    for (int line = 0; line < kMeasuredLines && start < text.size(); ++line) {
        size_t end = linebreaks::Next(text, start);
        if (end - start <= kMeasuredLength)
            widest = std::max(widest, ColumnAfter(text.substr(start, end - start), tabWidth));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    const std::string columns(size_t(widest), 'M');
    SendScintilla(SCI_SETSCROLLWIDTH, std::max(1L, long(SendScintilla(SCI_TEXTWIDTH, long(STYLE_DEFAULT), columns.c_str()))));
}

void TStreakSynEdit::FollowCaretInLongLine()
{
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, caret);
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long lineEnd = SendScintilla(SCI_GETLINEENDPOSITION, line);
    const bool isLong = static_cast<size_t>(lineEnd - lineStart) > longlines::LongLineLimit;
    // The user is told why the line seems to end early: a note under it while the caret is on it.
    if (m_longLineNote && (!isLong || SendScintilla(SCI_ANNOTATIONGETTEXT, line, static_cast<const char*>(nullptr)) == 0)) {
        SendScintilla(SCI_ANNOTATIONCLEARALL);
        m_longLineNote = false;
    }
    if (isLong && !m_longLineNote) {
        const QByteArray note = QString("Only about %1 characters of this line, around the caret, are shown; the rest "
                                        "appears as the caret moves there.")
                                    .arg(longlines::LongLineShown)
                                    .toUtf8();
        SendScintilla(SCI_ANNOTATIONSETTEXT, line, note.constData());
        SendScintilla(SCI_ANNOTATIONSETSTYLE, line, long(STYLE_LINENUMBER));
        m_longLineNote = true;
    }
    const long selStart = SendScintilla(SCI_GETSELECTIONSTART), selEnd = SendScintilla(SCI_GETSELECTIONEND);
    const bool selectedLines = SendScintilla(SCI_LINEFROMPOSITION, selStart) != SendScintilla(SCI_LINEFROMPOSITION, selEnd);
    if (!isLong && !selectedLines && !m_linesSelected)
        return;

    // The caret, its neighbours and whatever is selected must be shown: the control refuses to delete or
    // replace hidden text. Every other long line has hidden text at one end at least.
    const auto hiddenAt = [this](long pos) { return longlines::IsHiddenStyle(int(SendScintilla(SCI_GETSTYLEAT, pos))); };
    bool restyled = false;
    const auto showWanted = [&](long l) {
        const long start = SendScintilla(SCI_POSITIONFROMLINE, l);
        const long end = SendScintilla(SCI_GETLINEENDPOSITION, l);
        if (static_cast<size_t>(end - start) <= longlines::LongLineLimit)
            return;
        const long from = std::clamp(selStart, start, end), to = std::clamp(selEnd, start, end);
        bool restyle = !(from == start && to == end) && !hiddenAt(start) && !hiddenAt(end - 1);
        if (l == line)
            restyle = restyle || hiddenAt(caret) || (caret > start && hiddenAt(caret - 1));
        if (from < to)
            restyle = restyle || hiddenAt(from) || hiddenAt(to - 1);
        if (!restyle)
            return;
        if (auto* fortran = qobject_cast<TFortranLexer*>(lexer()))
            fortran->RestyleLine(int(l));
        else if (!lexer())
            ShowPlainStretch(l);
        restyled = true;
    };
    showWanted(line);
    // The lines of a selection of several lines, and of the one before it, whose text was shown for it.
    const long length = SendScintilla(SCI_GETLENGTH);
    const long first = SendScintilla(SCI_LINEFROMPOSITION, std::min(selStart, std::min(m_lastSelection.first, length)));
    const long last = SendScintilla(SCI_LINEFROMPOSITION, std::max(selEnd, std::min(m_lastSelection.second, length)));
    if (selectedLines || m_linesSelected)
        for (long l = first; l <= last; ++l)
            if (l != line)
                showWanted(l);
    m_lastSelection = {selStart, selEnd};
    m_linesSelected = selectedLines;
    if (restyled)
        SendScintilla(SCI_SCROLLCARET);  // the caret's text now lies elsewhere along the line
}

bool TStreakSynEdit::DeletesToLineEnds(QKeyEvent* e)
{
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, caret);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    if (static_cast<size_t>(end - start) <= longlines::LongLineLimit)
        return false;
    const int key = e->key() | int(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const QsciCommand* command = standardCommands()->boundTo(key);
    if (!command)
        return false;
    // These commands reach to the ends of the caret's line, into its hidden part: done here as a
    // selection that is shown first.
    switch (command->command()) {
    case QsciCommand::DeleteLineLeft: SendScintilla(SCI_SETSEL, caret, start); break;
    case QsciCommand::DeleteLineRight: SendScintilla(SCI_SETSEL, caret, end); break;
    case QsciCommand::LineCut:
        SendScintilla(SCI_SETSEL, start, SendScintilla(SCI_POSITIONFROMLINE, line + 1) < 0 ? SendScintilla(SCI_GETLENGTH) : SendScintilla(SCI_POSITIONFROMLINE, line + 1));
        break;
    default: return false;
    }
    FollowCaretInLongLine();
    if (command->command() == QsciCommand::LineCut)
        cut();
    else
        SendScintilla(SCI_CLEAR);
    return true;
}

QString TStreakSynEdit::LongLineNote() const
{
    auto* self = const_cast<TStreakSynEdit*>(this);
    const long line = self->SendScintilla(SCI_LINEFROMPOSITION, self->SendScintilla(SCI_GETCURRENTPOS));
    QByteArray note(int(self->SendScintilla(SCI_ANNOTATIONGETTEXT, line, static_cast<const char*>(nullptr))), '\0');
    if (!note.isEmpty())
        self->SendScintilla(SCI_ANNOTATIONGETTEXT, line, note.data());
    return QString::fromUtf8(note);
}

void TStreakSynEdit::HidePlainLongLines()
{
    const std::string_view text = DocumentView();
    size_t start = 0;
    long line = 0;
    while (start <= text.size()) {
        size_t end = linebreaks::Next(text, start);
        if (end - start > longlines::LongLineLimit)
            ShowPlainStretch(line);
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
        ++line;
    }
}

void TStreakSynEdit::ShowPlainStretch(long line)
{
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const size_t length = static_cast<size_t>(end - start);
    const size_t caretAt = caret >= start && caret <= end ? static_cast<size_t>(caret - start) : SIZE_MAX;
    const long selStart = std::clamp(long(SendScintilla(SCI_GETSELECTIONSTART)), start, end);
    const long selEnd = std::clamp(long(SendScintilla(SCI_GETSELECTIONEND)), start, end);
    const longlines::TStretch shown = longlines::ShownStretch(DocumentView().data() + start, length, caretAt,
                                                              size_t(selStart - start), size_t(selEnd - start));
    const std::string plain(shown.To - shown.From, '\0');
    // A change of styles is no change of the text for anybody listening.
    const long mask = SendScintilla(SCI_GETMODEVENTMASK);
    SendScintilla(SCI_SETMODEVENTMASK, mask & ~long(SC_MOD_CHANGESTYLE));
    StyleLongLine(*this, start, length, shown, plain.data());
    SendScintilla(SCI_SETMODEVENTMASK, mask);
}

int TStreakSynEdit::UndoLimit() const { return m_options.UndoLimit > 0 ? m_options.UndoLimit : INT_MAX; }

// Scintilla's mask bits of the reports that come with inserted and deleted text.
constexpr long kHeldReports = QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT |
                              QsciScintillaBase::SC_PERFORMED_USER | QsciScintillaBase::SC_PERFORMED_UNDO |
                              QsciScintillaBase::SC_PERFORMED_REDO | QsciScintillaBase::SC_MULTISTEPUNDOREDO |
                              QsciScintillaBase::SC_LASTSTEPINUNDOREDO | QsciScintillaBase::SC_STARTACTION |
                              QsciScintillaBase::SC_MULTILINEUNDOREDO;

bool TStreakSynEdit::HoldChanges(int performed)
{
    if (m_held.Depth > 0) {
        ++m_held.Depth;
        return true;
    }
    if (AccessibilityListening())
        return false;
    m_held.Depth = 1;
    m_held.Mask = SendScintilla(SCI_GETMODEVENTMASK);
    m_held.Performed = performed;
    m_held.Changed = false;
    m_held.Region.Clear();
    m_held.LengthBefore = SendScintilla(SCI_GETLENGTH);
    m_held.LinesBefore = SendScintilla(SCI_GETLINECOUNT);
    // The reports that come before each edit carry no text: they are kept to learn where the edits are.
    SendScintilla(SCI_SETMODEVENTMASK, (m_held.Mask | SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE) & ~kHeldReports);
    return true;
}

void TStreakSynEdit::ReleaseChanges()
{
    if (--m_held.Depth > 0)
        return;
    SendScintilla(SCI_SETMODEVENTMASK, m_held.Mask);
    DeliverHeldChanges();
}

void TStreakSynEdit::DeliverHeldChanges()
{
    if (m_held.Region.Empty() || m_held.Delivering)
        return;
    const long lengthNow = SendScintilla(SCI_GETLENGTH);
    const long linesNow = SendScintilla(SCI_GETLINECOUNT);
    const long start = m_held.Region.Start();
    const long inserted = m_held.Region.End() - start;
    const long deleted = m_held.Region.OldLength(m_held.LengthBefore, lengthNow);
    const int linesAdded = int(linesNow - m_held.LinesBefore);
    m_held.EditedLine = int(SendScintilla(SCI_LINEFROMPOSITION, m_held.Region.End()));
    m_held.Region.Clear();
    m_held.LengthBefore = lengthNow;
    m_held.LinesBefore = linesNow;
    // Told as Scintilla tells a replacement: what went, then what came (the text itself is not needed).
    m_held.Delivering = true;
    if (deleted > 0)
        Q_EMIT SCN_MODIFIED(int(start), SC_MOD_DELETETEXT | m_held.Performed, nullptr, int(deleted),
                            inserted > 0 ? 0 : linesAdded, 0, 0, 0, 0, 0);
    if (inserted > 0)
        Q_EMIT SCN_MODIFIED(int(start), SC_MOD_INSERTTEXT | m_held.Performed, nullptr, int(inserted), linesAdded, 0, 0,
                            0, 0, 0);
    m_held.Delivering = false;
}

// Held changes are told also when the edits fail.
struct TStreakSynEdit::THoldScope {
    TStreakSynEdit& Page;
    const bool Held;
    THoldScope(TStreakSynEdit& page, int performed) : Page(page), Held(page.HoldChanges(performed)) {}
    ~THoldScope()
    {
        if (Held)
            Page.ReleaseChanges();
    }
    // Whether a held run of edits changed the text; unknown (false) when nothing was held.
    bool Changed() const { return Held && Page.m_held.Changed; }
};

void TStreakSynEdit::EditAsOneChange(const std::function<void()>& edits)
{
    m_typedEnd = -1;
    THoldScope hold(*this, SC_PERFORMED_USER);
    SendScintilla(SCI_BEGINUNDOACTION);
    edits();
    SendScintilla(SCI_ENDUNDOACTION);
    // A group is one undo step; unheld, the control's reports counted it.
    if (hold.Changed())
        m_undoDepth = std::min(m_undoDepth + 1, UndoLimit());
}

void TStreakSynEdit::undo()
{
    if (m_undoDepth <= 0)
        return;
    m_typedEnd = -1;
    THoldScope hold(*this, SC_PERFORMED_UNDO);
    QsciScintilla::undo();
    if (hold.Changed())
        m_undoDepth = std::max(0, m_undoDepth - 1);
}

void TStreakSynEdit::redo()
{
    m_typedEnd = -1;
    THoldScope hold(*this, SC_PERFORMED_REDO);
    QsciScintilla::redo();
    if (hold.Changed())
        m_undoDepth = std::min(m_undoDepth + 1, UndoLimit());
}

void TStreakSynEdit::TypeText(const std::function<void()>& type)
{
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, caret);
    // In a very long line the highlighter styles the keystroke as it is reported, before the control lays
    // the line out: nothing is held there.
    const bool longLine =
        static_cast<size_t>(SendScintilla(SCI_GETLINEENDPOSITION, line) - SendScintilla(SCI_POSITIONFROMLINE, line)) >
        longlines::LongLineLimit;
    if (longLine || AccessibilityListening()) {
        m_typedEnd = -1;
        type();
        return;
    }
    // Held, the reports that say whether an edit began a new undo step are held as well: a keystroke
    // begins one for certain (an empty group before it), unless it only adds to the text typed just
    // before, which the control joins to that step.
    const bool plain = SendScintilla(SCI_GETSELECTIONEMPTY) && !overwriteMode() && SendScintilla(SCI_GETSELECTIONS) == 1;
    const bool joins = m_options.GroupUndo && plain && m_typedEnd == caret && Modified();
    if (!joins) {
        SendScintilla(SCI_BEGINUNDOACTION);
        SendScintilla(SCI_ENDUNDOACTION);
    }
    bool changed = false;
    {
        THoldScope hold(*this, SC_PERFORMED_USER);
        type();
        changed = hold.Changed();
    }
    if (changed && !joins)
        m_undoDepth = std::min(m_undoDepth + 1, UndoLimit());
    m_typedEnd = changed && plain ? SendScintilla(SCI_GETCURRENTPOS) : -1;
}

bool TStreakSynEdit::TextBytes(std::string& bytes, QString* error) const
{
    auto* self = const_cast<TStreakSynEdit*>(this);
    const std::string_view text = DocumentView();  // encoded in place: no copy of a large document
    size_t bad = 0;
    if (codepage::EncodeFromUtf8(text, m_codePage, bytes, &bad))
        return true;
    if (error) {
        size_t pos = bad;
        const char32_t ch = codepage::NextUtf8(text, pos);
        const int line = int(self->SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(bad))) + 1;
        *error = QString("Line %1 holds the character %2 (U+%3), which the %4 code page cannot hold.")
                     .arg(line)
                     .arg(QString::fromUcs4(&ch, 1))
                     .arg(uint(ch), 4, 16, QChar('0'))
                     .arg(m_codePage == TextCodePage::Oem ? "OEM" : "ANSI");
    }
    return false;
}

void TStreakSynEdit::SetCodePage(TextCodePage page)
{
    if (page == m_codePage)
        return;
    auto& pages = DocumentPages();
    const long doc = DocumentId();
    auto it = pages.find(doc);
    const TextCodePage held = it == pages.end() ? m_codePage : it->second;
    m_codePage = page;
    if (held == page || length() == 0) {
        pages[doc] = page;
        return;
    }
    // The bytes stay the same; only the characters that show them change.
    SetTextUnrecorded(codepage::Redecode(DocumentText(), held, page), Modified(), SendScintilla(SCI_GETCURRENTPOS));
    pages[doc] = page;
}

bool TStreakSynEdit::EncodedText(std::string& bytes, std::string* error) const
{
    QString reason;
    if (TextBytes(bytes, &reason))
        return true;
    if (error)
        *error = reason.toStdString();
    return false;
}

void TStreakSynEdit::TakeTextOf(const IPage& other)
{
    const std::string utf8 = static_cast<const TStreakSynEdit&>(other).text().toStdString();
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_TARGETWHOLEDOCUMENT);
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(utf8.size()), utf8.data());
    SendScintilla(SCI_ENDUNDOACTION);
    SetModified(false);
    if (!lexer())
        HidePlainLongLines();
}

bool TStreakSynEdit::Modified() const { return const_cast<TStreakSynEdit*>(this)->SendScintilla(SCI_GETMODIFY) != 0; }

void TStreakSynEdit::SetModified(bool modified) { setModified(modified); }

int TStreakSynEdit::CaretLine() const
{
    auto* self = const_cast<TStreakSynEdit*>(this);
    return int(self->SendScintilla(SCI_LINEFROMPOSITION, self->SendScintilla(SCI_GETCURRENTPOS))) + 1;
}

int TStreakSynEdit::CaretColumn() const
{
    auto* self = const_cast<TStreakSynEdit*>(this);
    const long pos = self->SendScintilla(SCI_GETCURRENTPOS);
    const long start = self->SendScintilla(SCI_POSITIONFROMLINE, self->SendScintilla(SCI_LINEFROMPOSITION, pos));
    // Counted here, as the control counts, at a small part of its cost per byte.
    // The text before the caret only: asking for the whole would move the control's gap, which lies at
    // the caret after typing, to the end (megabytes moved per keystroke, and moved back by the next).
    const char* text = reinterpret_cast<const char*>(self->SendScintilla(SCI_GETRANGEPOINTER, start, pos - start));
    const long column = ColumnAfter(text ? std::string_view(text, size_t(pos - start)) : std::string_view(),
                                    long(self->SendScintilla(SCI_GETTABWIDTH)));
    return int(column + self->SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0L)) + 1;
}

void TStreakSynEdit::SetCaretLineColumn(int line, int column)
{
    const long pos = SendScintilla(SCI_FINDCOLUMN, long(line - 1), long(column - 1));
    const long reached = SendScintilla(SCI_GETCOLUMN, pos);
    SendScintilla(SCI_GOTOPOS, pos);
    if (m_options.ScrollPastEol && reached < column - 1) {
        SendScintilla(SCI_SETSELECTIONNCARETVIRTUALSPACE, 0L, long(column - 1 - reached));
        SendScintilla(SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0L, long(column - 1 - reached));
    }
    SendScintilla(SCI_CHOOSECARETX);
    ensureLineVisible(line - 1);
}

void TStreakSynEdit::SetInsertMode(bool insert)
{
    m_overwrite = !insert;
    ApplyCaretShape();
    UpdateStatus();
}

TSelectionMode TStreakSynEdit::SelectionMode() const
{
    switch (const_cast<TStreakSynEdit*>(this)->SendScintilla(SCI_GETSELECTIONMODE)) {
    case SC_SEL_RECTANGLE:
    case SC_SEL_THIN:
        return TSelectionMode::Column;
    case SC_SEL_LINES:
        return TSelectionMode::Line;
    default:
        return TSelectionMode::Normal;
    }
}

void TStreakSynEdit::SetSelectionMode(TSelectionMode mode)
{
    const long m = mode == TSelectionMode::Column ? SC_SEL_RECTANGLE : mode == TSelectionMode::Line ? SC_SEL_LINES : SC_SEL_STREAM;
    SendScintilla(SCI_SETSELECTIONMODE, m);
    UpdateStatus();
}

TStreakSynEdit::TStatus TStreakSynEdit::CurrentStatus() const
{
    return {CaretLine(), CaretColumn(), Modified(), InsertMode(), int(SelectionMode())};
}

void TStreakSynEdit::RaiseStatusChange(int changes)
{
    m_lastStatus = CurrentStatus();
    Q_EMIT StatusChanged(changes);
}

void TStreakSynEdit::UpdateStatus()
{
    // Read once: the caret's column is counted from the line start.
    const TStatus now = CurrentStatus();
    int changes = 0;
    if (now.Line != m_lastStatus.Line)
        changes |= scCaretY;
    if (now.Column != m_lastStatus.Column)
        changes |= scCaretX;
    if (now.Modified != m_lastStatus.Modified)
        changes |= scModified;
    if (now.Insert != m_lastStatus.Insert)
        changes |= scInsertMode;
    if (now.SelectionMode != m_lastStatus.SelectionMode)
        changes |= scSelectionMode;
    if (!changes)
        return;
    m_lastStatus = now;
    Q_EMIT StatusChanged(changes);
}

void TStreakSynEdit::ApplyOptions(const TEditorOptions& o, QsciLexer* lexer)
{
    m_options = o;
    setUpdatesEnabled(false);
    SetCodePage(o.AnsiText ? TextCodePage::Ansi : TextCodePage::Oem);
    if (QsciLexer* old = this->lexer(); old != lexer) {
        setLexer(lexer);
        if (old && old->parent() == this)
            old->deleteLater();  // each page's highlighter is its own
        if (!lexer) {
            HideLongLineStyles(*this);
            HidePlainLongLines();
        }
    }
    SendScintilla(SCI_SETBACKSPACEUNINDENTS, long(o.SmartTabDelete));
    setIndentationsUseTabs(!o.TabsToSpaces);
    setWhitespaceVisibility(o.ShowSpecialChars ? WsVisible : WsInvisible);
    setEolVisibility(o.ShowSpecialChars);
    SendScintilla(SCI_SETCARETSTICKY, long(o.MaintainCaretColumn ? SC_CARETSTICKY_ON : SC_CARETSTICKY_OFF));
    setAutoIndent(o.AutoIndent);
    m_overwrite = !o.InsertMode;
    // Home goes to the first non-blank character first with the enhanced Home key.
    const long home = o.EnhanceHomeKey ? SCI_VCHOME : SCI_HOME;
    const long homeExtend = o.EnhanceHomeKey ? SCI_VCHOMEEXTEND : SCI_HOMEEXTEND;
    SendScintilla(SCI_ASSIGNCMDKEY, long(SCK_HOME), home);
    SendScintilla(SCI_ASSIGNCMDKEY, long(SCK_HOME | (SCMOD_SHIFT << 16)), homeExtend);
    const auto policy = o.HideScrollbarsAsNecessary ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
    setVerticalScrollBarPolicy(policy);
    setHorizontalScrollBarPolicy(policy);
    SendScintilla(SCI_SETENDATLASTLINE, long(!o.ScrollPastEof));
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS,
                  long(SCVS_RECTANGULARSELECTION | (o.ScrollPastEol ? SCVS_USERACCESSIBLE : 0)));
    setTabWidth(o.TabWidth > 0 ? o.TabWidth : 8);
    setCaretLineBackgroundColor(ColorToQColor(o.ActiveLineColor));

    const TShownFont shown = ShownFixedFont(QString::fromStdString(o.FontName), o.FontSize);
    const QString& face = shown.Family;
    if (lexer) {
        // The highlighter's styles draw in the page's font, also when its attributes change later.
        QFont base = lexer->defaultFont();
        if (!face.isEmpty())
            base.setFamily(face);
        if (shown.PointSize > 0)
            base.setPointSize(shown.PointSize);
        lexer->setDefaultFont(base);
        if (auto* fortran = qobject_cast<TFortranLexer*>(lexer)) {
            fortran->SetSourceKind(m_sourceKind);
            fortran->SetMarkPastColumn(o.MarkPastColumn);
            fortran->ApplyAttributes();
        }
    }
    for (int style = 0; style <= STYLE_MAX; ++style) {
        if (style == STYLE_LINENUMBER && o.UseGutterFont)
            continue;
        SendScintilla(SCI_STYLESETFONT, long(style), face.toUtf8().constData());
        if (shown.PointSize > 0)
            SendScintilla(SCI_STYLESETSIZE, long(style), long(shown.PointSize));
    }
    if (o.UseGutterFont) {
        TFontSpec gutter;
        TextToFont(gutter, o.GutterFont);
        SendScintilla(SCI_STYLESETFONT, long(STYLE_LINENUMBER), gutter.Name.c_str());
        if (gutter.Size() > 0)
            SendScintilla(SCI_STYLESETSIZE, long(STYLE_LINENUMBER), long(gutter.Size()));
        SendScintilla(SCI_STYLESETBOLD, long(STYLE_LINENUMBER), long((gutter.Style & fsBold) != 0));
        SendScintilla(SCI_STYLESETITALIC, long(STYLE_LINENUMBER), long((gutter.Style & fsItalic) != 0));
    }
    ApplyGutter();
    const QColor guides = ColorToQColor(o.GuideColor);
    m_streaksColor = guides.isValid() ? guides : QColor(0xC0, 0xC0, 0xC0);
    m_streaks.Assign(o.Guides);
    ApplyCaretShape();
    UpdateCaretLine();
    UpdateScrollArrows();
    setUpdatesEnabled(true);
    viewport()->update();
    RaiseStatusChange(scAll);
}

void TStreakSynEdit::ApplyGutter()
{
    const TEditorOptions& o = m_options;
    if (!o.GutterVisible) {
        setMarginWidth(0, 0);
        return;
    }
    const bool numbers = o.GutterLineNumbers;
    const bool textNumbers = numbers && (o.GutterStartAtZero || o.GutterLeadingZeros);
    if (textNumbers != m_textLineNumbers) {
        SendScintilla(SCI_MARGINTEXTCLEARALL);
        m_textLineNumbers = textNumbers;
    }
    setMarginType(0, !numbers ? SymbolMargin : textNumbers ? QsciScintilla::MarginType(SC_MARGIN_RTEXT) : NumberMargin);
    int width = o.GutterWidth > 0 ? o.GutterWidth : 0;
    if (numbers) {
        const int digits = int(QString::number(std::max(1, lines())).size());
        const auto textWidth = [this](int n) {
            return int(SendScintilla(SCI_TEXTWIDTH, long(STYLE_LINENUMBER), QByteArray(n, '9').constData()));
        };
        // A fixed width still grows to the widest number, so that no line number is ever cut off.
        width = o.GutterAutosize ? textWidth(digits + 1) + 4 : std::max(width, textWidth(digits) + 8);
    }
    setMarginWidth(0, width);
    if (m_textLineNumbers)
        RefreshLineNumberTexts();
}

void TStreakSynEdit::RefreshLineNumberTexts()
{
    // Numbering from zero and leading zeros are drawn as right-aligned margin texts, set only for the lines
    // on the screen.
    const int first = int(SendScintilla(SCI_DOCLINEFROMVISIBLE, SendScintilla(SCI_GETFIRSTVISIBLELINE)));
    const int count = int(SendScintilla(SCI_LINESONSCREEN)) + 2;
    const int total = lines();
    const int offset = m_options.GutterStartAtZero ? 0 : 1;
    const int digits = int(QString::number(std::max(1, total - 1 + offset)).size());
    for (int line = first; line < std::min(total, first + count); ++line) {
        QString text = QString::number(line + offset);
        if (m_options.GutterLeadingZeros)
            text = text.rightJustified(digits, QChar('0'));
        const QByteArray bytes = text.toLatin1();
        SendScintilla(SCI_MARGINSETTEXT, long(line), bytes.constData());
        SendScintilla(SCI_MARGINSETSTYLE, long(line), long(STYLE_LINENUMBER));
    }
}

bool TStreakSynEdit::HasErrorMark(int line) const
{
    return (const_cast<TStreakSynEdit*>(this)->markersAtLine(line - 1) & (1 << m_errorMarker)) != 0;
}

void TStreakSynEdit::SetErrorLineColors(const QColor& foreground, const QColor& background)
{
    setMarkerBackgroundColor(background, m_errorMarker);
    SendScintilla(SCI_INDICSETFORE, long(m_errorIndicator), foreground);
}

void TStreakSynEdit::AddErrorMark(int line)
{
    if (line < 1 || line > lines() || HasErrorMark(line))
        return;
    markerAdd(line - 1, m_errorMarker);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, long(line - 1));
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, long(line - 1));
    SendScintilla(SCI_SETINDICATORCURRENT, long(m_errorIndicator));
    SendScintilla(SCI_INDICATORFILLRANGE, start, end - start);
    UpdateCaretLine();
}

void TStreakSynEdit::ClearErrorMarks()
{
    markerDeleteAll(m_errorMarker);
    SendScintilla(SCI_SETINDICATORCURRENT, long(m_errorIndicator));
    SendScintilla(SCI_INDICATORCLEARRANGE, 0L, SendScintilla(SCI_GETLENGTH));
    UpdateCaretLine();
}

void TStreakSynEdit::UpdateCaretLine()
{
    // The active line's background would hide an error mark on the caret's line.
    const bool show = m_options.HighlightActiveLine && !HasErrorMark(CaretLine());
    if (bool(SendScintilla(SCI_GETCARETLINEVISIBLE)) != show)
        setCaretLineVisible(show);
}

void TStreakSynEdit::ShareDocumentOf(TStreakSynEdit& other)
{
    QsciLexer* lex = lexer();
    setDocument(other.document());
    m_codePage = other.m_codePage;
    m_undoDepth = other.m_undoDepth;
    if (lex)
        setLexer(lex);
    m_lineCount = lines();
    ApplyGutter();
    RaiseStatusChange(scAll);
}

void TStreakSynEdit::UseOwnDocumentCopy()
{
    const std::string text = DocumentText();
    const bool modified = Modified();
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    QsciLexer* lex = lexer();
    setDocument(QsciDocument());
    if (lex)
        setLexer(lex);
    SetTextUnrecorded(text, modified, caret);
    DocumentPages()[DocumentId()] = m_codePage;
    m_lineCount = lines();
    ApplyGutter();
    RaiseStatusChange(scAll);
}

void TStreakSynEdit::ApplyCaretShape()
{
    // Shapes: 0 vertical line, 1 horizontal line, 2 half block, 3 block. The control draws a line or a block
    // in insert mode and a horizontal bar in its own overwrite mode; overwriting is therefore done here (the
    // next character is selected before a typed one) unless the bar is the wanted shape. The other two
    // shapes are drawn by this class over the text.
    const int shape = m_overwrite ? m_options.OverwriteCaret : m_options.InsertCaret;
    const bool nativeOverwrite = m_overwrite && shape == 1;
    setOverwriteMode(nativeOverwrite);
    long style = shape == 3 ? CARETSTYLE_BLOCK : CARETSTYLE_LINE;
    m_customCaret = 0;
    if (m_options.NoCaret) {
        style = CARETSTYLE_INVISIBLE;
    } else if (shape == 2 || (shape == 1 && !nativeOverwrite)) {
        style = CARETSTYLE_INVISIBLE;
        m_customCaret = shape;
    }
    SendScintilla(SCI_SETCARETSTYLE, style);
    if (m_customCaret && !m_caretTimer) {
        m_caretTimer = new QTimer(this);
        connect(m_caretTimer, &QTimer::timeout, this, [this]() {
            m_caretBlinkOn = !m_caretBlinkOn;
            RefreshCustomCaret();
        });
    }
    if (m_caretTimer) {
        if (m_customCaret)
            m_caretTimer->start(std::max(100, int(SendScintilla(SCI_GETCARETPERIOD))));
        else
            m_caretTimer->stop();
    }
    RefreshCustomCaret();
}

QRect TStreakSynEdit::CustomCaretRect() const
{
    auto* self = const_cast<TStreakSynEdit*>(this);
    const long pos = self->SendScintilla(SCI_GETCURRENTPOS);
    const int x = int(self->SendScintilla(SCI_POINTXFROMPOSITION, 0UL, pos));
    const int y = int(self->SendScintilla(SCI_POINTYFROMPOSITION, 0UL, pos));
    const int height = int(self->SendScintilla(SCI_TEXTHEIGHT, long(CaretLine() - 1)));
    const int width = std::max(2, int(self->SendScintilla(SCI_TEXTWIDTH, long(STYLE_DEFAULT), "M")));
    if (m_customCaret == 1)
        return QRect(x, y + height - 2, width, 2);
    return QRect(x, y + height / 2, width, height - height / 2);
}

void TStreakSynEdit::RefreshCustomCaret()
{
    if (!m_caretRect.isNull())
        viewport()->update(m_caretRect);
    m_caretRect = m_customCaret ? CustomCaretRect() : QRect();
    if (!m_caretRect.isNull())
        viewport()->update(m_caretRect);
}

void TStreakSynEdit::paintEvent(QPaintEvent* e)
{
    QsciScintilla::paintEvent(e);
    if (auto* fortran = qobject_cast<TFortranLexer*>(lexer()))
        fortran->PagePainted();
    if (!m_customCaret || !m_caretBlinkOn || !hasFocus())
        return;
    const int bgr = int(SendScintilla(SCI_GETCARETFORE));
    QPainter painter(viewport());
    painter.fillRect(CustomCaretRect(), QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
}

void TStreakSynEdit::TrimLine(int line)
{
    if (line < 0 || line >= lines())
        return;
    const long start = SendScintilla(SCI_POSITIONFROMLINE, long(line));
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, long(line));
    long keep = end;
    while (keep > start) {
        const int ch = int(SendScintilla(SCI_GETCHARAT, keep - 1));
        if (ch != ' ' && ch != '\t')
            break;
        --keep;
    }
    if (keep == end)
        return;
    SendScintilla(SCI_SETTARGETRANGE, keep, end);
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(0), "");
}

void TStreakSynEdit::PageMove(bool down, bool extend)
{
    int step = int(SendScintilla(SCI_LINESONSCREEN));
    if (m_options.HalfPageScroll)
        step /= 2;
    else if (m_options.ScrollByOneLess)
        step -= 1;
    step = std::max(1, step);
    const int column = CaretColumn();
    const int line = std::clamp(CaretLine() + (down ? step : -step), 1, lines());
    const long anchor = SendScintilla(SCI_GETANCHOR);
    SendScintilla(SCI_LINESCROLL, 0L, long(down ? step : -step));
    const long pos = SendScintilla(SCI_FINDCOLUMN, long(line - 1), long(column - 1));
    if (extend)
        SendScintilla(SCI_SETSEL, anchor, pos);
    else
        SendScintilla(SCI_GOTOPOS, pos);
}

bool TStreakSynEdit::SmartTab()
{
    // Tab moves to the start of the next word of the nearest non-blank line above.
    const int line = CaretLine() - 1;
    const int column = CaretColumn() - 1;
    for (int above = line - 1; above >= 0; --above) {
        const QString text = this->text(above);
        QString expanded;
        for (QChar c : text) {
            if (c == '\t')
                expanded += QString(tabWidth() - expanded.size() % tabWidth(), ' ');
            else if (c != '\r' && c != '\n')
                expanded += c;
        }
        if (expanded.trimmed().isEmpty())
            continue;
        int i = column;
        while (i < expanded.size() && expanded[i] != ' ')
            ++i;
        while (i < expanded.size() && expanded[i] == ' ')
            ++i;
        if (i >= expanded.size() || i <= column)
            return false;
        SendScintilla(SCI_REPLACESEL, QByteArray(i - column, ' ').constData());
        return true;
    }
    return false;
}

QString TStreakSynEdit::HoldableText(const QString& text, char32_t unheld) const
{
    // Characters that the page's code page cannot hold would not survive a save.
    QString out;
    for (char32_t ch : text.toUcs4()) {
        char32_t held = ch == '\r' || ch == '\n' || ch == '\t' ? ch : codepage::TypedChar(ch, m_codePage);
        if (!held)
            held = unheld;
        if (held)
            out += QString::fromUcs4(&held, 1);
    }
    return out;
}

QByteArray TStreakSynEdit::fromMimeData(const QMimeData* source, bool& rectangular) const
{
    const QByteArray raw = QsciScintilla::fromMimeData(source, rectangular);
    return HoldableText(QString::fromUtf8(raw)).toUtf8();
}

void TStreakSynEdit::keyPressEvent(QKeyEvent* e)
{
    // What the key acts on must be shown, also when no paint has come since the caret or selection moved.
    FollowCaretInLongLine();
    if (DeletesToLineEnds(e))
        return;
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (e->matches(QKeySequence::Undo) || (e->key() == Qt::Key_Backspace && mods == Qt::AltModifier)) {
        undo();
        return;
    }
    switch (e->key()) {
    case Qt::Key_Tab:
        if (!m_options.WantTabs) {
            focusNextPrevChild(true);
            return;
        }
        if (plain && !(mods & Qt::ShiftModifier) && m_options.SmartTabs && SendScintilla(SCI_GETSELECTIONEMPTY) && SmartTab())
            return;
        break;
    case Qt::Key_Backtab:
        if (!m_options.WantTabs) {
            focusNextPrevChild(false);
            return;
        }
        break;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        if (plain) {
            PageMove(e->key() == Qt::Key_PageDown, mods & Qt::ShiftModifier);
            return;
        }
        break;
    case Qt::Key_Insert:
        if (mods == Qt::NoModifier) {
            SetInsertMode(m_overwrite);
            return;
        }
        break;
    default:
        break;
    }
    const QString typed = e->text();
    if (!typed.isEmpty() && typed[0].isPrint() && !(mods & (Qt::ControlModifier | Qt::MetaModifier))) {
        const QString converted = TypedText(typed);
        if (converted.isEmpty())
            return;
        if (converted != typed) {
            QKeyEvent copy(e->type(), e->key(), mods, converted, e->isAutoRepeat(), ushort(e->count()));
            TypeText([&] { QsciScintilla::keyPressEvent(&copy); });
            return;
        }
        TypeText([&] { QsciScintilla::keyPressEvent(e); });
        return;
    }
    QsciScintilla::keyPressEvent(e);
}

QString TStreakSynEdit::TypedText(const QString& typed)
{
    // A typed character that the page cannot hold is not inserted.
    const QString converted = HoldableText(typed, 0);
    if (!converted.isEmpty() && m_overwrite && !overwriteMode() && SendScintilla(SCI_GETSELECTIONEMPTY)) {
        const long pos = SendScintilla(SCI_GETCURRENTPOS);
        const long lineEnd = SendScintilla(SCI_GETLINEENDPOSITION, SendScintilla(SCI_LINEFROMPOSITION, pos));
        if (pos < lineEnd)
            SendScintilla(SCI_SETSEL, pos, SendScintilla(SCI_POSITIONAFTER, pos));
    }
    return converted;
}

void TStreakSynEdit::inputMethodEvent(QInputMethodEvent* e)
{
    FollowCaretInLongLine();
    // Dead keys, compose sequences and input methods deliver their characters here, not as key presses.
    const QString commit = e->commitString();
    // Text composed in place is undone and typed again by the control as it changes: only characters
    // committed with nothing being composed are typed text.
    const bool composing = std::exchange(m_composing, !e->preeditString().isEmpty());
    if (commit.isEmpty() || composing || m_composing || e->replacementLength() != 0) {
        m_typedEnd = -1;
        QsciScintilla::inputMethodEvent(e);
        return;
    }
    const QString converted = TypedText(commit);
    if (converted == commit) {
        TypeText([&] { QsciScintilla::inputMethodEvent(e); });
        return;
    }
    QInputMethodEvent copy(e->preeditString(), e->attributes());
    copy.setCommitString(converted, e->replacementStart(), e->replacementLength());
    TypeText([&] { QsciScintilla::inputMethodEvent(&copy); });
}

void TStreakSynEdit::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton && m_options.RightMouseMovesCursor) {
        const long pos = SendScintilla(SCI_POSITIONFROMPOINT, long(e->position().x()), long(e->position().y()));
        const long selStart = SendScintilla(SCI_GETSELECTIONSTART), selEnd = SendScintilla(SCI_GETSELECTIONEND);
        if (pos < selStart || pos > selEnd || selStart == selEnd)
            SendScintilla(SCI_GOTOPOS, pos);
    }
    if (e->button() == Qt::LeftButton) {
        Qt::KeyboardModifiers mods = e->modifiers();
        bool changed = false;
        // The control selects a column block on Ctrl+drag; Velmo's setting asks for Alt.
        if (m_options.AltSetsColumnMode && (mods & Qt::AltModifier)) {
            mods = (mods & ~Qt::AltModifier) | Qt::ControlModifier;
            changed = true;
        } else if (mods & Qt::ControlModifier) {
            mods &= ~Qt::ControlModifier;
            changed = true;
        }
        if (!m_options.DragDropEditing && !SendScintilla(SCI_GETSELECTIONEMPTY)) {
            // A press inside the selection would start dragging it: drop the selection first.
            const long pos = SendScintilla(SCI_POSITIONFROMPOINT, long(e->position().x()), long(e->position().y()));
            if (pos >= long(SendScintilla(SCI_GETSELECTIONSTART)) && pos <= long(SendScintilla(SCI_GETSELECTIONEND)))
                SendScintilla(SCI_SETEMPTYSELECTION, pos);
        }
        if (changed) {
            QMouseEvent copy(e->type(), e->position(), e->scenePosition(), e->globalPosition(), e->button(),
                             e->buttons(), mods);
            QsciScintilla::mousePressEvent(&copy);
            return;
        }
    }
    QsciScintilla::mousePressEvent(e);
}

void TStreakSynEdit::focusInEvent(QFocusEvent* e)
{
    if (m_options.HideSelection)
        SendScintilla(SCI_HIDESELECTION, 0L);
    QsciScintilla::focusInEvent(e);
}

void TStreakSynEdit::focusOutEvent(QFocusEvent* e)
{
    if (m_options.HideSelection)
        SendScintilla(SCI_HIDESELECTION, 1L);
    QsciScintilla::focusOutEvent(e);
}

void TStreakSynEdit::contextMenuEvent(QContextMenuEvent* e)
{
    if (ContextMenu) {
        QAction* separator = FormMenu ? ContextMenu->addSeparator() : nullptr;
        QAction* forms = FormMenu ? ContextMenu->addMenu(FormMenu) : nullptr;
        ContextMenu->exec(e->globalPos());
        if (forms) {
            ContextMenu->removeAction(forms);
            ContextMenu->removeAction(separator);
            delete separator;
        }
        return;
    }
    QsciScintilla::contextMenuEvent(e);
}

void TStreakSynEdit::OnScrollBarMoved(int value)
{
    if (!m_options.ShowScrollHint)
        return;
    const int top = int(SendScintilla(SCI_DOCLINEFROMVISIBLE, long(value))) + 1;
    m_scrollHint = QString("Top Line: %1").arg(top);
    QPoint at;
    if (m_options.ScrollHintFollowsMouse)
        at = QCursor::pos();
    else
        at = mapToGlobal(QPoint(width() - verticalScrollBar()->width() - 80, 4));
    QToolTip::showText(at, m_scrollHint, this);
}

void TStreakSynEdit::UpdateScrollArrows()
{
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        bar->setEnabled(!m_options.DisableScrollArrows || bar->maximum() > bar->minimum());
}
