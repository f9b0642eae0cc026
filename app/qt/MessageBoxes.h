#pragma once
// Velmo's message boxes: every question and notice of the program.
#include <QMessageBox>
#include <QString>

#include <array>
#include <functional>

class QPushButton;

// Velmo's two message boxes. Every question and notice of the program goes through them, so that their
// captions and buttons follow the chosen language and a caller can pick the default button.
namespace msg {

enum Kind { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };

// Button bit numbers, which are also the order in which the buttons stand.
enum Button { Yes = 0, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help, ButtonCount };
using Buttons = unsigned;  // a set of (1 << Button)
constexpr Buttons Bit(Button b) { return 1u << b; }
constexpr Buttons YesNo = Bit(Yes) | Bit(No);
constexpr Buttons YesNoCancel = Bit(Yes) | Bit(No) | Bit(Cancel);
constexpr Buttons OKCancel = Bit(OK) | Bit(Cancel);

// Modal results; 0 when the box was closed without a button (or by Help).
enum Result { mrNone = 0, mrOK = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
              mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10 };
int ResultOf(Button b);

}  // namespace msg

// The translatable texts of the boxes: button captions in button order, the captions of kinds 0..3, the
// application title (caption of custom boxes) and the check box text.
struct TMessageBoxTexts {
    std::array<QString, msg::ButtonCount> Buttons;
    std::array<QString, 4> Captions;
    QString Title;
    QString DontShowAgain;
};
const TMessageBoxTexts& CurrentMessageBoxTexts();
// Called by the language engine when a language is applied.
void SetMessageBoxTexts(const std::array<QString, msg::ButtonCount>& buttons, const std::array<QString, 4>& captions);
void SetDontShowAgainText(const QString& text);
// The application title, recorded at start-up; caption of custom boxes.
void SetMessageBoxTitle(const QString& title);

// Shows text with the icon and caption of kind and one button per member of buttons. defaultButtons (a set
// of button bits, 0 for the box's own choice) makes those buttons the default and gives them the focus.
// helpContext names the help topic of the Help button; no help viewer takes it yet, so Help answers 0.
int ShowMessageBox(const QString& text, int kind, msg::Buttons buttons, msg::Buttons defaultButtons = 0,
                   int helpContext = 0);
// The same with the check box "Don't show this message again.", ticked exactly when show is false on entry;
// show is set to the opposite of the check box when the box closes.
int ShowMessageDialog(const QString& text, int kind, msg::Buttons buttons, msg::Buttons defaultButtons,
                      bool& show, int helpContext = 0);

// Answers boxes in place of a user (tests and scripted runs). It gets the box fully built but not shown and
// may show it, tick its check box or click one of its buttons; the result is the clicked button's modal
// result, or what the answerer returns when it clicked none. Empty: boxes are shown modally.
using TMessageBoxAnswerer = std::function<int(QMessageBox& box)>;
extern TMessageBoxAnswerer MessageBoxAnswerer;

// The box's button of that kind, or nullptr (for answerers and tests).
QPushButton* MessageBoxButton(const QMessageBox& box, msg::Button button);
