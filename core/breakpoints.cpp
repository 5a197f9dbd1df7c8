#include "core/breakpoints.h"

#include <QAbstractItemModel>

namespace qeb {

BreakpointSet::BreakpointSet(QObject *parent) : QObject(parent) {}

void BreakpointSet::follow(const QAbstractItemModel *model)
{
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { rowsInserted(first, last); });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int last) { rowsRemoved(first, last); });
    connect(model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &, int first, int last, const QModelIndex &, int to) {
                rowsMoved(first, last, to);
            });
    connect(model, &QAbstractItemModel::modelReset, this, &BreakpointSet::clear);
}

void BreakpointSet::toggle(int row)
{
    if (row < 0)
        return;
    if (!m_rows.erase(row))
        m_rows.insert(row);
    emit changed();
}

void BreakpointSet::clear()
{
    replace({});
}

void BreakpointSet::rowsInserted(int first, int last)
{
    const int count = last - first + 1;
    std::set<int> moved;
    for (int row : m_rows)
        moved.insert(row >= first ? row + count : row);
    replace(std::move(moved));
}

void BreakpointSet::rowsRemoved(int first, int last)
{
    const int count = last - first + 1;
    std::set<int> kept;
    for (int row : m_rows) {
        if (row < first)
            kept.insert(row);
        else if (row > last)
            kept.insert(row - count);
    }
    replace(std::move(kept));
}

void BreakpointSet::rowsMoved(int first, int last, int destination)
{
    const int count = last - first + 1;
    std::set<int> moved;
    for (int row : m_rows) {
        if (row >= first && row <= last)
            moved.insert(destination > last ? destination - count + (row - first)
                                            : destination + (row - first));
        else if (destination > last && row > last && row < destination)
            moved.insert(row - count);
        else if (destination < first && row >= destination && row < first)
            moved.insert(row + count);
        else
            moved.insert(row);
    }
    replace(std::move(moved));
}

void BreakpointSet::replace(std::set<int> rows)
{
    if (rows == m_rows)
        return;
    m_rows = std::move(rows);
    emit changed();
}

} // namespace qeb
