/*
 * Records the edits a listing document makes between begin() and end() as one step and plays steps
 * back or forward. While a bracket is open the edits collect in m_open; end() passes them to
 * push(), which keeps the history within its limits. m_index parts the steps done from those
 * undone, and m_savedIndex marks the saved state on the same scale. A revision that differs from
 * m_revision shows a change outside the steps.
 */
#include "logic/documenthistory.h"

#include <algorithm>

namespace qeb {

DocumentHistory::DocumentHistory(ListingDocument &document)
    : m_document(document), m_revision(document.revision())
{
}

DocumentHistory::~DocumentHistory()
{
    // With a bracket still open the document's journal is m_open.edits, which ends with this
    // object.
    if (m_depth > 0)
        m_document.setJournal(nullptr);
}

void DocumentHistory::begin(const char *name, int selected)
{
    if (m_depth++ > 0)
        return;
    // Changes made outside every step leave the steps behind.
    inStep();
    m_open = Step{name, {}, selected, selected, 0};
    m_document.setJournal(&m_open.edits);
}

void DocumentHistory::end(int selected)
{
    if (m_depth == 0 || --m_depth > 0)
        return;
    // Detached first, so the journal no longer refers to m_open when its edits are moved out.
    m_document.setJournal(nullptr);
    Step step = std::move(m_open);
    m_open = Step();
    const bool changedText =
        std::any_of(step.edits.begin(), step.edits.end(), [](const ListingEdit &edit) {
            return edit.kind != ListingChange::Kind::Marked;
        });
    if (!changedText)
        return;
    step.selectedAfter = selected;
    step.bytes = sizeof(Step) + step.name.capacity();
    for (const ListingEdit &edit : step.edits)
        step.bytes += edit.bytes();
    push(std::move(step));
    m_revision = m_document.revision();
}

void DocumentHistory::push(Step step)
{
    // A new step ends the steps that were undone.
    while (m_steps.size() > m_index) {
        m_bytes -= m_steps.back().bytes;
        m_steps.pop_back();
    }
    // Saved at 5, undone to 3, then a new step: state 5 went with the undone steps. A saved index
    // of 3 or less stays reachable.
    if (m_savedIndex > static_cast<long long>(m_index))
        m_savedIndex = -1;
    m_bytes += step.bytes;
    m_steps.push_back(std::move(step));
    ++m_index;
    // The newest step stays even if it alone exceeds kMaxBytes. Dropping the oldest shifts both
    // indexes down by one; a saved index of 0 becomes -1.
    while (m_steps.size() > kMaxSteps || (m_bytes > kMaxBytes && m_steps.size() > 1)) {
        m_bytes -= m_steps.front().bytes;
        m_steps.pop_front();
        --m_index;
        if (m_savedIndex >= 0)
            --m_savedIndex;
    }
}

std::string DocumentHistory::undoName() const
{
    return canUndo() ? m_steps[m_index - 1].name : std::string();
}

std::string DocumentHistory::redoName() const
{
    return canRedo() ? m_steps[m_index].name : std::string();
}

bool DocumentHistory::inStep()
{
    if (m_document.revision() == m_revision)
        return true;
    // Read before clear() sets m_index, the other side of the comparison, to 0.
    const bool saved = isAtSavedState();
    clear();
    m_savedIndex = saved ? 0 : -1;
    m_revision = m_document.revision();
    return false;
}

bool DocumentHistory::undo(int &selected)
{
    if (m_depth > 0 || !inStep() || !canUndo())
        return false;
    const Step &step = m_steps[--m_index];
    m_document.undo(step.edits);
    // Takes over the revision after the replay; otherwise the next inStep() could take it for an
    // outside change and clear the history.
    m_revision = m_document.revision();
    selected = step.selectedBefore;
    return true;
}

bool DocumentHistory::redo(int &selected)
{
    if (m_depth > 0 || !inStep() || !canRedo())
        return false;
    const Step &step = m_steps[m_index++];
    m_document.redo(step.edits);
    m_revision = m_document.revision();
    selected = step.selectedAfter;
    return true;
}

void DocumentHistory::clear()
{
    m_steps.clear();
    m_bytes = 0;
    m_index = 0;
}

void DocumentHistory::startFresh()
{
    clear();
    m_savedIndex = 0;
    m_revision = m_document.revision();
}

} // namespace qeb
