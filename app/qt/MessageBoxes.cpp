// Velmo's message boxes.
#include "app/qt/MessageBoxes.h"

#include "app/StartupTexts.h"
#include "lang/StringTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

TMessageBoxAnswerer MessageBoxAnswerer;

namespace {

const char* const ButtonProperty = "velmoButton";

TMessageBoxTexts& Texts()
{
    static TMessageBoxTexts texts = [] {
        TMessageBoxTexts t;
        for (int i = 0; i < msg::ButtonCount; ++i)
            t.Buttons[i] = QString::fromStdString(BuiltInMessageBoxText(mbtYes + i));
        for (int i = 0; i < 4; ++i)
            t.Captions[i] = QString::fromStdString(BuiltInMessageBoxText(mbtWarning + i));
        t.Title = starttext::ApplicationTitle;
        t.DontShowAgain = QString::fromStdString(BuiltInString(strDoNotShowThisMessageAgain));
        return t;
    }();
    return texts;
}

// Closing the box without a button gives 0 unless it has a Cancel button (or only one button), which the
// close then stands for; Escape is the same as closing.
class TVelmoMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool CentreOnScreen = false;
    QPushButton* Focus = nullptr;

protected:
    void showEvent(QShowEvent* e) override
    {
        QMessageBox::showEvent(e);
        if (CentreOnScreen) {
            QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
            if (screen) {
                QRect r = frameGeometry();
                r.moveCenter(screen->availableGeometry().center());
                move(r.topLeft());
            }
        }
        if (Focus)
            Focus->setFocus(Qt::OtherFocusReason);
    }
    void closeEvent(QCloseEvent* e) override
    {
        if (escapeButton())
            QMessageBox::closeEvent(e);
        else
            QDialog::closeEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && !escapeButton()) {
            close();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
};

QString PlainCaption(QString caption)
{
    // A single "&" marks the mnemonic and takes no room; "&&" is a literal ampersand.
    caption.replace("&&", QChar(0x1)).remove('&').replace(QChar(0x1), "&");
    return caption;
}

QMessageBox::Icon IconOf(int kind)
{
    switch (kind) {
    case msg::Warning: return QMessageBox::Warning;
    case msg::Error: return QMessageBox::Critical;
    case msg::Information: return QMessageBox::Information;
    case msg::Confirmation: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

// Builds the box: icon, caption, text and the buttons in button order, widened to fit their captions.
void Build(TVelmoMessageBox& box, const QString& text, int kind, msg::Buttons buttons, msg::Buttons defaults)
{
    const TMessageBoxTexts& texts = Texts();
    box.setIcon(IconOf(kind));
    box.setWindowTitle(kind >= msg::Warning && kind <= msg::Confirmation ? texts.Captions[kind] : texts.Title);
    box.setTextFormat(Qt::PlainText);  // file names in the text are never markup
    QString body = text;
    body.replace("\r\n", "\n");
    box.setText(body);

    // A standard button is 50 dialog units wide (a unit is a quarter of the font's average character).
    const QFontMetrics metrics(box.font());
    const int standard = (50 * metrics.averageCharWidth() + 2) / 4;
    int width = standard;
    QList<QPushButton*> present;
    for (int b = 0; b < msg::ButtonCount; ++b) {
        if (!(buttons & msg::Bit(msg::Button(b))))
            continue;
        // One role for every button keeps them in button order on every desktop's button layout.
        QPushButton* button = box.addButton(texts.Buttons[b], b == msg::Help ? QMessageBox::HelpRole
                                                                              : QMessageBox::ActionRole);
        button->setProperty(ButtonProperty, b);
        width = std::max({width, metrics.horizontalAdvance(PlainCaption(texts.Buttons[b])) + 8,
                          button->sizeHint().width()});
        present.push_back(button);
    }
    if (present.isEmpty()) {
        QPushButton* ok = box.addButton(texts.Buttons[msg::OK], QMessageBox::ActionRole);
        ok->setProperty(ButtonProperty, int(msg::OK));
        present.push_back(ok);
    }
    for (QPushButton* button : present)
        button->setFixedWidth(width);
    // A box whose buttons had to grow may have grown too: keep it in the middle of the screen.
    box.CentreOnScreen = width > standard;

    QPushButton* focus = nullptr;
    for (QPushButton* button : present) {
        const int b = button->property(ButtonProperty).toInt();
        const bool isDefault = defaults ? (defaults & msg::Bit(msg::Button(b))) != 0 : button == present.front();
        button->setAutoDefault(false);
        if (isDefault) {
            box.setDefaultButton(button);
            focus = button;
        }
    }
    box.Focus = focus;

    if (QPushButton* cancel = MessageBoxButton(box, msg::Cancel))
        box.setEscapeButton(cancel);
    else if (present.size() == 1)
        box.setEscapeButton(present.front());
}

// A splash window stays on top of everything: while a box is open it steps aside, so that a question
// asked during start-up is seen and can be answered.
class TBoxInFront {
public:
    TBoxInFront()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowType() == Qt::SplashScreen && w->isVisible()) {
                m_splashes.push_back(w);
                w->hide();
            }
    }
    ~TBoxInFront()
    {
        for (const QPointer<QWidget>& w : m_splashes)
            if (w)
                w->show();
    }
    TBoxInFront(const TBoxInFront&) = delete;
    TBoxInFront& operator=(const TBoxInFront&) = delete;

private:
    QList<QPointer<QWidget>> m_splashes;
};

int Run(TVelmoMessageBox& box)
{
    int answer = msg::mrNone;
    {
        TBoxInFront inFront;
        if (MessageBoxAnswerer)
            answer = MessageBoxAnswerer(box);
        else
            box.exec();
    }
    if (QAbstractButton* clicked = box.clickedButton()) {
        QVariant b = clicked->property(ButtonProperty);
        if (b.isValid())
            return msg::ResultOf(msg::Button(b.toInt()));
    }
    return answer;
}

}  // namespace

