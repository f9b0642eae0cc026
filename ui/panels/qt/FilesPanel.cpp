// The Files panel.
#include "ui/panels/qt/FilesPanel.h"

#include "app/qt/AppIcons.h"
#include "app/qt/FileNameText.h"
#include "app/qt/MessageBoxes.h"
#include "project/ProjectModel.h"
#include "ui/commands/CommandTable.h"
#include "ui/host/qt/MainHost.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QListWidget>
#include <QMenu>
#include <QPaintEvent>
#include <QPalette>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

bool IsProjectFileEntry(const TCustomSource* entry) { return dynamic_cast<const TProjectSource*>(entry) != nullptr; }

}  // namespace

// ---- model ----

TFilesModel::TFilesModel(const IActivePage* page, QObject* parent) : QAbstractItemModel(parent), m_page(page) {}

// The entries may be gone by now (the model is told nothing while the project manager goes).
TFilesModel::~TFilesModel() = default;

void TFilesModel::ForgetEntries() { Forget(m_root); }

void TFilesModel::Forget(TNode& node)
{
    if (node.Entry)
        node.Entry->ViewNode = nullptr;
    for (auto& child : node.Children)
        Forget(*child);
}

void TFilesModel::SourceAdded(TCustomSource* entry)
{
    TProject* project = entry->Project();
    const bool projectFile = IsProjectFileEntry(entry);
    // The stand-alone project's own file is no node.
    if (projectFile && (!project || project->StandAlone()))
        return;
    TNode* parent = &m_root;
    if (!projectFile && project && project->ProjectSource() && project->ProjectSource()->ViewNode)
        parent = static_cast<TNode*>(project->ProjectSource()->ViewNode);
    const int row = int(parent->Children.size());
    beginInsertRows(IndexOfNode(parent), row, row);
    auto node = std::make_unique<TNode>();
    node->Entry = entry;
    node->Parent = parent;
    entry->ViewNode = node.get();
    parent->Children.push_back(std::move(node));
    endInsertRows();
}

void TFilesModel::SourceRemoved(TCustomSource* entry)
{
    // The entry keeps its node: no walk over the whole tree for each of many removals.
    auto* node = static_cast<TNode*>(entry->ViewNode);
    if (!node || node->Entry != entry)
        node = Find(m_root, entry);
    if (!node)
        return;
    TNode* parent = node->Parent;
    // Sources go from the last to the first (closing a project, removing several): look from the end.
    int row = int(parent->Children.size()) - 1;
    while (row > 0 && parent->Children[row].get() != node)
        --row;
    beginRemoveRows(IndexOfNode(parent), row, row);
    Forget(*node);
    parent->Children.erase(parent->Children.begin() + row);
    endRemoveRows();
}

void TFilesModel::ProjectRemoved(TProject* project)
{
    if (project && project->ProjectSource())
        SourceRemoved(project->ProjectSource());
}

TFilesModel::TNode* TFilesModel::Find(TNode& from, const TCustomSource* entry) const
{
    for (auto& child : from.Children) {
        if (child->Entry == entry)
            return child.get();
        if (TNode* found = Find(*child, entry))
            return found;
    }
    return nullptr;
}

TCustomSource* TFilesModel::EntryAt(const QModelIndex& index) const
{
    // The entries go with the project manager, which tells the model nothing as it goes; a paint while the
    // main window closes (its running builds let the event loop turn) must not read them.
    if (!ProjectManager || !index.isValid())
        return nullptr;
    return static_cast<TNode*>(index.internalPointer())->Entry;
}

QModelIndex TFilesModel::IndexOf(const TCustomSource* entry) const
{
    if (!entry)
        return {};
    return IndexOfNode(Find(const_cast<TNode&>(m_root), entry));
}

QModelIndex TFilesModel::IndexOfNode(const TNode* node) const
{
    if (!node || node == &m_root)
        return {};
    const auto& siblings = node->Parent->Children;
    for (size_t row = 0; row < siblings.size(); ++row)
        if (siblings[row].get() == node)
            return createIndex(int(row), 0, const_cast<TNode*>(node));
    return {};
}

QModelIndex TFilesModel::index(int row, int column, const QModelIndex& parent) const
{
    const TNode* p = parent.isValid() ? static_cast<TNode*>(parent.internalPointer()) : &m_root;
    if (column != 0 || row < 0 || row >= int(p->Children.size()))
        return {};
    return createIndex(row, 0, p->Children[row].get());
}

QModelIndex TFilesModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    return IndexOfNode(static_cast<TNode*>(child.internalPointer())->Parent);
}

int TFilesModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    const TNode* p = parent.isValid() ? static_cast<TNode*>(parent.internalPointer()) : &m_root;
    return int(p->Children.size());
}

