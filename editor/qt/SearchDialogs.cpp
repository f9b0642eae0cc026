#include "editor/qt/SearchDialogs.h"

#include "app/qt/MessageBoxes.h"
#include "config/Config.h"
#include "config/Items.h"
#include "config/qt/WindowSettings.h"
#include "editor/qt/EditorTexts.h"
#include "editor/qt/StreakSynEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A dialog opens with its text selected, so that what the user types replaces it.
void ReadyForTyping(QComboBox* combo)
{
    combo->setFocus();
    combo->lineEdit()->selectAll();
}

StringList Items(QComboBox* combo)
{
    StringList out;
    for (int i = 0; i < combo->count(); ++i)
        out.push_back(combo->itemText(i).toStdString());
    return out;
}

void LoadHistory(QComboBox* combo, int item)
{
    StringList list;
    if (IniConfig)
        IniConfig->ReadStored(item, list);
    combo->clear();
    for (const std::string& s : list)
        combo->addItem(QString::fromStdString(s));
}

QGroupBox* RadioGroup(QGroupBox*& box, const QString& title, QRadioButton*& first, const QString& a,
                      QRadioButton*& second, const QString& b)
{
    box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    first = new QRadioButton(a, box);
    second = new QRadioButton(b, box);
    layout->addWidget(first);
    layout->addWidget(second);
    first->setChecked(true);
    return box;
}

// True when the event was the request to apply a language, which the dialog's translation then handled.
bool ApplyLanguage(QEvent* e, const TFormTranslation& translation)
{
    if (e->type() != TApplyLanguageEvent::EventType())
        return false;
    translation.Apply(*static_cast<TApplyLanguageEvent*>(e));
    return true;
}

}  // namespace

// ---- TfrmSearchBase ----

TfrmSearchBase::TfrmSearchBase(QWidget* parent, const TLook& look)
    : TfrmDialogBase(parent), m_translation(look.Block), m_items(look.Items)
{
    Build(look);
}

void TfrmSearchBase::BindTranslation(const std::string& prefix)
{
    m_translation.Bind("", this);
    m_translation.Bind(prefix + "Label:Find", m_findLabel);
    m_translation.Bind(prefix + "ComboBox:Find", cbxFind);
    m_translation.Bind(prefix + "GroupBox:Options", m_options);
    m_translation.Bind(prefix + "GroupBox:Options/CheckBox:CaseSensitive", chkCase);
    m_translation.Bind(prefix + "GroupBox:Options/CheckBox:WholeWordsOnly", chkWords);
    m_translation.Bind(prefix + "GroupBox:Direction", m_direction);
    m_translation.Bind(prefix + "GroupBox:Direction/RadioButton:Forward", rdbForward);
    m_translation.Bind(prefix + "GroupBox:Direction/RadioButton:Backward", rdbBackward);
    m_translation.Bind(prefix + "GroupBox:Scope", m_scope);
    m_translation.Bind(prefix + "GroupBox:Scope/RadioButton:Global", rdbGlobal);
    m_translation.Bind(prefix + "GroupBox:Scope/RadioButton:SelectedText", rdbSelectedText);
    m_translation.Bind(prefix + "GroupBox:Origin", m_origin);
    m_translation.Bind(prefix + "GroupBox:Origin/RadioButton:FromCursor", rdbFromCursor);
    m_translation.Bind(prefix + "GroupBox:Origin/RadioButton:EntireScope", rdbEntireScope);
    m_translation.Bind("Button:OK", m_ok);
    m_translation.Bind("Button:Cancel", m_cancel);
    m_translation.Bind("Button:Help", m_help);
}

bool TfrmSearchBase::event(QEvent* e) { return ApplyLanguage(e, m_translation) || TfrmDialogBase::event(e); }

