#include "core/qtscheduler.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace qeb {
namespace {

// QTimer takes whole milliseconds as an int; a deadline weeks away (a Wait line from a file)
// re-arms on firing.
int timerInterval(Millis left)
{
    return static_cast<int>(std::clamp<Millis>(left, 0, INT_MAX));
}

// The kernel lets a normal thread's sleep run up to 50 µs long to bunch wake-ups together; the
// last stretch of a precise pause asks for no such slack while it sleeps.
class NoTimerSlack
{
public:
#ifdef Q_OS_LINUX
    NoTimerSlack() : m_previous(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0))
    {
        prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    }
    ~NoTimerSlack()
    {
        if (m_previous > 0)
            prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(m_previous), 0, 0, 0);
    }

private:
    int m_previous;
#endif
};

} // namespace

QtScheduler::QtScheduler(QObject *parent, Precision precision)
    : QObject(parent), m_precision(precision)
{
    m_clock.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &QtScheduler::fire);
}

Millis QtScheduler::now() const { return nowNs() / kNanosPerMilli; }

Nanos QtScheduler::nowNs() const { return m_clock.nsecsElapsed(); }

void QtScheduler::callAt(Millis deadline, std::function<void()> callback)
{
    callAtNs(toNanos(deadline), std::move(callback));
}

void QtScheduler::callAtNs(Nanos deadline, std::function<void()> callback)
{
    m_deadline = deadline;
    m_callback = std::move(callback);
    arm();
}

void QtScheduler::cancel()
{
    m_timer.stop();
    m_callback = nullptr;
}

bool QtScheduler::pending() const { return static_cast<bool>(m_callback); }

void QtScheduler::arm()
{
    const Nanos left = m_deadline - nowNs();
    if (m_precision == Precision::SubMillisecond) {
        // The timer counts from a moment a little after this reading, so it never fires later
        // than wanted through the rounding down; a deadline this close is slept through at once.
        m_timer.start(timerInterval((left - kWakeAheadNs) / kNanosPerMilli));
        return;
    }
    m_timer.start(timerInterval(ceilMillis(left)));
}

void QtScheduler::fire()
{
    Nanos left = m_deadline - nowNs();
    if (left > (m_precision == Precision::SubMillisecond ? kWakeAheadNs : 0)) {
        arm();
        return;
    }
    // At most kWakeAheadNs and the event loop's rounding: too short for anything else to be
    // served meanwhile.
    if (left > 0) {
        const NoTimerSlack precise;
        for (; left > 0; left = m_deadline - nowNs())
            std::this_thread::sleep_for(std::chrono::nanoseconds(left));
    }
    auto callback = std::move(m_callback);
    m_callback = nullptr;
    if (callback)
        callback();
}

} // namespace qeb
