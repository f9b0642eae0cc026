#include "debug/qt/ArrayView.h"

#include "debug/qt/DebugController.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QColor>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QRegularExpression>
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

qint64 PageKey(int column, int page)
{
    return (qint64(column) << 32) | quint32(page);
}

long Extent(const std::pair<long, long>& bounds)
{
    return bounds.second - bounds.first + 1;
}

}  // namespace

std::optional<QVector<std::pair<long, long>>> ParseArrayBounds(const QString& text)
{
    QVector<std::pair<long, long>> bounds;
    for (const QString& part : text.split(',')) {
        const QStringList ends = part.trimmed().split(':');
        bool lowOk = true, highOk = false;
        const long low = ends.size() == 2 ? ends[0].trimmed().toLong(&lowOk) : 1;
        const long high = ends.back().trimmed().toLong(&highOk);
        if (ends.size() > 2 || !lowOk || !highOk || high < low)
            return std::nullopt;
        bounds.append({low, high});
    }
    return bounds;
}

std::optional<QVector<std::optional<long>>> ParseArraySection(const QString& text)
{
    QVector<std::optional<long>> section;
    int shown = 0;
    for (const QString& part : text.split(',')) {
        const QString p = part.trimmed();
        if (p == QLatin1String(":")) {
            section.append(std::nullopt);
            ++shown;
            continue;
        }
        bool ok = false;
        const long index = p.toLong(&ok);
        if (!ok)
            return std::nullopt;
        section.append(index);
    }
    if (shown != 2)
        return std::nullopt;
    return section;
}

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
    // gdb deletes the children of a variable object with it.
    if (!m_root.isEmpty())
        m_controller.DeleteVarObject(m_root);
    m_root.clear();
    m_columnObjects.clear();
    m_pages.clear();
    m_requested.clear();
    m_range = false;
}

void TArrayModel::Load()
{
    beginResetModel();
    Release();
    m_bounds.clear();
    m_loaded = m_needsBounds = false;
    ++m_generation;
    endResetModel();
    if (!m_controller.IsStopped())
        return Fail(tr("the program is not stopped"));
    const quint64 generation = m_generation;
    m_controller.CreateVarObject(m_expression, m_frame, this,
                                 [this, generation](const std::optional<TDebugVarObject>& object, const QString& error) {
                                     if (generation != m_generation) {
                                         if (object)
                                             m_controller.DeleteVarObject(Q(object->Id));
                                     } else if (object) {
                                         Take(*object);
                                     } else {
                                         Fail(error);
                                     }
                                 });
}

void TArrayModel::Fail(const QString& error)
{
    beginResetModel();
    m_bounds.clear();
    endResetModel();
    Q_EMIT LoadDone(false, error);
}

void TArrayModel::Take(const TDebugVarObject& object)
{
    m_root = Q(object.Id);
    const std::vector<TArrayDimension> dimensions = FortranArrayDimensions(object.Type);
    if (dimensions.empty())
        return Fail(tr("'%1' is no array of known bounds (%2)").arg(m_expression, Q(object.Type)));
    bool known = true;
    QVector<std::pair<long, long>> bounds;
    for (const TArrayDimension& d : dimensions) {
        known = known && d.Known;
        bounds.append({d.Low, d.High});
    }
    m_byElement = dimensions.size() > 2;
    if (!known || m_givenBounds.size() == int(dimensions.size())) {
        if (m_givenBounds.size() != int(dimensions.size())) {
            m_needsBounds = true;
            return Fail(tr("gdb does not know the bounds of '%1' (%2): give them, e.g. %3")
                            .arg(m_expression, Q(object.Type),
                                 dimensions.size() == 1 ? QStringLiteral("1:10") : QStringLiteral("1:10, 1:5")));
        }
        bounds = m_givenBounds;
        m_byElement = true;
    }
    if (m_byElement && !QRegularExpression(QStringLiteral("^[A-Za-z]\\w*(%[A-Za-z]\\w*)*$"))
                             .match(m_expression.trimmed())
                             .hasMatch())
        return Fail(tr("'%1' is shown element by element, which needs the name of an array").arg(m_expression));
    m_rowDimension = 0;
    m_columnDimension = 1;
    if (bounds.size() > 2) {
        // Two dimensions shown, the others fixed at the indices given, else at their lower bounds.
        if (m_section.size() != bounds.size()) {
            m_section.clear();
            for (int d = 0; d < bounds.size(); ++d)
                m_section.append(d < 2 ? std::nullopt : std::optional<long>(bounds[d].first));
        }
        QVector<int> shown;
        for (int d = 0; d < bounds.size(); ++d) {
            if (!m_section[d]) {
                shown.append(d);
            } else if (*m_section[d] < bounds[d].first || *m_section[d] > bounds[d].second) {
                return Fail(tr("index %1 of dimension %2 is outside its bounds %3:%4")
                                .arg(*m_section[d])
                                .arg(d + 1)
                                .arg(bounds[d].first)
                                .arg(bounds[d].second));
            }
        }
        m_rowDimension = shown.value(0);
        m_columnDimension = shown.value(1);
    }
    beginResetModel();
    m_bounds = bounds;
    m_loaded = true;
    endResetModel();
    Q_EMIT LoadDone(true, QString());
}

