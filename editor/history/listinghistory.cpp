/*
 * Connects the document's step history with two actions and with the caller's selection. The end
 * of a step, undo, redo, a fresh start and a save run through changing(), which reports a flip of
 * the saved state and refreshes the actions. Selection comes in and goes back through the two
 * callbacks.
 */
#include "editor/history/listinghistory.h"

#include <QAction>
#include <QKeySequence>

namespace qeb {

ListingHistory::ListingHistory(ListingDocument &document, std::function<int()> selected,
                               std::function<void(int)> restore, QObject *parent)
    : QObject(parent), m_history(document), m_selected(std::move(selected)),
      m_restore(std::move(restore)), m_undo(new QAction(tr("Undo"), this)),
      m_redo(new QAction(tr("Redo"), this))
{
    m_undo->setObjectName(QStringLiteral("Undo1"));
    m_redo->setObjectName(QStringLiteral("Redo1"));
    m_undo->setShortcuts(QKeySequence::Undo);
    m_redo->setShortcuts(QKeySequence::Redo);
    connect(m_undo, &QAction::triggered, this, &ListingHistory::undo);
    connect(m_redo, &QAction::triggered, this, &ListingHistory::redo);
    updateActions();
}

ListingHistory::Step::Step(ListingHistory &history, const char *text) : m_history(history)
{
    m_history.m_history.begin(text, m_history.m_selected());
}

ListingHistory::Step::~Step()
{
    // The selection is read here, after the operation, so the operation must have selected its
    // final line before the Step goes out of scope.
    m_history.changing([this] { m_history.m_history.end(m_history.m_selected()); });
}

template <typename Change> void ListingHistory::changing(Change change)
{
    const bool wasSaved = isAtSavedState();
    change();
    // Only a flip is reported: from saved to edited emits false once, and further edits emit
    // nothing. The signal goes out before the actions are refreshed.
    if (isAtSavedState() != wasSaved)
        emit savedStateChanged(!wasSaved);
    updateActions();
}

bool ListingHistory::canUndo() const
{
    return m_editingEnabled && m_history.canUndo();
}

bool ListingHistory::canRedo() const
{
    return m_editingEnabled && m_history.canRedo();
}

void ListingHistory::undo()
{
    if (!canUndo())
        return;
    int selected = -1;
    bool done = false;
    // The selection is restored after this returns, when the saved state has been reported and the
    // actions are up to date.
    changing([this, &selected, &done] { done = m_history.undo(selected); });
    if (done)
        m_restore(selected);
}

void ListingHistory::redo()
{
    if (!canRedo())
        return;
    int selected = -1;
    bool done = false;
    changing([this, &selected, &done] { done = m_history.redo(selected); });
    if (done)
        m_restore(selected);
}

void ListingHistory::setEditingEnabled(bool enabled)
{
    m_editingEnabled = enabled;
    updateActions();
}

void ListingHistory::startFresh()
{
    changing([this] { m_history.startFresh(); });
}

void ListingHistory::markSaved()
{
    changing([this] { m_history.markSaved(); });
}

void ListingHistory::updateActions()
{
    m_undo->setEnabled(canUndo());
    m_redo->setEnabled(canRedo());
}

} // namespace qeb
