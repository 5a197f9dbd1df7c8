#pragma once

// What the strips beside the listing's rows have in common (the jump gutter, the breakpoint
// margin, the check marks): each lives in the listing's frame beside its rows, keeps its
// place as the listing is resized, scrolled and changed, reads the rows it shows from the
// listing's model, and tells its tip for the row under the pointer.

#include <QModelIndex>
#include <QWidget>

#include <utility>

namespace qeb {

class ListingModel;
class ListingView;

class ListingStrip : public QWidget
{
    Q_OBJECT

public:
    ListingView *view() const { return m_view; }
    ListingModel *model() const { return m_model; }

protected:
    // A strip inside view's frame.
    explicit ListingStrip(ListingView *view);

    // The strip's place in the listing's frame, given where the rows' area stands.
    virtual QRect place(const QRect &rows) const = 0;
    // The tip for row, once showsRowTips made the strip tell one; empty for none.
    virtual QString tipAt(int row) const;
    void showsRowTips() { m_rowTips = true; }
    // The strip shows the role: a change of it is painted.
    void paintsRole(int role) { m_role = role; }

    // The row at height y of the strip, -1 for none.
    int rowAt(int y) const;
    // The rows in sight, first and last; last < first when there are none.
    std::pair<int, int> rowsInSight() const;
    // Where row lies in the strip, as tall as the row and as wide as the strip.
    QRect rowBand(int row) const;
    // Takes the strip's place again.
    virtual void replace();

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ListingView *m_view;
    ListingModel *m_model;
    // Kept apart: while the listing is destroyed, its rows' area still reports events.
    QWidget *m_rows;
    int m_role = -1;
    bool m_rowTips = false;
};

} // namespace qeb
