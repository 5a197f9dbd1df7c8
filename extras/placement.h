#pragma once

// Where the auxiliary windows open: in the middle of the main window.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace qeb {

// Top left corner that puts a window of the given outer size in the middle of owner.
inline QPoint centredTopLeft(const QRect &owner, const QSize &size)
{
    return owner.topLeft() +
           QPoint((owner.width() - size.width()) / 2, (owner.height() - size.height()) / 2);
}

// Moves window into the middle of its parent window; a window without parent stays put.
inline void centreOnParent(QWidget *window)
{
    if (const QWidget *owner = window->parentWidget())
        window->move(
            centredTopLeft(owner->window()->frameGeometry(), window->frameGeometry().size()));
}

} // namespace qeb
