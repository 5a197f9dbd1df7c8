#include "editor/history/listinghistory.h"

#include <QAction>
#include <QKeySequence>
#include <QUndoCommand>
#include <QUndoStack>

#include <utility>

namespace qeb {

// One finished operation: the listing before and after it.
class ListingHistory::Command final : public QUndoCommand
{
public:
    Command(ListingHistory &history, const QString &text, ListingState before, ListingState after)
        : QUndoCommand(text), m_history(history), m_before(std::move(before)),
          m_after(std::move(after))
    {
    }

    void undo() override { m_history.applyState(m_before); }

    void redo() override
    {
        // Pushed after the operation itself has run.
        if (m_done) {
            m_done = false;
            return;
        }
        m_history.applyState(m_after);
    }

private:
    ListingHistory &m_history;
    ListingState m_before;
    ListingState m_after;
    bool m_done = true;
};

ListingHistory::ListingHistory(Reader read, Writer apply, QObject *parent)
    : QObject(parent), m_read(std::move(read)), m_apply(std::move(apply)),
      m_stack(new QUndoStack(this)), m_undo(new QAction(tr("Undo"), this)),
      m_redo(new QAction(tr("Redo"), this))
{
    m_undo->setObjectName(QStringLiteral("Undo1"));
    m_redo->setObjectName(QStringLiteral("Redo1"));
    m_undo->setShortcuts(QKeySequence::Undo);
    m_redo->setShortcuts(QKeySequence::Redo);
    connect(m_undo, &QAction::triggered, this, &ListingHistory::undo);
    connect(m_redo, &QAction::triggered, this, &ListingHistory::redo);
    connect(m_stack, &QUndoStack::canUndoChanged, this, &ListingHistory::updateActions);
    connect(m_stack, &QUndoStack::canRedoChanged, this, &ListingHistory::updateActions);
    connect(m_stack, &QUndoStack::cleanChanged, this, &ListingHistory::savedStateChanged);
    updateActions();
}

ListingHistory::~ListingHistory() = default;

ListingHistory::Step::Step(ListingHistory &history, const char *text) : m_history(history)
{
    m_history.begin(text);
}

ListingHistory::Step::~Step()
{
    m_history.end();
}

void ListingHistory::begin(const char *text)
{
    if (m_depth++ > 0 || m_applying)
        return;
    m_text = QString::fromLatin1(text);
    m_before = m_read();
    m_changed = false;
}

void ListingHistory::end()
{
    if (--m_depth > 0 || m_applying || !m_changed)
        return;
    m_changed = false;
    m_stack->push(new Command(*this, m_text, std::move(m_before), m_read()));
}

void ListingHistory::changed()
{
    if (!m_applying && m_depth > 0)
        m_changed = true;
}

bool ListingHistory::canUndo() const
{
    return m_editingEnabled && m_stack->canUndo();
}

bool ListingHistory::canRedo() const
{
    return m_editingEnabled && m_stack->canRedo();
}

void ListingHistory::undo()
{
    if (canUndo())
        m_stack->undo();
}

void ListingHistory::redo()
{
    if (canRedo())
        m_stack->redo();
}

void ListingHistory::setEditingEnabled(bool enabled)
{
    m_editingEnabled = enabled;
    updateActions();
}

void ListingHistory::startFresh()
{
    m_stack->clear();
    m_stack->setClean();
}

void ListingHistory::markSaved()
{
    m_stack->setClean();
}

bool ListingHistory::isAtSavedState() const
{
    return m_stack->isClean();
}

void ListingHistory::applyState(const ListingState &state)
{
    m_applying = true;
    m_apply(state);
    m_applying = false;
}

void ListingHistory::updateActions()
{
    m_undo->setEnabled(canUndo());
    m_redo->setEnabled(canRedo());
}

} // namespace qeb
