#pragma once

// The room a top-level window has on the screen it stands on, and word when that room may have
// changed: the window went to another screen, that screen's available area changed (a panel
// moved, the resolution changed), or the window manager framed the window (seen as the window
// moves or is activated). It follows the system's events; nothing polls.

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QSize>

class QScreen;
class QWidget;

namespace qeb {

class ScreenRoom final : public QObject
{
    Q_OBJECT
public:
    // assumedFrame stands in for the window manager's frame until the window or its owner
    // has one.
    ScreenRoom(QWidget *window, const QMargins &assumedFrame);

    // The largest client size whose frame lies inside the screen's available area; unbounded
    // where the window has no screen.
    QSize room() const;

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Emits changed() when the room differs from the one last told.
    void check();
    void follow(QScreen *screen);

    QWidget *m_window;
    QMargins m_assumedFrame;
    QPointer<QScreen> m_screen;
    bool m_handleFollowed = false;
    QSize m_told;
    bool m_toldFramed = false;
};

} // namespace qeb
