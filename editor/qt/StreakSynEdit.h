#pragma once
#include "editor/ChangedRegion.h"
#include "editor/CodePageText.h"
#include "editor/EditorOptions.h"
#include "editor/SourceForm.h"
#include "project/Pages.h"

#include "editor/qt/QsciHeaders.h"

#include <QColor>
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TCustomSource;
class TStreakSynEdit;

// One vertical guide line after a text column.
struct TStreak {
    int Column = 0;     // 0 or less draws nothing
    int OldColumn = 0;  // the column before the last change
    QString DisplayName() const { return QString("Column = %1").arg(Column); }
};

// The guide lines of one editor control; every change is shown at once.
class TStreaks {
public:
    explicit TStreaks(TStreakSynEdit& owner) : m_owner(owner) {}
    int Count() const { return int(m_items.size()); }
    const TStreak& At(int index) const { return m_items.at(index); }
    void Add(int column);
    void SetColumn(int index, int column);
    void Remove(int index);
    void Clear();
    void Assign(const std::vector<int>& columns);

private:
    void Changed();
    TStreakSynEdit& m_owner;
    std::vector<TStreak> m_items;
};

// Which parts of the page's state a status-change event reports.
enum TStatusChange {
    scCaretX = 1,
    scCaretY = 2,
    scModified = 4,
    scInsertMode = 8,
    scSelectionMode = 16,
    scSourceForm = 32,
    scAll = 63,
};

enum class TSelectionMode { Normal, Line, Column };

// The editor control of a page: Fortran text held as the characters of one code page, with guide lines,
// error-line marks, and the editing options of the configuration that the plain control lacks. It is the
// page that the project model sees.
class TStreakSynEdit : public QsciScintilla, public IPage {
    Q_OBJECT
public:
    explicit TStreakSynEdit(QWidget* parent = nullptr);
    ~TStreakSynEdit() override;

    TStreaks& Streaks() { return m_streaks; }
    QColor StreaksColor() const { return m_streaksColor; }

    // The entry whose page this is (the control's tag).
    TCustomSource* Entry = nullptr;

    // Replaces the text with a file's bytes; the undo history is cleared and the page is unmodified.
    void LoadBytes(const std::string& bytes);
    // The same, read from the file. False, with the reason, when it cannot be read (the page then holds what
    // was read before the failure).
    bool LoadFile(const std::string& fileName, std::string* error = nullptr) override;
    // The text as bytes of the page's code page. False, with the reason, when a character cannot be held
    // by the code page (the page keeps it; nothing is lost).
    bool TextBytes(std::string& bytes, QString* error = nullptr) const;
    bool EncodedText(std::string& bytes, std::string* error) const override;
    void TakeTextOf(const IPage& other) override;
    TextCodePage CodePage() const { return m_codePage; }
    // Shows the same bytes through the other code page (the document's text is converted once, whatever
    // number of pages share it).
    void SetCodePage(TextCodePage page);

    bool Modified() const override;
    void SetModified(bool modified) override;
    bool IsEmpty() const override { return length() == 0; }

    int CaretLine() const override;    // 1-based
    int CaretColumn() const override;  // 1-based, tabs expanded
    void SetCaretLineColumn(int line, int column) override;  // 1-based
    bool InsertMode() const { return !m_overwrite; }
    void SetInsertMode(bool insert);
    TSelectionMode SelectionMode() const;
    void SetSelectionMode(TSelectionMode mode);

    // Raises StatusChanged with the given changes (scAll: every part).
    void RaiseStatusChange(int changes);

    void ApplyOptions(const TEditorOptions& options, QsciLexer* lexer);

    // The Fortran form of the page's text: which scanner highlights it and whether column guides show.
    void SetSourceKind(TSourceKind kind);
    TSourceKind SourceKind() const { return m_sourceKind; }

    // Undoes one step unless the undo limit (Item::UndoLimit) has been reached.
    void undo() override;
    void redo() override;
    // Makes the edits as one undoable change whose listeners hear of it once, as the one stretch that
    // changed (a screen reader, when one listens, hears of each edit).
    void EditAsOneChange(const std::function<void()>& edits);
    // The steps that can still be undone within the undo limit.
    int UndoDepth() const { return m_undoDepth; }
    const TEditorOptions& Options() const { return m_options; }

    // Error-line marks: a line drawn in the given colours until the text changes.
    void SetErrorLineColors(const QColor& foreground, const QColor& background);
    void AddErrorMark(int line);  // 1-based
    void ClearErrorMarks();
    bool HasErrorMark(int line) const;

    // Shares the text, undo history and marks of another control's document (a linked source).
    void ShareDocumentOf(TStreakSynEdit& other);
    void ShareDocumentOf(IPage& other) override { ShareDocumentOf(static_cast<TStreakSynEdit&>(other)); }
    // Gives the control a document of its own holding a copy of its current text and modified state.
    void UseOwnDocumentCopy() override;
    long DocumentId() const;

    // Asked before each replacement of a search with prompting: the answer is a message box's modal result,
    // mrYes, mrNo, mrYesToAll or mrCancel (any other ends the replacing as well). None: replace without asking.
    std::function<int(const QString& findText)> ReplacePrompt;

