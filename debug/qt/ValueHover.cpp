#include "debug/qt/ValueHover.h"

#include "debug/qt/DebugController.h"
#include "editor/qt/QsciHeaders.h"

#include <QToolTip>

TValueHover::TValueHover(QsciScintilla& editor, TDebugController& controller)
    : QObject(&editor), m_editor(editor), m_controller(controller)
{
    editor.SendScintilla(QsciScintillaBase::SCI_SETMOUSEDWELLTIME, 500);
    connect(&editor, &QsciScintillaBase::SCN_DWELLSTART, this, [this](int position, int x, int y) {
        const int dwell = ++m_dwell;
        ValueAt(position, [this, dwell, x, y](const QString& text) {
            // The mouse has not moved on since.
            if (dwell == m_dwell)
                QToolTip::showText(m_editor.viewport()->mapToGlobal(QPoint(x, y)), text, m_editor.viewport());
        });
    });
    connect(&editor, &QsciScintillaBase::SCN_DWELLEND, this, [this] {
        ++m_dwell;
        QToolTip::hideText();
    });
}

QString TValueHover::NameAt(int position) const
{
    if (position < 0 || !m_controller.IsStopped())
        return QString();
    const long start = m_editor.SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, position, true);
    const long end = m_editor.SendScintilla(QsciScintillaBase::SCI_WORDENDPOSITION, position, true);
    if (end <= start)
        return QString();
    const QString name = m_editor.text(int(start), int(end));
    // Only a Fortran name: a number or an operator is not evaluated.
    return name.isEmpty() || !name.at(0).isLetter() ? QString() : name;
}

void TValueHover::ValueAt(int position, std::function<void(const QString& text)> done)
{
    const QString name = NameAt(position);
    if (name.isEmpty())
        return;
    m_controller.Evaluate(name, 0, this, [name, done](const std::optional<QString>& value, const QString&) {
        if (value)
            done(name + " = " + *value);
    });
}
