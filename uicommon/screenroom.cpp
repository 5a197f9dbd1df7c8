#include "uicommon/screenroom.h"

#include "uicommon/placement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace qeb {

ScreenRoom::ScreenRoom(QWidget *window, const QMargins &assumedFrame)
    : QObject(window), m_window(window), m_assumedFrame(assumedFrame)
{
    window->installEventFilter(this);
    m_told = room();
}

QSize ScreenRoom::room() const
{
    const QScreen *screen = m_window->screen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Its own frame once it has one, else its owner's, else the assumed one.
    const QMargins frame = frameMargins(m_window);
    return screen->availableGeometry()
        .marginsRemoved(frame.isNull() ? m_assumedFrame : frame)
        .size();
}

bool ScreenRoom::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Show:
            // The native window exists from the first showing on.
            if (!m_handleFollowed && m_window->windowHandle()) {
                m_handleFollowed = true;
                connect(m_window->windowHandle(), &QWindow::screenChanged, this,
                        &ScreenRoom::follow);
                follow(m_window->screen());
            }
            check();
            break;
        case QEvent::Move: // also where the window manager frames the window
        // The frame may come without a move (the window stays where it was asked to be): a
        // window manager activates a window it has framed.
        case QEvent::WindowActivate:
            check();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ScreenRoom::follow(QScreen *screen)
{
    if (m_screen == screen)
        return;
    if (m_screen)
        disconnect(m_screen, nullptr, this, nullptr);
    m_screen = screen;
    if (screen)
        connect(screen, &QScreen::availableGeometryChanged, this, &ScreenRoom::check);
    check();
}

void ScreenRoom::check()
{
    // Framing is told even where the owner's frame made the room come out the same: where the
    // window manager put the frame is only known from then on.
    const QSize now = room();
    const bool framed = isFramed(m_window);
    if (now == m_told && framed == m_toldFramed)
        return;
    m_told = now;
    m_toldFramed = framed;
    emit changed();
}

} // namespace qeb
