#pragma once

// A simulation run: the machine stepped line by line on a scheduler, with the pause after
// every line, Wait lines as timed pauses, line-by-line mode and the end texts. Nothing here
// blocks, so Stop, Next and the inputs are handled at any moment of the run.

#include "logic/machine.h"
#include "logic/runstepper.h"
#include "logic/simtrace.h"
#include "logic/timing.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>

namespace qeb {

// The fixed pause after every executed line: it sets the pace of a run.
inline constexpr Millis kStepPause = 50;

// Status texts in English; statusText() gives them as the window shows them.
inline constexpr const char *kStatusRunning =
    QT_TRANSLATE_NOOP("qeb::SimRun", "Simulation is running...");
inline constexpr const char *kStatusEnd = QT_TRANSLATE_NOOP("qeb::SimRun", "End of programm");
inline constexpr const char *kStatusAborted =
    QT_TRANSLATE_NOOP("qeb::SimRun", "Simulation aborted");
inline constexpr const char *kStatusJumpFailed =
    QT_TRANSLATE_NOOP("qeb::SimRun", "ERROR. Jump not possible!");
inline constexpr const char *kStatusFaultPrefix = QT_TRANSLATE_NOOP("qeb::SimRun", "ERROR. ");
QString statusText(const char *status);

// How fast Wait lines pass in real time; the pause after every line stays as it is.
enum class SimSpeed {
    RealTime, // what the controller does
    Times10,
    Times100,
    NoWaits,
};
inline constexpr int kSimSpeedCount = 4;

// The speed selector's text for speed.
QString speedText(SimSpeed speed);
// How many times faster than real time a Wait line passes at speed; 0 for not at all.
inline Millis waitFactor(SimSpeed speed)
{
    switch (speed) {
    case SimSpeed::RealTime:
        return 1;
    case SimSpeed::Times10:
        return 10;
    case SimSpeed::Times100:
        return 100;
    case SimSpeed::NoWaits:
        break;
    }
    return 0;
}
// The real time a Wait line asking for wait ms takes at speed.
inline Millis scaledWait(Millis wait, SimSpeed speed)
{
    const Millis factor = waitFactor(speed);
    // Rounded up, so that a short wait still shows as a pause.
    return factor == 0 ? 0 : wait / factor + (wait % factor != 0 ? 1 : 0);
}
// Seconds as exact as the milliseconds need, in the interface language's number format
// ("12.5", German "12,5").
QString secondsNumber(Millis ms);
// "12.5 s simulated": simulated time in seconds, as exact as the milliseconds need.
QString simulatedTimeText(Millis simulated);
// The hidden registers as the read-outs show them: "C* 2   D* -   Page 0   Return 03", a loop
// counter that is not counting shown as "-".
QString hiddenStateText(std::int64_t cLoop, std::int64_t dLoop, std::int64_t page,
                        std::int64_t returnIndex);
// "Breakpoint at line 03 reached", with the address as the listing shows it.
QString breakpointStatus(int index);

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
    // Starts a run as start() does, but one whose lines run only through runLines(): for a
    // run that nobody watches in real time (the command line). The scheduler is left alone.
    void startDirect(const ProgramLines &lines);
    // Executes up to count lines of a running run at once, one after the other with no pause,
    // hook, signal or breakpoint between them; the run ends where the program ends, a line
    // faults or the PC leaves the listing. Returns the number of lines executed (a faulting
    // one included).
    std::int64_t runLines(std::int64_t count);
    // The wait the last executed line asked for, ms.
    Millis lastWait() const { return m_stepper.lastWait(); }
    // Ends a running run at once, whatever it is doing, as "Simulation aborted".
    void abort();
    // The Stop button: abort(), and Next is no longer offered.
    void stop();
    // Allows the next line in line-by-line mode; also disarms Next.
    void next();
    // Line-by-line mode: after each line the run waits for next().
    void setLineByLine(bool on) { m_lineByLine = on; }
    // Applies from the next line on.
    void setSpeed(SimSpeed speed) { m_speed = speed; }
    SimSpeed speed() const { return m_speed; }
    // Lines on which a run pauses before executing them, as line-by-line mode pauses; next()
    // then executes the line. Asked each time a run reaches a line; none by default.
    void setBreakpoints(std::function<bool(int index)> isBreakpoint);
    // Called beside executing() and stepped(), with their arguments: the cheap way for a
    // caller that follows every line of a long run (a signal costs more than a line).
    void setLineHooks(std::function<void(int index)> executing, std::function<void(Millis wait)> stepped);
    // While paused (Next offered), and after a run ended until the next start or showing:
    // undoes the last executed line, so that the machine, the simulated time, the trace and
    // the highlighted line are as they were before it; the inputs stay as they are. An ended
    // run so taken back is paused again, and Next runs on from there. Up to kStepBackLimit
    // lines.
    void back();
    bool canGoBack() const;
    // Simulated time of the lines executed in this run, ms: kLineTime for every line plus
    // its wait.
    Millis simulatedTime() const { return m_stepper.simulated(); }
    // The simulated time the run has reached, part of a wait going on included.
    Millis simulatedNow() const;
    // Outputs, inputs and hidden registers over simulated time, since the run's start up to
    // the trace's limit; kept only while tracing is on (it is by default).
    const SimTrace &trace() const { return m_stepper.trace(); }
    void setTracing(bool on) { m_stepper.setTracing(on); }
    // Whether lines can be taken back (they can by default); a run nobody watches needs
    // no copy of the machine per line.
    void setSteppingBack(bool on) { m_stepper.setSteppingBack(on); }
    // The line highlighted after the last executed one: that line, or -1 before any.
    int shownLine() const { return m_stepper.shownLine(); }