void TfrmSearchBase::Build(const TLook& look)
{
    setWindowTitle(look.Title);
    auto* outer = new QVBoxLayout(this);
    QWidget* page = new QWidget;
    m_page = page;
    if (look.OnTab) {
        // The dialog shows one page only.
        auto* tabs = new QTabWidget(this);
        tabs->addTab(page, "&Find");
        outer->addWidget(tabs);
    } else {
        outer->addWidget(page);
    }
    m_grid = new QGridLayout(page);
    auto* label = new QLabel("&Text to find:", page);
    m_findLabel = label;
    cbxFind = new QComboBox(page);
    cbxFind->setEditable(true);
    cbxFind->setInsertPolicy(QComboBox::NoInsert);
    cbxFind->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    label->setBuddy(cbxFind);
    m_grid->addWidget(label, 0, 0);
    m_grid->addWidget(cbxFind, 0, 1);
    auto* options = new QGroupBox("Options", page);
    m_options = options;
    auto* optLayout = new QVBoxLayout(options);
    chkCase = new QCheckBox("&Case sensitive", options);
    chkWords = new QCheckBox("&Whole words only", options);
    optLayout->addWidget(chkCase);
    optLayout->addWidget(chkWords);
    m_grid->addWidget(options, 2, 0);
    m_grid->addWidget(RadioGroup(m_direction, "Direction", rdbForward, look.Forward, rdbBackward, "&Backward"), 2, 1);
    m_grid->addWidget(RadioGroup(m_scope, "Scope", rdbGlobal, "&Global", rdbSelectedText, "&Selected text"), 3, 0);
    m_grid->addWidget(RadioGroup(m_origin, "Origin", rdbFromCursor, look.FromCursor, rdbEntireScope,
                                 "&Entire scope"),
                      3, 1);
    m_buttons = new QDialogButtonBox(this);
    m_ok = m_buttons->addButton(QDialogButtonBox::Ok);
    m_ok->setDefault(true);
    m_cancel = m_buttons->addButton(QDialogButtonBox::Cancel);
    m_help = m_buttons->addButton("&Help", QDialogButtonBox::HelpRole);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(m_buttons);
}

void TfrmSearchBase::LoadSettings()
{
    LoadHistory(cbxFind, m_items.History);
    if (!IniConfig)
        return;
    chkCase->setChecked(IniConfig->ValueBool(m_items.CaseSensitive));
    chkWords->setChecked(IniConfig->ValueBool(m_items.WholeWords));
    (IniConfig->ValueInt(m_items.Direction) == 1 ? rdbBackward : rdbForward)->setChecked(true);
    (IniConfig->ValueInt(m_items.Scope) == 1 ? rdbSelectedText : rdbGlobal)->setChecked(true);
    (IniConfig->ValueInt(m_items.Origin) == 1 ? rdbEntireScope : rdbFromCursor)->setChecked(true);
}

void TfrmSearchBase::StoreSettings()
{
    if (!IniConfig)
        return;
    IniConfig->WriteStored(m_items.History, Items(cbxFind));
    IniConfig->WriteValue(m_items.CaseSensitive, SettingValue(chkCase->isChecked()));
    IniConfig->WriteValue(m_items.WholeWords, SettingValue(chkWords->isChecked()));
    IniConfig->WriteValue(m_items.Direction, SettingValue(int32_t(rdbBackward->isChecked())));
    IniConfig->WriteValue(m_items.Scope, SettingValue(int32_t(rdbSelectedText->isChecked())));
    IniConfig->WriteValue(m_items.Origin, SettingValue(int32_t(rdbEntireScope->isChecked())));
}


QString TfrmSearchBase::FindText() const { return cbxFind->currentText(); }
void TfrmSearchBase::SetFindText(const QString& text) { cbxFind->setCurrentText(text); }
void TfrmSearchBase::SetSelectedScope(bool selected) { (selected ? rdbSelectedText : rdbGlobal)->setChecked(true); }

int TfrmSearchBase::Options() const
{
    int o = 0;
    if (chkCase->isChecked())
        o |= soCaseSensitive;
    if (chkWords->isChecked())
        o |= soWholeWords;
    if (rdbBackward->isChecked())
        o |= soBackward;
    if (rdbSelectedText->isChecked())
        o |= soSelectedOnly;
    if (rdbEntireScope->isChecked())
        o |= soEntireScope;
    return o;
}

void TfrmSearchBase::showEvent(QShowEvent* event)
{
    TfrmDialogBase::showEvent(event);
    ReadyForTyping(cbxFind);
}

// ---- TfrmFind ----

