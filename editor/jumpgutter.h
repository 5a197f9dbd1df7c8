#pragma once

#include "editor/listingstrip.h"
#include "logic/jumps.h"

#include <vector>

namespace qeb {

// A narrow strip right of the listing's rows that draws an arrow from every jump, call and
// counter loop to its target line and a warning sign at one that leads outside the program.
// It only reads the rows' jump codes from the listing's model, so it follows every edit,
// undo, redo and load the moment the listing shows it, and it never touches the lines, their
// selection or their height. Of a change it reads only the rows whose code may have changed,
// and it places the arrows once per change, when they are next needed.
class JumpGutter final : public ListingStrip
{
    Q_OBJECT

public:
    static constexpr int kWidth = 22;

    // Takes its place inside the listing, right of the rows and left of the scroll bar.
    explicit JumpGutter(ListingView *listing);

    // The jumps of the rows shown, as drawn.
    const std::vector<JumpArrow> &arrows() const;
    // The tooltip over a row: the warning of a jump there that leads outside the program.
    QString warningAt(int row) const;

    // Work done so far, for checking that it follows the changes: rows read, placements made.
    long long rowsRead() const { return m_rowsRead; }
    long long placements() const { return m_placements; }

protected:
    QRect place(const QRect &rows) const override;
    QString tipAt(int row) const override { return warningAt(row); }
    void paintEvent(QPaintEvent *event) override;

private:
    // The rows first..last were inserted, or changed: their codes are read again.
    void insertRows(int first, int last);
    void readRows(int first, int last);
    void readAllRows();
    void changed();

    // What each row means to the jumps (jumpCode), row by row.
    std::vector<std::uint8_t> m_codes;
    mutable std::vector<JumpArrow> m_arrows;
    mutable bool m_stale = false;
    long long m_rowsRead = 0;
    mutable long long m_placements = 0;
};

} // namespace qeb
