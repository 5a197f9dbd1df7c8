#include "editor/listingview.h"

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

ListingView::ListingView(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // The columns of a row only line up in a face whose letters all advance alike.
    setFont(fixedPitchFont());
    m_rowHeight = std::max(kListingRowHeight, fontMetrics().height() + kRowSpacing);
    setItemDelegate(new RowDelegate(m_rowHeight, this));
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

namespace {

// Characters of the address field and the blanks after it.
constexpr int kAddressField = 4;

// What a row says apart from its address, which changes as lines before it come and go.
QStringView body(const QString &text)
{
    return QStringView(text).mid(std::min<qsizetype>(kAddressField, text.size()));
}

} // namespace

void ListingView::insertRows(int row, const QStringList &texts, int first, int count)
{
    if (count > 0)
        insertItems(row, texts.mid(first, count));
}

void ListingView::removeRows(int row, int count)
{
    if (count > 0)
        model()->removeRows(row, count);
}

void ListingView::setRows(const QStringList &texts)
{
    // The rows that changed are found by comparing the old rows with the new ones, so that
    // the model reports an inserted, removed or moved row as such and whatever hangs on a
    // row follows it. Within a run of equal rows the place of a change is ambiguous; it is
    // taken where the editor changes lines, at the selection: a new line goes after the
    // selected one, a removed or moved line is the selected one.
    const int oldCount = count();
    const int newCount = static_cast<int>(texts.size());
    const auto oldBody = [this](int row) { return body(item(row)->text()); };
    int prefix = 0;
    while (prefix < oldCount && prefix < newCount && oldBody(prefix) == body(texts[prefix]))
        ++prefix;
    int suffix = 0;
    while (suffix < oldCount - prefix && suffix < newCount - prefix &&
           oldBody(oldCount - 1 - suffix) == body(texts[newCount - 1 - suffix]))
        ++suffix;
    const int oldMiddle = oldCount - prefix - suffix;
    const int newMiddle = newCount - prefix - suffix;
    const int selected = selectedRow();

    if (oldMiddle == 0 && newMiddle > 0) {
        int at = prefix;
        while (at > selected + 1 && at > 0 && oldBody(at - 1) == body(texts[at - 1 + newMiddle]))
            --at;
        insertRows(at, texts, at, newMiddle);
    } else if (newMiddle == 0 && oldMiddle > 0) {
        int at = prefix;
        while (at > selected && at > 0 && oldBody(at - 1) == oldBody(at - 1 + oldMiddle))
            --at;
        removeRows(at, oldMiddle);
    } else if (oldMiddle == 2 && newMiddle == 2 && oldBody(prefix) == body(texts[prefix + 1]) &&
               oldBody(prefix + 1) == body(texts[prefix])) {
        model()->moveRow(QModelIndex(), prefix + 1, QModelIndex(), prefix);
    } else {
        // Rows replaced in place keep what hangs on them; the rest come or go at the end,
        // each side in one batch.
        removeRows(prefix + newMiddle, oldMiddle - newMiddle);
        insertRows(prefix + oldMiddle, texts, prefix + oldMiddle, newMiddle - oldMiddle);
    }
    for (int i = 0; i < newCount; ++i) {
        if (item(i)->text() != texts[i])
            item(i)->setText(texts[i]);
    }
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
