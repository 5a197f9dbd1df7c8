#pragma once

#include "model/jumps.h"

#include <QWidget>

#include <vector>

class QAbstractItemModel;

namespace qeb {

class ListingView;

// A narrow strip right of the listing's rows that draws an arrow from every relative jump to
// its target line and a warning sign at a jump that leads outside the program. It only reads
// the rows the listing shows, so it follows every edit, undo, redo and load the moment the
// listing shows it, and it never touches the lines, their selection or their height.
class JumpGutter final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 22;

    // Takes its place inside the listing, right of the rows and left of the scroll bar.
    explicit JumpGutter(ListingView *listing);

    // The jumps of the rows shown, as drawn.
    const std::vector<JumpArrow> &arrows() const { return m_arrows; }
    // The tooltip over a row: the warning of a jump there that leads outside the program.
    QString warningAt(int row) const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void readRows();
    void place();
    // Middle of a row in this strip's coordinates (rows scrolled away lie outside).
    int rowMiddle(int row) const;
    int rowAt(int y) const;

    ListingView *m_listing;
    // Kept apart: while the listing is destroyed, its rows' area still reports events.
    QWidget *m_rows;
    const QAbstractItemModel *m_rowTexts;
    std::vector<JumpArrow> m_arrows;
};

} // namespace qeb
