#pragma once
// Breakpoint marks in an editor's symbol margin, toggled by a click there or by ToggleAtCursor (F5), and
// the mark of the line where the program stopped. The marks are the editor's own markers, so they move
// with the lines when text is inserted or deleted above them. A right click on a mark offers its
// condition and the number of hits to pass over.
#include <QObject>
#include <QString>
#include <QVector>

class QsciScintilla;

struct TGutterMark {
    int Line = 0;  // 1-based
    QString Condition;
    int IgnoreCount = 0;
    bool operator==(const TGutterMark&) const = default;
};

class TBreakpointGutter : public QObject {
    Q_OBJECT
public:
    explicit TBreakpointGutter(QsciScintilla& editor);
    ~TBreakpointGutter() override;
    // Takes the marks off the editor and gives it its margin back, before the gutter is deleted while the
    // editor stays.
    void Detach();

    // 1-based lines.
    void Toggle(int line);
    void ToggleAtCursor();
    bool HasBreakpoint(int line) const;
    // The lines of the marks as they are now, in order.
    QVector<int> Lines() const;
    void SetLines(const QVector<int>& lines);
    // The marks with their conditions, in line order.
    QVector<TGutterMark> Marks() const;
    void SetMarks(const QVector<TGutterMark>& marks);
    // The mark at line, if any.
    const TGutterMark* MarkAt(int line) const;
    // Changes the condition and hit count of the mark at line; false when there is none.
    bool SetDetails(int line, const QString& condition, int ignoreCount);
    // Moves the mark at from to line to (gdb put the breakpoint on the next line with code); a mark
    // already at to takes the other's place.
    void MoveMark(int from, int to);
    // 0 clears the current-line mark.
    void SetCurrentLine(int line);
    int CurrentLine() const;
    QsciScintilla& Editor() const { return m_editor; }

    static constexpr int Margin = 1;

Q_SIGNALS:
    void Toggled(int line, bool on);
    // The condition or hit count of the mark at line changed through its context menu.
    void DetailsChanged(int line);

private:
    struct THandle {
        int Handle;
        QString Condition;
        int IgnoreCount;
    };
    int IndexAt(int line) const;
    void ShowMarkMenu(int line);

    QsciScintilla& m_editor;
    int m_breakMarker = -1;
    int m_currentMarker = -1;
    QVector<THandle> m_handles;
    int m_currentHandle = -1;
    int m_marginWidth = 0;  // the margin's width before the gutter came
    mutable TGutterMark m_found;
};