QVariant TFilesModel::data(const QModelIndex& index, int role) const
{
    const TCustomSource* entry = EntryAt(index);
    if (!entry)
        return {};
    const bool projectFile = IsProjectFileEntry(entry);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // A name that is not valid UTF-8 shows with replacement characters; the entry keeps its bytes.
        return FileNameShown(role == Qt::DisplayRole ? entry->DisplayName() : entry->FileName());
    case Qt::DecorationRole:
        return projectFile ? VelmoMainIcon() : VelmoSourceIcon();
    case Qt::FontRole: {
        const TProject* active = ProjectManager ? ProjectManager->ActiveProject() : nullptr;
        const bool bold = active && ((!active->StandAlone() && entry->Project() == active) ||
                                     (active->StandAlone() && m_page && entry == m_page->ActiveEntry()));
        if (!bold)
            return {};
        QFont font;
        font.setBold(true);
        return font;
    }
    case Qt::ForegroundRole:
        // A source listed in its project but not open.
        if (!projectFile && !entry->Page())
            return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        return {};
    default:
        return {};
    }
}

// ---- panel ----

TFilesPanel::TFilesPanel(IFilesPanelCommands& commands, IActions& actions, const IActivePage& page, QWidget* parent)
    : QTreeView(parent), m_commands(commands), m_actions(actions), m_page(page), m_model(new TFilesModel(&page, this))
{
    setObjectName("trvFiles");
    setModel(m_model);
    setHeaderHidden(true);
    setFrameShape(QFrame::NoFrame);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(true);
    setToolTip("Left click on item to see the source file\nRight click on item for the context menu");
    // A new project shows its sources.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent) {
        if (parent.isValid())
            expand(parent);
    });
    connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        TCustomSource* entry = m_model->EntryAt(index);
        if (entry && !IsProjectFileEntry(entry) && entry != ActiveEntry())
            m_commands.OpenEntry(entry);
    });
    // Bold and grey follow what the model does without a structural change: repaint when they may have.
    m_repaint = new QTimer(this);
    m_repaint->setObjectName("statesCheck");
    m_repaint->setInterval(200);
    connect(m_repaint, &QTimer::timeout, this, &TFilesPanel::RepaintWhenStatesChange);
    m_repaint->start();
    ConnectActions(actions);
}

TFilesPanel::~TFilesPanel()
{
    // A model that outlives the tree stops being told.
    if (ProjectManager) {
        m_model->ForgetEntries();
        ProjectManager->OnSourceAdded = nullptr;
        ProjectManager->OnSourceRemoved = nullptr;
        ProjectManager->OnProjectRemoved = nullptr;
    }
}

quint64 TFilesPanel::States() const
{
    if (!ProjectManager)
        return 0;
    quint64 h = quint64(reinterpret_cast<quintptr>(ProjectManager->ActiveProject())) * 31 +
                quint64(reinterpret_cast<quintptr>(ActiveEntry()));
    for (int p = 0; p < ProjectManager->ProjectCount(); ++p) {
        TProject* project = ProjectManager->ProjectAt(p);
        h = h * 131 + std::hash<std::string>()(project->ProjectSource()->DisplayName());
        for (TSource* source : project->Sources())
            h = h * 131 + (source->Page() ? 1 : 2) + std::hash<std::string>()(source->DisplayName());
    }
    return h;
}

void TFilesPanel::RepaintWhenStatesChange()
{
    if (ProjectManager && States() != m_states)
        viewport()->update();
}

void TFilesPanel::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    // Compared with what was painted in whole, not with the last check: the first check after the first
    // paint found a change from nothing and painted the panel again, a fifth of a second after the window
    // appeared. A part painted says nothing of the rest.
    if (event->rect().contains(viewport()->rect()))
        m_states = States();
}

TCustomSource* TFilesPanel::SelectedEntry() const
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    return rows.isEmpty() ? nullptr : m_model->EntryAt(rows.first());
}

void TFilesPanel::SelectEntry(TCustomSource* entry)
{
    if (!entry || !entry->ViewNode)
        return;
    const QModelIndex index = m_model->IndexOf(entry);
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TFilesPanel::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    // Only a click on a node opens the menu.
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    if (QMenu* menu = m_actions.Popup("popFileView"))
        menu->exec(event->globalPos());
}

void TFilesPanel::OpenSelected()
{
    if (TCustomSource* entry = SelectedEntry(); entry && !IsProjectFileEntry(entry))
        m_commands.OpenEntry(entry);
}

void TFilesPanel::CloseSelected()
{
    if (TCustomSource* entry = SelectedEntry()) {
        bool dontAsk = false;
        entry->Close(dontAsk, true);
    }
}

