/*
 * Runs a state machine over a series of transfers: begin() waits, next() adds a row and starts a
 * transfer, and runEnded() completes that row and either waits for the next controller, finishes
 * or stops. Calls that do not fit the current state are ignored. The last row belongs to the
 * running transfer.
 */
#include "link/programseries.h"

#include <algorithm>

namespace qeb {

ProgramSeries::ProgramSeries(const Scheduler &clock, StartOne startOne, QObject *parent)
    : QObject(parent), m_clock(clock), m_startOne(std::move(startOne))
{
}

void ProgramSeries::begin(int count)
{
    if (active())
        return;
    // A negative count becomes 0, which means open-ended, and 20000 becomes 9999.
    m_count = std::clamp(count, 0, kMaxSeriesControllers);
    m_current = 1;
    m_rows.clear();
    m_stopReason.clear();
    m_state = State::Waiting;
    emit changed();
}

void ProgramSeries::reset()
{
    if (active() || m_state == State::Idle)
        return;
    m_state = State::Idle;
    m_current = 0;
    m_rows.clear();
    m_stopReason.clear();
    emit changed();
}

void ProgramSeries::next()
{
    if (m_state != State::Waiting)
        return;
    m_state = State::Running;
    m_startedAt = m_clock.now();
    SeriesRow row;
    row.number = m_current;
    row.started = QDateTime::currentDateTime();
    m_rows.push_back(row);
    emit changed();
    // Called with the state and row already in place, so a transfer that cannot start is recorded
    // like one that failed midway.
    const QString failure = m_startOne();
    if (!failure.isEmpty())
        runEnded(false, failure);
}

void ProgramSeries::runEnded(bool completed, const QString &why)
{
    if (m_state != State::Running)
        return;
    SeriesRow &row = m_rows.back();
    row.duration = m_clock.now() - m_startedAt;
    row.ok = completed;
    row.result = completed ? tr("OK") : why;
    if (!completed) {
        stop(why);
        return;
    }
    const int done = m_current;
    // With a count of 3, the third success gives Finished and leaves m_current at 3; with 0 only
    // the upper limit ends the series.
    const bool last = (m_count > 0 && done >= m_count) || done >= kMaxSeriesControllers;
    m_state = last ? State::Finished : State::Waiting;
    if (!last)
        ++m_current;
    emit changed();
    emit controllerDone(done, row.duration);
}

void ProgramSeries::cancel(const QString &why)
{
    if (m_state == State::Waiting)
        stop(why);
}

void ProgramSeries::stop(const QString &why)
{
    m_state = State::Stopped;
    m_stopReason = why;
    emit changed();
    emit stopped(m_current, why);
}

QStringList ProgramSeries::text() const
{
    QStringList lines{tr("Controller\tStarted\tSeconds\tResult")};
    // A duration of 1540 ms is written as 1.5. Line breaks in a result become spaces, so each row
    // stays on one line.
    for (const SeriesRow &row : m_rows)
        lines << QStringLiteral("%1\t%2\t%3\t%4")
                     .arg(row.number)
                     .arg(row.started.toString(Qt::ISODate))
                     .arg(static_cast<double>(row.duration) / 1000.0, 0, 'f', 1)
                     .arg(QString(row.result).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return lines;
}

} // namespace qeb
