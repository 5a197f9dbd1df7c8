#include "editor/listingview.h"

#include "editor/listingmodel.h"

#include "uicommon/fixedpitch.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <algorithm>

namespace qeb {
namespace {

// Space between the rows' text lines: the default font's line is 14 pixels in a 16-pixel row.
constexpr int kRowSpacing = 2;

// Every row is one height, given once here rather than with each row, so that rows come and
// go in batches.
class RowDelegate final : public QStyledItemDelegate
{
public:
    RowDelegate(int height, QObject *parent) : QStyledItemDelegate(parent), m_height(height) {}
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return QSize(0, m_height);
    }

private:
    int m_height;
};

} // namespace

ListingView::ListingView(ListingDocument &document, QWidget *parent)
    : QListView(parent), m_model(new ListingModel(document, this))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // The columns of a row only line up in a face whose letters all advance alike.
    setFont(fixedPitchFont());
    m_rowHeight = std::max(kListingRowHeight, fontMetrics().height() + kRowSpacing);
    setItemDelegate(new RowDelegate(m_rowHeight, this));
}

int ListingView::count() const
{
    return m_model->rowCount();
}

QRect ListingView::rowRect(int row) const
{
    return visualRect(m_model->index(row));
}

QString ListingView::rowText(int row) const
{
    return m_model->index(row).data().toString();
}

void ListingView::scrollToRow(int row)
{
    scrollTo(m_model->index(row));
}

int ListingView::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ListingView::selectRow(int row)
{
    if (row < 0 || row >= count()) {
        clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    const QModelIndex index = m_model->index(row);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void ListingView::setLeftMargin(int width)
{
    QMargins margins = viewportMargins();
    margins.setLeft(width);
    setViewportMargins(margins);
}

void ListingView::reserveRightMargin(int width)
{
    QMargins margins = viewportMargins();
    margins.setRight(width);
    setViewportMargins(margins);
}

void ListingView::mousePressEvent(QMouseEvent *event)
{
    // Only the left button picks a line; the others would move the selection unnoticed.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    m_pressedOnRow = indexAt(event->position().toPoint()).isValid();
    m_pressed = true;
    m_selectedAtPress = selectedRow();
    QListView::mousePressEvent(event);
}

void ListingView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListView::mouseReleaseEvent(event);
    // A drag that started below the rows may have picked a line too.
    const bool picked = m_pressedOnRow || (m_pressed && selectedRow() != m_selectedAtPress);
    m_pressed = false;
    if (picked && selectedRow() >= 0) {
        m_pressedOnRow = false;
        emit userSelected();
    }
}

void ListingView::keyPressEvent(QKeyEvent *event)
{
    const int before = selectedRow();
    QListView::keyPressEvent(event);
    if (selectedRow() != before)
        emit userSelected();
}

QItemSelectionModel::SelectionFlags ListingView::selectionCommand(const QModelIndex &index,
                                                                  const QEvent *event) const
{
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    const auto flags = QListView::selectionCommand(index, event);
    if (flags & QItemSelectionModel::Deselect)
        return QItemSelectionModel::ClearAndSelect;
    return flags;
}

} // namespace qeb
