#pragma once

// Work a window's first frame does not show, done right after that frame so the window comes up
// sooner: once the event loop runs again after the window first painted, or earlier when user
// input arrives (the input then finds it done) or code needs it.

#include <QObject>

#include <functional>

class QWidget;

namespace qeb {

class AfterFirstFrame final : public QObject
{
public:
    // work runs once; the object belongs to window.
    AfterFirstFrame(QWidget *window, std::function<void()> work);

    // Runs the work unless it ran already.
    void now();
    bool done() const { return !m_work; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<void()> m_work;
    bool m_painted = false;
};

} // namespace qeb
