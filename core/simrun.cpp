/*
 * Turns the stepper's execution of single lines into a timed run, and makes the texts that
 * describe it. start executes the first line at once; each executed line books afterPause with the
 * scheduler, which ends the run, executes the next line or waits for next. These steps share the
 * phase, the step permission and the due time. A run ends through finish, which cancels the booked
 * call, goes idle and reports how it ended. runLines instead executes lines in bulk and books
 * nothing, which suits a run begun with startDirect.
 */
#include "core/simrun.h"

#include "logic/listing.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMetaMethod>

#include <algorithm>
#include <climits>

namespace qeb {

QString statusText(const char *status)
{
    return QCoreApplication::translate("qeb::SimRun", status);
}

QString speedText(SimSpeed speed)
{
    switch (speed) {
    case SimSpeed::RealTime:
        return QCoreApplication::translate("qeb::SimRun", "Real time");
    case SimSpeed::Times10:
        return QStringLiteral("\u00d710");
    case SimSpeed::Times100:
        return QStringLiteral("\u00d7100");
    case SimSpeed::NoWaits:
        break;
    }
    return QCoreApplication::translate("qeb::SimRun", "No waits");
}

QString secondsNumber(Millis ms)
{
    // Drops a decimal for each trailing zero of the milliseconds: 12500 gives a rest of 500, then
    // 50, then 5, leaving one decimal for 12.5. With 3000 none is left and the whole number is
    // printed.
    int decimals = 3;
    for (Millis rest = ms % 1000; decimals > 0 && rest % 10 == 0; rest /= 10)
        --decimals;
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    if (decimals == 0)
        return locale.toString(ms / 1000);
    return locale.toString(static_cast<double>(ms) / 1000.0, 'f', decimals);
}

QString simulatedTimeText(Millis simulated)
{
    return QCoreApplication::translate("qeb::SimRun", "%1 s simulated").arg(secondsNumber(simulated));
}

QString hiddenStateText(std::int64_t cLoop, std::int64_t dLoop, std::int64_t page,
                        std::int64_t returnIndex)
{
    const auto counter = [](std::int64_t value) {
        return value < 0 ? QStringLiteral("-") : QString::number(value);
    };
    return QCoreApplication::translate("qeb::SimRun", "C* %1   D* %2   Page %3   Return %4")
        .arg(counter(cLoop), counter(dLoop), QString::number(page),
             QString::fromStdString(addressText(static_cast<int>(
                 std::clamp<std::int64_t>(returnIndex, INT_MIN, INT_MAX)))));
}

QString breakpointStatus(int index)
{
    return QCoreApplication::translate("qeb::SimRun", "Breakpoint at line %1 reached")
        .arg(QString::fromStdString(addressText(index)));
}

SimRun::SimRun(SimMachine &machine, const SimInputs &inputs, Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_machine(machine), m_inputs(inputs), m_scheduler(scheduler),
      m_stepper(machine, inputs)
{
}

void SimRun::prepareShow()
{
    setStatus(QString());
    // A new showing is idle: nothing of the last run to go back over.
    m_stepper.forget();
}

void SimRun::begin(const ProgramLines &lines)
{
    m_stepper.begin(lines);
    m_wait = 0;
    m_passBreakpoint = false;
    m_stepAllowed = true;
    m_phase = Phase::Pausing;
    // The first line counts as due now, so its pause is measured from here.
    m_due = m_scheduler.now();
    showRunningStatus();
    emit runningChanged(true);
}

void SimRun::start(const ProgramLines &lines)
{
    if (isRunning())
        return;
    begin(lines);
    executeLine();
}

void SimRun::startDirect(const ProgramLines &lines)
{
    if (!isRunning())
        begin(lines);
}

std::int64_t SimRun::runLines(std::int64_t count)
{
    if (!isRunning() || count <= 0)
        return 0;
    const LinesRun ran = m_stepper.run(count);
    switch (ran.stop) {
    case LinesStop::Count:
        break;
    case LinesStop::End:
        finish(RunEnd::Program);
        break;
    case LinesStop::JumpNotPossible:
        finish(RunEnd::JumpNotPossible);
        break;
    case LinesStop::Fault:
        finish(RunEnd::Fault, QString::fromStdString(ran.fault));
        break;
    }
    return ran.lines;
}

void SimRun::abort()
{
    if (isRunning())
        finish(RunEnd::Aborted);
}

void SimRun::stop()
{
    setNextArmed(false);
    abort();
}

void SimRun::next()
{
    setNextArmed(false);
    if (!isRunning())
        return;
    // During a pause this only grants permission, and afterPause goes straight on when the pause
    // is over. Only a run already waiting executes its line here.
    m_stepAllowed = true;
    m_passBreakpoint = true;
    if (m_phase == Phase::AwaitingNext) {
        // back may have cancelled a pause whose due time still lies ahead; without this reset the
        // next pause would be counted from that time.
        m_due = m_scheduler.now();
        executeLine();
    }
}

void SimRun::setBreakpoints(std::function<bool(int)> isBreakpoint)
{
    m_isBreakpoint = std::move(isBreakpoint);
}

void SimRun::setLineHooks(std::function<void(int)> executing, std::function<void(Millis)> stepped)
{
    m_executingHook = std::move(executing);
    m_steppedHook = std::move(stepped);
}

bool SimRun::canGoBack() const
{
    if (!m_stepper.canGoBack())
        return false;
    // A running run can go back only while Next is offered, which in line-by-line mode includes
    // the pause after a line.
    return !isRunning() || m_nextArmed;
}

void SimRun::back()
{
    if (!canGoBack())
        return;
    // The pause of the undone line may still be booked; left in place, its callback would act on
    // the restored state.
    m_scheduler.cancel();
    m_stepper.back();
    m_wait = 0;
    const bool wasRunning = isRunning();
    m_phase = Phase::AwaitingNext;
    m_stepAllowed = false;
    // The restored line may be a breakpoint, and Next must execute it rather than stop there
    // again.
    m_passBreakpoint = true;
    setNextArmed(true);
    showRunningStatus();
    if (!wasRunning)
        emit runningChanged(true);
    emit wentBack(m_stepper.shownLine());
}

Millis SimRun::simulatedNow() const
{
    // The stepper's time already holds the whole wait, so during a wait the progress is worked out
    // from the real time passed. With waitStart at 1000 and a factor of 10, 20 ms of real time
    // give 1200, capped at the stepper's time.
    const Millis simulated = m_stepper.simulated();
    if (m_phase != Phase::Pausing || m_wait <= 0)
        return simulated;
    const Millis factor = waitFactor(m_speed);
    const Millis real = std::max<Millis>(0, m_scheduler.now() - m_waitBegan);
    if (factor == 0)
        return simulated;
    return std::min(simulated, addMillis(m_stepper.waitStart(), real * factor));
}

void SimRun::executeLine()
{
    const std::int64_t pc = m_machine.pc();
    const bool inListing = m_stepper.inListing();
    // Checked before the line executes and with nothing booked, so the run rests here until next,
    // back or abort. A PC outside the listing is never offered to the breakpoint function.
    if (inListing && !m_passBreakpoint && m_isBreakpoint && m_isBreakpoint(static_cast<int>(pc))) {
        m_stepAllowed = false;
        m_phase = Phase::AwaitingNext;
        setNextArmed(true);
        setStatus(breakpointStatus(static_cast<int>(pc)));
        emit breakpointReached(static_cast<int>(pc));
        return;
    }
    m_passBreakpoint = false;
    showRunningStatus();
    if (!inListing) {
        finish(RunEnd::JumpNotPossible);
        return;
    }
    if (m_executingHook)
        m_executingHook(static_cast<int>(pc));
    if (m_executingConnected)
        emit executing(static_cast<int>(pc));
    // The hook or a receiver may have stopped the run, and then the line must not execute.
    if (!isRunning())
        return;
    const StepResult result = m_stepper.executeLine();
    if (result.outcome == StepOutcome::Fault) {
        finish(RunEnd::Fault, QString::fromStdString(result.fault));
        return;
    }
    const Millis ran = m_scheduler.now();
    m_wait = result.wait;
    m_waitBegan = ran;
    if (m_lineByLine) {
        m_stepAllowed = false;
        setNextArmed(true);
    }
    m_phase = Phase::Pausing;
    const Millis wait = scaledWait(result.wait, m_speed);
    // Counts from the later of the due time and the actual time, so a late line still gets its
    // full pause. Due at 1000 but run at 1003, a wait of 200 at Times10 gives 1003 + 20 + 50 =
    // 1073.
    m_due = addMillis(std::max(m_due, ran), addMillis(wait, kStepPause));
    m_scheduler.callAt(m_due, [this] { afterPause(); });
    // Comes after the booking, so that a hook or receiver that stops the run also cancels the
    // booked call.
    if (m_steppedHook)
        m_steppedHook(result.wait);
    if (m_steppedConnected)
        emit stepped(result.wait);
}

void SimRun::afterPause()
{
    // Tested before the step permission, so a line-by-line run ends after its last line without
    // another Next.
    if (m_machine.atEnd())
        finish(RunEnd::Program);
    else if (m_stepAllowed)
        executeLine();
    else
        m_phase = Phase::AwaitingNext;
}

void SimRun::finish(RunEnd how, const QString &fault)
{
    m_scheduler.cancel();
    // Set before the signals go out, so receivers already find the run idle.
    m_phase = Phase::Idle;
    // The lines stay known: the run can still be taken back until the next start.
    switch (how) {
    case RunEnd::Program:
        setStatus(statusText(kStatusEnd));
        break;
    case RunEnd::Aborted:
        setStatus(statusText(kStatusAborted));
        break;
    case RunEnd::JumpNotPossible:
        setStatus(statusText(kStatusJumpFailed));
        break;
    case RunEnd::Fault:
        setStatus(statusText(kStatusFaultPrefix) + fault);
        break;
    }
    emit runningChanged(false);
    emit ended(how, fault);
}

void SimRun::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&SimRun::executing))
        m_executingConnected = true;
    else if (signal == QMetaMethod::fromSignal(&SimRun::stepped))
        m_steppedConnected = true;
}

void SimRun::setNextArmed(bool armed)
{
    if (armed == m_nextArmed)
        return;
    // Stored before the signal, so a receiver that asks nextArmed gets the new value.
    m_nextArmed = armed;
    emit nextArmedChanged(armed);
}

void SimRun::setStatus(const QString &status)
{
    m_status = status;
    m_statusRunning = false;
    emit statusChanged(status);
}

void SimRun::showRunningStatus()
{
    if (m_statusRunning)
        return;
    setStatus(statusText(kStatusRunning));
    // Must follow setStatus, which clears this flag. While it is set, further lines skip both the
    // lookup and the signal.
    m_statusRunning = true;
}

} // namespace qeb
