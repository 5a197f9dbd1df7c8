/*
 * Keeps the code lines and their marks in two vectors of equal length and changes them in step, so
 * that a row number fits both. An operation that finds nothing to change returns silently;
 * otherwise it tells the observers, alters the rows and tells them again. While a journal is set,
 * it also adds a ListingEdit with what is needed to reverse it; load does not. Undo and redo
 * replay such edits, largely through the same operations, with the journal detached.
 */
#include "logic/listingdocument.h"

#include <algorithm>

namespace qeb {

namespace {

using Kind = ListingChange::Kind;

constexpr char kHex[] = "0123456789ABCDEF";
// Address fields wrap around after this many lines.
constexpr int kAddresses = 256;

std::size_t stringBytes(const std::string &text)
{
    // Short texts live inside the string itself.
    constexpr std::size_t kInPlace = 15;
    return sizeof(std::string) + (text.capacity() > kInPlace ? text.capacity() + 1 : 0);
}

// The line holds its own address field and no tail to cut.
bool addressed(const std::string &line, int row)
{
    // Masking wraps the address, so row 256 must read "00". Only upper-case digits match: "0a" in
    // row 10 counts as not addressed and gets rewritten.
    const unsigned v = static_cast<unsigned>(row) & 0xFFu;
    return line.size() >= 2 && line.size() <= 2 + kMaxLineTail && line[0] == kHex[v >> 4] &&
           line[1] == kHex[v & 0xFu];
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// How far the line's address field lies from row's, or 0 when it is none.
int addressShift(const std::string &line, int row)
{
    if (line.size() < 2 || hexDigit(line[0]) < 0 || hexDigit(line[1]) < 0)
        return 0;
    // The result is brought into 0..255. After an insertion row 5 still holds "04", which gives
    // 255; after a removal it holds "06", which gives 1.
    const int address = hexDigit(line[0]) * 16 + hexDigit(line[1]);
    return ((address - row) % kAddresses + kAddresses) % kAddresses;
}

} // namespace

std::size_t ListingEdit::bytes() const
{
    // sizeof(ListingEdit) already contains the two string objects that stringBytes counts again,
    // so they are taken off once; the strings in odd are treated the same way below.
    std::size_t total = sizeof(ListingEdit) + stringBytes(before) + stringBytes(after) -
                        2 * sizeof(std::string) + odd.capacity() * sizeof(odd[0]) +
                        (untouched.capacity() + rows.capacity()) * sizeof(int);
    for (const auto &kept : odd)
        total += stringBytes(kept.second) - sizeof(std::string);
    return total;
}

std::vector<int> ListingDocument::markedRows(RowMark mark, int first, int last) const
{
    std::vector<int> rows;
    first = std::max(first, 0);
    // A negative last means up to the end. An empty listing makes it -1, and the loop does not
    // run.
    last = last < 0 ? count() - 1 : std::min(last, count() - 1);
    for (int row = first; row <= last; ++row) {
        if (m_marks[static_cast<std::size_t>(row)] & mark)
            rows.push_back(row);
    }
    return rows;
}

// Keeps the totals behind markCount, which never scans the rows. Whoever changes a row's marks
// must take the old ones off and add the new ones, or the totals drift.
void ListingDocument::count(std::uint8_t marks, int by)
{
    if (marks & kBreakpointMark)
        m_counts[0] += by;
    if (marks & kFindingMark)
        m_counts[1] += by;
}

void ListingDocument::load(Lines lines)
{
    const ListingChange change{Kind::Reset, 0, static_cast<int>(lines.size()) - 1, 0};
    notifyBefore(change);
    m_lines = std::move(lines);
    // Marks do not carry over to a new listing, but the vector must have one entry for each line.
    m_marks.assign(m_lines.size(), 0);
    m_counts[0] = m_counts[1] = 0;
    ++m_revision;
    notify(change);
}

void ListingDocument::insert(int row, std::string line, std::uint8_t marks)
{
    row = std::clamp(row, 0, count());
    const ListingChange change{Kind::Inserted, row, row, 0};
    notifyBefore(change);
    // The edit takes a copy of the line, so this has to come before the line is moved into the
    // listing.
    record({Kind::Inserted, row, 0, {}, line, 0, marks, 0, {}, {}, {}});
    m_lines.insert(m_lines.begin() + row, std::move(line));
    m_marks.insert(m_marks.begin() + row, marks);
    count(marks, 1);
    ++m_revision;
    notify(change);
}

void ListingDocument::replace(int row, std::string line)
{
    if (row < 0 || row >= count())
        return;
    std::string &held = m_lines[static_cast<std::size_t>(row)];
    // An equal text is no change: no notice, no journal entry and no new revision.
    if (held == line)
        return;
    const ListingChange change{Kind::Replaced, row, row, 0};
    notifyBefore(change);
    const std::uint8_t marks = m_marks[static_cast<std::size_t>(row)];
    record({Kind::Replaced, row, 0, held, line, marks, marks, 0, {}, {}, {}});
    held = std::move(line);
    ++m_revision;
    notify(change);
}

void ListingDocument::remove(int row)
{
    if (row < 0 || row >= count())
        return;
    const ListingChange change{Kind::Removed, row, row, 0};
    notifyBefore(change);
    const auto at = static_cast<std::size_t>(row);
    // Moves the text out into the edit, as the row is erased next. The marks are still needed for
    // the totals, so their entry goes last.
    record({Kind::Removed, row, 0, std::move(m_lines[at]), {}, m_marks[at], 0, 0, {}, {}, {}});
    m_lines.erase(m_lines.begin() + row);
    count(m_marks[at], -1);
    m_marks.erase(m_marks.begin() + row);
    ++m_revision;
    notify(change);
}

void ListingDocument::move(int from, int to)
{
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to)
        return;
    const ListingChange change{Kind::Moved, from, from, to};
    notifyBefore(change);
    record({Kind::Moved, from, to, {}, {}, 0, 0, 0, {}, {}, {}});
    // Rotates only the stretch between the two rows. With rows a b c d, moving 3 to 1 gives a d b
    // c, and moving 0 to 2 gives b c a d. Lines and marks get the same rotation, so each mark
    // stays with its line.
    const auto rotate = [from, to](auto &rows) {
        const auto begin = rows.begin();
        if (to < from)
            std::rotate(begin + to, begin + from, begin + from + 1);
        else
            std::rotate(begin + from, begin + from + 1, begin + to + 1);
    };
    rotate(m_lines);
    rotate(m_marks);
    ++m_revision;
    notify(change);
}

bool ListingDocument::renumber()
{
    int first = 0;
    while (first < count() && addressed(m_lines[static_cast<std::size_t>(first)], first))
        ++first;
    if (first == count())
        return false;
    int last = count() - 1;
    // Needs no lower bound: row first is known to be wrong, so the search stops there at the
    // latest.
    while (addressed(m_lines[static_cast<std::size_t>(last)], last))
        --last;
    const ListingChange change{Kind::Renumbered, first, last, 0};
    notifyBefore(change);
    ListingEdit edit{Kind::Renumbered, first, last, {}, {}, 0, 0, 0, {}, {}, {}};
    // The rows after an insertion or removal move by one: the last row shows by how much.
    edit.shift = addressShift(m_lines[static_cast<std::size_t>(last)], last);
    for (int row = first; row <= last; ++row) {
        std::string &line = m_lines[static_cast<std::size_t>(row)];
        if (addressed(line, row)) {
            if (m_journal)
                edit.untouched.push_back(row);
            continue;
        }
        // Undo can rebuild an old address from the shift alone only if the line held exactly that
        // address and needed no cut. Other lines are kept whole, such as a new one with a blank
        // address. With a shift of 0 this holds for every rewritten row.
        if (m_journal && !addressed(line, row + edit.shift))
            edit.odd.emplace_back(row, line);
        if (line.size() >= 2 && line.size() <= 2 + kMaxLineTail) {
            // In place: the tail stays where it is.
            const std::string address = addressText(row);
            line[0] = address[0];
            line[1] = address[1];
        } else {
            line = renumberedLine(line, row);
        }
    }
    record(std::move(edit));
    ++m_revision;
    notify(change);
    return true;
}

void ListingDocument::readdress(const ListingEdit &edit)
{
    const ListingChange change{Kind::Renumbered, edit.row, edit.to, 0};
    notifyBefore(change);
    // Both lists were filled in rising row order, so one pass with a cursor in each is enough.
    auto odd = edit.odd.begin();
    auto untouched = edit.untouched.begin();
    for (int row = edit.row; row <= edit.to; ++row) {
        if (untouched != edit.untouched.end() && *untouched == row) {
            ++untouched;
            continue;
        }
        std::string &line = m_lines[static_cast<std::size_t>(row)];
        if (odd != edit.odd.end() && odd->first == row) {
            line = (odd++)->second;
            continue;
        }
        // Row 5 with shift 255 asks for address 260, which wraps to "04", the address before the
        // renumbering.
        const std::string address = addressText(row + edit.shift);
        line[0] = address[0];
        line[1] = address[1];
    }
    ++m_revision;
    notify(change);
}

void ListingDocument::setMarks(int row, std::uint8_t marks, bool on)
{
    if (row < 0 || row >= count())
        return;
    const std::uint8_t held = m_marks[static_cast<std::size_t>(row)];
    assignMarks(row, static_cast<std::uint8_t>(on ? held | marks : held & ~marks));
}

void ListingDocument::assignMarks(int row, std::uint8_t now)
{
    if (row < 0 || row >= count())
        return;
    std::uint8_t &held = m_marks[static_cast<std::size_t>(row)];
    if (now == held)
        return;
    const ListingChange change{Kind::Marked, row, row, 0};
    notifyBefore(change);
    record({Kind::Marked, row, 0, {}, {}, held, now, 0, {}, {}, {}});
    // The revision stays as it is, since it follows the texts and not the marks.
    count(held, -1);
    count(now, 1);
    held = now;
    notify(change);
}

void ListingDocument::putMarks(const ListingEdit &edit, std::uint8_t marks)
{
    // Only the marks the edit changed: a breakpoint set since stays as it is.
    const auto changed = static_cast<std::uint8_t>(edit.marksBefore ^ edit.marksAfter);
    // A one-row edit has no row list. If it set a breakpoint (0 to 1) and the row now holds 3,
    // undoing it changes bit 1 only and leaves 2, the finding.
    if (edit.rows.empty()) {
        if (edit.row >= 0 && edit.row < count())
            assignMarks(edit.row, static_cast<std::uint8_t>((this->marks(edit.row) & ~changed) |
                                                            (marks & changed)));
        return;
    }
    changeMarks(edit.rows, changed, (marks & changed) != 0);
}

void ListingDocument::setMarks(const std::vector<int> &rows, std::uint8_t marks, bool on)
{
    std::vector<int> changing;
    for (const int row : rows) {
        // Keeps a strictly rising list: rows out of range, repeated or out of order are skipped,
        // so 3, 3, 2, 5 leaves at most 3 and 5.
        if (row < 0 || row >= count() || (!changing.empty() && changing.back() >= row))
            continue;
        const std::uint8_t held = this->marks(row);
        if (on ? (held & marks) != marks : (held & marks) != 0)
            changing.push_back(row);
    }
    // A single row takes the one-row path, whose edit holds the row's full marks before and after.
    if (changing.size() == 1) {
        setMarks(changing.front(), marks, on);
        return;
    }
    if (changing.empty())
        return;
    ListingEdit edit{Kind::Marked,
                     changing.front(),
                     changing.back(),
                     {},
                     {},
                     static_cast<std::uint8_t>(on ? 0 : marks),
                     static_cast<std::uint8_t>(on ? marks : 0),
                     0,
                     {},
                     {},
                     {}};
    // Has to run before the row list is moved into the edit.
    changeMarks(changing, marks, on);
    if (m_journal) {
        edit.rows = std::move(changing);
        record(std::move(edit));
    }
}

// Expects a non-empty list of valid rows in rising order, which both callers supply. The change
// names the span from first to last, so rows in between may be unaltered.
void ListingDocument::changeMarks(const std::vector<int> &rows, std::uint8_t marks, bool on)
{
    // One change over the rows, however many they are.
    const ListingChange change{Kind::Marked, rows.front(), rows.back(), 0};
    notifyBefore(change);
    for (const int row : rows) {
        std::uint8_t &held = m_marks[static_cast<std::size_t>(row)];
        count(held, -1);
        held = static_cast<std::uint8_t>(on ? held | marks : held & ~marks);
        count(held, 1);
    }
    notify(change);
}

void ListingDocument::addMarks(const std::vector<int> &rows, std::uint8_t marks)
{
    setMarks(rows, marks, true);
}

void ListingDocument::clearMarks(std::uint8_t marks)
{
    // The cast lets a combination of marks through; markedRows then finds rows with any of them
    // over the whole listing.
    setMarks(markedRows(static_cast<RowMark>(marks)), marks, false);
}

void ListingDocument::addObserver(ListingObserver *observer)
{
    m_observers.push_back(observer);
}

void ListingDocument::removeObserver(ListingObserver *observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                      m_observers.end());
}

