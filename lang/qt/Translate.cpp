// Applying a language to the windows.
#include "lang/qt/Translate.h"

#include "app/qt/MessageBoxes.h"

#include "lang/LanguageTemplate.h"

#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QListWidget>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace {

QList<QPointer<QWidget>>& Forms()
{
    static QList<QPointer<QWidget>> forms;
    return forms;
}

int FindProperty(const QObject* component, const char* name)
{
    const QMetaObject* meta = component->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i)
        if (qstricmp(meta->property(i).name(), name) == 0)
            return i;
    return -1;
}

// The tab widget that shows page as one of its tabs, or none.
QTabWidget* TabOwner(QObject* page)
{
    auto* widget = qobject_cast<QWidget*>(page);
    if (!widget || !qobject_cast<QStackedWidget*>(widget->parentWidget()))
        return nullptr;
    return qobject_cast<QTabWidget*>(widget->parentWidget()->parentWidget());
}

QString Describe(const TParlexItem& block, const std::string& key)
{
    return QString::fromStdString(block.Path() + " " + key);
}

bool SetLines(QObject* component, const QStringList& lines)
{
    if (auto* combo = qobject_cast<QComboBox*>(component)) {
        int current = combo->currentIndex();
        QString edited = combo->isEditable() ? combo->currentText() : QString();
        combo->clear();
        combo->addItems(lines);
        if (combo->isEditable() && current < 0)
            combo->setEditText(edited);
        else
            combo->setCurrentIndex(std::min(current, combo->count() - 1));
        return true;
    }
    if (auto* list = qobject_cast<QListWidget*>(component)) {
        int current = list->currentRow();
        list->clear();
        list->addItems(lines);
        if (current >= 0 && current < list->count())
            list->setCurrentRow(current);
        return true;
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(component)) {
        edit->setPlainText(lines.join('\n'));
        return true;
    }
    if (auto* edit = qobject_cast<QTextEdit*>(component)) {
        edit->setPlainText(lines.join('\n'));
        return true;
    }
    return false;
}

QStringList SplitLines(const QString& text)
{
    QString t = text;
    t.replace("\r\n", "\n").replace('\r', '\n');
    return t.split('\n');
}

}  // namespace

TApplyLanguageEvent::TApplyLanguageEvent(TParlex& language) : QEvent(EventType()), Language(language) {}

QEvent::Type TApplyLanguageEvent::EventType()
{
    // The number is part of the program's message set: reserve it so that no registered type takes it.
    static const int reserved = QEvent::registerEventType(WM_APPLYLANGUAGE);
    Q_UNUSED(reserved);
    return static_cast<QEvent::Type>(WM_APPLYLANGUAGE);
}

QStringList Translate(TParlex& language, QWidget* form)
{
    QStringList problems;
    if (!language.Loaded)
        return problems;
    auto send = [&](QWidget* target) {
        TApplyLanguageEvent event(language);
        QCoreApplication::sendEvent(target, &event);
        problems += event.Problems;
    };
    if (form) {
        send(form);
        return problems;
    }
    auto& forms = Forms();
    forms.removeAll(QPointer<QWidget>());
    QList<QPointer<QWidget>> registered = forms;
    for (auto it = registered.rbegin(); it != registered.rend(); ++it)
        if (*it)
            send(*it);
    const QWidgetList others = QApplication::topLevelWidgets();
    for (QWidget* widget : others)
        if (!registered.contains(QPointer<QWidget>(widget)))
            send(widget);
    return problems;
}

void RegisterTranslatable(QWidget* form)
{
    auto& forms = Forms();
    forms.removeAll(QPointer<QWidget>());
    if (!forms.contains(QPointer<QWidget>(form)))
        forms.append(form);
    Translate(ActiveLanguage, form);
}

QString LanguageText(const std::string& text)
{
    return QString::fromStdString(LanguageTextToUtf8(text));
}

