#pragma once
// The Array view: a Fortran array of the stopped program as a table whose headers are its own indices
// (bounds such as 0:9 and -2:2 included), fetched a page at a time through a variable object of gdb, so
// that a large array is never read whole. A one-dimensional array is also drawn as a line plot; the cells
// of a two-dimensional one are coloured by value, from the smallest to the largest fetched.
#include <QAbstractTableModel>
#include <QHash>
#include <QVector>
#include <QWidget>

#include <utility>

class TDebugController;
class QTableView;
class QChartView;
class QLineSeries;

class TArrayModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int PageRows = 100;
    TArrayModel(TDebugController& controller, const QString& expression, int frame, QObject* parent = nullptr);
    ~TArrayModel() override;

    // Reads the array's type and bounds anew (at every stop). False with the reason.
    bool Load(QString* error);
    int Rank() const { return int(m_bounds.size()); }
    std::pair<long, long> Bounds(int dimension) const { return m_bounds.value(dimension); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The text of one element as gdb prints it; fetches its page when needed.
    QString Text(int row, int column) const;
    // How many requests to gdb the model has made (each one page).
    int Fetches() const { return m_fetches; }

private:
    const QVector<QString>& Page(int column, int page) const;
    QString ColumnObject(int column) const;
    void Release();

    TDebugController& m_controller;
    QString m_expression;
    int m_frame = 0;
    QString m_root;  // gdb's name of the array's variable object
    QVector<std::pair<long, long>> m_bounds;
    mutable QHash<int, QString> m_columnObjects;
    mutable QHash<qint64, QVector<QString>> m_pages;
    mutable double m_low = 0, m_high = 0;
    mutable bool m_range = false;
    mutable int m_fetches = 0;
};

class TArrayView : public QWidget {
    Q_OBJECT
public:
    // The plot shows at most this many elements of a one-dimensional array.
    static constexpr int PlotLimit = 5000;
    TArrayView(TDebugController& controller, const QString& expression, int frame, QWidget* parent = nullptr);
    // Reads the array again (the window calls it at each stop).
    bool Refresh(QString* error = nullptr);
    TArrayModel& Model() { return *m_model; }
    QTableView* Table() const { return m_table; }
    QLineSeries* Plot() const { return m_series; }

private:
    TArrayModel* m_model;
    QTableView* m_table;
    QChartView* m_chart = nullptr;
    QLineSeries* m_series = nullptr;
};