void ListingDocument::undo(const std::vector<ListingEdit> &edits)
{
    // The former state is put back at the end, not simply false, so a nested replay does not end
    // the outer one early.
    const bool replaying = std::exchange(m_replaying, true);
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
        undo(*edit);
    m_replaying = replaying;
}

void ListingDocument::redo(const std::vector<ListingEdit> &edits)
{
    const bool replaying = std::exchange(m_replaying, true);
    for (const ListingEdit &edit : edits)
        redo(edit);
    m_replaying = replaying;
}

void ListingDocument::undo(const ListingEdit &edit)
{
    // The operations called below would otherwise record themselves as new edits. If the edits
    // being walked are the journal itself, that would also grow the vector during the loop.
    std::vector<ListingEdit> *const journal = std::exchange(m_journal, nullptr);
    switch (edit.kind) {
    case Kind::Inserted:
        remove(edit.row);
        break;
    case Kind::Removed:
        insert(edit.row, edit.before, edit.marksBefore);
        break;
    case Kind::Replaced:
        replace(edit.row, edit.before);
        break;
    case Kind::Moved:
        move(edit.to, edit.row);
        break;
    case Kind::Renumbered:
        readdress(edit);
        break;
    case Kind::Marked:
        putMarks(edit, edit.marksBefore);
        break;
    case Kind::Reset:
        break;
    }
    m_journal = journal;
}

