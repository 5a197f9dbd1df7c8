#pragma once

// Program files dropped on a window: a drag carrying one .qeb file is offered the drop while
// the window takes it; anything else is refused, so the desktop shows no drop cursor.

#include <QObject>
#include <QString>

#include <functional>

class QDropEvent;
class QWidget;

namespace qeb {

class FileDrop final : public QObject
{
    Q_OBJECT
public:
    // accepting tells whether a drop is welcome now; open is handed the dropped file's path
    // once the drop is over, so the drag's source is not held by a question open asks.
    FileDrop(QWidget *window, std::function<bool()> accepting,
             std::function<void(const QString &)> open);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString acceptableFile(const QDropEvent *event) const;

    QWidget *m_window;
    std::function<bool()> m_accepting;
    std::function<void(const QString &)> m_open;
};

} // namespace qeb
