#pragma once

// The clock and single-shot timer behind the program's timed work (programming run,
// simulation run). Timed work is a state machine that asks to be called back at an
// absolute deadline; the real scheduler uses a QTimer on a monotonic clock, the virtual
// one lets tests run minutes of timed work in an instant.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <limits>

namespace qeb {

using Millis = std::int64_t;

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
    // How far the true time may be ahead of a reading of now(): work that must wait at
    // least some time after an action adds this to its deadline.
    virtual Millis granularity() const { return 0; }
};

// Real time: QTimer against a monotonic clock, re-armed if it fires early, so pauses never
// come out short and lateness does not add up when deadlines are absolute.
class QtScheduler final : public QObject, public Scheduler
{
    Q_OBJECT
public:
    explicit QtScheduler(QObject *parent = nullptr);
    Millis now() const override;
    void callAt(Millis deadline, std::function<void()> callback) override;
    void cancel() override;
    bool pending() const override;
    // now() counts whole milliseconds.
    Millis granularity() const override { return 1; }

private:
    void fire();

    QElapsedTimer m_clock;
    QTimer m_timer;
    Millis m_deadline = 0;
    std::function<void()> m_callback;
};

// Virtual time for tests: the clock moves only when pending callbacks are run.
class VirtualScheduler final : public Scheduler
{
public:
    Millis now() const override { return m_now; }
    void callAt(Millis deadline, std::function<void()> callback) override;
    void cancel() override { m_callback = nullptr; }
    bool pending() const override { return static_cast<bool>(m_callback); }

    // Runs callbacks, moving the clock to each deadline, until none is pending or the next
    // deadline lies beyond until. Returns the number of callbacks run.
    int runUntil(Millis until = std::numeric_limits<Millis>::max());
    // Moves the clock by ms, running every callback due meanwhile.
    int advanceBy(Millis ms) { return runUntil(m_now + ms); }
    Millis nextDeadline() const { return m_deadline; }

private:
    Millis m_now = 0;
    Millis m_deadline = 0;
    std::function<void()> m_callback;
};

} // namespace qeb
