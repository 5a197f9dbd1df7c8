#pragma once

// The ways a user or the system ends the process from outside: Ctrl+C, kill, a terminal that
// hangs up, Ctrl+\, and on Windows a console closed, a logoff or a shut-down. Each arrives here
// in the event loop, so a programming run can be cut short through its normal way out (the
// controller left reset, the port closed) before the program quits.

#include <QObject>

namespace qeb {

// What a shell reports for a process ended by a signal: 128 plus its number (130 for Ctrl+C).
int signalExitStatus(int signal);

// Catches the stop signals while it lives (one at a time in a process) and restores the earlier
// handlers after it. A closed reader of stdout or stderr (SIGPIPE) makes the write fail instead
// of ending the process with the controller held.
class StopSignals final : public QObject
{
    Q_OBJECT
public:
    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override;
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // The first stop signal that came, 0 for none.
    int received() const { return m_received; }

signals:
    // The first stop signal, in the event loop; later ones add nothing. On Windows the console
    // event is held until the receivers have returned (a few seconds at most), since the
    // system ends the process once it is let go.
    void stopRequested(int signal);

private:
    void deliver(int signal);
    struct Platform;
    Platform *m_platform = nullptr;
    int m_received = 0;
};

} // namespace qeb
