#pragma once

// Undo and redo of a listing document as the operations that changed it: a step is one user
// operation (Add, Replace, Remove, Move up, Move down) with every edit it made, each able to
// take itself back, and the selection before and after. Nothing here copies the listing.

#include "logic/listingdocument.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace qeb {

class DocumentHistory
{
public:
    // The newest steps kept, and about the bytes they may take; older steps are dropped.
    static constexpr std::size_t kMaxSteps = 1000;
    static constexpr std::size_t kMaxBytes = 16 * 1024 * 1024;

    explicit DocumentHistory(ListingDocument &document);
    ~DocumentHistory();
    DocumentHistory(const DocumentHistory &) = delete;
    DocumentHistory &operator=(const DocumentHistory &) = delete;

    // Brackets one operation, named; only the outermost bracket makes a step, and only when
    // a line changed in it. selected is the line bound to the editor before and after.
    void begin(const char *name, int selected);
    void end(int selected);

    bool canUndo() const { return m_index > 0; }
    bool canRedo() const { return m_index < m_steps.size(); }
    // The name of the step Undo or Redo would take; empty for none.
    std::string undoName() const;
    std::string redoName() const;
    // The selection the step leaves, -1 for none; false when there was nothing to do or the
    // listing was changed outside any step, which ends the history.
    bool undo(int &selected);
    bool redo(int &selected);

    // A new document: nothing to undo, and this is the saved state.
    void startFresh();
    // The document was written: this state is the saved one.
    void markSaved() { m_savedIndex = static_cast<long long>(m_index); }
    bool isAtSavedState() const { return m_savedIndex == static_cast<long long>(m_index); }

    std::size_t steps() const { return m_steps.size(); }
    std::size_t bytes() const { return m_bytes; }

private:
    struct Step
    {
        std::string name;
        std::vector<ListingEdit> edits;
        int selectedBefore = -1;
        int selectedAfter = -1;
        std::size_t bytes = 0;
    };

    void push(Step step);
    // False, and the history is cleared, when the listing is not as the steps left it.
    bool inStep();
    void clear();

    ListingDocument &m_document;
    std::deque<Step> m_steps;
    // Steps done; the saved state's, -1 once it can no longer be reached.
    std::size_t m_index = 0;
    long long m_savedIndex = 0;
    std::size_t m_bytes = 0;
    // The document's revision as the steps leave it.
    std::uint64_t m_revision = 0;

    int m_depth = 0;
    Step m_open;
};

} // namespace qeb
