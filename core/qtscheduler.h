#pragma once

// The real-time scheduler: a QTimer against a monotonic clock.

#include "logic/timing.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace qeb {

// Real time: QTimer against a monotonic clock, re-armed if it fires early, so pauses never
// come out short and lateness does not add up when deadlines are absolute.
class QtScheduler final : public QObject, public Scheduler
{
    Q_OBJECT
public:
    enum class Precision {
        // Called within about a millisecond after the deadline: the event loop's waits count
        // whole milliseconds.
        Millisecond,
        // Woken kWakeAheadNs early by the timer, the rest is slept through to the deadline:
        // called within some microseconds after it, at the cost of a short block of the thread.
        SubMillisecond,
    };
    explicit QtScheduler(QObject *parent = nullptr, Precision precision = Precision::Millisecond);
    Millis now() const override;
    Nanos nowNs() const override;
    void callAt(Millis deadline, std::function<void()> callback) override;
    void callAtNs(Nanos deadline, std::function<void()> callback) override;
    void cancel() override;
    bool pending() const override;

private:
    void arm();
    void fire();

    Precision m_precision;
    QElapsedTimer m_clock;
    QTimer m_timer;
    Nanos m_deadline = 0;
    std::function<void()> m_callback;
};

// How early a sub-millisecond QtScheduler has its timer fire: the event loop may wake up to a
// millisecond late, and the thread sleeps through the rest.
inline constexpr Nanos kWakeAheadNs = 2 * kNanosPerMilli;

} // namespace qeb
