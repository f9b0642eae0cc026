#pragma once
// The debugging panels: Call Stack, Locals, Watches and Breakpoints. Each shows what the session says at
// the current stop and is refreshed by the window at every stop; arrays and derived types open level by
// level, their elements fetched in pages (never a whole large array at once). Every request is answered
// later, in a callback: a reply meant for rows that have been replaced since is dropped.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include "debug/DebugSession.h"

#include <vector>

class TDebugController;

class TCallStackPanel : public QTreeWidget {
    Q_OBJECT
public:
    explicit TCallStackPanel(TDebugController& controller, QWidget* parent = nullptr);
    void Refresh();
    void Show(const std::vector<TDebugFrame>& frames);
    void Clear() { clear(); }

Q_SIGNALS:
    void Refreshed();
    // A double click on a frame: the window shows its line and the Locals show its variables.
    void FrameChosen(int level, const QString& file, int line);

private:
    TDebugController& m_controller;
};

// Shared by Locals and Watches: a value whose children come from a variable object of gdb, page by page.
class TVariableTree : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int PageSize = 100;
    TVariableTree(TDebugController& controller, QWidget* parent);
    // Forgets the variable objects of the last stop.
    void ReleaseObjects();
    // True while replies for the rows shown are still to come.
    bool Waiting() const { return m_waiting > 0; }

Q_SIGNALS:
    // The rows shown have all their replies.
    void Settled();

protected:
    enum { ColumnName, ColumnValue, ColumnType };
    // Fills the row of a value; for one without a plain value, a variable object to open it by (its value
    // is shown unless keepValue).
    void Fill(QTreeWidgetItem* item, const QString& name, const QString& value, const QString& type, int frame,
              bool keepValue = false);
    // Releases the objects and removes every row; replies still on their way for them are dropped.
    void ResetRows();
    // A request for the rows shown has been sent or answered.
    void Sent() { ++m_waiting; }
    void Answered();
    // True when a reply was meant for the rows shown now.
    bool Current(quint64 generation) const { return generation == m_generation; }
    quint64 Generation() const { return m_generation; }
    TDebugController& m_controller;

private:
    void FetchPage(QTreeWidgetItem* item);
    QStringList m_objects;
    quint64 m_generation = 0;
    int m_waiting = 0;
};

class TLocalsPanel : public TVariableTree {
    Q_OBJECT
public:
    explicit TLocalsPanel(TDebugController& controller, QWidget* parent = nullptr);
    void Refresh(int frame = 0);
    void Show(const std::vector<TDebugVariable>& variables, int frame);
    void Clear();
    // The row of a variable of the frame, or null.
    QTreeWidgetItem* Row(const QString& name) const;

private:
    QHash<QString, QString> m_lastValues;
};

class TWatchesPanel : public TVariableTree {
    Q_OBJECT
public:
    explicit TWatchesPanel(TDebugController& controller, QWidget* parent = nullptr);
    void AddWatch(const QString& expression);
    void RemoveWatch(const QString& expression);
    QStringList Watches() const { return m_watches; }
    void Refresh(int frame = 0);
    QTreeWidgetItem* Row(const QString& expression) const;

private:
    QStringList m_watches;
};

class TBreakpointsPanel : public QTreeWidget {
    Q_OBJECT
public:
    explicit TBreakpointsPanel(TDebugController& controller, QWidget* parent = nullptr);
    void Refresh();
    void Clear() { clear(); }

Q_SIGNALS:
    void Refreshed();

private:
    void Changed(QTreeWidgetItem* item, int column);
    TDebugController& m_controller;
    bool m_filling = false;
};
