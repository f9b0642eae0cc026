#pragma once
// Applying a language to the windows: the language event, and each window's bindings of blocks to controls.
#include "lang/Parlex.h"

#include <QEvent>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <string>
#include <vector>

class QObject;
class QWidget;

// The window message that asks a window to apply a language to itself; its number is its event type.
constexpr int WM_APPLYLANGUAGE = 3024;

// Sent synchronously to a window. The handler applies Language and adds a line to Problems for every
// value that could not be applied (the rest of the window is still translated).
class TApplyLanguageEvent : public QEvent {
public:
    explicit TApplyLanguageEvent(TParlex& language);
    static QEvent::Type EventType();

    TParlex& Language;
    QStringList Problems;
};

// Does nothing unless the language is loaded. With a form, sends the event to it; with none, to every
// window: the registered translatable windows from the last created to the first, then any other
// top-level window. Returns the problems the handlers met.
QStringList Translate(TParlex& language, QWidget* form = nullptr);

// Lists a translatable window (in creation order) and translates it with ActiveLanguage, so that a window
// opened after a language was chosen appears translated. Call it at the end of the window's constructor.
void RegisterTranslatable(QWidget* form);

// Applies one key of a block to a component through Qt's property system. The names are those of the
// language files: "Caption" (text, title or window title; a tab page's tab text), "Hint" (tool tip and
// status tip), "Shortcut" (a key sequence), "Title" (window title), "Items"/"Strings" (a combo box's or
// list's entries), "Lines" (a text box's lines); any other name is looked up as a property of that name.
// A missing key or property changes nothing. False, with a line in *problems, when the value does not fit
// the property (the property then keeps its text).
bool ApplyProperty(const TParlexItem& block, const std::string& property, QObject* component,
                   QStringList* problems = nullptr);
void ApplyProperties(const TParlexItem& block, const std::vector<std::string>& properties,
                     std::initializer_list<QObject*> components, QStringList* problems = nullptr);

// A window's language handler, driven by the built-in template: each bound block path (relative to the
// block "Form:<name>"; empty for the window itself) is walked down with Child and the keys that the
// template holds for that block are applied to the bound components.
class TFormTranslation {
public:
    explicit TFormTranslation(std::string formName);

    // Binds a template block to one more component. The block must be in the template.
    void Bind(const std::string& path, QObject* component);
    // Binds a block the template lacks (the handler still looks it up) with the keys to apply.
    void Bind(const std::string& path, QObject* component, std::vector<std::string> keys);

    // The form's block in the event's language, then every binding in the order bound.
    TParlexItem& Apply(TApplyLanguageEvent& event) const;

    const std::string& FormName() const { return m_formName; }
    // The English design text of a bound block's key, for the window's built-in texts.
    QString DesignText(const std::string& path, const std::string& key) const;

private:
    struct TBinding {
        std::string path;
        std::vector<QObject*> components;
        std::vector<std::string> keys;
    };
    TBinding& BindingFor(const std::string& path);

    std::string m_formName;
    std::vector<TBinding> m_bindings;
};

// Walks a "/"-separated block path down from a block with Child (growing the tree as lookups do).
TParlexItem& WalkPath(TParlexItem& from, const std::string& path);

// A language text (single bytes from the file) as a QString.
QString LanguageText(const std::string& text);

// Tells the user, in an error box, that a language could not be loaded or applied.
void ReportLanguageProblem(QWidget* parent, const QString& text);
