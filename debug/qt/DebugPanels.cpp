#include "debug/qt/DebugPanels.h"

#include "debug/qt/DebugController.h"

#include <QHeaderView>

namespace {

constexpr int IdRole = Qt::UserRole;        // gdb's name of the row's variable object
constexpr int FetchedRole = Qt::UserRole + 1;  // how many children have been fetched
constexpr int TotalRole = Qt::UserRole + 2;    // how many children there are
constexpr int FrameRole = Qt::UserRole + 3;
constexpr int NumberRole = Qt::UserRole;       // a breakpoint's number

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

// ---- TCallStackPanel ----

TCallStackPanel::TCallStackPanel(TDebugController& controller, QWidget* parent)
    : QTreeWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("CallStackPanel"));
    setRootIsDecorated(false);
    setHeaderLabels({tr("Function"), tr("File"), tr("Line")});
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        Q_EMIT FrameChosen(indexOfTopLevelItem(item), item->data(1, Qt::UserRole).toString(), item->text(2).toInt());
    });
}

void TCallStackPanel::Refresh()
{
    if (!m_controller.IsStopped())
        return Show({});
    m_controller.Frames(this, [this](const std::vector<TDebugFrame>& frames) { Show(frames); });
}

void TCallStackPanel::Show(const std::vector<TDebugFrame>& frames)
{
    clear();
    for (const TDebugFrame& f : frames) {
        auto* item = new QTreeWidgetItem(this, {Q(f.Function), Q(f.File), f.Line ? QString::number(f.Line) : QString()});
        item->setData(1, Qt::UserRole, Q(f.FullName.empty() ? f.File : f.FullName));
    }
    Q_EMIT Refreshed();
}

// ---- TVariableTree ----

TVariableTree::TVariableTree(TDebugController& controller, QWidget* parent)
    : QTreeWidget(parent), m_controller(controller)
{
    setHeaderLabels({tr("Name"), tr("Value"), tr("Type")});
    header()->setSectionResizeMode(QHeaderView::Interactive);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (item->data(0, FetchedRole).toInt() == 0)
            FetchPage(item);
    });
    // The last row of a page fetches the next page.
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        if (item->data(0, IdRole).toString() == QLatin1String("more") && item->parent()) {
            QTreeWidgetItem* parent = item->parent();
            delete item;
            FetchPage(parent);
        }
    });
}

void TVariableTree::ReleaseObjects()
{
    for (const QString& id : m_objects)
        m_controller.DeleteVarObject(id);
    m_objects.clear();
}

void TVariableTree::ResetRows()
{
    ReleaseObjects();
    clear();
    ++m_generation;
    m_waiting = 0;
}

void TVariableTree::Answered()
{
    if (m_waiting > 0 && --m_waiting == 0)
        Q_EMIT Settled();
}

void TVariableTree::Fill(QTreeWidgetItem* item, const QString& name, const QString& value, const QString& type,
                         int frame, bool keepValue)
{
    item->setText(ColumnName, name);
    item->setText(ColumnValue, value);
    item->setText(ColumnType, type);
    item->setData(0, FrameRole, frame);
    if (!value.isEmpty() || !m_controller.IsStopped())
        return;
    const quint64 generation = m_generation;
    Sent();
    m_controller.CreateVarObject(
        name, frame, this, [this, item, generation, keepValue](const std::optional<TDebugVarObject>& object,
                                                              const QString& error) {
            if (!Current(generation)) {
                if (object)
                    m_controller.DeleteVarObject(Q(object->Id));
                return;
            }
            if (!object) {
                if (!keepValue)
                    item->setText(ColumnValue, error);
            } else {
                m_objects.append(Q(object->Id));
                if (!keepValue)
                    item->setText(ColumnValue, Q(object->Value));
                if (item->text(ColumnType).isEmpty())
                    item->setText(ColumnType, Q(object->Type));
                item->setData(0, IdRole, Q(object->Id));
                item->setData(0, TotalRole, object->Children);
                item->setData(0, FetchedRole, 0);
                if (object->Children > 0)
                    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            }
            Answered();
        });
}

void TVariableTree::FetchPage(QTreeWidgetItem* item)
{
    const QString id = item->data(0, IdRole).toString();
    const int fetched = item->data(0, FetchedRole).toInt();
    const int total = item->data(0, TotalRole).toInt();
    if (id.isEmpty() || fetched >= total || !m_controller.IsStopped())
        return;
    const int to = std::min(total, fetched + PageSize);
    // Taken at once, so that a second expansion does not ask again.
    item->setData(0, FetchedRole, to);
    const quint64 generation = m_generation;
    Sent();
    m_controller.VarChildren(id, fetched, to, this,
                             [this, item, generation, total, to](const std::vector<TDebugVarObject>& children) {
                                 if (!Current(generation))
                                     return;
                                 for (const TDebugVarObject& child : children) {
                                     auto* row = new QTreeWidgetItem(
                                         item, {Q(child.Expression), Q(child.Value), Q(child.Type)});
                                     row->setData(0, IdRole, Q(child.Id));
                                     row->setData(0, TotalRole, child.Children);
                                     row->setData(0, FetchedRole, 0);
                                     if (child.Children > 0)
                                         row->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
                                 }
                                 if (to < total) {
                                     auto* more = new QTreeWidgetItem(
                                         item, {tr("... %1 more (double-click)").arg(total - to)});
                                     more->setData(0, IdRole, QStringLiteral("more"));
                                 }
                                 Answered();
                             });
}

// ---- TLocalsPanel ----

