#pragma once
// The Array view: a Fortran array of the stopped program as a table whose headers are its own indices
// (bounds such as 0:9 and -2:2 included), fetched a page at a time, so that a large array is never read
// whole. A one-dimensional array is also drawn as a line plot; the cells of a two-dimensional one are
// coloured by value, from the smallest to the largest fetched. Of an array of more dimensions two are
// shown and the others fixed (a section such as ":, :, 2"); for an assumed-size array, whose last bound
// gdb cannot know, the view asks for the bounds. Every request is answered later: a cell shows once its
// page has come.
#include "debug/MiCommands.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QVector>
#include <QWidget>

#include <utility>

class TDebugController;
class QTableView;
class QChartView;
class QFormLayout;
class QLabel;
class QLineEdit;
class QLineSeries;

class TArrayModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int PageRows = 100;
    TArrayModel(TDebugController& controller, const QString& expression, int frame, QObject* parent = nullptr);
    ~TArrayModel() override;

    // Reads the array's type and bounds anew (at every stop); Loaded follows.
    void Load();
    // Bounds given by the user for an array whose bounds gdb does not know (one per dimension); they take
    // effect at the next Load.
    void SetBounds(const QVector<std::pair<long, long>>& bounds) { m_givenBounds = bounds; }
    // For an array of more than one dimension: the index of each dimension, none for the two shown (the
    // first one down, the second across); takes effect at the next Load.
    void SetSection(const QVector<std::optional<long>>& section) { m_section = section; }

    int Rank() const { return int(m_bounds.size()); }
    std::pair<long, long> Bounds(int dimension) const { return m_bounds.value(dimension); }
    bool Loaded() const { return m_loaded; }
    // The array has dimensions whose bounds gdb does not know, and none were given.
    bool NeedsBounds() const { return m_needsBounds; }
    // The section shown, with a ':' for each of the two dimensions shown.
    QString SectionText() const;
    // True while pages asked for have not come.
    bool Fetching() const { return !m_requested.isEmpty(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The text of one element as gdb prints it; empty while its page is fetched (asked for here).
    QString Text(int row, int column) const;
    // How many requests to gdb the model has made for elements (each one page).
    int Fetches() const { return m_fetches; }

Q_SIGNALS:
    void LoadDone(bool ok, const QString& error);
    void PageArrived(int column, int page);

private:
    void Take(const TDebugVarObject& object);
    void Fail(const QString& error);
    void Fetch(int column, int page) const;
    void FetchCells(int column, int page, const QString& columnObject) const;
    void Store(int column, int page, const QVector<QString>& values) const;
    void Release();
    // The element of row and column as a Fortran expression, for arrays read element by element.
    QString Element(int row, int column) const;

    TDebugController& m_controller;
    QString m_expression;
    int m_frame = 0;
    QString m_root;  // gdb's name of the array's variable object
    QVector<std::pair<long, long>> m_bounds;
    QVector<std::pair<long, long>> m_givenBounds;
    QVector<std::optional<long>> m_section;
    int m_rowDimension = 0, m_columnDimension = 1;
    // Read through gdb's variable objects (its children run over the last dimension) or element by
    // element (more dimensions, or bounds the user gave).
    bool m_byElement = false;
    bool m_loaded = false;
    bool m_needsBounds = false;
    quint64 m_generation = 0;
    mutable QHash<int, QString> m_columnObjects;
    mutable QHash<qint64, QVector<QString>> m_pages;
    mutable QSet<qint64> m_requested;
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
    // Reads the array again (the window calls it at each stop); Refreshed follows.
    void Refresh();
    TArrayModel& Model() { return *m_model; }
    QTableView* Table() const { return m_table; }
    QLineSeries* Plot() const { return m_series; }
    QLineEdit* BoundsEdit() const { return m_boundsEdit; }
    QLineEdit* SectionEdit() const { return m_sectionEdit; }
    // What the view says above the table: why it shows nothing, or what it asks for.
    QString Notice() const;

Q_SIGNALS:
    void Refreshed(bool ok);

private:
    void Loaded(bool ok, const QString& error);
    void BoundsEntered();
    void SectionEntered();
    void DrawPlot();

    TArrayModel* m_model;
    QTableView* m_table;
    QLabel* m_notice;
    QFormLayout* m_fields;
    QLineEdit* m_boundsEdit;
    QLineEdit* m_sectionEdit;
    QChartView* m_chart = nullptr;
    QLineSeries* m_series = nullptr;
};

// "1:10, 0:4" or "10, 5" (a lower bound of 1) into bounds; none when the text is no list of bounds.
std::optional<QVector<std::pair<long, long>>> ParseArrayBounds(const QString& text);
// ":, 2, :" into the index of each dimension (none for ':'); none unless exactly two are ':'.
std::optional<QVector<std::optional<long>>> ParseArraySection(const QString& text);
