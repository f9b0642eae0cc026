#pragma once
#include "editor/SearchOptions.h"
#include "lang/qt/Translate.h"

#include "app/qt/FormBase.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QRadioButton;
class TStreakSynEdit;

// "Find Text": the find dialog, kept for the whole run; its history and options live in the configuration.
class TfrmFind : public TfrmDialogBase {
    Q_OBJECT
public:
    explicit TfrmFind(QWidget* parent = nullptr);
    ~TfrmFind() override;  // stores history and options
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
    TfrmFind(QWidget* parent, bool replace);
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    // Binds the dialog's components to its block of the language template.
    void BindTranslation(const std::string& prefix);
    TFormTranslation m_translation;
    QWidget* m_page = nullptr;
    class QLabel* m_findLabel = nullptr;
    class QGroupBox *m_options = nullptr, *m_direction = nullptr, *m_scope = nullptr, *m_origin = nullptr;
    class QPushButton *m_ok = nullptr, *m_cancel = nullptr, *m_help = nullptr;
    void Build(bool replace);
    void LoadSettings();
    void StoreSettings();
    // Where the dialog keeps its history and options: the find dialog and the replace dialog have a set each.
    struct TSettingItems {
        int History, CaseSensitive, WholeWords, Direction, Scope, Origin;
    };
    static const TSettingItems FindItems, ReplaceItems;
    const TSettingItems* m_items = &FindItems;
    class QGridLayout* m_grid = nullptr;
    class QDialogButtonBox* m_buttons = nullptr;
};

// "Replace Text": adds the replace text, prompting and "Replace &All".
class TfrmReplace : public TfrmFind {
    Q_OBJECT
public:
    explicit TfrmReplace(QWidget* parent = nullptr);
    ~TfrmReplace() override;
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
    void Preset(TStreakSynEdit& page, TfrmFind& dialog);
    QWidget* m_parent;
    TfrmFind* m_find = nullptr;
    TfrmReplace* m_replace = nullptr;
};

// The page's search and replace: from the caret (or the scope's start, or its end backward), within the
// selection with soSelectedOnly; a match is selected. Returns the number of matches handled.
int SearchReplace(TStreakSynEdit& page, const QString& findText, const QString& replaceText, int options);

// The word at the caret, by the page's word characters.
QString WordAtCaret(TStreakSynEdit& page);
