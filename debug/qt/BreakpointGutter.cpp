#include "debug/qt/BreakpointGutter.h"

#include "editor/qt/QsciHeaders.h"

#include <QCursor>
#include <QInputDialog>
#include <QMenu>

#include <algorithm>

TBreakpointGutter::TBreakpointGutter(QsciScintilla& editor) : QObject(&editor), m_editor(editor)
{
    m_breakMarker = editor.markerDefine(QsciScintilla::Circle);
    m_currentMarker = editor.markerDefine(QsciScintilla::RightArrow);
    editor.setMarkerBackgroundColor(QColor(0xC0, 0x20, 0x20), m_breakMarker);
    editor.setMarkerForegroundColor(QColor(0x80, 0x10, 0x10), m_breakMarker);
    editor.setMarkerBackgroundColor(QColor(0xF0, 0xC0, 0x20), m_currentMarker);
    m_marginWidth = editor.marginWidth(Margin);
    editor.setMarginType(Margin, QsciScintilla::SymbolMargin);
    editor.setMarginWidth(Margin, 16);
    editor.setMarginMarkerMask(Margin, (1 << m_breakMarker) | (1 << m_currentMarker));
    editor.setMarginSensitivity(Margin, true);
    connect(&editor, &QsciScintilla::marginClicked, this, [this](int margin, int line, Qt::KeyboardModifiers) {
        if (margin == Margin)
            Toggle(line + 1);
    });
    connect(&editor, &QsciScintilla::marginRightClicked, this, [this](int margin, int line, Qt::KeyboardModifiers) {
        if (margin == Margin && IndexAt(line + 1) >= 0)
            ShowMarkMenu(line + 1);
    });
}

TBreakpointGutter::~TBreakpointGutter() = default;

void TBreakpointGutter::Detach()
{
    m_editor.markerDeleteAll(m_breakMarker);
    m_editor.markerDeleteAll(m_currentMarker);
    m_editor.setMarginSensitivity(Margin, false);
    m_editor.setMarginWidth(Margin, m_marginWidth);
    m_handles.clear();
    m_currentHandle = -1;
}

int TBreakpointGutter::IndexAt(int line) const
{
    for (int i = 0; i < m_handles.size(); ++i)
        if (m_editor.markerLine(m_handles[i].Handle) == line - 1)
            return i;
    return -1;
}

void TBreakpointGutter::Toggle(int line)
{
    if (line < 1 || line > m_editor.lines())
        return;
    if (const int i = IndexAt(line); i >= 0) {
        m_editor.markerDeleteHandle(m_handles[i].Handle);
        m_handles.remove(i);
        Q_EMIT Toggled(line, false);
        return;
    }
    m_handles.append({m_editor.markerAdd(line - 1, m_breakMarker), QString(), 0});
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
    return IndexAt(line) >= 0;
}

QVector<int> TBreakpointGutter::Lines() const
{
    QVector<int> lines;
    for (const TGutterMark& mark : Marks())
        lines.append(mark.Line);
    return lines;
}

void TBreakpointGutter::SetLines(const QVector<int>& lines)
{
    QVector<TGutterMark> marks;
    for (int line : lines)
        marks.append({line, QString(), 0});
    SetMarks(marks);
}

QVector<TGutterMark> TBreakpointGutter::Marks() const
{
    QVector<TGutterMark> marks;
    for (const THandle& h : m_handles) {
        const int line = m_editor.markerLine(h.Handle);
        // Deleting a mark's line joins it with the next one: two marks may then share a line.
        if (line >= 0 && std::none_of(marks.begin(), marks.end(), [&](const TGutterMark& m) { return m.Line == line + 1; }))
            marks.append({line + 1, h.Condition, h.IgnoreCount});
    }
    std::sort(marks.begin(), marks.end(), [](const TGutterMark& a, const TGutterMark& b) { return a.Line < b.Line; });
    return marks;
}

void TBreakpointGutter::SetMarks(const QVector<TGutterMark>& marks)
{
    m_editor.markerDeleteAll(m_breakMarker);
    m_handles.clear();
    for (const TGutterMark& mark : marks)
        if (mark.Line >= 1 && mark.Line <= m_editor.lines() && !HasBreakpoint(mark.Line))
            m_handles.append({m_editor.markerAdd(mark.Line - 1, m_breakMarker), mark.Condition, mark.IgnoreCount});
}

const TGutterMark* TBreakpointGutter::MarkAt(int line) const
{
    const int i = IndexAt(line);
    if (i < 0)
        return nullptr;
    m_found = {line, m_handles[i].Condition, m_handles[i].IgnoreCount};
    return &m_found;
}

bool TBreakpointGutter::SetDetails(int line, const QString& condition, int ignoreCount)
{
    const int i = IndexAt(line);
    if (i < 0)
        return false;
    m_handles[i].Condition = condition.trimmed();
    m_handles[i].IgnoreCount = std::max(0, ignoreCount);
    return true;
}

void TBreakpointGutter::MoveMark(int from, int to)
{
    const int i = IndexAt(from);
    if (i < 0 || from == to || to < 1 || to > m_editor.lines())
        return;
    THandle moved = m_handles[i];
    m_editor.markerDeleteHandle(moved.Handle);
    m_handles.remove(i);
    if (const int there = IndexAt(to); there >= 0) {
        m_editor.markerDeleteHandle(m_handles[there].Handle);
        m_handles.remove(there);
    }
    moved.Handle = m_editor.markerAdd(to - 1, m_breakMarker);
    m_handles.append(moved);
}

void TBreakpointGutter::ShowMarkMenu(int line)
{
    QMenu menu(&m_editor);
    QAction* condition = menu.addAction(tr("&Condition..."));
    QAction* hits = menu.addAction(tr("&Stop after hits..."));
    menu.addSeparator();
    QAction* remove = menu.addAction(tr("&Remove Breakpoint"));
    QAction* chosen = menu.exec(QCursor::pos());
    const int i = IndexAt(line);
    if (!chosen || i < 0)
        return;
    if (chosen == remove) {
        Toggle(line);
        return;
    }
    bool ok = false;
    if (chosen == condition) {
        const QString text = QInputDialog::getText(&m_editor, tr("Breakpoint Condition"),
                                                   tr("Stop only when this Fortran expression is true:"),
                                                   QLineEdit::Normal, m_handles[i].Condition, &ok);
        // A condition is one line: the text field gives no other.
        if (ok && SetDetails(line, text, m_handles[i].IgnoreCount))
            Q_EMIT DetailsChanged(line);
    } else if (chosen == hits) {
        const int count = QInputDialog::getInt(&m_editor, tr("Breakpoint Hits"),
                                               tr("Pass over this many hits before stopping:"),
                                               m_handles[i].IgnoreCount, 0, 1000000000, 1, &ok);
        if (ok && SetDetails(line, m_handles[i].Condition, count))
            Q_EMIT DetailsChanged(line);
    }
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