TfrmFind::TfrmFind(QWidget* parent)
    : TfrmSearchBase(parent, {.Block = "Find",
                              .Title = "Find Text",
                              .OnTab = true,
                              .Forward = "F&orward",
                              .FromCursor = "F&rom cursor",
                              .Items = {Item::HistoryFind, Item::FindCaseSensitive, Item::FindWholeWordsOnly,
                                        Item::FindDirection, Item::FindScope, Item::FindOrigin}})
{
    LoadSettings();
    BindTranslation("Tab:Find/");
    m_translation.Bind("Tab:Find", m_page);
    RegisterTranslatable(this);
    adjustSize();  // the form base's default size is for frame windows
}

TfrmFind::~TfrmFind() { StoreSettings(); }

// ---- TfrmReplace ----

TfrmReplace::TfrmReplace(QWidget* parent)
    : TfrmSearchBase(parent, {.Block = "Replace",
                              .Title = "Replace Text",
                              .OnTab = false,
                              .Forward = "&Forward",
                              .FromCursor = "Fr&om cursor",
                              .Items = {Item::HistoryReplaceFind, Item::ReplaceCaseSensitive,
                                        Item::ReplaceWholeWordsOnly, Item::ReplaceDirection, Item::ReplaceScope,
                                        Item::ReplaceOrigin}})
{
    auto* label = new QLabel("&Replace with:");
    cbxReplace = new QComboBox;
    cbxReplace->setEditable(true);
    cbxReplace->setInsertPolicy(QComboBox::NoInsert);
    cbxReplace->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    label->setBuddy(cbxReplace);
    m_grid->addWidget(label, 1, 0);
    m_grid->addWidget(cbxReplace, 1, 1);
    chkPrompt = new QCheckBox("&Prompt on replace");
    static_cast<QVBoxLayout*>(chkWords->parentWidget()->layout())->addWidget(chkPrompt);
    btnReplace = m_buttons->addButton("Replace &All", QDialogButtonBox::AcceptRole);
    connect(btnReplace, &QPushButton::clicked, this, [this]() {
        m_replaceAll = true;
        accept();
    });
    LoadSettings();
    LoadHistory(cbxReplace, Item::HistoryReplaceWith);
    if (cbxReplace->count() > 0)
        cbxReplace->setCurrentIndex(0);
    if (IniConfig)
        chkPrompt->setChecked(IniConfig->ValueBool(Item::ReplacePromptOnReplace));
    BindTranslation("");
    m_translation.Bind("Label:Replace", label);
    m_translation.Bind("ComboBox:Replace", cbxReplace);
    m_translation.Bind("GroupBox:Options/CheckBox:Prompt", chkPrompt);
    m_translation.Bind("Button:ReplaceAll", btnReplace);
    RegisterTranslatable(this);
    adjustSize();
}

TfrmReplace::~TfrmReplace()
{
    StoreSettings();
    if (IniConfig) {
        IniConfig->WriteStored(Item::HistoryReplaceWith, Items(cbxReplace));
        IniConfig->WriteValue(Item::ReplacePromptOnReplace, SettingValue(chkPrompt->isChecked()));
    }
}

void TfrmReplace::showEvent(QShowEvent* event)
{
    m_replaceAll = false;
    TfrmSearchBase::showEvent(event);
}

QString TfrmReplace::ReplaceText() const { return cbxReplace->currentText(); }
void TfrmReplace::SetReplaceText(const QString& text) { cbxReplace->setCurrentText(text); }

int TfrmReplace::Options() const
{
    int o = TfrmSearchBase::Options() | soReplace;
    if (chkPrompt->isChecked())
        o |= soPrompt;
    if (m_replaceAll)
        o |= soReplaceAll;
    return o;
}

// ---- TfrmGoTo ----

TfrmGoTo::TfrmGoTo(int currentLine, QWidget* parent) : TfrmDialogBase(parent)
{
    setWindowTitle("Go to Line Number");
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel("&Enter new line number:", this);
    cbxGoTo = new QComboBox(this);
    cbxGoTo->setEditable(true);
    cbxGoTo->setInsertPolicy(QComboBox::NoInsert);
    cbxGoTo->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), cbxGoTo));
    label->setBuddy(cbxGoTo);
    row->addWidget(label);
    row->addWidget(cbxGoTo, 1);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmGoTo::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    LoadHistory(cbxGoTo, Item::HistoryLineNumbers);
    cbxGoTo->setCurrentText(QString::number(currentLine));
    m_translation.Bind("", this);
    m_translation.Bind("Label:Goto", label);
    m_translation.Bind("ComboBox:Goto", cbxGoTo);
    m_translation.Bind("Button:OK", buttons->button(QDialogButtonBox::Ok));
    m_translation.Bind("Button:Cancel", buttons->button(QDialogButtonBox::Cancel));
    RegisterTranslatable(this);
    adjustSize();
}

