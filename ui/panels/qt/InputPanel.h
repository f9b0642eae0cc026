#pragma once
// The Input Data panel: text prepared in advance that is typed into a program run under the Console
// Emulator when it starts.
#include "editor/qt/QsciHeaders.h"

#include <QWidget>

class QAction;
class QMenu;
class TDefaultConfig;

class TInputPanel : public QWidget {
public:
    explicit TInputPanel(TDefaultConfig* config, QWidget* parent = nullptr);

    // The text to send: the lines joined by CR LF, with no line break after the last one.
    QString InputText() const;
    // Deletes the selection, or everything when nothing is selected.
    void ClearInput();

    QsciScintilla* memInput;
    QMenu* popInput;
    QAction* actInputUndo;
    QAction* actInputRedo;
    QAction* actInputCut;
    QAction* actInputCopy;
    QAction* actInputPaste;
    QAction* actInputClear;
    QAction* actInputSelectAll;
    QAction* actEnableInput;  // the panel's "Enabled" switch, kept as Item::EnableInput
    // The command's one action (the catalogue's) becomes the panel's switch, with its state; the panel's
    // own goes.
    void UseEnableInput(QAction* shared);

private:
    void UpdateActions();
    void EnableInputToggled(bool on);
    TDefaultConfig* m_config;
};
