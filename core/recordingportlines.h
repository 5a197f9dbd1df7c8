#pragma once

#include "core/portlines.h"
#include "logic/timing.h"

#include <functional>
#include <utility>
#include <vector>

namespace qeb {

// One thing a recording port saw: a line switched on or off, or the port closed.
struct PortEvent
{
    enum class Kind { Switch, Close };
    Kind kind = Kind::Switch;
    Millis at = 0;
    Nanos atNs = 0; // the same moment to the nanosecond
    ButtonLine line = ButtonLine::Reset;
    bool on = false;
};

// "Reset on", "S1 off", "close".
QString portEventText(const PortEvent &event);

// A port without a device: it records every line change and close with the time of the given
// clock. The dry run prints the record; tests check it, make a line change fail or make the
// port fail as a device that is pulled out.
class RecordingPortLines final : public PortLines
{
    Q_OBJECT
public:
    explicit RecordingPortLines(const Scheduler &clock, QObject *parent = nullptr);

    bool open(const QString &device, const QString &name) override;
    void close() override;
    bool isOpen() const override;
    bool setLine(ButtonLine line, bool on) override;

    const std::vector<PortEvent> &events() const { return m_events; }
    // Called with every event as it is recorded, for a record shown while it grows.
    void setListener(std::function<void(const PortEvent &)> listener)
    {
        m_listener = std::move(listener);
    }
    bool lineOn(ButtonLine line) const { return m_on[static_cast<int>(line)]; }

    // From now on every change of line fails with message, as DTR and RTS do on a device
    // without modem lines.
    void failLine(ButtonLine line, const QString &message);
    // Fails as a device that stopped working: closes and reports reason through closed().
    void breakDown(const QString &reason);

private:
    void record(PortEvent::Kind kind, ButtonLine line, bool on);

    const Scheduler &m_clock;
    bool m_open = false;
    bool m_on[3] = {false, false, false};
    std::vector<PortEvent> m_events;
    std::function<void(const PortEvent &)> m_listener;
    QString m_failure[3]; // per line; empty while the line works
};

} // namespace qeb
