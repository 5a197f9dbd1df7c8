#pragma once

// The lines a simulation run pauses at. They belong to the lines, not to their numbers: they
// are marks of the listing document's rows, which move with their lines through every edit,
// its undo and its redo. Kept while the program is open; never part of the program file.

#include "logic/listingdocument.h"

#include <QObject>

#include <vector>

namespace qeb {

class BreakpointSet final : public QObject
{
    Q_OBJECT
public:
    // document outlives the set.
    explicit BreakpointSet(ListingDocument &document, QObject *parent = nullptr);
    ~BreakpointSet() override;

    bool contains(int row) const { return m_document.hasMark(row, kBreakpointMark); }
    void toggle(int row);
    void clear();
    bool empty() const { return m_document.markCount(kBreakpointMark) == 0; }
    std::vector<int> rows() const { return m_document.markedRows(kBreakpointMark); }

signals:
    // A breakpoint was set or cleared, or went with its line.
    void changed();

private:
    // Tells of the changes that touch a breakpoint.
    class Follower final : public ListingObserver
    {
    public:
        explicit Follower(BreakpointSet &set) : m_set(set) {}
        void aboutToChange(const ListingChange &change) override;
        void changed(const ListingChange &change) override;

    private:
        BreakpointSet &m_set;
        int m_before = 0;
    };

    ListingDocument &m_document;
    Follower m_follower{*this};
};

} // namespace qeb
