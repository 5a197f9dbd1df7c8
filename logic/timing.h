#pragma once

// The clock and single-shot timer behind the program's timed work (programming run,
// simulation run). Timed work is a state machine that asks to be called back at an
// absolute deadline; the real scheduler (QtScheduler, core/qtscheduler.h) uses a QTimer on a
// monotonic clock, the virtual one lets tests run minutes of timed work in an instant.

#include <cstdint>
#include <functional>
#include <limits>

namespace qeb {

using Millis = std::int64_t;
// For deadlines finer than a millisecond.
using Nanos = std::int64_t;
inline constexpr Nanos kNanosPerMilli = 1'000'000;

// The first whole millisecond at or after ns.
constexpr Millis ceilMillis(Nanos ns)
{
    return ns / kNanosPerMilli + (ns % kNanosPerMilli > 0 ? 1 : 0);
}

// Whole milliseconds as nanoseconds, without overflow for deadlines centuries away.
constexpr Nanos toNanos(Millis ms)
{
    constexpr Millis kLimit = std::numeric_limits<Nanos>::max() / kNanosPerMilli;
    return (ms < -kLimit ? -kLimit : ms > kLimit ? kLimit : ms) * kNanosPerMilli;
}

// a + b for b >= 0, held at the largest value instead of overflowing.
constexpr Millis addMillis(Millis a, Millis b)
{
    return a > std::numeric_limits<Millis>::max() - b ? std::numeric_limits<Millis>::max()
                                                       : a + b;
}

// One pending callback at a time, called no earlier than its deadline.
class Scheduler
{
public:
    virtual ~Scheduler() = default;
    virtual Millis now() const = 0;
    // Replaces any pending callback.
    virtual void callAt(Millis deadline, std::function<void()> callback) = 0;
    virtual void cancel() = 0;
    virtual bool pending() const = 0;
    // The same clock to the nanosecond, for pauses that must not come out even a fraction of a
    // millisecond long or short. A clock of whole milliseconds rounds deadlines up.
    virtual Nanos nowNs() const { return now() * kNanosPerMilli; }
    virtual void callAtNs(Nanos deadline, std::function<void()> callback)
    {
        callAt(ceilMillis(deadline), std::move(callback));
    }
};

// Virtual time for tests: the clock moves only when pending callbacks are run, or when the
// work itself is said to take time.
class VirtualScheduler final : public Scheduler
{
public:
    Millis now() const override { return m_now / kNanosPerMilli; }
    Nanos nowNs() const override { return m_now; }
    void callAt(Millis deadline, std::function<void()> callback) override;
    void callAtNs(Nanos deadline, std::function<void()> callback) override;
    void cancel() override { m_callback = nullptr; }
    bool pending() const override { return static_cast<bool>(m_callback); }

    // Runs callbacks, moving the clock to each deadline, until none is pending or the next
    // deadline lies beyond until. Returns the number of callbacks run.
    int runUntil(Millis until = std::numeric_limits<Millis>::max());
    // Moves the clock by ms, running every callback due meanwhile.
    int advanceBy(Millis ms) { return runUntil(now() + ms); }
    Millis nextDeadline() const { return m_deadline / kNanosPerMilli; }
    Nanos nextDeadlineNs() const { return m_deadline; }
    // Moves the clock by ns without running anything: time spent by the work itself.
    void spend(Nanos ns) { m_now += ns; }

private:
    int runUntilNs(Nanos until);

    Nanos m_now = 0;
    Nanos m_deadline = 0;
    std::function<void()> m_callback;
};

} // namespace qeb
