#pragma once
// Breakpoint marks in an editor's symbol margin, toggled by a click there or by ToggleAtCursor (F5), and
// the mark of the line where the program stopped. The marks are the editor's own markers, so they move
// with the lines when text is inserted or deleted above them.
#include <QObject>
#include <QVector>

class QsciScintilla;

class TBreakpointGutter : public QObject {
    Q_OBJECT
public:
    explicit TBreakpointGutter(QsciScintilla& editor);

    // 1-based lines.
    void Toggle(int line);
    void ToggleAtCursor();
    bool HasBreakpoint(int line) const;
    // The lines of the marks as they are now, in order.
    QVector<int> Lines() const;
    void SetLines(const QVector<int>& lines);
    // 0 clears the current-line mark.
    void SetCurrentLine(int line);
    int CurrentLine() const;

    static constexpr int Margin = 1;

Q_SIGNALS:
    void Toggled(int line, bool on);

private:
    QsciScintilla& m_editor;
    int m_breakMarker = -1;
    int m_currentMarker = -1;
    QVector<int> m_handles;
    int m_currentHandle = -1;
};