bool TfrmGoTo::event(QEvent* e) { return ApplyLanguage(e, m_translation) || TfrmDialogBase::event(e); }

// The preset line number is selected, so that the number typed replaces it.
void TfrmGoTo::showEvent(QShowEvent* event)
{
    TfrmDialogBase::showEvent(event);
    ReadyForTyping(cbxGoTo);
}

void TfrmGoTo::accept()
{
    bool ok = false;
    const int n = cbxGoTo->currentText().toInt(&ok);
    if (!ok || n <= 0)
        return;  // stays open
    m_target = n;
    PushComboHistory(cbxGoTo);
    if (IniConfig)
        IniConfig->WriteStored(Item::HistoryLineNumbers, Items(cbxGoTo));
    QDialog::accept();
}

// ---- the search ----

QString WordAtCaret(TStreakSynEdit& page)
{
    const long pos = page.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long start = page.SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, pos, 1L);
    const long end = page.SendScintilla(QsciScintillaBase::SCI_WORDENDPOSITION, pos, 1L);
    if (end <= start)
        return QString();
    QByteArray bytes(int(end - start), '\0');
    page.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, start, end);
    page.SendScintilla(QsciScintillaBase::SCI_GETTARGETTEXT, 0UL, bytes.data());
    return QString::fromUtf8(bytes);
}

int SearchReplace(TStreakSynEdit& page, const QString& findText, const QString& replaceText, int options)
{
    using S = QsciScintillaBase;
    const QByteArray find = findText.toUtf8();
    // Typed text becomes what the page's code page can hold; a replacement is typed text as well.
    const QByteArray replace = page.HoldableText(replaceText).toUtf8();
    if (find.isEmpty())
        return 0;
    const bool backward = options & soBackward;
    const long selStart = page.SendScintilla(S::SCI_GETSELECTIONSTART);
    const long selEnd = page.SendScintilla(S::SCI_GETSELECTIONEND);
    long scopeStart = 0, scopeEnd = page.SendScintilla(S::SCI_GETLENGTH);
    const bool inSelection = (options & soSelectedOnly) && selEnd > selStart;
    if (inSelection) {
        scopeStart = selStart;
        scopeEnd = selEnd;
    }
    // The caret sits on an edge of the selection, so within it the whole selection is searched.
    long from = (options & soEntireScope) || inSelection ? (backward ? scopeEnd : scopeStart)
                                                         : (backward ? selStart : selEnd);
    long flags = 0;
    if (options & soCaseSensitive)
        flags |= S::SCFIND_MATCHCASE;
    if (options & soWholeWords)
        flags |= S::SCFIND_WHOLEWORD;
    page.SendScintilla(S::SCI_SETSEARCHFLAGS, flags);

    const bool doReplace = options & (soReplace | soReplaceAll);
    const bool all = options & soReplaceAll;
    bool prompt = (options & soPrompt) && doReplace;
    int handled = 0;
    long lastStart = -1, lastEnd = -1;
    const auto run = [&]() {
        while (true) {
            if (backward)
                page.SendScintilla(S::SCI_SETTARGETRANGE, from, scopeStart);
            else
                page.SendScintilla(S::SCI_SETTARGETRANGE, from, scopeEnd);
            long at =
                page.SendScintilla(S::SCI_SEARCHINTARGET, static_cast<unsigned long>(find.size()), find.constData());
            if (at < 0)
                break;
            long end = page.SendScintilla(S::SCI_GETTARGETEND);
            ++handled;
            lastStart = at;
            lastEnd = end;
            // Replacing all unasked, only the last match is shown: selecting each one would hand each to
            // the X selection and scroll to it.
            if (!doReplace || prompt || !all) {
                page.SendScintilla(S::SCI_SETSEL, at, end);
                page.SendScintilla(S::SCI_SCROLLCARET);
            }
            if (!doReplace)
                break;
            int answer = msg::mrYes;
            if (prompt && page.ReplacePrompt) {
                const long length = page.SendScintilla(S::SCI_GETLENGTH);
                answer = page.ReplacePrompt(findText);
                if (answer == msg::mrYesToAll)
                    prompt = false;
                // While the box is up the page may tidy the line edited before (trailing blanks): the
                // selection has kept to the match, the scope moves by what went.
                const long moved = page.SendScintilla(S::SCI_GETLENGTH) - length;
                if (moved) {
                    at = page.SendScintilla(S::SCI_GETSELECTIONSTART);
                    end = page.SendScintilla(S::SCI_GETSELECTIONEND);
                    scopeEnd += moved;
                    lastStart = at;
                    lastEnd = end;
                }
            }
            // A box closed without an answer stops as Cancel does: nothing is replaced unasked.
            if (answer != msg::mrYes && answer != msg::mrNo && answer != msg::mrYesToAll)
                break;
            long next = backward ? at : end;
            if (answer == msg::mrYes || answer == msg::mrYesToAll) {
                page.SendScintilla(S::SCI_SETTARGETRANGE, at, end);
                page.SendScintilla(S::SCI_REPLACETARGET, static_cast<unsigned long>(replace.size()),
                                   replace.constData());
                const long newEnd = page.SendScintilla(S::SCI_GETTARGETEND);
                scopeEnd += newEnd - end;
                next = backward ? at : newEnd;
                lastStart = at;
                lastEnd = newEnd;
            }
            if (!all)
                break;
            from = next;
            if (!backward && end == at)
                ++from;  // an empty match cannot happen with plain text, but never loop
        }
    };
    // Replacements are one undoable change, told to the page's listeners once.
    if (doReplace)
        page.EditAsOneChange(run);
    else
        run();
    if (handled && doReplace && lastStart >= 0) {
        page.SendScintilla(S::SCI_SETSEL, lastStart, lastEnd);
        page.SendScintilla(S::SCI_SCROLLCARET);
    }
    return handled;
}

