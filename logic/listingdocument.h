#pragma once

// The program listing as the editor holds it: its code lines and, beside each, the marks
// bound to the line (a breakpoint, the program check's finding), so that a mark moves with
// its line through every edit. Every operation tells its observers which rows it changed, and
// while a journal is kept it also writes down how to take itself back.

#include "logic/listing.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qeb {

// Marks a row carries, as bits.
enum RowMark : std::uint8_t {
    kBreakpointMark = 1, // a simulation run pauses at the line
    kFindingMark = 2,    // the program check found a problem in it
};

// Rows one operation changed.
struct ListingChange
{
    enum class Kind {
        Reset,      // a new listing altogether
        Inserted,   // rows first..last are new
        Removed,    // rows first..last are gone
        Replaced,   // rows first..last hold new texts
        Moved,      // row first now stands at row to
        Renumbered, // only the address fields of rows first..last changed
        Marked,     // the marks of rows first..last changed
    };
    Kind kind = Kind::Reset;
    int first = 0;
    int last = -1;
    int to = 0;
};

// Told of every change: before it (rows still where they were) and after it.
class ListingObserver
{
public:
    virtual ~ListingObserver() = default;
    virtual void aboutToChange(const ListingChange &) {}
    virtual void changed(const ListingChange &change) = 0;
};

// One operation as the journal keeps it: enough to take it back and to do it again.
struct ListingEdit
{
    ListingChange::Kind kind = ListingChange::Kind::Replaced;
    int row = 0;
    // Moved: where the row went. Renumbered: the last row rewritten.
    int to = 0;
    // Replaced, Removed: the text before; Replaced, Inserted: the text after.
    std::string before;
    std::string after;
    std::uint8_t marksBefore = 0;
    std::uint8_t marksAfter = 0;
    // Renumbered: a rewritten row's old address was its new one moved by shift; the rows that
    // were otherwise are kept whole, those left as they were are listed.
    int shift = 0;
    std::vector<std::pair<int, std::string>> odd;
    std::vector<int> untouched;
    // Marked, when more than the one row: the rows, in order, that all changed alike.
    std::vector<int> rows;

    // Heap and object bytes, about.
    std::size_t bytes() const;
};

class ListingDocument
{
public:
    ListingDocument() = default;
    ListingDocument(const ListingDocument &) = delete;
    ListingDocument &operator=(const ListingDocument &) = delete;

    int count() const { return static_cast<int>(m_lines.size()); }
    bool empty() const { return m_lines.empty(); }
    const std::string &line(int row) const { return m_lines[static_cast<std::size_t>(row)]; }
    const Lines &lines() const { return m_lines; }
    std::uint8_t marks(int row) const { return m_marks[static_cast<std::size_t>(row)]; }
    bool hasMark(int row, RowMark mark) const
    {
        return row >= 0 && row < count() && (marks(row) & mark) != 0;
    }
    // Rows carrying mark.
    int markCount(RowMark mark) const { return m_counts[mark == kBreakpointMark ? 0 : 1]; }
    // Rows from first to last carrying any of marks, in order.
    std::vector<int> markedRows(RowMark marks, int first = 0, int last = -1) const;

    // A new listing without marks.
    void load(Lines lines);
    // The line becomes row (0..count()).
    void insert(int row, std::string line, std::uint8_t marks = 0);
    // A new text for row; its marks stay.
    void replace(int row, std::string line);
    void remove(int row);
    // Row from goes to row to, the rows between close up.
    void move(int from, int to);
    // Every line gets its own address field (and a tail of at most kMaxLineTail characters);
    // one change over the rows rewritten. False when every line had it already.
    bool renumber();
    void setMarks(int row, std::uint8_t marks, bool on);
    // The same for these rows (in order): one change over them.
    void setMarks(const std::vector<int> &rows, std::uint8_t marks, bool on);
    // Puts marks on these rows (in order): one change over them.
    void addMarks(const std::vector<int> &rows, std::uint8_t marks);
    // Takes marks off every row.
    void clearMarks(std::uint8_t marks);

    // Observers are told in the order they came; each must leave before it is destroyed.
    void addObserver(ListingObserver *observer);
    void removeObserver(ListingObserver *observer);

    // While journal is set, every operation but load adds itself to it.
    void setJournal(std::vector<ListingEdit> *journal) { m_journal = journal; }
    // Takes back, last first, or does again the edits of a journal; the listing must be as
    // they left it or found it. Not written to the journal. The marks come back as the edits
    // recorded them, so observers leave them alone meanwhile (replaying()).
    void undo(const std::vector<ListingEdit> &edits);
    void redo(const std::vector<ListingEdit> &edits);
    bool replaying() const { return m_replaying; }

    // Grows with every change of a text.
    std::uint64_t revision() const { return m_revision; }

private:
    void notifyBefore(const ListingChange &change);
    void notify(const ListingChange &change);
    void record(ListingEdit edit);
    void undo(const ListingEdit &edit);
    void redo(const ListingEdit &edit);
    void readdress(const ListingEdit &edit);
    void assignMarks(int row, std::uint8_t marks);
    void putMarks(const ListingEdit &edit, std::uint8_t marks);
    void changeMarks(const std::vector<int> &rows, std::uint8_t marks, bool on);

    Lines m_lines;
    std::vector<std::uint8_t> m_marks;
    // Rows with a breakpoint, with a finding.
    int m_counts[2] = {0, 0};
    void count(std::uint8_t marks, int by);
    std::vector<ListingObserver *> m_observers;
    std::vector<ListingEdit> *m_journal = nullptr;
    std::uint64_t m_revision = 0;
    bool m_replaying = false;
};

} // namespace qeb
