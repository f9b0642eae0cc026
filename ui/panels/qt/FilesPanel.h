#pragma once
// The Files panel: the open projects and their entries as a tree.
#include <QAbstractItemModel>
#include <QTreeView>

#include <memory>
#include <vector>

class IActions;
class IActivePage;
class QTimer;
class TCustomSource;
class TProject;
class TProjectManager;

// What the Files panel's own commands have done with the entries (the File commands do it, with their
// questions and dialogs).
class IFilesPanelCommands {
public:
    virtual ~IFilesPanelCommands() = default;
    // Gives the entry its page and brings it to the front.
    virtual void OpenEntry(TCustomSource* entry) = 0;
    virtual bool SaveEntry(TCustomSource* entry, bool askName) = 0;
    // The file dialog for files to add to the project.
    virtual void AddFilesTo(TProject* project) = 0;
    virtual void RemoveSources(TProject* project, const std::vector<TCustomSource*>& entries) = 0;
};

// The open projects and their entries as a tree: a named project's file on top with its sources below,
// loose files at the top level. It follows the project model's events node by node; texts, icons, bold
// and grey are read from the entries whenever the view paints.
class TFilesModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // page: whose active entry is shown bold among the loose files (none: no entry is).
    explicit TFilesModel(const IActivePage* page = nullptr, QObject* parent = nullptr);
    ~TFilesModel() override;

    // The project model's events.
    void SourceAdded(TCustomSource* entry);
    void SourceRemoved(TCustomSource* entry);
    void ProjectRemoved(TProject* project);
    // The entries stop pointing at the nodes (while they still exist).
    void ForgetEntries();

    TCustomSource* EntryAt(const QModelIndex& index) const;
    QModelIndex IndexOf(const TCustomSource* entry) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct TNode {
        TCustomSource* Entry = nullptr;
        TNode* Parent = nullptr;
        std::vector<std::unique_ptr<TNode>> Children;
    };
    QModelIndex IndexOfNode(const TNode* node) const;
    TNode* Find(TNode& from, const TCustomSource* entry) const;
    static void Forget(TNode& node);
    const IActivePage* m_page;
    TNode m_root;
};

// The Files panel's tree (trvFiles) with its context menu popFileView and the panel's commands.
class TFilesPanel : public QTreeView {
    Q_OBJECT
public:
    TFilesPanel(IFilesPanelCommands& commands, IActions& actions, const IActivePage& page, QWidget* parent);
    ~TFilesPanel() override;

    TFilesModel& Model() { return *m_model; }
    // The selected node's entry; none when nothing is selected.
    TCustomSource* SelectedEntry() const;
    // Selects the entry's node, centred; nothing when it has none.
    void SelectEntry(TCustomSource* entry);

    // The commands, as the context menu runs them.
    void OpenSelected();
    void CloseSelected();
    void ActivateSelected();
    void AddToSelectedProject();
    void RemoveFromProject();
    // "Remove...": a checklist of the selected project's sources; the ticked ones leave the project.
    void RemoveChosenSources();
    // The same checklist for any project (the active one for the Project menu's command).
    void RemoveChosenSourcesOf(TProject* project);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ConnectActions(IActions& actions);
    TCustomSource* ActiveEntry() const;
    // The checklist of the project's sources; the ticked ones, none on Cancel.
    static std::vector<TCustomSource*> ChooseSources(QWidget* parent, const QString& title, TProject& project);
    void RepaintWhenStatesChange();
    // A cheap fingerprint of the states that painting reads (bold, grey, names).
    quint64 States() const;
    IFilesPanelCommands& m_commands;
    IActions& m_actions;
    const IActivePage& m_page;
    TFilesModel* m_model;
    QTimer* m_repaint = nullptr;
    quint64 m_states = 0;  // as last painted
};