// ---- the commands ----

TSearchCommands::~TSearchCommands()
{
    delete m_find;
    delete m_replace;
}

int TSearchCommands::Search(TStreakSynEdit& page, const QString& findText, const QString& replaceText, int options)
{
    const int handled = SearchReplace(page, findText, replaceText, options);
    if (handled == 0)
        ShowMessageBox(edtext::Format(edtext::strMsgStringNotFound(), findText), msg::Information, msg::Bit(msg::OK));
    return handled;
}

bool TSearchCommands::Run(TStreakSynEdit& page, TfrmSearchBase& dialog, const std::function<QString()>& replaceText)
{
    if (dialog.isVisible())
        return false;
    const bool hasSelection = !page.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEMPTY);
    dialog.SetSelectedScope(hasSelection);
    int lineFrom, indexFrom, lineTo, indexTo;
    page.getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    if (hasSelection && lineFrom == lineTo)
        dialog.SetFindText(page.selectedText());
    else
        dialog.SetFindText(WordAtCaret(page));
    if (dialog.exec() == QDialog::Accepted)
        Search(page, dialog.FindText(), replaceText(), dialog.Options());
    LastSearch = TLastSearch{dialog.FindText().toStdString(), replaceText().toStdString(), dialog.Options()};
    PushComboHistory(dialog.cbxFind);
    return true;
}

void TSearchCommands::Find(TStreakSynEdit& page)
{
    if (!m_find)
        m_find = new TfrmFind(m_parent);
    Run(page, *m_find, [] { return QString(); });
}

void TSearchCommands::Replace(TStreakSynEdit& page)
{
    if (!m_replace)
        m_replace = new TfrmReplace(m_parent);
    if (Run(page, *m_replace, [this] { return m_replace->ReplaceText(); }))
        PushComboHistory(m_replace->cbxReplace);
}

void TSearchCommands::SearchAgain(TStreakSynEdit& page)
{
    if (LastSearch.FindText.empty())
        return;
    Search(page, QString::fromStdString(LastSearch.FindText), QString::fromStdString(LastSearch.ReplaceText),
           LastSearch.AgainOptions());
}

void TSearchCommands::GoTo(TStreakSynEdit& page)
{
    TfrmGoTo dialog(page.CaretLine(), m_parent);
    if (dialog.exec() != QDialog::Accepted || dialog.Target() <= 0)
        return;
    const int n = dialog.Target();
    if (n <= page.lines())
        page.SetCaretLineColumn(n, page.CaretColumn());
}
