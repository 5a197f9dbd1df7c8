/*
 * Keeps breakpoints as marks on the document's rows. toggle and clear only edit marks; the signal
 * comes from the follower, registered for the set's lifetime, which compares the mark count before
 * and after a change.
 */
#include "core/breakpoints.h"

namespace qeb {

BreakpointSet::BreakpointSet(ListingDocument &document, QObject *parent)
    : QObject(parent), m_document(document)
{
    m_document.addObserver(&m_follower);
}

BreakpointSet::~BreakpointSet()
{
    m_document.removeObserver(&m_follower);
}

void BreakpointSet::toggle(int row)
{
    if (row < 0 || row >= m_document.count())
        return;
    m_document.setMarks(row, kBreakpointMark, !contains(row));
}

void BreakpointSet::clear()
{
    m_document.clearMarks(kBreakpointMark);
}

void BreakpointSet::Follower::aboutToChange(const ListingChange &)
{
    m_before = m_set.m_document.markCount(kBreakpointMark);
}

void BreakpointSet::Follower::changed(const ListingChange &change)
{
    const ListingDocument &document = m_set.m_document;
    // A move leaves the count equal, so it is recognised by the mark at its destination.
    const bool moved =
        change.kind == ListingChange::Kind::Moved && document.hasMark(change.to, kBreakpointMark);
    if (moved || document.markCount(kBreakpointMark) != m_before)
        emit m_set.changed();
}

} // namespace qeb
