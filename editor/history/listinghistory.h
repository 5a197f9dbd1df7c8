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

// What happened to the rows, for features bound to a line (marks, arrows) that have to move
// with it. Undo reports the opposite change, redo the change again.
struct RowChange
{
    enum class Kind {
        Inserted,  // a row was inserted at row
        Removed,   // row was removed
        Moved,     // row went to to, the rows between shifted by one
        Rewritten, // row got another text in place
        Reset,     // the whole listing was replaced (New, Open)
    };
    Kind kind = Kind::Reset;
    int row = -1;
    int to = -1;

    static RowChange inserted(int row) { return {Kind::Inserted, row, -1}; }
    static RowChange removed(int row) { return {Kind::Removed, row, -1}; }
    static RowChange moved(int from, int to) { return {Kind::Moved, from, to}; }
    static RowChange rewritten(int row) { return {Kind::Rewritten, row, -1}; }
    static RowChange reset() { return {Kind::Reset, -1, -1}; }
    // The change that takes this one back.
    RowChange inverse() const;
};

bool operator==(const RowChange &a, const RowChange &b);

// The document's undo history on a QUndoStack. The window brackets each user operation with
// a Step and reports the row changes it makes; an operation that changed nothing leaves no
// step, and nested operations (Add writing a pending edit) make one step together. The
// stack's clean state is the saved state.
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

    // The operation under way changed the rows this way (reported to followers at once).
    void record(const RowChange &change);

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
    // The rows changed: by an operation, its undo or its redo, or a new document.
    void rowsChanged(const qeb::RowChange &change);

private:
    class Command;

    void begin(const char *text);
    void end();
    void applyState(const ListingState &state, const std::vector<RowChange> &changes);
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
    std::vector<RowChange> m_changes;
};

} // namespace qeb