    bool isRunning() const { return m_phase != Phase::Idle; }
    // A Wait line's wait is passing in real time: the only time a view must follow the
    // clock between two lines.
    bool inWait() const { return m_phase == Phase::Pausing && scaledWait(m_wait, m_speed) > 0; }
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
    // The run paused before line index, a breakpoint.
    void breakpointReached(int index);
    // back() undid a line; index is the line highlighted as it was then (-1 for none).
    void wentBack(int index);
    void runningChanged(bool running);
    void statusChanged(const QString &status);
    // fault is the fault's message for RunEnd::Fault, empty otherwise.
    void ended(qeb::RunEnd how, const QString &fault);

protected:
    // Notes whether anybody listens to the signals sent for every line. Once connected they
    // are sent for good: Qt cannot be asked for the receivers left while it disconnects.
    void connectNotify(const QMetaMethod &signal) override;

private:
    enum class Phase {
        Idle,
        Pausing,      // the line's wait and the pause after it are running
        AwaitingNext, // line-by-line mode between two lines
    };

    void begin(const ProgramLines &lines);
    void executeLine();
    void afterPause();
    void finish(RunEnd how, const QString &fault = QString());
    void setNextArmed(bool armed);
    void setStatus(const QString &status);
    // "Simulation is running...", looked up only when the status was another.
    void showRunningStatus();

    SimMachine &m_machine;
    const SimInputs &m_inputs;
    Scheduler &m_scheduler;
    // The lines of the run, each read and parsed at its first fetch, not on every pass of a
    // loop; the states to go back to and the trace.
    RunStepper m_stepper;
    Phase m_phase = Phase::Idle;
    // When the current line was due; the next one is due its wait and the pause after the
    // line ran, or after it was due when it ran in time, so a late line is never held short
    // and timer lateness does not add up while the machine keeps up.
    Millis m_due = 0;
    bool m_stepAllowed = false;
    bool m_lineByLine = false;
    bool m_nextArmed = false;
    // The next line runs even if it is a breakpoint: the user asked for it with Next.
    bool m_passBreakpoint = false;
    QString m_status;
    bool m_statusRunning = false;
    SimSpeed m_speed = SimSpeed::RealTime;
    std::function<bool(int)> m_isBreakpoint;
    std::function<void(int)> m_executingHook;
    std::function<void(Millis)> m_steppedHook;
    // Whether executing() and stepped() have (had) receivers: a signal nobody receives still
    // costs more than a line.
    bool m_executingConnected = false;
    bool m_steppedConnected = false;
    // The wait going on: its length and real start.
    Millis m_wait = 0;
    Millis m_waitBegan = 0;
};

} // namespace qeb
