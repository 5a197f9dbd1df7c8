/*
 * Keeps undo and redo as a list of differences instead of whole copies of the listing. The
 * outermost Step has begin() take a snapshot; if changed() was called meanwhile, end() reads the
 * listing again, cuts the two states down to the stretch that differs and hands it to push().
 * undo() and redo() let apply() rebuild the full listing from the current lines plus one recorded
 * side, and move m_index once that worked. The saved state is an index into the same list, so
 * whatever shifts or cuts the list must correct m_savedIndex too.
 */
#include "editor/history/listinghistory.h"

#include <QAction>
#include <QKeySequence>

#include <algorithm>
#include <string_view>

namespace qeb {

namespace {

// Characters of a line's address field; renumbering rewrites them and keeps the rest.
constexpr std::size_t kHead = 2;

// Returns a view into the line, so the line must outlive the result. A line shorter than two
// characters is all head, and its body is empty.
std::string_view headOf(const std::string &line)
{
    return std::string_view(line).substr(0, std::min(kHead, line.size()));
}

std::string_view bodyOf(const std::string &line)
{
    return std::string_view(line).substr(std::min(kHead, line.size()));
}

// A capacity of 15 counts as the string object alone; a capacity of 31 adds 32 bytes, the
// characters and the closing zero.
std::size_t stringBytes(const std::string &text)
{
    // Short texts live inside the string itself.
    constexpr std::size_t kInPlace = 15;
    return sizeof(std::string) + (text.capacity() > kInPlace ? text.capacity() + 1 : 0);
}

} // namespace

ListingHistory::ListingHistory(Reader read, Writer apply, QObject *parent)
    : QObject(parent), m_read(std::move(read)), m_apply(std::move(apply)),
      m_undo(new QAction(tr("Undo"), this)), m_redo(new QAction(tr("Redo"), this))
{
    m_undo->setObjectName(QStringLiteral("Undo1"));
    m_redo->setObjectName(QStringLiteral("Redo1"));
    m_undo->setShortcuts(QKeySequence::Undo);
    m_redo->setShortcuts(QKeySequence::Redo);
    connect(m_undo, &QAction::triggered, this, &ListingHistory::undo);
    connect(m_redo, &QAction::triggered, this, &ListingHistory::redo);
    updateActions();
}

ListingHistory::~ListingHistory() = default;

ListingHistory::Step::Step(ListingHistory &history, const char *) : m_history(history)
{
    m_history.begin();
}

ListingHistory::Step::~Step()
{
    m_history.end();
}

// The depth is counted even while a step is being put back, because end() always counts down. An
// inner bracket returns here and keeps the snapshot of the outermost one.
void ListingHistory::begin()
{
    if (m_depth++ > 0 || m_applying)
        return;
    m_before = m_read();
    m_changed = false;
}

// Copies count bodies from row first on, but looks for unusual address fields over the whole
// listing, since renumbering can rewrite a field far from the changed stretch. A row whose field
// equals addressText(row) costs nothing here, as apply() can work that text out again.
ListingHistory::Side ListingHistory::sideOf(const ListingState &state, std::size_t first,
                                            std::size_t count)
{
    Side side;
    side.lines = state.lines.size();
    side.selected = state.selected;
    side.bodies.reserve(count);
    for (std::size_t i = first; i < first + count; ++i)
        side.bodies.emplace_back(bodyOf(state.lines[i]));
    for (std::size_t i = 0; i < state.lines.size(); ++i) {
        const std::string_view head = headOf(state.lines[i]);
        if (head != addressText(static_cast<int>(i)))
            side.heads.emplace_back(static_cast<int>(i), std::string(head));
    }
    // All of them: within a run of equal lines the row that comes back may lie beside the
    // stretch.
    side.marks = state.marks;
    return side;
}

// Counts capacities, not sizes, since that is what the vectors hold. They already include each
// string object, so the loops add just the text stored outside it.
std::size_t ListingHistory::bytesOf(const Change &change)
{
    std::size_t bytes = sizeof(Change);
    for (const Side *side : {&change.before, &change.after}) {
        bytes += side->bodies.capacity() * sizeof(std::string) +
                 side->heads.capacity() * sizeof(side->heads[0]) +
                 side->marks.capacity() * sizeof(int);
        for (const std::string &body : side->bodies)
            bytes += stringBytes(body) - sizeof(std::string);
        for (const auto &head : side->heads)
            bytes += stringBytes(head.second) - sizeof(std::string);
    }
    return bytes;
}

// Trims equal lines from both ends. With bodies A B C before and A X B C after, prefix is 1 and
// suffix 2, so the step holds no line before and X after, at row 1.
void ListingHistory::end()
{
    if (--m_depth > 0 || m_applying || !m_changed)
        return;
    m_changed = false;
    const ListingState after = m_read();
    const Lines &old = m_before.lines;
    const Lines &now = after.lines;
    // The stretch that differs apart from the address fields, which renumbering rewrites.
    std::size_t prefix = 0;
    while (prefix < old.size() && prefix < now.size() &&
           bodyOf(old[prefix]) == bodyOf(now[prefix]))
        ++prefix;
    std::size_t suffix = 0;
    // The suffix may use only what the prefix left over. Going from A A to A A A gives prefix 2
    // and suffix 0; counting the same lines from both ends would make the unsigned counts below
    // wrap around.
    while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
           bodyOf(old[old.size() - 1 - suffix]) == bodyOf(now[now.size() - 1 - suffix]))
        ++suffix;
    Change change;
    change.first = prefix;
    change.before = sideOf(m_before, prefix, old.size() - prefix - suffix);
    change.after = sideOf(after, prefix, now.size() - prefix - suffix);
    change.bytes = bytesOf(change);
    // Frees the snapshot, which is a full copy of the listing, as soon as the step is cut out of
    // it.
    m_before = ListingState();
    push(std::move(change));
}

