/*
 * Watches a window's drag and drop events and lets through one local .qeb file at a time. The same
 * test runs on enter, on each move and again on the drop, so a change in m_accepting's answer
 * during the drag still counts. An accepted path reaches m_open later, from the event loop.
 */
#include "editor/filedrop.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace qeb {
namespace {

// The program file a drag carries, or empty when it carries anything else.
QString programFileOf(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    // One document at a time: a drag of several files names no single one to open.
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return {};
    const QString path = urls.front().toLocalFile();
    // Only the part after the last dot counts, in either case: "a.b.QEB" passes, "a.qeb.bak" does
    // not.
    if (QFileInfo(path).suffix().compare(QLatin1String("qeb"), Qt::CaseInsensitive) != 0)
        return {};
    return path;
}

} // namespace

FileDrop::FileDrop(QWidget *window, std::function<bool()> accepting,
                   std::function<void(const QString &)> open)
    : QObject(window), m_window(window), m_accepting(std::move(accepting)), m_open(std::move(open))
{
    m_window->setAcceptDrops(true);
    m_window->installEventFilter(this);
}

QString FileDrop::acceptableFile(const QDropEvent *event) const
{
    if (!m_accepting())
        return {};
    return programFileOf(event->mimeData());
}

bool FileDrop::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        if (acceptableFile(drag).isEmpty())
            drag->ignore();
        else
            drag->acceptProposedAction();
        // Refused drags are consumed too, so the window's own handlers never see them.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString path = acceptableFile(drop);
        if (path.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // The path is captured by value because the event is gone when the queued call runs. With
        // this object as context, the call is dropped if the object is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, path] { m_open(path); }, Qt::QueuedConnection);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace qeb
