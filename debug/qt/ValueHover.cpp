#include "debug/qt/ValueHover.h"

#include "debug/qt/DebugController.h"
#include "editor/qt/QsciHeaders.h"

#include <QToolTip>

TValueHover::TValueHover(QsciScintilla& editor, TDebugController& controller)
    : QObject(&editor), m_editor(editor), m_controller(controller)
{
    editor.SendScintilla(QsciScintillaBase::SCI_SETMOUSEDWELLTIME, 500);
    connect(&editor, &QsciScintillaBase::SCN_DWELLSTART, this, [this](int position, int x, int y) {
        const QString text = ValueAt(position);
        if (!text.isEmpty())
            QToolTip::showText(m_editor.viewport()->mapToGlobal(QPoint(x, y)), text, m_editor.viewport());
    });
    connect(&editor, &QsciScintillaBase::SCN_DWELLEND, this, [] { QToolTip::hideText(); });
}

QString TValueHover::ValueAt(int position) const
{
    if (position < 0 || !m_controller.IsStopped())
        return QString();
    const long start = m_editor.SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, position, true);
    const long end = m_editor.SendScintilla(QsciScintillaBase::SCI_WORDENDPOSITION, position, true);
    if (end <= start)
        return QString();
    const QString name = m_editor.text(int(start), int(end));
    // Only a Fortran name: a number or an operator is not evaluated.
    if (name.isEmpty() || !name.at(0).isLetter())
        return QString();
    std::string error;
    auto value = m_controller.Session().Evaluate(name.toStdString(), 0, &error);
    return value ? name + " = " + QString::fromStdString(*value) : QString();
}