void ListingHistory::push(Change change)
{
    const bool wasSaved = isAtSavedState();
    // A new step ends the steps that were undone.
    while (m_steps.size() > m_index) {
        m_bytes -= m_steps.back().bytes;
        m_steps.pop_back();
    }
    // The saved state lay among the undone steps just discarded, so no undo or redo leads to it
    // now.
    if (m_savedIndex > static_cast<long long>(m_index))
        m_savedIndex = -1;
    m_bytes += change.bytes;
    m_steps.push_back(std::move(change));
    ++m_index;
    // A single step above the byte limit is still kept, so the latest operation can be undone.
    // Dropping the oldest step shifts both indices by one; a saved index of 0 becomes -1, which
    // marks that state as out of reach.
    while (m_steps.size() > kMaxSteps || (m_bytes > kMaxBytes && m_steps.size() > 1)) {
        m_bytes -= m_steps.front().bytes;
        m_steps.pop_front();
        --m_index;
        if (m_savedIndex >= 0)
            --m_savedIndex;
    }
    if (isAtSavedState() != wasSaved)
        emit savedStateChanged(!wasSaved);
    updateActions();
}

// With after set this redoes the step, otherwise it undoes it. The listing must show the from
// side: its line count and the bodies of the stretch are compared before anything is written. Rows
// outside the stretch are taken from the current listing.
void ListingHistory::apply(const Change &change, bool after)
{
    const Side &from = after ? change.before : change.after;
    const Side &to = after ? change.after : change.before;
    ListingState state = m_read();
    const Lines &current = state.lines;
    bool matches = current.size() == from.lines;
    for (std::size_t i = 0; matches && i < from.bodies.size(); ++i)
        matches = bodyOf(current[change.first + i]) == from.bodies[i];
    if (!matches) {
        // The listing changed behind the history's back; its steps no longer fit.
        const bool saved = isAtSavedState();
        m_steps.clear();
        m_bytes = 0;
        m_index = 0;
        m_savedIndex = saved ? 0 : -1;
        updateActions();
        return;
    }

    Lines lines;
    lines.reserve(to.lines);
    auto head = to.heads.begin();
    // The recorded heads are in row order, so one iterator moving along with the rows finds each
    // of them; the other rows get their own number.
    const auto add = [&lines, &head, &to](std::string_view body) {
        const int row = static_cast<int>(lines.size());
        std::string line;
        if (head != to.heads.end() && head->first == row)
            line = (head++)->second;
        else
            line = addressText(row);
        line += body;
        lines.push_back(std::move(line));
    };
    for (std::size_t i = 0; i < change.first; ++i)
        add(bodyOf(current[i]));
    for (const std::string &body : to.bodies)
        add(body);
    for (std::size_t i = change.first + from.bodies.size(); i < current.size(); ++i)
        add(bodyOf(current[i]));

    state.lines = std::move(lines);
    state.selected = to.selected;
    state.marks = to.marks;
    // While the writer runs, changed() and the Step brackets record nothing; otherwise an undo
    // could become a new step itself.
    m_applying = true;
    m_apply(state);
    m_applying = false;
}

void ListingHistory::changed()
{
    if (!m_applying && m_depth > 0)
        m_changed = true;
}

bool ListingHistory::canUndo() const
{
    return m_editingEnabled && m_index > 0;
}

bool ListingHistory::canRedo() const
{
    return m_editingEnabled && m_index < m_steps.size();
}

// The step to take back is the last one done, at m_index - 1. If the listing does not fit, apply()
// empties the history, and the changed step count tells that the index must not be moved.
void ListingHistory::undo()
{
    if (!canUndo())
        return;
    const std::size_t before = m_steps.size();
    apply(m_steps[m_index - 1], false);
    if (m_steps.size() == before)
        setIndex(m_index - 1);
}

void ListingHistory::redo()
{
    if (!canRedo())
        return;
    const std::size_t before = m_steps.size();
    apply(m_steps[m_index], true);
    if (m_steps.size() == before)
        setIndex(m_index + 1);
}

void ListingHistory::setIndex(std::size_t index)
{
    const bool wasSaved = isAtSavedState();
    m_index = index;
    if (isAtSavedState() != wasSaved)
        emit savedStateChanged(!wasSaved);
    updateActions();
}

void ListingHistory::setEditingEnabled(bool enabled)
{
    m_editingEnabled = enabled;
    updateActions();
}

// The index must be 0 before markSaved() copies it, so that the empty history counts as the saved
// state.
void ListingHistory::startFresh()
{
    m_steps.clear();
    m_bytes = 0;
    m_index = 0;
    markSaved();
    updateActions();
}

void ListingHistory::markSaved()
{
    const bool wasSaved = isAtSavedState();
    m_savedIndex = static_cast<long long>(m_index);
    if (!wasSaved)
        emit savedStateChanged(true);
}

// A saved index of -1 equals no m_index, so an unreachable saved state compares as not saved.
bool ListingHistory::isAtSavedState() const
{
    return m_savedIndex == static_cast<long long>(m_index);
}

void ListingHistory::updateActions()
{
    m_undo->setEnabled(canUndo());
    m_redo->setEnabled(canRedo());
}

} // namespace qeb
