#pragma once

// The breakpoint margin left of the listing's rows: a red mark beside every line a run
// pauses at, and an arrow beside the line a paused run executes next. A click in the margin
// or F9 on the selected line sets or clears the mark; the lines, their selection and their
// height stay as they are.

#include "editor/listingstrip.h"

#include <optional>

class QShortcut;

namespace qeb {

class BreakpointSet;

inline constexpr int kBreakpointMarginWidth = 14;

class BreakpointMargin final : public ListingStrip
{
    Q_OBJECT
public:
    // Lives in view's frame; breakpoints must outlive it. F9 works anywhere in view's window.
    BreakpointMargin(ListingView *view, BreakpointSet &breakpoints);

    // F9: the selected line's mark.
    void toggleSelected();
    // The arrow beside row, the next line of a paused run; -1 for none.
    void setNextLine(int row);
    int nextLine() const { return m_nextLine; }

protected:
    QRect place(const QRect &rows) const override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The vertical middle of row in the margin; nothing for a row out of sight.
    std::optional<int> middleOf(int row) const;

    BreakpointSet &m_breakpoints;
    QShortcut *m_toggle;
    int m_nextLine = -1;
};

} // namespace qeb
