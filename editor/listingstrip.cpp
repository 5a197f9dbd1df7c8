/*
 * Keeps a strip aligned with the listing's rows and repaints it when they scroll or change. Event
 * filters on the view and its viewport lead to replace(), which asks the subclass's place() for
 * the geometry. Row lookups pass heights to the view unchanged, so place() has to put the strip's
 * top level with the viewport's.
 */
#include "editor/listingstrip.h"

#include "editor/listingmodel.h"
#include "editor/listingview.h"

#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>

namespace qeb {

ListingStrip::ListingStrip(ListingView *view)
    : QWidget(view), m_view(view), m_model(view->listingModel()), m_rows(view->viewport())
{
    view->installEventFilter(this);
    m_rows->installEventFilter(this);
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this,
            qOverload<>(&QWidget::update));
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                // An empty role list means in Qt that every role may have changed. Until
                // paintsRole is called, m_role is -1 and data changes cause no repaint.
                if (m_role >= 0 && (roles.isEmpty() || roles.contains(m_role)))
                    update();
            });
    for (const auto rowsChanged :
         {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, rowsChanged, this, qOverload<>(&QWidget::update));
    connect(m_model, &QAbstractItemModel::rowsMoved, this, qOverload<>(&QWidget::update));
    connect(m_model, &QAbstractItemModel::modelReset, this, qOverload<>(&QWidget::update));
}

QString ListingStrip::tipAt(int) const
{
    return {};
}

int ListingStrip::rowAt(int y) const
{
    const QModelIndex index = m_view->indexAt(QPoint(1, y));
    return index.isValid() ? index.row() : -1;
}

std::pair<int, int> ListingStrip::rowsInSight() const
{
    // With five rows that end above the strip's bottom this gives {0, 4}; an empty listing gives
    // {0, -1}.
    const int first = std::max(0, rowAt(0));
    const int bottom = rowAt(height() - 1);
    return {first, bottom >= 0 ? bottom : m_view->count() - 1};
}

QRect ListingStrip::rowBand(int row) const
{
    const QRect rect = m_view->rowRect(row);
    return QRect(0, rect.top(), width(), rect.height());
}

void ListingStrip::replace()
{
    // Not called from the constructor, where place() is still pure virtual.
    setGeometry(place(m_rows->geometry()));
}

bool ListingStrip::event(QEvent *event)
{
    if (m_rowTips && event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int row = rowAt(help->pos().y());
        const QString tip = row >= 0 ? tipAt(row) : QString();
        // Hiding also clears a tip left from another row.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

bool ListingStrip::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The filter runs before the view lays out its viewport, whose own Resize or Move then
    // corrects the place.
    if ((watched == m_view && (type == QEvent::Resize || type == QEvent::Show)) ||
        (watched == m_rows && (type == QEvent::Resize || type == QEvent::Move)))
        replace();
    return QWidget::eventFilter(watched, event);
}

} // namespace qeb
