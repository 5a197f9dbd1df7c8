#pragma once

// A simulation run: the machine stepped line by line on a scheduler, with the pause after
// every line, Wait lines as timed pauses, line-by-line mode and the end texts. Nothing here
// blocks, so Stop, Next and the inputs are handled at any moment of the run.

#include "model/timing.h"
#include "sim/machine.h"

#include <QObject>
#include <QString>

namespace qeb {

// The fixed pause after every executed line: it sets the pace of a run.
inline constexpr Millis kStepPause = 50;

inline constexpr const char *kStatusRunning = "Simulation is running...";
inline constexpr const char *kStatusEnd = "End of programm";
inline constexpr const char *kStatusAborted = "Simulation aborted";
inline constexpr const char *kStatusJumpFailed = "ERROR. Jump not possible!";
inline constexpr const char *kStatusFaultPrefix = "ERROR. ";

enum class RunEnd {
    Program,         // the last line was passed
    Aborted,         // stop()
    JumpNotPossible, // PC left the listing
    Fault,           // a line could not be executed
};

// Runs a listing on a machine; the window shows its state and forwards clicks to it.
class SimRun final : public QObject
{
    Q_OBJECT
public:
    // machine, inputs and scheduler must outlive the run.
    SimRun(SimMachine &machine, const SimInputs &inputs, Scheduler &scheduler,
           QObject *parent = nullptr);

    // Each showing of the window: status cleared, output lamps off, loop counters reset.
    void prepareShow();
    // Starts a run of lines (which must stay unchanged until it ends); ignored while running.
    // The first line runs at once.
    void start(const ProgramLines &lines);
    // Ends a running run at once, whatever it is doing, as "Simulation aborted".
    void abort();
    // The Stop button: abort(), and Next is no longer offered.
    void stop();
    // Allows the next line in line-by-line mode; also disarms Next.
    void next();
    // Line-by-line mode: after each line the run waits for next().
    void setLineByLine(bool on) { m_lineByLine = on; }

    bool isRunning() const { return m_phase != Phase::Idle; }
    // Whether Next is offered (enabled and bold): after a line in line-by-line mode until
    // next() or stop(); a run's end leaves it as it is.
    bool nextArmed() const { return m_nextArmed; }
    const QString &status() const { return m_status; }

signals:
    // Line index is about to run: the listing highlights it. Not sent when the fetch fails.
    void executing(int index);
    // A line ran; wait is the real-time pause it asked for (ms), already scheduled.
    void stepped(qint64 wait);
    void nextArmedChanged(bool armed);
    void runningChanged(bool running);
    void statusChanged(const QString &status);
    // fault is the fault's message for RunEnd::Fault, empty otherwise.
    void ended(qeb::RunEnd how, const QString &fault);

private:
    enum class Phase {
        Idle,
        Pausing,      // the line's wait and the pause after it are running
        AwaitingNext, // line-by-line mode between two lines
    };

    void executeLine();
    void afterPause();
    void finish(RunEnd how, const QString &fault = QString());
    void setNextArmed(bool armed);
    void setStatus(const QString &status);

    SimMachine &m_machine;
    const SimInputs &m_inputs;
    Scheduler &m_scheduler;
    const ProgramLines *m_lines = nullptr;
    Phase m_phase = Phase::Idle;
    // When the current line was due; the next one is due its wait and the pause later, so
    // timer lateness does not add up over a run.
    Millis m_due = 0;
    bool m_stepAllowed = false;
    bool m_lineByLine = false;
    bool m_nextArmed = false;
    QString m_status;
};

// a + b for b >= 0, held at the largest value instead of overflowing.
Millis addMillis(Millis a, Millis b);

} // namespace qeb
