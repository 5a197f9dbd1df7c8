#pragma once

// Undo and redo of the listing: every change the line editor makes is one step that brings
// back the lines byte for byte and the selected line.

#include "model/listing.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QUndoStack;

namespace qeb {

// The listing as one step leaves it: its lines and the selected line, which is also the line
// the line editor is bound to (-1 for none).
struct ListingState
{
    Lines lines;
    int selected = -1;
    // Rows that carry a mark bound to their line (breakpoints), so that undoing a removal
    // brings the line back with its mark.
    std::vector<int> marks;
};

// The document's undo history on a QUndoStack. The window brackets each user operation with
// a Step and says when it changed the lines; an operation that changed nothing leaves no
// step, and nested operations (Add writing a pending edit) make one step together. The
// stack's clean state is the saved state. Features bound to a line (breakpoints) follow the
// listing's own rows through every change, its undo and its redo.
class ListingHistory final : public QObject
{
    Q_OBJECT

public:
    using Reader = std::function<ListingState()>;
    using Writer = std::function<void(const ListingState &)>;

    // read gives the listing as it is; apply puts a recorded state back.
    ListingHistory(Reader read, Writer apply, QObject *parent = nullptr);
    ~ListingHistory() override;

    // Brackets one operation; only the outermost bracket makes a step.
    class Step
    {
    public:
        Step(ListingHistory &history, const char *text);
        ~Step();
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        ListingHistory &m_history;
    };

    // The operation under way changed the lines: it becomes a step.
    void changed();

    // "Undo" and "Redo" for the Edit menu, with the standard keys; enabled while there is
    // something to undo or redo and editing is allowed.
    QAction *undoAction() const { return m_undo; }
    QAction *redoAction() const { return m_redo; }
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();

    // A programming run allows no editing: undo and redo are off until it ends.
    void setEditingEnabled(bool enabled);

    // A new document (New, Open): nothing to undo, and this is the saved state.
    void startFresh();
    // The document was written: this state is the saved one.
    void markSaved();
    bool isAtSavedState() const;

    QUndoStack *stack() const { return m_stack; }

signals:
    // Reached or left the saved state by a new step, an undo or a redo.
    void savedStateChanged(bool atSavedState);

private:
    class Command;

    void begin(const char *text);
    void end();
    void applyState(const ListingState &state);
    void updateActions();

    Reader m_read;
    Writer m_apply;
    QUndoStack *m_stack;
    QAction *m_undo;
    QAction *m_redo;
    bool m_editingEnabled = true;
    bool m_applying = false;

    // The operation under way.
    int m_depth = 0;
    QString m_text;
    ListingState m_before;
    bool m_changed = false;
};

} // namespace qeb
