#pragma once
// The splash window that start-up shows while it works.
#include "app/qt/FormBase.h"
#include "app/qt/StartupHooks.h"

#include <QWidget>

class QLabel;
class QTimer;

// The borderless window with the program's picture that start-up shows while it works. It closes one
// second after start-up ends, or at a click once start-up has ended; it frees itself.
class TfrmSplash : public TfrmBaseOf<QWidget>, public ISplashWindow {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* parent = nullptr);
    ~TfrmSplash() override;

    void Show() override;
    void SetStatus(const QString& status) override;
    void StartTimer() override;

    QLabel* Label5 = nullptr;  // the status line
    QLabel* Label4 = nullptr;  // the splash text
    QLabel* Label2 = nullptr;  // the web address
    QTimer* Timer1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Clicked();
};

// Makes start-up show this splash window.
void InstallSplashWindow();