TLocalsPanel::TLocalsPanel(TDebugController& controller, QWidget* parent) : TVariableTree(controller, parent)
{
    setObjectName(QStringLiteral("LocalsPanel"));
}

void TLocalsPanel::Refresh(int frame)
{
    if (!m_controller.IsStopped())
        return Show({}, frame);
    m_controller.Locals(frame, this, [this, frame](const std::vector<TDebugVariable>& variables) {
        Show(variables, frame);
    });
}

void TLocalsPanel::Show(const std::vector<TDebugVariable>& variables, int frame)
{
    // A step in the same frame of scalars only: the rows are kept and only their texts change, which
    // keeps stepping quick.
    bool same = m_controller.IsStopped() && topLevelItemCount() == int(variables.size());
    for (int i = 0; same && i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = topLevelItem(i);
        same = !variables[i].Value.empty() && row->data(0, IdRole).toString().isEmpty() &&
               row->data(0, FrameRole).toInt() == frame && row->text(ColumnName) == Q(variables[i].Name);
    }
    if (!same)
        ResetRows();
    if (!m_controller.IsStopped())
        return;
    QHash<QString, QString> values;
    for (size_t i = 0; i < variables.size(); ++i) {
        const TDebugVariable& v = variables[i];
        QTreeWidgetItem* item = same ? topLevelItem(int(i)) : new QTreeWidgetItem(this);
        const QString name = Q(v.Name);
        Fill(item, name, Q(v.Value), Q(v.Type), frame);
        values.insert(name, item->text(ColumnValue));
        // A value that changed since the last stop stands out.
        const bool changed = m_lastValues.contains(name) && m_lastValues.value(name) != item->text(ColumnValue);
        QFont font = item->font(ColumnValue);
        if (font.bold() != changed) {
            font.setBold(changed);
            item->setFont(ColumnValue, font);
        }
        item->setForeground(ColumnValue, changed ? QBrush(QColor(0xC0, 0x00, 0x00)) : QBrush());
    }
    m_lastValues = values;
}

void TLocalsPanel::Clear()
{
    ResetRows();
    m_lastValues.clear();
}

QTreeWidgetItem* TLocalsPanel::Row(const QString& name) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->text(ColumnName).compare(name, Qt::CaseInsensitive) == 0)
            return topLevelItem(i);
    return nullptr;
}

// ---- TWatchesPanel ----

TWatchesPanel::TWatchesPanel(TDebugController& controller, QWidget* parent) : TVariableTree(controller, parent)
{
    setObjectName(QStringLiteral("WatchesPanel"));
}

void TWatchesPanel::AddWatch(const QString& expression)
{
    const QString e = expression.trimmed();
    if (e.isEmpty() || m_watches.contains(e))
        return;
    m_watches.append(e);
    Refresh(topLevelItemCount() ? topLevelItem(0)->data(0, FrameRole).toInt() : 0);
}

void TWatchesPanel::RemoveWatch(const QString& expression)
{
    m_watches.removeAll(expression);
    Refresh(topLevelItemCount() ? topLevelItem(0)->data(0, FrameRole).toInt() : 0);
}

void TWatchesPanel::Refresh(int frame)
{
    ResetRows();
    const quint64 generation = Generation();
    for (const QString& e : m_watches) {
        auto* item = new QTreeWidgetItem(this);
        // Every watch gets a variable object, so that an array section opens like a local; the value shown
        // is gdb's whole print of it.
        Fill(item, e, QString(), QString(), frame, true);
        if (!m_controller.IsStopped())
            continue;
        Sent();
        m_controller.Evaluate(e, frame, this,
                              [this, item, generation](const std::optional<QString>& value, const QString& error) {
                                  if (!Current(generation))
                                      return;
                                  item->setText(ColumnValue, value ? *value : error);
                                  Answered();
                              });
    }
}

QTreeWidgetItem* TWatchesPanel::Row(const QString& expression) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->text(ColumnName) == expression)
            return topLevelItem(i);
    return nullptr;
}

// ---- TBreakpointsPanel ----

TBreakpointsPanel::TBreakpointsPanel(TDebugController& controller, QWidget* parent)
    : QTreeWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("BreakpointsPanel"));
    setRootIsDecorated(false);
    setHeaderLabels({tr("File"), tr("Line"), tr("Hits"), tr("Condition")});
    connect(this, &QTreeWidget::itemChanged, this, &TBreakpointsPanel::Changed);
}

void TBreakpointsPanel::Refresh()
{
    if (!m_controller.IsActive()) {
        clear();
        return;
    }
    m_controller.Breakpoints(this, [this](const std::vector<TDebugBreakpoint>& breakpoints) {
        m_filling = true;
        clear();
        for (const TDebugBreakpoint& b : breakpoints) {
            auto* item = new QTreeWidgetItem(this, {Q(b.File), QString::number(b.Line), QString::number(b.Hits),
                                                    Q(b.Condition)});
            item->setData(0, NumberRole, b.Number);
            item->setCheckState(0, b.Enabled ? Qt::Checked : Qt::Unchecked);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
        m_filling = false;
        Q_EMIT Refreshed();
    });
}

void TBreakpointsPanel::Changed(QTreeWidgetItem* item, int column)
{
    if (m_filling || !m_controller.IsActive())
        return;
    const int number = item->data(0, NumberRole).toInt();
    if (column == 0)
        m_controller.EnableBreakpoint(number, item->checkState(0) == Qt::Checked);
    else if (column == 3)
        m_controller.SetCondition(number, item->text(3));
}
