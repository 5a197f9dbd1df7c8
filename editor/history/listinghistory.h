#pragma once

// Undo and redo of the listing: every change the line editor makes is one step that brings
// back the lines byte for byte and the selected line.

#include "logic/listing.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QAction;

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

// The document's undo history. The window brackets each user operation with a Step and says
// when it changed the lines; an operation that changed nothing leaves no step, and nested
// operations (Add writing a pending edit) make one step together. A step keeps only what the
// operation changed: the stretch of lines that differs apart from the address fields, and the
// address fields that are not the lines' own numbers. The history keeps the newest kMaxSteps
// steps and at most about kMaxBytes; older steps are dropped. The saved state is remembered
// as long as it can be reached. Features bound to a line (breakpoints) follow the listing's
// own rows through every change, its undo and its redo.
class ListingHistory final : public QObject
{
    Q_OBJECT

public:
    static constexpr std::size_t kMaxSteps = 1000;
    static constexpr std::size_t kMaxBytes = 16 * 1024 * 1024;

    using Reader = std::function<ListingState()>;
    using Writer = std::function<void(const ListingState &)>;

    // read gives the listing as it is; apply puts a recorded state back.
    ListingHistory(Reader read, Writer apply, QObject *parent = nullptr);
    ~ListingHistory() override;

    // Brackets one operation, named by text ("Replace"); only the outermost bracket makes a
    // step.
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

    // Steps kept, and the bytes they take (an estimate of their heap use).
    std::size_t steps() const { return m_steps.size(); }
    std::size_t bytes() const { return m_bytes; }

signals:
    // Reached or left the saved state by a new step, an undo or a redo.
    void savedStateChanged(bool atSavedState);

private:
    // One side of a step: the listing before or after the operation, as far as it changed.
    struct Side
    {
        // The changed stretch, its lines without their address fields.
        std::vector<std::string> bodies;
        // Address fields that are not the line's own number, over the whole listing, by row.
        std::vector<std::pair<int, std::string>> heads;
        // Marked rows (breakpoints are few).
        std::vector<int> marks;
        int selected = -1;
        std::size_t lines = 0;
    };
    struct Change
    {
        // First row of the changed stretch.
        std::size_t first = 0;
        Side before;
        Side after;
        std::size_t bytes = 0;
    };

    static Side sideOf(const ListingState &state, std::size_t first, std::size_t count);
    static std::size_t bytesOf(const Change &change);

    void begin();
    void end();
    void push(Change change);
    // Puts one side of a step back over the listing as it is, which shows the other side.
    void apply(const Change &change, bool after);
    void setIndex(std::size_t index);
    void updateActions();

    Reader m_read;
    Writer m_apply;
    QAction *m_undo;
    QAction *m_redo;
    bool m_editingEnabled = true;
    bool m_applying = false;

    // Steps oldest first; the first m_index of them are done.
    std::deque<Change> m_steps;
    std::size_t m_index = 0;
    std::size_t m_bytes = 0;
    // Steps done in the saved state; -1 when it can no longer be reached.
    long long m_savedIndex = 0;

    // The operation under way.
    int m_depth = 0;
    ListingState m_before;
    bool m_changed = false;
};

} // namespace qeb
