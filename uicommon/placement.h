#pragma once

// Where the auxiliary windows open: in the middle of the main window, kept on its screen.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QWidget>
#include <QWindow>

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

// The frame the window manager has put around window, as the windowing system tells it now;
// none before it has one. QWidget::frameGeometry() may lag behind: it learns the frame only
// from a move or resize, and a window framed where it was asked to stand gets neither.
inline QMargins systemFrame(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    if (!frame.isNull())
        return frame;
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

inline bool isFramed(const QWidget *window)
{
    return !systemFrame(window).isNull();
}

// The frame the window manager puts around window: its own once it has one, else its owner's.
// A window just shown is framed a moment later, so placing it by its bare client area alone
// would leave the title bar and borders out of the reckoning.
inline QMargins frameMargins(const QWidget *window)
{
    const QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : window;
    return systemFrame(isFramed(window) ? window : owner);
}

// Moves window so that its frame, as frameMargins() reckons it, starts at topLeft. move() places
// the frame of a framed window, but the client area of one the window manager has yet to frame:
// the manager then builds the frame around the client area where it stands.
inline void moveFrameTo(QWidget *window, const QPoint &topLeft)
{
    const bool framed = isFramed(window);
    const QMargins frame = frameMargins(window);
    window->move(framed ? topLeft : topLeft + QPoint(frame.left(), frame.top()));
}

// The window's frame where it stands, as frameMargins() reckons it.
inline QRect outerGeometry(const QWidget *window)
{
    return window->geometry().marginsAdded(frameMargins(window));
}

// Moves a window wholly into its screen's available area where it fits: one that grew, a part
// opened below it, may otherwise reach past the screen's edge.
inline void keepOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect frame = outerGeometry(window);
    moveFrameTo(window, keptOnScreen(frame.topLeft(), frame.size(), screen->availableGeometry()));
}

// The largest size of a window's client area whose frame still fits the available area of the
// screen it opens on.
inline QSize roomOnScreen(const QWidget *window)
{
    const QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : window;
    const QScreen *screen = owner->screen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return screen->availableGeometry().marginsRemoved(frameMargins(window)).size();
}

// Moves window into the middle of its parent window; a window without parent stays put.
inline void centreOnParent(QWidget *window)
{
    const QWidget *owner = window->parentWidget();
    if (!owner)
        return;
    const QWidget *main = owner->window();
    const QSize size = outerGeometry(window).size();
    const QPoint centred = centredTopLeft(main->frameGeometry(), size);
    const QScreen *screen = main->screen();
    moveFrameTo(window, keptOnScreen(centred, size, screen ? screen->availableGeometry() : QRect()));
}

} // namespace qeb
