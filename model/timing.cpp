/*
 * Runs one pending callback at an absolute deadline, in real or in virtual time. QtScheduler waits
 * on a single-shot timer, and fire checks the clock again before it calls; VirtualScheduler does
 * nothing until runUntil steps its clock from deadline to deadline. Both empty their callback slot
 * before the call, so a callback may schedule its successor.
 */
#include "model/timing.h"

#include <algorithm>
#include <climits>

namespace qeb {
namespace {

// QTimer takes an int; a deadline weeks away (a Wait line from a file) re-arms on firing.
int timerInterval(Millis left)
{
    return static_cast<int>(std::clamp<Millis>(left, 0, INT_MAX));
}

} // namespace

QtScheduler::QtScheduler(QObject *parent) : QObject(parent)
{
    m_clock.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &QtScheduler::fire);
}

Millis QtScheduler::now() const { return m_clock.elapsed(); }

void QtScheduler::callAt(Millis deadline, std::function<void()> callback)
{
    m_deadline = deadline;
    m_callback = std::move(callback);
    m_timer.start(timerInterval(deadline - now()));
}

void QtScheduler::cancel()
{
    m_timer.stop();
    m_callback = nullptr;
}

bool QtScheduler::pending() const { return static_cast<bool>(m_callback); }

void QtScheduler::fire()
{
    const Millis left = m_deadline - now();
    if (left > 0) {
        m_timer.start(timerInterval(left));
        return;
    }
    auto callback = std::move(m_callback);
    m_callback = nullptr;
    if (callback)
        callback();
}

void VirtualScheduler::callAt(Millis deadline, std::function<void()> callback)
{
    // A deadline already past becomes the present, so the virtual clock never steps backwards.
    m_deadline = std::max(deadline, m_now);
    m_callback = std::move(callback);
}

int VirtualScheduler::runUntil(Millis until)
{
    int runs = 0;
    while (m_callback && m_deadline <= until) {
        m_now = m_deadline;
        auto callback = std::move(m_callback);
        m_callback = nullptr;
        callback();
        ++runs;
    }
    // The maximum stands for no limit; moving the clock there would leave no room for later
    // deadlines.
    if (until != std::numeric_limits<Millis>::max())
        m_now = std::max(m_now, until);
    return runs;
}

} // namespace qeb
