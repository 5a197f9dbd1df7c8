#pragma once

// Where the auxiliary windows open: in the middle of the main window, kept on its screen.

#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QWidget>

#include <algorithm>

namespace qeb {

// Top left corner that puts a window of the given outer size in the middle of owner.
inline QPoint centredTopLeft(const QRect &owner, const QSize &size)
{
    return owner.topLeft() +
           QPoint((owner.width() - size.width()) / 2, (owner.height() - size.height()) / 2);
}

// A main window near a screen edge would push the centred window off the screen; keep it
// inside the screen's available area where it fits (its top left corner otherwise).
inline QPoint keptOnScreen(const QPoint &topLeft, const QSize &size, const QRect &screen)
{
    if (screen.isEmpty())
        return topLeft;
    const int x = std::max(screen.left(), std::min(topLeft.x(), screen.right() + 1 - size.width()));
    const int y =
        std::max(screen.top(), std::min(topLeft.y(), screen.bottom() + 1 - size.height()));
    return {x, y};
}

// Moves window into the middle of its parent window; a window without parent stays put.
inline void centreOnParent(QWidget *window)
{
    const QWidget *owner = window->parentWidget();
    if (!owner)
        return;
    const QWidget *main = owner->window();
    const QSize size = window->frameGeometry().size();
    const QPoint centred = centredTopLeft(main->frameGeometry(), size);
    const QScreen *screen = main->screen();
    window->move(keptOnScreen(centred, size, screen ? screen->availableGeometry() : QRect()));
}

} // namespace qeb
