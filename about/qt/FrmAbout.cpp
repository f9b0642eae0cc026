// The About window of the Help menu.
#include "about/qt/FrmAbout.h"

#include "app/ProgramTexts.h"
#include "app/ShellUtils.h"
#include "about/qt/SplashPicture.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

namespace {

constexpr int PanelHeight = 96;  // 94 visible, within a frame line each side

}  // namespace

TfrmAbout::TfrmAbout(QWidget* parent) : TfrmBaseOf<QDialog>(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle("About Velmo");
    setFixedSize(400, 260);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    Panel = new QFrame(this);
    Panel->setGeometry(8, 124, 384, PanelHeight);
    Panel->setStyleSheet("QFrame#Panel { border: 1px solid white; background: transparent; }");
    Panel->setObjectName("Panel");
    Label3 = new QLabel(Panel);
    Label3->setTextFormat(Qt::PlainText);
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette white = Label3->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    Label3->setPalette(white);
    ScrollBar1 = new QScrollBar(Qt::Vertical, Panel);
    ScrollBar1->setGeometry(Panel->width() - 1 - 12, 1, 12, PanelHeight - 2);
    ScrollBar1->setSingleStep(10);
    ScrollBar1->setPageStep(94);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int p) { Label3->move(2, 2 - p); });

    Label1 = new QLabel(VelmoWebAddress, this);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setCursor(Qt::PointingHandCursor);
    QPalette link = Label1->palette();
    link.setColor(QPalette::WindowText, QColor(255, 220, 150));
    Label1->setPalette(link);
    Label1->setGeometry(10, 232, 250, 18);
    Label1->setAttribute(Qt::WA_Hover);
    Label1->raise();

    Button1 = new QPushButton("OK", this);
    Button1->setGeometry(312, 228, 80, 26);
    Button1->setDefault(true);
    Button1->setAutoDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(Panel), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(Label1)})
        w->installEventFilter(this);

    m_translation.Bind("", this);
    m_translation.Bind("Button:OK", Button1);
    RegisterTranslatable(this);
    SetAboutText(QString::fromStdString(ProgramTexts().AboutText));
}

void TfrmAbout::SetAboutText(const QString& text)
{
    Label3->setText(text);
    const int height = Label3->heightForWidth(TextWidth);
    Label3->setGeometry(2, 2, TextWidth, std::max(height, Label3->fontMetrics().height()));
    const int maximum = Label3->height() - 92;
    ScrollBar1->setRange(0, std::max(0, maximum));
    ScrollBar1->setValue(0);
    ScrollBar1->setVisible(maximum > 94);
}

bool TfrmAbout::ScrollByWheel(QWheelEvent* e)
{
    const bool overText = Panel->rect().contains(Panel->mapFromGlobal(e->globalPosition().toPoint()));
    if (!overText && !ScrollBar1->hasFocus())
        return false;
    ScrollBar1->setValue(ScrollBar1->value() + ScrollBar1->singleStep() * e->angleDelta().y() / -120);
    e->accept();
    return true;
}

void TfrmAbout::wheelEvent(QWheelEvent* e)
{
    if (!ScrollByWheel(e))
        TfrmBaseOf<QDialog>::wheelEvent(e);
}

// Moves the borderless window as its title bar would.
bool TfrmAbout::Drag(QEvent* e)
{
    auto* mouse = static_cast<QMouseEvent*>(e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_dragging = true;
        m_dragOffset = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
        return true;
    case QEvent::MouseMove:
        if (!m_dragging)
            return false;
        move(mouse->globalPosition().toPoint() - m_dragOffset);
        return true;
    case QEvent::MouseButtonRelease:
        if (!m_dragging)
            return false;
        m_dragging = false;
        return true;
    default: return false;
    }
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Label1) {
        if (e->type() == QEvent::MouseButtonPress) {
            OpenDocument(VelmoWebAddress);
            return true;
        }
        if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave) {
            QFont f = Label1->font();
            f.setUnderline(e->type() == QEvent::HoverEnter);
            Label1->setFont(f);
        }
        return false;
    }
    if (e->type() == QEvent::Wheel && (watched == Panel || watched == Label3))
        return ScrollByWheel(static_cast<QWheelEvent*>(e));
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove ||
        e->type() == QEvent::MouseButtonRelease)
        return Drag(e);
    return TfrmBaseOf<QDialog>::eventFilter(watched, e);
}

bool TfrmAbout::event(QEvent* e)
{
    if (e->type() == TApplyLanguageEvent::EventType()) {
        m_translation.Apply(*static_cast<TApplyLanguageEvent*>(e));
        return true;
    }
    return TfrmBaseOf<QDialog>::event(e);
}

void TfrmAbout::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QImage& picture = SplashPicture();
    if (!picture.isNull())
        painter.drawImage(rect(), picture);
}
