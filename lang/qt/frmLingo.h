#pragma once
// The language selector window.
#include "lang/Parlex.h"
#include "lang/qt/Translate.h"

#include "app/qt/FormBase.h"

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The language selector: the built-in language and every language file of the listed folders, with a live
// preview of the selected language on the selector itself and a hint that shows a file's "INFO" block.
class TfrmLingo : public TfrmDialogBase {
    Q_OBJECT
public:
    explicit TfrmLingo(QWidget* parent = nullptr);
    ~TfrmLingo() override;

    // Lists every "*.prlx" file of the folder whose first block is "INFO". The language in use, or else
    // a file whose LangID names the user's language, is selected. True when a file was listed.
    bool ListFolder(const std::string& folder);

    // The selected language file's full path; empty for the built-in language.
    std::string ChosenFile() const;

    // The user's language identifier used for preselection (from the locale at creation).
    int UserLanguageId() const { return m_userLanguageId; }
    void SetUserLanguageId(int id) { m_userLanguageId = id; }

    // The hint text of an entry: its "INFO" keys with the current labels; empty for the built-in entry.
    QString HintFor(const QTreeWidgetItem* item) const;

    QTreeWidget* Tree() const { return m_tree; }
    QPushButton* OKButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ApplyLanguage(TApplyLanguageEvent& e);
    void Preview();
    void ShowHintFor(QTreeWidgetItem* item);
    const TParlexItem* InfoOf(const QTreeWidgetItem* item) const;

    TFormTranslation m_translation{"Language"};
    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_please = nullptr;
    QLabel* m_available = nullptr;
    QTreeWidget* m_tree = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;

    std::vector<std::unique_ptr<TParlexItem>> m_infos;  // entry i + 1 owns m_infos[i]
    TParlex m_preview;
    std::string m_previewed;
    bool m_hasPreview = false;
    QString m_treeHint;
    QTreeWidgetItem* m_hintItem = nullptr;
    int m_userLanguageId;
};
