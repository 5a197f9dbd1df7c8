#pragma once

// The program check in the window: the findings of `qeb check`, shown once after a program
// is opened and whenever the user asks, and marked beside the listing's lines until they are
// mended. Reading a file stays as it is; the check only tells.

#include "logic/programcheck.h"

#include <QObject>

class QAction;

namespace qeb {

class CheckMarks;
class ListingDocument;
class ListingView;

inline constexpr int kCheckMarkWidth = 5;
// The findings one message lists; the rest are counted, and all of them are marked.
inline constexpr int kShownFindings = 12;

class ProgramChecker final : public QObject
{
    Q_OBJECT
public:
    // Checks the document view shows; view lives as long as the checker.
    explicit ProgramChecker(ListingView *view, QObject *parent = nullptr);

    // Edit › Check program, with its key; triggers checkNow().
    QAction *action() const { return m_action; }

    // Marks the findings and shows them, or that there are none.
    void checkNow();
    // After an open: marks the findings and shows them only when there are some.
    void checkOpened();

    // What the check says about row now, one finding a line; empty for none.
    QString rowText(int row) const;

    // Rows checked so far, for checking that following the edits costs what they change.
    long long rowsChecked() const { return m_rowsChecked; }

private:
    void mark(const std::vector<CheckFinding> &findings);
    // One message: the first findings, how many more there are, and where they are marked.
    void report(const std::vector<CheckFinding> &findings);
    // Rows whose text changed, by an edit or by history: marked exactly while they have a
    // finding, as a line put back by Undo brings its finding back.
    void recheck(const std::vector<int> &rows);
    void recheckRows(int first, int last);
    // Rows whose address fields alone were rewritten.
    void recheckRenumbered(int first, int last);
    void markNew(int first, int last);
    void markRows(const std::vector<CheckFinding> &findings);
    bool hasPageLine(int first, int last) const;
    // The first Page line from row on; count() for none.
    int nextPageLine(int from) const;

    ListingDocument &m_document;
    CheckMarks *m_margin;
    long long m_rowsChecked = 0;
    // A Page line is being removed.
    bool m_pageRemoved = false;
    QAction *m_action;
};

} // namespace qeb
