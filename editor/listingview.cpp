#include "editor/listingview.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>

namespace qeb {

ListingView::ListingView(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

int ListingView::selectedRow() const
{
    const QList<QListWidgetItem *> items = selectedItems();
    return items.isEmpty() ? -1 : row(items.first());
}

void ListingView::selectRow(int row)
{
    if (row < 0 || row >= count()) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(row));
}

void ListingView::setRows(const QStringList &texts)
{
    while (count() > texts.size())
        delete takeItem(count() - 1);
    for (int i = 0; i < texts.size(); ++i) {
        if (i < count()) {
            if (item(i)->text() != texts[i])
                item(i)->setText(texts[i]);
            continue;
        }
        auto *row = new QListWidgetItem(texts[i]);
        row->setSizeHint(QSize(0, kListingRowHeight));
        addItem(row);
    }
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
    QListWidget::mousePressEvent(event);
}

void ListingView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListWidget::mouseReleaseEvent(event);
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
    QListWidget::keyPressEvent(event);
    if (selectedRow() != before)
        emit userSelected();
}

QItemSelectionModel::SelectionFlags ListingView::selectionCommand(const QModelIndex &index,
                                                                  const QEvent *event) const
{
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    const auto flags = QListWidget::selectionCommand(index, event);
    if (flags & QItemSelectionModel::Deselect)
        return QItemSelectionModel::ClearAndSelect;
    return flags;
}

} // namespace qeb
