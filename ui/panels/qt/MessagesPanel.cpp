// The Messages panel.
#include "ui/panels/qt/MessagesPanel.h"

#include "ui/panels/qt/PanelCommand.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// A small black triangle pointing right, and an empty image of the same size so that texts stay aligned.
QIcon Arrow(bool filled)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    if (filled) {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        const QPointF points[3] = {{5, 3}, {12, 8}, {5, 13}};
        p.drawPolygon(points, 3);
    }
    return QIcon(pixmap);
}

}  // namespace

TMessagesModel::TMessagesModel(QObject* parent) : QAbstractItemModel(parent), m_arrow(Arrow(true)), m_blank(Arrow(false)) {}

int TMessagesModel::Add(int parent, const TMessageRecord& record)
{
    if (m_list.Updating())
        return m_list.Add(parent, record);
    const int row = m_list.InsertPosition(parent, record);
    beginInsertRows(IndexOf(parent), row, row);
    const int id = m_list.Add(parent, record);
    endInsertRows();
    return id;
}

void TMessagesModel::BeginUpdate()
{
    if (!m_list.Updating())
        beginResetModel();
    m_list.BeginUpdate();
}

void TMessagesModel::EndUpdate()
{
    if (!m_list.Updating())
        return;
    m_list.EndUpdate();
    if (!m_list.Updating())
        endResetModel();
}

void TMessagesModel::Clear()
{
    const bool updating = m_list.Updating();
    if (!updating)
        beginResetModel();
    m_list.Clear();
    m_selected = TMessageList::Root;
    if (!updating)
        endResetModel();
}

QModelIndex TMessagesModel::IndexOf(int id) const
{
    return id == TMessageList::Root ? QModelIndex() : createIndex(m_list.RowOf(id), 0, quintptr(id));
}

void TMessagesModel::SetSelected(int id)
{
    const int old = m_selected;
    m_selected = id;
    for (int changed : {old, id})
        if (changed != TMessageList::Root && changed < m_list.NodeCount() && !m_list.Updating()) {
            const QModelIndex i = IndexOf(changed);
            Q_EMIT dataChanged(i, i, {Qt::DecorationRole});
        }
}

QModelIndex TMessagesModel::index(int row, int column, const QModelIndex& parent) const
{
    const std::vector<int>& children = m_list.Children(IdOf(parent));
    if (column != 0 || row < 0 || row >= static_cast<int>(children.size()))
        return {};
    return createIndex(row, 0, quintptr(children[static_cast<size_t>(row)]));
}

QModelIndex TMessagesModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    return IndexOf(m_list.Node(IdOf(child)).Parent);
}

int TMessagesModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(m_list.Children(IdOf(parent)).size());
}

int TMessagesModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TMessagesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int id = IdOf(index);
    if (role == Qt::DisplayRole) {
        const std::string& text = m_list.Node(id).Record.Text;
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    if (role == Qt::DecorationRole)
        return id == m_selected ? m_arrow : m_blank;
    return {};
}

TMessagesPanel::TMessagesPanel(QWidget* parent) : QWidget(parent), m_model(new TMessagesModel(this))
{
    setObjectName("MessagesPanel");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    trvMessages = new QTreeView(this);
    trvMessages->setObjectName("trvMessages");
    trvMessages->setModel(m_model);
    trvMessages->setFrameShape(QFrame::NoFrame);
    trvMessages->setHeaderHidden(true);
    trvMessages->setUniformRowHeights(true);
    trvMessages->setSelectionBehavior(QAbstractItemView::SelectRows);
    trvMessages->setSelectionMode(QAbstractItemView::SingleSelection);
    trvMessages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    trvMessages->setToolTip("Double click to see the error\nRight click for the context menu");
    layout->addWidget(trvMessages);

    popMessages = new QMenu(this);
    popMessages->setObjectName("popMessages");
    actCopyMessagesToClipborad =
        AddPanelCommand(this, popMessages, "actCopyMessagesToClipborad", [this] { CopyToClipboard(); });
    actClearMessages = AddPanelCommand(this, popMessages, "actClearMessages", [this] { Clear(); });

    trvMessages->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(trvMessages, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A right click selects the node under the mouse.
        const QModelIndex under = trvMessages->indexAt(at);
        if (under.isValid())
            trvMessages->setCurrentIndex(under);
        UpdateActions();
        popMessages->popup(trvMessages->viewport()->mapToGlobal(at));
    });
    connect(trvMessages->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                m_model->SetSelected(TMessagesModel::IdOf(current));
                if (m_autoExpand && current.isValid())
                    trvMessages->expand(current);
            });
    connect(trvMessages, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) { Navigate(index); });
    // Return leads to the selected message's line as a double click does, for those who walk the tree by keys.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), trvMessages, nullptr, nullptr, Qt::WidgetShortcut),
                &QShortcut::activated, this, [this] { Navigate(trvMessages->currentIndex()); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { UpdateActions(); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { UpdateActions(); });
    UpdateActions();
}

void TMessagesPanel::UpdateActions()
{
    const bool any = TopLevelCount() > 0;
    actCopyMessagesToClipborad->setEnabled(any);
    actClearMessages->setEnabled(any);
}

void TMessagesPanel::BeginMessages()
{
    if (ActiveTarget)
        m_model->List().SetActive(ActiveTarget());
    m_model->BeginUpdate();
}

void* TMessagesPanel::AddMessage(void* parent, const TMessageRecord& record)
{
    const int parentId = parent ? static_cast<int>(reinterpret_cast<quintptr>(parent)) - 1 : TMessageList::Root;
    if (parentId >= m_model->List().NodeCount())
        return nullptr;
    if (!m_model->List().Updating() && ActiveTarget)
        m_model->List().SetActive(ActiveTarget());
    return reinterpret_cast<void*>(quintptr(m_model->Add(parentId, record) + 1));
}

void TMessagesPanel::EndMessages()
{
    if (ActiveTarget)
        m_model->List().SetActive(ActiveTarget());
    m_model->EndUpdate();
}

void TMessagesPanel::Clear()
{
    m_model->Clear();
    UpdateActions();
}

void TMessagesPanel::CopyToClipboard()
{
    QApplication::clipboard()->setText(QString::fromStdString(CopyText()));
}

void TMessagesPanel::Navigate(const QModelIndex& index)
{
    const QModelIndex current = index.isValid() ? index : trvMessages->currentIndex();
    if (!current.isValid() || !OnNavigate)
        return;
    OnNavigate(m_model->List().Node(TMessagesModel::IdOf(current)).Record);
}
