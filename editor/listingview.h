#pragma once

#include <QListWidget>

namespace qeb {

// Height of one code line in the listing at the default fixed font, pixels; a taller font
// gets taller rows.
inline constexpr int kListingRowHeight = 16;

// The listing's list: one fixed-pitch row per code line. Tells apart the user's choice of a
// line (mouse or keyboard) from selection changes made by the program, which stay silent.
class ListingView final : public QListWidget
{
    Q_OBJECT

public:
    explicit ListingView(QWidget *parent = nullptr);

    // Height of every row: the font's line with the default's spacing, kListingRowHeight at least.
    int rowHeight() const { return m_rowHeight; }

    // Selected row, -1 for none.
    int selectedRow() const;
    void selectRow(int row);
    // Shows these texts, keeping the rows that did not change (and so the scroll position).
    // A row inserted, removed or moved is inserted, removed or moved in the model; the rows
    // that come or go do so in one batch, so a whole program is one insertion.
    void setRows(const QStringList &texts);
    // Room left of the rows for a margin beside them; the other sides stay as they are.
    void setLeftMargin(int width);
    // Room right of the rows for a strip drawn beside them; the other sides keep theirs.
    void reserveRightMargin(int width);

signals:
    // The user chose a line, also the one already selected.
    void userSelected();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Neither Ctrl nor a click on empty space takes the selection away.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;

private:
    // Rows in one batch each: count texts from first on, inserted at row.
    void insertRows(int row, const QStringList &texts, int first, int count);
    void removeRows(int row, int count);

    int m_rowHeight = kListingRowHeight;
    bool m_pressedOnRow = false;
    // A left press is under way; the selection it started from.
    bool m_pressed = false;
    int m_selectedAtPress = -1;
};

} // namespace qeb