void TFilesPanel::ActivateSelected()
{
    TCustomSource* entry = SelectedEntry();
    if (!entry || !entry->Project())
        return;
    ProjectManager->SetActiveProject(entry->Project());
    if (ProjectManager->ActiveProject()->StandAlone() && entry->PageWindow()) {
        entry->PageWindow()->Activate();
        entry->PageWindow()->ShowEntry(entry);
    }
    viewport()->update();
}

void TFilesPanel::AddToSelectedProject()
{
    if (TCustomSource* entry = SelectedEntry(); entry && entry->Project())
        m_commands.AddFilesTo(entry->Project());
}

void TFilesPanel::RemoveFromProject()
{
    TCustomSource* entry = SelectedEntry();
    if (!entry || IsProjectFileEntry(entry) || !entry->Project() || entry->Project()->StandAlone())
        return;
    bool dontAsk = false;
    entry->Project()->RemoveSource(entry, dontAsk);
}

void TFilesPanel::RemoveChosenSources()
{
    TCustomSource* entry = SelectedEntry();
    if (entry && IsProjectFileEntry(entry))
        RemoveChosenSourcesOf(entry->Project());
}

void TFilesPanel::RemoveChosenSourcesOf(TProject* project)
{
    if (!project || project->SourceCount() == 0)
        return;
    QAction* caption = m_actions.Action("actRemoveFromProject2");
    const std::vector<TCustomSource*> chosen =
        ChooseSources(window(), caption ? caption->text().remove('&') : QString(), *project);
    // Only once the dialog has gone: a removed source may take its editor window with it.
    m_commands.RemoveSources(project, chosen);
}

std::vector<TCustomSource*> TFilesPanel::ChooseSources(QWidget* parent, const QString& title, TProject& project)
{
    QDialog dialog(parent);
    dialog.setObjectName("dlgRemoveSources");
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->setObjectName("lstSources");
    for (TSource* source : project.Sources()) {
        auto* item = new QListWidgetItem(FileNameShown(source->DisplayName()), list);
        item->setToolTip(FileNameShown(source->FileName()));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    std::vector<TCustomSource*> chosen;
    if (dialog.exec() != QDialog::Accepted)
        return chosen;
    // Taken before any leaves: removing one changes the project's list.
    for (int i = 0; i < list->count() && i < project.SourceCount(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            chosen.push_back(project.SourceAt(i));
    return chosen;
}

TCustomSource* TFilesPanel::ActiveEntry() const { return m_page.ActiveEntry(); }

void TFilesPanel::ConnectActions(IActions& actionsRef)
{
    IActions* catalogue = &actionsRef;
    const auto on = [this, catalogue](const char* id, void (TFilesPanel::*slot)()) {
        if (QAction* action = catalogue->Action(id))
            connect(action, &QAction::triggered, this, slot);
    };
    on("actOpen2", &TFilesPanel::OpenSelected);
    on("actClose2", &TFilesPanel::CloseSelected);
    on("actActivate", &TFilesPanel::ActivateSelected);
    on("actAdd", &TFilesPanel::AddToSelectedProject);
    on("actRemove", &TFilesPanel::RemoveChosenSources);
    on("actRemoveFromProject2", &TFilesPanel::RemoveFromProject);
    connect(catalogue->Action("actSave2"), &QAction::triggered, this, [this] {
        if (TCustomSource* entry = SelectedEntry())
            m_commands.SaveEntry(entry, false);
    });
    connect(catalogue->Action("actSaveAs2"), &QAction::triggered, this, [this] {
        if (TCustomSource* entry = SelectedEntry())
            m_commands.SaveEntry(entry, true);
    });

    catalogue->SetFact(TRule::FilesSelection, [this] { return SelectedEntry() != nullptr; });
    catalogue->SetVisible("actOpen2", [this] {
        TCustomSource* entry = SelectedEntry();
        return entry && !IsProjectFileEntry(entry) && entry != ActiveEntry();
    });
    catalogue->SetVisible("actActivate", [this] {
        TCustomSource* entry = SelectedEntry();
        if (!entry || !entry->Project() || !ProjectManager)
            return false;
        TProject* active = ProjectManager->ActiveProject();
        if (IsProjectFileEntry(entry))
            return entry->Project() != active;
        return entry->Project()->StandAlone() && (!active->StandAlone() || entry != ActiveEntry());
    });
    const auto onProjectNode = [this] {
        TCustomSource* entry = SelectedEntry();
        return entry && IsProjectFileEntry(entry);
    };
    catalogue->SetVisible("actAdd", onProjectNode);
    catalogue->SetVisible("actRemove", onProjectNode);
    catalogue->SetVisible("actRemoveFromProject2", [this] {
        TCustomSource* entry = SelectedEntry();
        return entry && !IsProjectFileEntry(entry) && entry->Project() && !entry->Project()->StandAlone();
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [catalogue] { catalogue->ScheduleUpdate(); });
}
