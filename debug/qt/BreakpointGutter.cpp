#include "debug/qt/BreakpointGutter.h"

#include "editor/qt/QsciHeaders.h"

#include <algorithm>

TBreakpointGutter::TBreakpointGutter(QsciScintilla& editor) : QObject(&editor), m_editor(editor)
{
    m_breakMarker = editor.markerDefine(QsciScintilla::Circle);
    m_currentMarker = editor.markerDefine(QsciScintilla::RightArrow);
    editor.setMarkerBackgroundColor(QColor(0xC0, 0x20, 0x20), m_breakMarker);
    editor.setMarkerForegroundColor(QColor(0x80, 0x10, 0x10), m_breakMarker);
    editor.setMarkerBackgroundColor(QColor(0xF0, 0xC0, 0x20), m_currentMarker);
    editor.setMarginType(Margin, QsciScintilla::SymbolMargin);
    editor.setMarginWidth(Margin, 16);
    editor.setMarginMarkerMask(Margin, (1 << m_breakMarker) | (1 << m_currentMarker));
    editor.setMarginSensitivity(Margin, true);
    connect(&editor, &QsciScintilla::marginClicked, this, [this](int margin, int line, Qt::KeyboardModifiers) {
        if (margin == Margin)
            Toggle(line + 1);
    });
}

void TBreakpointGutter::Toggle(int line)
{
    if (line < 1 || line > m_editor.lines())
        return;
    for (int i = 0; i < m_handles.size(); ++i)
        if (m_editor.markerLine(m_handles[i]) == line - 1) {
            m_editor.markerDeleteHandle(m_handles[i]);
            m_handles.remove(i);
            Q_EMIT Toggled(line, false);
            return;
        }
    m_handles.append(m_editor.markerAdd(line - 1, m_breakMarker));
    Q_EMIT Toggled(line, true);
}

void TBreakpointGutter::ToggleAtCursor()
{
    int line, index;
    m_editor.getCursorPosition(&line, &index);
    Toggle(line + 1);
}

bool TBreakpointGutter::HasBreakpoint(int line) const
{
    return Lines().contains(line);
}

QVector<int> TBreakpointGutter::Lines() const
{
    QVector<int> lines;
    for (int handle : m_handles) {
        const int line = m_editor.markerLine(handle);
        if (line >= 0 && !lines.contains(line + 1))
            lines.append(line + 1);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

void TBreakpointGutter::SetLines(const QVector<int>& lines)
{
    m_editor.markerDeleteAll(m_breakMarker);
    m_handles.clear();
    for (int line : lines)
        if (line >= 1 && line <= m_editor.lines() && !HasBreakpoint(line))
            m_handles.append(m_editor.markerAdd(line - 1, m_breakMarker));
}

void TBreakpointGutter::SetCurrentLine(int line)
{
    if (m_currentHandle >= 0)
        m_editor.markerDeleteHandle(m_currentHandle);
    m_currentHandle = -1;
    if (line >= 1 && line <= m_editor.lines()) {
        m_currentHandle = m_editor.markerAdd(line - 1, m_currentMarker);
        m_editor.ensureLineVisible(line - 1);
    }
}

int TBreakpointGutter::CurrentLine() const
{
    return m_currentHandle < 0 ? 0 : m_editor.markerLine(m_currentHandle) + 1;
}
