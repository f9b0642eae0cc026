// The splash window that start-up shows while it works.
#include "about/qt/FrmSplash.h"

#include "app/ProgramTexts.h"
#include "app/ShellUtils.h"
#include "about/qt/SplashPicture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>

TfrmSplash::TfrmSplash(QWidget* parent) : TfrmBaseOf<QWidget>(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(400, 200);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    auto label = [this](QColor colour, int pointSize) {
        auto* l = new QLabel(this);
        l->setTextFormat(Qt::PlainText);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
        QFont f = l->font();
        f.setPointSize(pointSize);
        l->setFont(f);
        l->installEventFilter(this);
        return l;
    };
    Label5 = label(Qt::white, 8);
    Label5->setGeometry(12, 124, 376, 16);
    Label4 = label(QColor(230, 238, 255), 8);
    Label4->setWordWrap(true);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    Label4->setText(QString::fromStdString(ProgramTexts().SplashText));
    Label4->setGeometry(8, 140, 300, 56);
    Label2 = label(QColor(255, 220, 150), 8);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->setText(VelmoWebAddress);
    Label2->setGeometry(200, 178, 192, 16);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &QWidget::close);
}

TfrmSplash::~TfrmSplash()
{
    if (SplashWindow == this)
        SplashWindow = nullptr;
}

void TfrmSplash::Show()
{
    show();
    repaint();
}

void TfrmSplash::SetStatus(const QString& status)
{
    Label5->setText(status);
    Label5->repaint();
}

void TfrmSplash::StartTimer()
{
    Timer1->start();
}

void TfrmSplash::Clicked()
{
    if (Timer1->isActive())
        close();
}

bool TfrmSplash::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == Label2)
            OpenDocument(VelmoWebAddress);
        Clicked();
        return true;
    }
    return TfrmBaseOf<QWidget>::eventFilter(watched, e);
}

void TfrmSplash::mousePressEvent(QMouseEvent*)
{
    Clicked();
}

void TfrmSplash::showEvent(QShowEvent* e)
{
    TfrmBaseOf<QWidget>::showEvent(e);
    repaint();
}

void TfrmSplash::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage& picture = SplashPicture();
    if (picture.isNull())
        painter.fillRect(rect(), QColor(12, 28, 64));
    else  // the picture's top, in its own proportions
        painter.drawImage(rect(), picture,
                          QRect(0, 0, picture.width(), std::min(picture.height(), picture.width() * height() / width())));
    painter.setPen(Qt::white);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void InstallSplashWindow()
{
    CreateSplashWindow = [] { return static_cast<ISplashWindow*>(new TfrmSplash); };
}
