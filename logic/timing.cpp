/*
 * Holds one pending callback and jumps the clock to its deadline when run, so a callback that
 * schedules again is served within the same run.
 */
#include "logic/timing.h"

#include <algorithm>

namespace qeb {

void VirtualScheduler::callAt(Millis deadline, std::function<void()> callback)
{
    callAtNs(toNanos(deadline), std::move(callback));
}

void VirtualScheduler::callAtNs(Nanos deadline, std::function<void()> callback)
{
    m_deadline = std::max(deadline, m_now);
    m_callback = std::move(callback);
}

int VirtualScheduler::runUntil(Millis until)
{
    return runUntilNs(until == std::numeric_limits<Millis>::max()
                          ? std::numeric_limits<Nanos>::max()
                          : toNanos(until));
}

int VirtualScheduler::runUntilNs(Nanos until)
{
    int runs = 0;
    while (m_callback && m_deadline <= until) {
        m_now = m_deadline;
        // Emptying the slot before the call lets the callback schedule its successor, which the
        // loop then picks up if due.
        auto callback = std::move(m_callback);
        m_callback = nullptr;
        callback();
        ++runs;
    }
    if (until != std::numeric_limits<Nanos>::max())
        m_now = std::max(m_now, until);
    return runs;
}

} // namespace qeb
