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

// Moves a window wholly into its screen's available area where it fits: one that grew, a part
// opened below it, may otherwise reach past the screen's edge.
inline void keepOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect frame = window->frameGeometry();
    window->move(keptOnScreen(frame.topLeft(), frame.size(), screen->availableGeometry()));
}

// The largest size of a window's client area whose frame still fits the available area of the
// screen it opens on; the frame taken as thick as its owner's while it has none of its own yet.
inline QSize roomOnScreen(const QWidget *window)
{
    const QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : window;
    const QScreen *screen = owner->screen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QWidget *framed = window->frameGeometry() != window->geometry() ? window : owner;
    const QSize frame = framed->frameGeometry().size() - framed->size();
    return screen->availableGeometry().size() - frame;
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
