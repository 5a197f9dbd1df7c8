#pragma once

// A series of programming runs: the same program into one controller after another, as a
// teacher prepares a class set. The series waits for each controller to be connected, has it
// programmed, keeps a row per controller and stops at the first failure or on Cancel.

#include "model/timing.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace qeb {

// One controller of a series.
struct SeriesRow
{
    int number = 0;      // 1 for the first controller
    QDateTime started;   // wall-clock time the transfer began
    Millis duration = 0; // from the start of the transfer to its end
    bool ok = false;
    QString result; // "OK", or why the transfer failed or was cancelled
};

// The most rows a series keeps (and controllers it programs): a class set is a few dozen; an
// open-ended series left running for days stays bounded.
inline constexpr int kMaxSeriesControllers = 9999;

class ProgramSeries final : public QObject
{
    Q_OBJECT
public:
    enum class State {
        Idle,     // not begun
        Waiting,  // for controller current() to be connected
        Running,  // current() is being programmed
        Stopped,  // a transfer failed or was cancelled: the series is over
        Finished, // every controller of a counted series is done
    };

    // Starts the transfer into the connected controller; returns why it could not start,
    // empty once it runs. The caller reports runEnded() when the transfer is over.
    using StartOne = std::function<QString()>;
    ProgramSeries(const Scheduler &clock, StartOne startOne, QObject *parent = nullptr);

    // count controllers, 0 for as many as the user connects (up to kMaxSeriesControllers).
    void begin(int count);
    // Back to Idle after a series is over, its rows gone; nothing happens during one.
    void reset();
    // The user connected controller current(): program it. Ignored unless Waiting.
    void next();
    // The transfer started by next() is over.
    void runEnded(bool completed, const QString &why);
    // Cancel while waiting; during a transfer the caller cuts the run short first and
    // reports it through runEnded(). Nothing happens once the series is over.
    void cancel(const QString &why);

    State state() const { return m_state; }
    bool active() const { return m_state == State::Waiting || m_state == State::Running; }
    int current() const { return m_current; }
    int count() const { return m_count; }
    const std::vector<SeriesRow> &rows() const { return m_rows; }
    QString stopReason() const { return m_stopReason; }
    // The rows as lines of text for saving: a heading, then number, start, seconds, result.
    QStringList text() const;

signals:
    void changed();
    // Controller number is programmed; duration is the transfer's.
    void controllerDone(int number, Millis duration);
    // The series ended early: which controller and why.
    void stopped(int number, const QString &why);

private:
    void stop(const QString &why);

    const Scheduler &m_clock;
    StartOne m_startOne;
    State m_state = State::Idle;
    int m_count = 0;
    int m_current = 0;
    Millis m_startedAt = 0;
    std::vector<SeriesRow> m_rows;
    QString m_stopReason;
};

} // namespace qeb
