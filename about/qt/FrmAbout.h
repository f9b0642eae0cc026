#pragma once
// The About window of the Help menu.
#include "app/qt/FormBase.h"
#include "lang/qt/Translate.h"

#include <QDialog>
#include <QPoint>

class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;

// The About window: the program's picture with the About text in a scrolling frame, the web address and OK.
// Borderless: dragging it anywhere but on the address or the button moves it.
class TfrmAbout : public TfrmBaseOf<QDialog> {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    // Replaces the About text and sets the scroll bar for its height.
    void SetAboutText(const QString& text);

    QLabel* Label1 = nullptr;  // the web address
    QFrame* Panel = nullptr;   // the text frame
    QLabel* Label3 = nullptr;  // the About text
    QScrollBar* ScrollBar1 = nullptr;
    QPushButton* Button1 = nullptr;

    static constexpr int TextWidth = 369;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    bool Drag(QEvent* e);
    bool ScrollByWheel(QWheelEvent* e);

    QPoint m_dragOffset;
    bool m_dragging = false;
    TFormTranslation m_translation{"About"};
};
