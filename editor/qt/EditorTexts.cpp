#include "editor/qt/EditorTexts.h"

#include <QApplication>

int ShowEditorMessage(QWidget* parent, QMessageBox::Icon kind, const QString& text, QMessageBox::StandardButtons buttons,
                      QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(kind, QApplication::applicationName().isEmpty() ? QString("Velmo") : QApplication::applicationName(),
                    text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return box.exec();
}
