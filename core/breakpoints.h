#pragma once

// The lines a simulation run pauses at. They belong to the lines, not to their numbers: the
// set follows the rows of the listing's model as rows are inserted, removed and moved, so a
// breakpoint stays on its line through every edit. Kept while the program is open; never
// part of the program file.

#include <QObject>

#include <set>
#include <vector>

class QAbstractItemModel;

namespace qeb {

class BreakpointSet final : public QObject
{
    Q_OBJECT
public:
    explicit BreakpointSet(QObject *parent = nullptr);

    // Follows model's row changes from now on; a reset of the model clears the set.
    void follow(const QAbstractItemModel *model);

    bool contains(int row) const { return m_rows.count(row) != 0; }
    void toggle(int row);
    void clear();
    bool empty() const { return m_rows.empty(); }
    std::vector<int> rows() const { return {m_rows.begin(), m_rows.end()}; }

    // Row changes as a model reports them (rows first..last inclusive).
    void rowsInserted(int first, int last);
    void rowsRemoved(int first, int last);
    // Rows first..last now stand before the row that was at destination.
    void rowsMoved(int first, int last, int destination);

signals:
    void changed();

private:
    void replace(std::set<int> rows);

    std::set<int> m_rows;
};

} // namespace qeb