QString TArrayModel::SectionText() const
{
    QStringList parts;
    for (const auto& index : m_section)
        parts.append(index ? QString::number(*index) : QStringLiteral(":"));
    return parts.join(QStringLiteral(", "));
}

int TArrayModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_loaded ? 0 : int(Extent(m_bounds[m_rowDimension]));
}

int TArrayModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_loaded)
        return 0;
    return Rank() == 1 ? 1 : int(Extent(m_bounds[m_columnDimension]));
}

QString TArrayModel::Element(int row, int column) const
{
    QStringList indices;
    for (int d = 0; d < Rank(); ++d) {
        long index = m_bounds[d].first;
        if (d == m_rowDimension)
            index += row;
        else if (d == m_columnDimension)
            index += column;
        else if (d < m_section.size() && m_section[d])
            index = *m_section[d];
        indices.append(QString::number(index));
    }
    return m_expression.trimmed() + '(' + indices.join(',') + ')';
}

void TArrayModel::Fetch(int column, int page) const
{
    const qint64 key = PageKey(column, page);
    if (m_requested.contains(key) || !m_controller.IsStopped())
        return;
    m_requested.insert(key);
    if (m_byElement || Rank() == 1)
        return FetchCells(column, page, m_root);
    auto it = m_columnObjects.find(column);
    if (it != m_columnObjects.end())
        return FetchCells(column, page, *it);
    // gdb's children of a Fortran array run over its last dimension: the column's object comes first.
    const quint64 generation = m_generation;
    ++m_fetches;
    m_controller.VarChildren(m_root, column, column + 1, const_cast<TArrayModel*>(this),
                             [this, generation, column, page](const std::vector<TDebugVarObject>& children) {
                                 if (generation != m_generation)
                                     return;
                                 const QString id = children.empty() ? QString() : Q(children.front().Id);
                                 m_columnObjects.insert(column, id);
                                 if (id.isEmpty())
                                     Store(column, page, {});
                                 else
                                     FetchCells(column, page, id);
                             });
}

void TArrayModel::FetchCells(int column, int page, const QString& columnObject) const
{
    const int from = page * PageRows, to = std::min(rowCount(), from + PageRows);
    const quint64 generation = m_generation;
    auto* self = const_cast<TArrayModel*>(this);
    ++m_fetches;
    if (!m_byElement) {
        m_controller.VarChildren(columnObject, from, to, self,
                                 [this, generation, column, page](const std::vector<TDebugVarObject>& cells) {
                                     if (generation != m_generation)
                                         return;
                                     QVector<QString> values;
                                     for (const TDebugVarObject& cell : cells)
                                         values.append(Q(cell.Value));
                                     Store(column, page, values);
                                 });
        return;
    }
    // Element by element, all of the page in one request.
    std::vector<std::string> commands;
    for (int row = from; row < to; ++row)
        commands.push_back(gdbmi::Evaluate(Element(row, column).toStdString(), m_frame));
    m_controller.Ask(commands, self, [this, generation, column, page](std::vector<TMiReply>& replies) {
        if (generation != m_generation)
            return;
        QVector<QString> values;
        for (const TMiReply& reply : replies)
            values.append(reply.Ok ? Q(reply.Results.Get("value")) : QString());
        Store(column, page, values);
    });
}

void TArrayModel::Store(int column, int page, const QVector<QString>& values) const
{
    for (const QString& text : values) {
        bool number = false;
        const double v = text.toDouble(&number);
        if (number) {
            m_low = m_range ? std::min(m_low, v) : v;
            m_high = m_range ? std::max(m_high, v) : v;
            m_range = true;
        }
    }
    const qint64 key = PageKey(column, page);
    m_pages.insert(key, values);
    m_requested.remove(key);
    auto* self = const_cast<TArrayModel*>(this);
    const int from = page * PageRows, to = std::min(rowCount(), from + PageRows) - 1;
    // The colours of the other pages follow the range, which this page may have widened.
    if (Rank() >= 2)
        Q_EMIT self->dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    else
        Q_EMIT self->dataChanged(index(from, column), index(std::max(from, to), column));
    Q_EMIT self->PageArrived(column, page);
}

QString TArrayModel::Text(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QString();
    auto it = m_pages.find(PageKey(column, row / PageRows));
    if (it == m_pages.end()) {
        Fetch(column, row / PageRows);
        return QString();
    }
    return it->value(row % PageRows);
}

