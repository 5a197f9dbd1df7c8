#include "uicommon/afterfirstframe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace qeb {

namespace {

// Whatever a user does to any window of the application.
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::ToolTip:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::DragEnter:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

AfterFirstFrame::AfterFirstFrame(QWidget *window, std::function<void()> work)
    : QObject(window), m_window(window), m_work(std::move(work))
{
    // Every event of the application passes here until the work is done: the first input
    // finds it done, wherever it goes.
    QCoreApplication::instance()->installEventFilter(this);
}

void AfterFirstFrame::now()
{
    if (!m_work)
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    const std::function<void()> work = std::move(m_work);
    m_work = nullptr;
    work();
}

bool AfterFirstFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (isUserInput(event->type())) {
        now();
    } else if (watched == m_window && event->type() == QEvent::Paint && !m_painted) {
        // Queued behind the painting this event starts: the frame reaches the screen first.
        m_painted = true;
        QTimer::singleShot(0, this, &AfterFirstFrame::now);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qeb
