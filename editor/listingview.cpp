#include "editor/listingview.h"

#include "uicommon/fixedpitch.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace qeb {
namespace {

// Space between the rows' text lines: the default font's line is 14 pixels in a 16-pixel row.
constexpr int kRowSpacing = 2;

} // namespace

ListingView::ListingView(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // The columns of a row only line up in a face whose letters all advance alike.
    setFont(fixedPitchFont());
    m_rowHeight = std::max(kListingRowHeight, fontMetrics().height() + kRowSpacing);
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

QListWidgetItem *ListingView::insertRow(int row, const QString &text)
{
    auto *item = new QListWidgetItem(text);
    item->setSizeHint(QSize(0, m_rowHeight));
    insertItem(row, item);
    return item;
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
        for (int i = 0; i < newMiddle; ++i)
            insertRow(at + i, texts[at + i]);
    } else if (newMiddle == 0 && oldMiddle > 0) {
        int at = prefix;
        while (at > selected && at > 0 && oldBody(at - 1) == oldBody(at - 1 + oldMiddle))
            --at;
        for (int i = 0; i < oldMiddle; ++i)
            delete takeItem(at);
    } else if (oldMiddle == 2 && newMiddle == 2 && oldBody(prefix) == body(texts[prefix + 1]) &&
               oldBody(prefix + 1) == body(texts[prefix])) {
        model()->moveRow(QModelIndex(), prefix + 1, QModelIndex(), prefix);
    } else {
        // Rows replaced in place keep what hangs on them; the rest come or go at the end.
        for (int i = newMiddle; i < oldMiddle; ++i)
            delete takeItem(prefix + newMiddle);
        for (int i = oldMiddle; i < newMiddle; ++i)
            insertRow(prefix + i, texts[prefix + i]);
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
