#pragma once

// The program check in the window: the findings of `qeb check`, shown once after a program
// is opened and whenever the user asks, and marked beside the listing's lines until they are
// mended. Reading a file stays as it is; the check only tells.

#include "model/listing.h"
#include "model/programcheck.h"
#include "sim/breakpoints.h"

#include <QObject>

#include <functional>

class QAction;

namespace qeb {

class CheckMarks;
class ListingView;

inline constexpr int kCheckMarkWidth = 5;
// The findings one message lists; the rest are counted, and all of them are marked.
inline constexpr int kShownFindings = 12;

class ProgramChecker final : public QObject
{
    Q_OBJECT
public:
    // lines gives the listing view shows, row for row; both live as long as the checker.
    ProgramChecker(ListingView *view, std::function<const Lines &()> lines,
                   QObject *parent = nullptr);

    // Edit › Check program, with its key; triggers checkNow().
    QAction *action() const { return m_action; }

    // Marks the findings and shows them, or that there are none.
    void checkNow();
    // After an open: marks the findings and shows them only when there are some.
    void checkOpened();

    // The marked rows, following the listing's edits.
    const BreakpointSet &marks() const { return m_marks; }
    // What the check says about row now, one finding a line; empty for none.
    QString rowText(int row) const;

private:
    void mark(const std::vector<CheckFinding> &findings);
    // One message: the first findings, how many more there are, and where they are marked.
    void report(const std::vector<CheckFinding> &findings);
    // Rows whose text changed, by an edit or by history: marked exactly while they have a
    // finding, as a line put back by Undo brings its finding back.
    void recheck(int first, int last);
    void markNew(int first, int last);

    ListingView *m_view;
    std::function<const Lines &()> m_lines;
    BreakpointSet m_marks;
    CheckMarks *m_margin;
    QAction *m_action;
};

} // namespace qeb