bool ApplyProperty(const TParlexItem& block, const std::string& property, QObject* component,
                   QStringList* problems)
{
    const auto* entry = block.FindEntry(property);
    if (!entry || !component)
        return true;
    const std::string& key = entry->first;
    const QString value = LanguageText(entry->second);
    auto fail = [&](const QString& why) {
        if (problems)
            *problems << Describe(block, key) + ": " + why;
        return false;
    };
    const QByteArray name = QByteArray::fromStdString(property);

    if (qstricmp(name, "Shortcut") == 0) {
        int index = FindProperty(component, "shortcut");
        if (index < 0)
            return true;
        // Only the exact spelling is read as a key text; any other is a value that does not fit.
        if (key != "Shortcut")
            return fail("the key must be spelled \"Shortcut\"");
        QString text = value;
        text.remove(' ');
        QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
        if (sequence.isEmpty() || sequence[0].key() == Qt::Key_unknown)
            sequence = QKeySequence();
        component->metaObject()->property(index).write(component, sequence);
        return true;
    }
    if (qstricmp(name, "Hint") == 0) {
        for (const char* target : {"toolTip", "statusTip"}) {
            int index = FindProperty(component, target);
            if (index >= 0)
                component->metaObject()->property(index).write(component, value);
        }
        return true;
    }
    if (qstricmp(name, "Caption") == 0) {
        if (QTabWidget* tabs = TabOwner(component)) {
            tabs->setTabText(tabs->indexOf(static_cast<QWidget*>(component)), value);
            return true;
        }
        for (const char* target : {"text", "title", "windowTitle"}) {
            int index = FindProperty(component, target);
            if (index >= 0) {
                component->metaObject()->property(index).write(component, value);
                return true;
            }
        }
        return true;
    }
    if (qstricmp(name, "Title") == 0) {
        int index = FindProperty(component, "windowTitle");
        if (index >= 0)
            component->metaObject()->property(index).write(component, value);
        return true;
    }
    if (qstricmp(name, "Items") == 0 || qstricmp(name, "Strings") == 0 || qstricmp(name, "Lines") == 0) {
        if (SetLines(component, SplitLines(value)))
            return true;
    }

    int index = FindProperty(component, name);
    if (index < 0)
        return true;
    QMetaProperty target = component->metaObject()->property(index);
    switch (target.typeId()) {
    case QMetaType::Int: {
        bool ok = false;
        int number = value.trimmed().toInt(&ok, 10);
        if (!ok)
            return fail("\"" + value + "\" is not a whole number");
        target.write(component, number);
        return true;
    }
    case QMetaType::QString:
        target.write(component, value);
        return true;
    case QMetaType::QStringList:
        target.write(component, SplitLines(value));
        return true;
    default:
        return fail("the property cannot take a text");
    }
}

void ApplyProperties(const TParlexItem& block, const std::vector<std::string>& properties,
                     std::initializer_list<QObject*> components, QStringList* problems)
{
    for (const auto& property : properties)
        for (QObject* component : components)
            ApplyProperty(block, property, component, problems);
}

TParlexItem& WalkPath(TParlexItem& from, const std::string& path)
{
    TParlexItem* block = &from;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        block = &block->Child(path.substr(start, end - start));
        start = end + 1;
    }
    return *block;
}

TFormTranslation::TFormTranslation(std::string formName) : m_formName(std::move(formName)) {}

TFormTranslation::TBinding& TFormTranslation::BindingFor(const std::string& path)
{
    for (auto& binding : m_bindings)
        if (binding.path == path)
            return binding;
    m_bindings.push_back({path, {}, {}});
    return m_bindings.back();
}

void TFormTranslation::Bind(const std::string& path, QObject* component)
{
    std::string full = "Form:" + m_formName + (path.empty() ? "" : "/" + path);
    const TTemplateBlock* block = FindTemplateBlock(full);
    Q_ASSERT_X(block, "TFormTranslation::Bind", full.c_str());
    std::vector<std::string> keys;
    if (block)
        for (const auto& key : block->keys)
            keys.push_back(key.first);
    Bind(path, component, std::move(keys));
}

void TFormTranslation::Bind(const std::string& path, QObject* component, std::vector<std::string> keys)
{
    TBinding& binding = BindingFor(path);
    binding.components.push_back(component);
    binding.keys = std::move(keys);
}

TParlexItem& TFormTranslation::Apply(TApplyLanguageEvent& event) const
{
    TParlexItem& form = event.Language.Root.Section("OBJECTS").ChildOfKind("Form:", m_formName);
    for (const auto& binding : m_bindings) {
        TParlexItem& block = WalkPath(form, binding.path);
        for (const auto& key : binding.keys)
            for (QObject* component : binding.components)
                ApplyProperty(block, key, component, &event.Problems);
    }
    return form;
}

QString TFormTranslation::DesignText(const std::string& path, const std::string& key) const
{
    return QString::fromStdString(TemplateText("Form:" + m_formName + (path.empty() ? "" : "/" + path), key));
}

void ReportLanguageProblem(QWidget* parent, const QString& text)
{
    Q_UNUSED(parent);
    ShowMessageBox(text, msg::Error, msg::Bit(msg::OK));
}
