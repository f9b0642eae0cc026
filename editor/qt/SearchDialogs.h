#pragma once
#include "editor/SearchOptions.h"
#include "lang/qt/Translate.h"

#include "app/qt/FormBase.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QRadioButton;
class TStreakSynEdit;

// What the find and replace dialogs have in common: the text to find with its history, the options,
// direction, scope and origin (each dialog keeps its own set in the configuration), and the OK, Cancel
// and Help buttons.
class TfrmSearchBase : public TfrmDialogBase {
    Q_OBJECT
public:
    QString FindText() const;
    void SetFindText(const QString& text);
    void SetSelectedScope(bool selected);
    virtual int Options() const;
    QComboBox* cbxFind = nullptr;
    QCheckBox* chkCase = nullptr;
    QCheckBox* chkWords = nullptr;
    QRadioButton *rdbForward = nullptr, *rdbBackward = nullptr, *rdbGlobal = nullptr, *rdbSelectedText = nullptr,
                 *rdbFromCursor = nullptr, *rdbEntireScope = nullptr;

protected:
    // Where a dialog keeps its history and options.
    struct TSettingItems {
        int History, CaseSensitive, WholeWords, Direction, Scope, Origin;
    };
    // How the two dialogs differ in the common part.
    struct TLook {
        const char* Block;  // of the language template
        const char* Title;
        bool OnTab;  // the find dialog shows its one page on a tab
        const char* Forward;
        const char* FromCursor;
        TSettingItems Items;
    };
    TfrmSearchBase(QWidget* parent, const TLook& look);
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    // Binds the common components to the dialog's block of the language template.
    void BindTranslation(const std::string& prefix);
    void LoadSettings();
    void StoreSettings();

    TFormTranslation m_translation;
    QWidget* m_page = nullptr;
    class QGridLayout* m_grid = nullptr;
    class QDialogButtonBox* m_buttons = nullptr;

private:
    void Build(const TLook& look);
    const TSettingItems m_items;
    class QLabel* m_findLabel = nullptr;
    class QGroupBox *m_options = nullptr, *m_direction = nullptr, *m_scope = nullptr, *m_origin = nullptr;
    class QPushButton *m_ok = nullptr, *m_cancel = nullptr, *m_help = nullptr;
};

// "Find Text": the find dialog, kept for the whole run; its history and options live in the configuration.
class TfrmFind : public TfrmSearchBase {
    Q_OBJECT
public:
    explicit TfrmFind(QWidget* parent = nullptr);
    ~TfrmFind() override;  // stores history and options
};

// "Replace Text": adds the replace text, prompting and "Replace &All".
class TfrmReplace : public TfrmSearchBase {
    Q_OBJECT
public:
    explicit TfrmReplace(QWidget* parent = nullptr);
    ~TfrmReplace() override;  // stores history and options
    QString ReplaceText() const;
    void SetReplaceText(const QString& text);
    int Options() const override;
    QComboBox* cbxReplace = nullptr;
    QCheckBox* chkPrompt = nullptr;
    class QPushButton* btnReplace = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_replaceAll = false;
};

// "Go to Line Number": one use; the target line, or 0 when closed without one.
class TfrmGoTo : public TfrmDialogBase {
    Q_OBJECT
public:
    TfrmGoTo(int currentLine, QWidget* parent = nullptr);
    int Target() const { return m_target; }
    QComboBox* cbxGoTo = nullptr;
    void accept() override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int m_target = 0;
    TFormTranslation m_translation{"Goto"};
};

// The Search menu's commands on one page: find, replace, search again, go to.
class TSearchCommands {
public:
    explicit TSearchCommands(QWidget* parent) : m_parent(parent) {}
    ~TSearchCommands();
    void Find(TStreakSynEdit& page);
    void Replace(TStreakSynEdit& page);
    void SearchAgain(TStreakSynEdit& page);
    void GoTo(TStreakSynEdit& page);
    // Runs a search; shows the not-found message when nothing was handled. Returns the matches handled.
    int Search(TStreakSynEdit& page, const QString& findText, const QString& replaceText, int options);
    TLastSearch LastSearch;
    TfrmFind* FindDialog() const { return m_find; }
    TfrmReplace* ReplaceDialog() const { return m_replace; }

private:
    // Shows the dialog preset from the page and runs the search it was closed with; false when it was open
    // already.
    bool Run(TStreakSynEdit& page, TfrmSearchBase& dialog, const std::function<QString()>& replaceText);
    QWidget* m_parent;
    TfrmFind* m_find = nullptr;
    TfrmReplace* m_replace = nullptr;
};

// The page's search and replace: from the caret (or the scope's start, or its end backward), within the
// selection with soSelectedOnly; a match is selected. Returns the number of matches handled.
int SearchReplace(TStreakSynEdit& page, const QString& findText, const QString& replaceText, int options);

// The word at the caret, by the page's word characters.
QString WordAtCaret(TStreakSynEdit& page);
