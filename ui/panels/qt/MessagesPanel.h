#pragma once
// The Messages panel: the analyser's diagnostics of the last build as a tree of value records.
#include "ui/panels/MessageList.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QTreeView;

// The tree's model over the message list. Inside an update the view is told nothing until its end, so
// that many messages cost one sort and one refresh.
class TMessagesModel : public QAbstractItemModel {
public:
    explicit TMessagesModel(QObject* parent = nullptr);

    int Add(int parent, const TMessageRecord& record);
    void BeginUpdate();
    void EndUpdate();
    void Clear();
    TMessageList& List() { return m_list; }
    const TMessageList& List() const { return m_list; }
    static int IdOf(const QModelIndex& index) { return index.isValid() ? static_cast<int>(index.internalId()) : TMessageList::Root; }
    QModelIndex IndexOf(int id) const;
    // The node that shows the arrow.
    void SetSelected(int id);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    TMessageList m_list;
    QIcon m_arrow, m_blank;
    int m_selected = TMessageList::Root;
};

class TMessagesPanel : public QWidget {
public:
    explicit TMessagesPanel(QWidget* parent = nullptr);

    // The build's calls: nodes are handles (id + 1), none for the top level.
    void BeginMessages();
    void* AddMessage(void* parent, const TMessageRecord& record);
    void EndMessages();
    void Clear();
    int TopLevelCount() const { return m_model->List().TopLevelCount(); }
    std::string CopyText() const { return m_model->List().CopyText(); }
    void CopyToClipboard();
    // Item 26: expand the focused node.
    void SetAutoExpand(bool on) { m_autoExpand = on; }
    // Whose messages come first: the active page's file and editor window, asked when the order is made.
    std::function<TMessageList::TActive()> ActiveTarget;
    // A double click on a node with a record.
    std::function<void(const TMessageRecord&)> OnNavigate;

    TMessagesModel* Model() const { return m_model; }
    QTreeView* trvMessages;
    QMenu* popMessages;
    QAction* actCopyMessagesToClipborad;
    QAction* actClearMessages;

private:
    void UpdateActions();
    void Navigate(const QModelIndex& index);

    TMessagesModel* m_model;
    bool m_autoExpand = true;
};