    // The text as typing and pasting give it: each character as the page's code page holds it (on an OEM
    // page the OEM equivalent of the ANSI character), one it cannot hold as unheld (left out when 0).
    QString HoldableText(const QString& text, char32_t unheld = U'?') const;

    // The menu for right clicks; none keeps the control's own.
    QMenu* ContextMenu = nullptr;
    QMenu* FormMenu = nullptr;  // added to the context menu while it shows

    // The caret shape being drawn by this class (1 horizontal line, 2 half block), 0 for the control's own.
    int CustomCaret() const { return m_customCaret; }
    // The text that the scroll hint shows (empty while it is hidden); for tests.
    QString ScrollHintText() const { return m_scrollHint; }
    // The note under a very long line holding the caret, that only a stretch of it is shown (empty when
    // none is shown); for tests.
    QString LongLineNote() const;

Q_SIGNALS:
    void StatusChanged(int changes);
    void PageTextChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;

private:
    // The document's UTF-8 text in the control's own buffer: valid until the next change.
    std::string_view DocumentView() const;
    std::string DocumentText() const;
    void SetTextUnrecorded(const std::string& utf8, bool modified, long caret);
    void ReplaceUnrecorded(const std::function<void()>& addText, bool modified, long caret);
    // Holding the control's reports of inserted and deleted text: its accessibility support counts the
    // characters from the start of the document for each one, whether or not anybody listens, which deep in
    // a large file took longer than everything else a keystroke does. While held, the stretch that changed
    // is gathered from the reports that come before each edit and reported as one change when delivered.
    // Nothing is held while an accessibility client is active. HoldChanges is false when it holds nothing.
    bool HoldChanges(int performed);
    void ReleaseChanges();
    void DeliverHeldChanges();
    struct THeldChanges {
        int Depth = 0;
        long Mask = 0;
        int Performed = 0;
        TChangedRegion Region;
        long LengthBefore = 0;
        long LinesBefore = 0;
        bool Delivering = false;
        bool Changed = false;  // since holding began
        int EditedLine = -1;   // of the changes being told
    };
    struct THoldScope;
    THeldChanges m_held;
    // The end of the text typed by the last keystroke while nothing else has changed the page since: the
    // next typed character there joins its undo step (when undo grouping is on).
    long m_typedEnd = -1;
    // Types text (the call hands the event to the control): held unless an accessibility client listens or
    // the caret's line is very long.
    void TypeText(const std::function<void()>& type);
    bool m_composing = false;  // an input method shows text being composed
    int UndoLimit() const;
    // Hands a file's bytes in pieces to its first argument, after telling the second their likely size.
    using TPieceSource = std::function<bool(const std::function<void(const char*, size_t)>&, const std::function<void(size_t)>&)>;
    bool LoadPieces(const TPieceSource& source);
    void UpdateStatus();
    // Of a very long line only a stretch around the caret is shown (editor/LongLines.h): the highlighter
    // hides the rest as it styles; without one, the page does.
    void FollowCaretInLongLine();
    void PresetScrollWidth();
    bool DeletesToLineEnds(QKeyEvent* event);
    void HidePlainLongLines();
    void ShowPlainStretch(long line);
    void ApplyGuides();
    void ApplyGutter();
    void RefreshLineNumberTexts();
    void ApplyCaretShape();
    QRect CustomCaretRect() const;
    void RefreshCustomCaret();
    void UpdateCaretLine();
    void PageMove(bool down, bool extend);
    bool SmartTab();
    void TrimLine(int line);
    void OnScrollBarMoved(int value);
    void UpdateScrollArrows();
    // What typed text inserts on this page; in the page's own overwrite mode the character under the caret
    // is selected first, so that the text replaces it.
    QString TypedText(const QString& typed);

    TSourceKind m_sourceKind;
    TStreaks m_streaks;
    QColor m_streaksColor;
    TextCodePage m_codePage = TextCodePage::Oem;
    TEditorOptions m_options;
    bool m_overwrite = false;
    bool m_textLineNumbers = false;
    int m_errorMarker = 0;
    int m_errorIndicator = 8;
    int m_dirtyLine = -1;
    // The control keeps every undo step; the limit is kept here by counting the steps that may be undone.
    int m_undoDepth = 0;
    // Caret shapes the control cannot draw: 1 horizontal line, 2 half block (0: the control's own caret).
    int m_customCaret = 0;
    bool m_caretBlinkOn = true;
    QRect m_caretRect;
    class QTimer* m_caretTimer = nullptr;
    QString m_scrollHint;
    bool m_longLineNote = false;
    bool m_ownCaretReports = false;  // caret moves reported by the page, not by the control
    long m_reportedCaret = -1;
    // The last selection seen, and whether it spanned lines (the lines it showed in whole hide again).
    std::pair<long, long> m_lastSelection{0, 0};
    bool m_linesSelected = false;
    // Last reported state, to tell what changed.
    struct TStatus {
        int Line = -1, Column = -1, Modified = -1, Insert = -1, SelectionMode = -1;
    };
    TStatus CurrentStatus() const;
    TStatus m_lastStatus;
    int m_lineCount = 0;
};
