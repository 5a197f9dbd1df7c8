#pragma once

// Undo and redo of the listing in the window: the document's history of operations with the
// Edit menu's items. Each user operation is one step that takes back exactly the edits it
// made, the lines byte for byte with their marks, and the selected line.

#include "logic/documenthistory.h"

#include <QObject>

#include <cstddef>
#include <functional>

class QAction;

namespace qeb {

class ListingHistory final : public QObject
{
    Q_OBJECT

public:
    static constexpr std::size_t kMaxSteps = DocumentHistory::kMaxSteps;
    static constexpr std::size_t kMaxBytes = DocumentHistory::kMaxBytes;

    // selected gives the line bound to the editor; restore shows a step's selection once
    // undo or redo has put its lines back.
    ListingHistory(ListingDocument &document, std::function<int()> selected,
                   std::function<void(int)> restore, QObject *parent = nullptr);

    // Brackets one operation, named by text ("Replace"); only the outermost bracket makes a
    // step, and only when the operation changed a line.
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

    // "Undo" and "Redo" for the Edit menu, with the standard keys; enabled while there is
    // something to undo or redo and editing is allowed.
    QAction *undoAction() const { return m_undo; }
    QAction *redoAction() const { return m_redo; }
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    // The operation Undo would take back ("Remove"); empty for none.
    QString undoName() const { return QString::fromStdString(m_history.undoName()); }

    // A programming run allows no editing: undo and redo are off until it ends.
    void setEditingEnabled(bool enabled);

    // A new document (New, Open): nothing to undo, and this is the saved state.
    void startFresh();
    // The document was written: this state is the saved one.
    void markSaved();
    bool isAtSavedState() const { return m_history.isAtSavedState(); }

    // Steps kept, and the bytes they take (an estimate of their heap use).
    std::size_t steps() const { return m_history.steps(); }
    std::size_t bytes() const { return m_history.bytes(); }

signals:
    // Reached or left the saved state by a new step, an undo or a redo.
    void savedStateChanged(bool atSavedState);

private:
    // Runs a change of the history, then tells what it did to the saved state and the items.
    template <typename Change> void changing(Change change);
    void updateActions();

    DocumentHistory m_history;
    std::function<int()> m_selected;
    std::function<void(int)> m_restore;
    QAction *m_undo;
    QAction *m_redo;
    bool m_editingEnabled = true;
};

} // namespace qeb
