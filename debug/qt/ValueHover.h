#pragma once
// The value of the variable under the mouse in an editor, while the program is stopped: after the mouse
// rests on a name, gdb evaluates it in the current frame and a tool tip shows the result.
#include <QObject>
#include <QString>

#include <functional>

class QsciScintilla;
class TDebugController;

class TValueHover : public QObject {
    Q_OBJECT
public:
    TValueHover(QsciScintilla& editor, TDebugController& controller);
    // The Fortran name at the text position, empty when there is none to evaluate.
    QString NameAt(int position) const;
    // Later, "name = value" for the name at the text position; nothing is called when there is none or
    // gdb cannot evaluate it.
    void ValueAt(int position, std::function<void(const QString& text)> done);

private:
    QsciScintilla& m_editor;
    TDebugController& m_controller;
    int m_dwell = 0;  // counts the rests of the mouse, so that a late value is not shown elsewhere
};
