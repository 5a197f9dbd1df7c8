#pragma once

#include <QListView>

namespace qeb {

class ListingDocument;
class ListingModel;

// Height of one code line in the listing at the default fixed font, pixels; a taller font
// gets taller rows.
inline constexpr int kListingRowHeight = 16;

// The listing's list: one fixed-pitch row per code line of a document, shown through its
// model. Tells apart the user's choice of a line (mouse or keyboard) from selection changes
// made by the program, which stay silent.
class ListingView final : public QListView
{
    Q_OBJECT

public:
    // document outlives the view.
    explicit ListingView(ListingDocument &document, QWidget *parent = nullptr);

    ListingModel *listingModel() const { return m_model; }

    // Height of every row: the font's line with the default's spacing, kListingRowHeight at least.
    int rowHeight() const { return m_rowHeight; }
    int count() const;
    // Where row stands in the rows' area, as visualRect gives it.
    QRect rowRect(int row) const;
    // The row's text as shown.
    QString rowText(int row) const;
    void scrollToRow(int row);

    // Selected row, -1 for none.
    int selectedRow() const;
    void selectRow(int row);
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
    ListingModel *m_model;
    int m_rowHeight = kListingRowHeight;
    bool m_pressedOnRow = false;
    // A left press is under way; the selection it started from.
    bool m_pressed = false;
    int m_selectedAtPress = -1;
};

} // namespace qeb
