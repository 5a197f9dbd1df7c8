/*
 * Imitates a port in memory: open and close flip a flag, setLine stores a line's state, and record
 * stamps both kinds of event with the clock and passes them to the listener. Failures set by
 * failLine stay in force across close and open, as do the line states and the events.
 */
#include "core/recordingportlines.h"

namespace qeb {

QString portEventText(const PortEvent &event)
{
    if (event.kind == PortEvent::Kind::Close)
        return QStringLiteral("close");
    return buttonName(event.line) + (event.on ? QStringLiteral(" on") : QStringLiteral(" off"));
}

RecordingPortLines::RecordingPortLines(const Scheduler &clock, QObject *parent)
    : PortLines(parent), m_clock(clock)
{
}

bool RecordingPortLines::open(const QString &, const QString &)
{
    close();
    m_open = true;
    return true;
}

void RecordingPortLines::close()
{
    if (!m_open)
        return;
    // Cleared before anything is reported, so a listener or receiver that calls close again
    // returns at once.
    m_open = false;
    record(PortEvent::Kind::Close, ButtonLine::Reset, false);
    emit closed(QString());
}

bool RecordingPortLines::isOpen() const
{
    return m_open;
}

bool RecordingPortLines::setLine(ButtonLine line, bool on)
{
    if (!m_open) {
        setError(QStringLiteral("the port is not open"));
        return false;
    }
    // A failing line records no event and keeps its previous state.
    const QString &failure = m_failure[static_cast<int>(line)];
    if (!failure.isEmpty()) {
        setError(failure);
        return false;
    }
    m_on[static_cast<int>(line)] = on;
    record(PortEvent::Kind::Switch, line, on);
    return true;
}

void RecordingPortLines::record(PortEvent::Kind kind, ButtonLine line, bool on)
{
    m_events.push_back({kind, m_clock.now(), m_clock.nowNs(), line, on});
    // The reference points into m_events and holds only until another event is added.
    if (m_listener)
        m_listener(m_events.back());
}

void RecordingPortLines::failLine(ButtonLine line, const QString &message)
{
    m_failure[static_cast<int>(line)] = message;
}

void RecordingPortLines::breakDown(const QString &reason)
{
    if (!m_open)
        return;
    m_open = false;
    record(PortEvent::Kind::Close, ButtonLine::Reset, false);
    setError(reason);
    emit closed(reason);
}

} // namespace qeb