int msg::ResultOf(Button b)
{
    static const int results[ButtonCount] = {mrYes, mrNo, mrOK, mrCancel, mrAbort, mrRetry, mrIgnore,
                                             mrAll, mrNoToAll, mrYesToAll, mrNone};
    return b >= 0 && b < ButtonCount ? results[b] : mrNone;
}

const TMessageBoxTexts& CurrentMessageBoxTexts() { return Texts(); }

void SetMessageBoxTexts(const std::array<QString, msg::ButtonCount>& buttons, const std::array<QString, 4>& captions)
{
    Texts().Buttons = buttons;
    Texts().Captions = captions;
}

void SetDontShowAgainText(const QString& text) { Texts().DontShowAgain = text; }
void SetMessageBoxTitle(const QString& title) { Texts().Title = title; }

QPushButton* MessageBoxButton(const QMessageBox& box, msg::Button button)
{
    for (QAbstractButton* b : box.buttons()) {
        QVariant v = b->property(ButtonProperty);
        if (v.isValid() && v.toInt() == button)
            return qobject_cast<QPushButton*>(b);
    }
    return nullptr;
}

int ShowMessageBox(const QString& text, int kind, msg::Buttons buttons, msg::Buttons defaultButtons, int helpContext)
{
    TVelmoMessageBox box(QApplication::activeWindow());
    Build(box, text, kind, buttons, defaultButtons);
    return Run(box);
}

int ShowMessageDialog(const QString& text, int kind, msg::Buttons buttons, msg::Buttons defaultButtons, bool& show,
                      int helpContext)
{
    TVelmoMessageBox box(QApplication::activeWindow());
    Build(box, text, kind, buttons, defaultButtons);
    auto* check = new QCheckBox(Texts().DontShowAgain);
    check->setChecked(!show);
    box.setCheckBox(check);
    box.CentreOnScreen = true;
    const int result = Run(box);
    show = !check->isChecked();
    return result;
}
