#pragma once
// The value of the variable under the mouse in an editor, while the program is stopped: after the mouse
// rests on a name, gdb evaluates it in the current frame and a tool tip shows the result.
#include <QObject>
#include <QString>

class QsciScintilla;
class TDebugController;

class TValueHover : public QObject {
    Q_OBJECT
public:
    TValueHover(QsciScintilla& editor, TDebugController& controller);
    // "name = value" for the Fortran name at the text position; empty when there is none to show.
    QString ValueAt(int position) const;

private:
    QsciScintilla& m_editor;
    TDebugController& m_controller;
};