QVariant TArrayModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DisplayRole)
        return Text(index.row(), index.column());
    if (role == Qt::BackgroundRole && Rank() >= 2) {
        bool number = false;
        const double v = Text(index.row(), index.column()).toDouble(&number);
        if (number && m_range)
            return Shade(v, m_low, m_high);
    }
    return {};
}

QVariant TArrayModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_loaded)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return QString::number(m_bounds[m_rowDimension].first + section);
    return Rank() == 1 ? m_expression : QString::number(m_bounds[m_columnDimension].first + section);
}

TArrayView::TArrayView(TDebugController& controller, const QString& expression, int frame, QWidget* parent)
    : QWidget(parent),
      m_model(new TArrayModel(controller, expression, frame, this)),
      m_table(new QTableView),
      m_notice(new QLabel),
      m_fields(new QFormLayout),
      m_boundsEdit(new QLineEdit),
      m_sectionEdit(new QLineEdit)
{
    setObjectName(QStringLiteral("ArrayView"));
    setWindowTitle(tr("Array %1").arg(expression));
    m_table->setModel(m_model);
    m_notice->setWordWrap(true);
    m_boundsEdit->setObjectName(QStringLiteral("ArrayBounds"));
    m_sectionEdit->setObjectName(QStringLiteral("ArraySection"));
    auto* layout = new QVBoxLayout(this);
    QFormLayout* fields = m_fields;
    fields->addRow(tr("&Bounds:"), m_boundsEdit);
    fields->addRow(tr("&Section:"), m_sectionEdit);
    layout->addWidget(m_notice);
    layout->addLayout(fields);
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
    m_boundsEdit->setVisible(false);
    m_sectionEdit->setVisible(false);
    fields->labelForField(m_boundsEdit)->setVisible(false);
    fields->labelForField(m_sectionEdit)->setVisible(false);
    connect(m_model, &TArrayModel::LoadDone, this, &TArrayView::Loaded);
    connect(m_model, &TArrayModel::PageArrived, this, [this] {
        if (m_model->Rank() == 1)
            DrawPlot();
    });
    connect(m_boundsEdit, &QLineEdit::returnPressed, this, &TArrayView::BoundsEntered);
    connect(m_sectionEdit, &QLineEdit::returnPressed, this, &TArrayView::SectionEntered);
}

void TArrayView::Refresh()
{
    m_model->Load();
}

QString TArrayView::Notice() const
{
    return m_notice->text();
}

void TArrayView::Loaded(bool ok, const QString& error)
{
    m_notice->setText(error);
    m_notice->setVisible(!error.isEmpty());
    const bool bounds = m_model->NeedsBounds() || m_boundsEdit->isVisible();
    const bool section = ok && m_model->Rank() > 2;
    m_boundsEdit->setVisible(bounds);
    m_sectionEdit->setVisible(section);
    m_fields->labelForField(m_boundsEdit)->setVisible(bounds);
    m_fields->labelForField(m_sectionEdit)->setVisible(section);
    if (section)
        m_sectionEdit->setText(m_model->SectionText());
    if (m_model->NeedsBounds())
        m_boundsEdit->setFocus();
    m_series->clear();
    m_chart->setVisible(ok && m_model->Rank() == 1);
    if (ok && m_model->Rank() == 1) {
        // The plot asks for its pages; each is drawn as it comes.
        const int count = std::min(m_model->rowCount(), PlotLimit);
        for (int row = 0; row < count; row += TArrayModel::PageRows)
            m_model->Text(row, 0);
        DrawPlot();
    }
    Q_EMIT Refreshed(ok);
}

void TArrayView::BoundsEntered()
{
    const auto bounds = ParseArrayBounds(m_boundsEdit->text());
    if (!bounds) {
        m_notice->setText(tr("Bounds are written as low:high for each dimension, e.g. 1:10, 0:4."));
        m_notice->setVisible(true);
        return;
    }
    m_model->SetBounds(*bounds);
    Refresh();
}

void TArrayView::SectionEntered()
{
    const auto section = ParseArraySection(m_sectionEdit->text());
    if (!section) {
        m_notice->setText(tr("A section names an index for every dimension but two, which are ':', e.g. :, :, 2."));
        m_notice->setVisible(true);
        return;
    }
    m_model->SetSection(*section);
    Refresh();
}

void TArrayView::DrawPlot()
{
    const long low = m_model->Bounds(0).first;
    const int count = std::min(m_model->rowCount(), PlotLimit);
    QList<QPointF> points;
    for (int row = 0; row < count; ++row) {
        const QString text = m_model->Text(row, 0);
        if (!text.isEmpty())
            points.append({double(low + row), text.toDouble()});
    }
    m_series->replace(points);
    QChart* chart = m_chart->chart();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->createDefaultAxes();
}
