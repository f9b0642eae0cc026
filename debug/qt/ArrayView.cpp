#include "debug/qt/ArrayView.h"

#include "debug/qt/DebugController.h"

#include <QChart>
#include <QChartView>
#include <QAbstractAxis>
#include <QColor>
#include <QLineSeries>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// A blue-to-red scale for a value between low and high.
QColor Shade(double value, double low, double high)
{
    const double t = high > low ? (value - low) / (high - low) : 0.5;
    return QColor::fromHsvF(0.66 * (1.0 - t), 0.45, 1.0);
}

}  // namespace

TArrayModel::TArrayModel(TDebugController& controller, const QString& expression, int frame, QObject* parent)
    : QAbstractTableModel(parent), m_controller(controller), m_expression(expression), m_frame(frame)
{
}

TArrayModel::~TArrayModel()
{
    Release();
}

void TArrayModel::Release()
{
    if (!m_root.isEmpty() && m_controller.IsActive())
        m_controller.Session().DeleteVarObject(m_root.toStdString());
    m_root.clear();
    m_columnObjects.clear();
    m_pages.clear();
    m_range = false;
}

bool TArrayModel::Load(QString* error)
{
    beginResetModel();
    Release();
    m_bounds.clear();
    bool ok = false;
    std::string why = "the program is not stopped";
    if (m_controller.IsStopped()) {
        if (auto object = m_controller.Session().CreateVarObject(m_expression.toStdString(), m_frame, &why)) {
            m_root = Q(object->Id);
            for (const auto& b : FortranArrayBounds(object->Type))
                m_bounds.append(b);
            ok = Rank() == 1 || Rank() == 2;
            if (!ok)
                why = Rank() == 0 ? "'" + m_expression.toStdString() + "' is no array of known bounds (" +
                                        object->Type + ")"
                                  : "only arrays of one or two dimensions are shown";
        }
    }
    if (!ok)
        m_bounds.clear();
    endResetModel();
    if (!ok && error)
        *error = Q(why);
    return ok;
}

int TArrayModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || m_bounds.isEmpty() ? 0 : int(m_bounds[0].second - m_bounds[0].first + 1);
}

int TArrayModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || m_bounds.isEmpty())
        return 0;
    return Rank() == 1 ? 1 : int(m_bounds[1].second - m_bounds[1].first + 1);
}

QString TArrayModel::ColumnObject(int column) const
{
    if (Rank() == 1)
        return m_root;
    auto it = m_columnObjects.find(column);
    if (it != m_columnObjects.end())
        return *it;
    // gdb's children of a Fortran array run over its last dimension.
    const auto children = m_controller.Session().VarChildren(m_root.toStdString(), column, column + 1);
    ++m_fetches;
    const QString id = children.empty() ? QString() : Q(children.front().Id);
    m_columnObjects.insert(column, id);
    return id;
}

const QVector<QString>& TArrayModel::Page(int column, int page) const
{
    const qint64 key = (qint64(column) << 32) | quint32(page);
    auto it = m_pages.find(key);
    if (it != m_pages.end())
        return *it;
    QVector<QString> values;
    if (m_controller.IsStopped()) {
        const QString id = ColumnObject(column);
        const int from = page * PageRows, to = std::min(rowCount(), from + PageRows);
        if (!id.isEmpty()) {
            for (const TDebugVarObject& cell : m_controller.Session().VarChildren(id.toStdString(), from, to)) {
                values.append(Q(cell.Value));
                bool number = false;
                const double v = values.back().toDouble(&number);
                if (number) {
                    m_low = m_range ? std::min(m_low, v) : v;
                    m_high = m_range ? std::max(m_high, v) : v;
                    m_range = true;
                }
            }
            ++m_fetches;
        }
    }
    return *m_pages.insert(key, values);
}

QString TArrayModel::Text(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QString();
    return Page(column, row / PageRows).value(row % PageRows);
}

QVariant TArrayModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DisplayRole)
        return Text(index.row(), index.column());
    if (role == Qt::BackgroundRole && Rank() == 2) {
        bool number = false;
        const double v = Text(index.row(), index.column()).toDouble(&number);
        if (number && m_range)
            return Shade(v, m_low, m_high);
    }
    return {};
}

QVariant TArrayModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || m_bounds.isEmpty())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return QString::number(m_bounds[0].first + section);
    return Rank() == 1 ? m_expression : QString::number(m_bounds[1].first + section);
}

TArrayView::TArrayView(TDebugController& controller, const QString& expression, int frame, QWidget* parent)
    : QWidget(parent), m_model(new TArrayModel(controller, expression, frame, this)), m_table(new QTableView)
{
    setObjectName(QStringLiteral("ArrayView"));
    setWindowTitle(tr("Array %1").arg(expression));
    m_table->setModel(m_model);
    auto* layout = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(m_table);
    layout->addWidget(split);
    m_series = new QLineSeries;
    auto* chart = new QChart;
    chart->addSeries(m_series);
    chart->createDefaultAxes();
    chart->legend()->hide();
    m_chart = new QChartView(chart);
    split->addWidget(m_chart);
}

bool TArrayView::Refresh(QString* error)
{
    const bool ok = m_model->Load(error);
    m_series->clear();
    m_chart->setVisible(ok && m_model->Rank() == 1);
    if (ok && m_model->Rank() == 1) {
        const long low = m_model->Bounds(0).first;
        const int count = std::min(m_model->rowCount(), PlotLimit);
        for (int row = 0; row < count; ++row)
            m_series->append(double(low + row), m_model->Text(row, 0).toDouble());
        QChart* chart = m_chart->chart();
        for (QAbstractAxis* axis : chart->axes()) {
            chart->removeAxis(axis);
            delete axis;
        }
        chart->createDefaultAxes();
    }
    return ok;
}
