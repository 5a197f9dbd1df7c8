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
    const QSize now = room();
    if (now == m_told)
        return;
    m_told = now;
    emit changed();
}

} // namespace qeb