void ListingDocument::redo(const ListingEdit &edit)
{
    std::vector<ListingEdit> *const journal = std::exchange(m_journal, nullptr);
    switch (edit.kind) {
    case Kind::Inserted:
        insert(edit.row, edit.after, edit.marksAfter);
        break;
    case Kind::Removed:
        remove(edit.row);
        break;
    case Kind::Replaced:
        replace(edit.row, edit.after);
        break;
    case Kind::Moved:
        move(edit.row, edit.to);
        break;
    case Kind::Renumbered:
        // Needs nothing from the edit: on the texts the first run found, renumber arrives at the
        // same addresses.
        renumber();
        break;
    case Kind::Marked:
        putMarks(edit, edit.marksAfter);
        break;
    case Kind::Reset:
        break;
    }
    m_journal = journal;
}

void ListingDocument::notifyBefore(const ListingChange &change)
{
    // Walks the live list, unlike notify, so an observer must not join or leave from
    // aboutToChange. It must not edit the listing there either, as callers already hold row
    // numbers and references.
    for (ListingObserver *observer : m_observers)
        observer->aboutToChange(change);
}

void ListingDocument::notify(const ListingChange &change)
{
    // A copy: an observer may come or go while it is told.
    const std::vector<ListingObserver *> observers = m_observers;
    for (ListingObserver *observer : observers)
        observer->changed(change);
}

void ListingDocument::record(ListingEdit edit)
{
    if (m_journal)
        m_journal->push_back(std::move(edit));
}

} // namespace qeb
