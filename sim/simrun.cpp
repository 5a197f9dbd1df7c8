/*
 * Steps a machine through a listing without blocking: each executed line books a scheduler
 * callback for when its pause ends, and that callback ends the run, executes the next line or
 * leaves the run waiting for next(). m_phase tells which of these states holds, and only finish()
 * returns it to Idle. A snapshot taken before each step goes into the history, from which back()
 * restores machine, simulated time and trace together. Simulated time advances by the full wait as
 * soon as a line has run, while the real pause is scaled by speed.
 */
#include "sim/simrun.h"

#include "model/listing.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace qeb {

namespace {

// How many times faster than real time a Wait line passes; 0 for not at all.
Millis speedFactor(SimSpeed speed)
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

} // namespace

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

// At ×10 a wait of 25 ms gives 2 + 1 = 3 ms, and 20 ms gives exactly 2.
Millis scaledWait(Millis wait, SimSpeed speed)
{
    const Millis factor = speedFactor(speed);
    // Rounded up, so that a short wait still shows as a pause.
    return factor == 0 ? 0 : wait / factor + (wait % factor != 0 ? 1 : 0);
}

QString simulatedTimeText(Millis simulated)
{
    QString seconds = QString::number(simulated / 1000);
    const Millis fraction = simulated % 1000;
    if (fraction != 0) {
        // Padded to three digits so that 1050 ms reads 1.05 and not 1.5; 2000 ms skips this and
        // reads 2.
        QString digits = QStringLiteral("%1").arg(fraction, 3, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        seconds += QLatin1Char('.') + digits;
    }
    return QCoreApplication::translate("qeb::SimRun", "%1 s simulated").arg(seconds);
}

QString breakpointStatus(int index)
{
    return QCoreApplication::translate("qeb::SimRun", "Breakpoint at line %1 reached")
        .arg(QString::fromStdString(addressText(index)));
}

Millis addMillis(Millis a, Millis b)
{
    const Millis most = std::numeric_limits<Millis>::max();
    // Compared by subtraction, because a + b could overflow before it was tested.
    return a > most - b ? most : a + b;
}

SimRun::SimRun(SimMachine &machine, const SimInputs &inputs, Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_machine(machine), m_inputs(inputs), m_scheduler(scheduler)
{
}

void SimRun::prepareShow()
{
    setStatus(QString());
    m_machine.switchOutputsOff();
    m_machine.resetLoops();
}

void SimRun::start(const ProgramLines &lines)
{
    if (isRunning())
        return;
    m_lines = &lines;
    m_machine.DoVarReset();
    m_machine.beginRun(lines.count());
    m_history.clear();
    m_simulated = 0;
    m_wait = 0;
    m_trace.clear();
    // Taken after the reset, so the trace begins with the machine's initial state at time 0.
    m_trace.record(sampleOf(m_machine, m_inputs, 0, 0));
    m_passBreakpoint = false;
    m_stepAllowed = true;
    m_phase = Phase::Pausing;
    m_due = m_scheduler.now();
    setStatus(statusText(kStatusRunning));
    emit runningChanged(true);
    executeLine();
}

void SimRun::abort()
{
    if (isRunning())
        finish(RunEnd::Aborted);
}

void SimRun::stop()
{
    // Done even when idle, since a run's end leaves Next armed.
    setNextArmed(false);
    abort();
}

void SimRun::next()
{
    setNextArmed(false);
    if (!isRunning())
        return;
    // During a pause this only records the permission, and afterPause() then goes straight on.
    m_stepAllowed = true;
    m_passBreakpoint = true;
    if (m_phase == Phase::AwaitingNext) {
        // Time spent waiting for the click must not count against the next line's pause.
        m_due = m_scheduler.now();
        executeLine();
    }
}

void SimRun::setBreakpoints(std::function<bool(int)> isBreakpoint)
{
    m_isBreakpoint = std::move(isBreakpoint);
}

bool SimRun::canGoBack() const
{
    return isRunning() && m_nextArmed && !m_history.empty();
}

void SimRun::back()
{
    if (!canGoBack())
        return;
    // Back is possible while a pause is still running; its callback would otherwise act on the
    // restored state.
    m_scheduler.cancel();
    RunSnapshot before = m_history.pop();
    // The whole state, the input value as the line found it included; the inputs themselves
    // are the user's and stay as they are.
    m_machine = before.machine;
    m_simulated = before.simulated;
    m_wait = 0;
    m_trace.rewind(before.trace);
    m_phase = Phase::AwaitingNext;
    m_stepAllowed = false;
    m_passBreakpoint = true;
    setStatus(statusText(kStatusRunning));
    emit wentBack(static_cast<int>(m_machine.pc()));
}

// Interpolates within a wait, as m_simulated already includes all of it. A 1000 ms wait begun at
// 2000 reads 2400 after 40 real ms at ×10, and stays at 3000 once the wait is over.
Millis SimRun::simulatedNow() const
{
    if (m_phase != Phase::Pausing || m_wait <= 0)
        return m_simulated;
    const Millis factor = speedFactor(m_speed);
    const Millis real = std::max<Millis>(0, m_scheduler.now() - m_waitBegan);
    if (factor == 0)
        return m_simulated;
    return std::min(m_simulated, addMillis(m_waitStart, real * factor));
}

void SimRun::executeLine()
{
    const std::int64_t pc = m_machine.pc();
    const bool inListing = pc >= 0 && pc < m_lines->count();
    if (inListing && !m_passBreakpoint && m_isBreakpoint && m_isBreakpoint(static_cast<int>(pc))) {
        m_stepAllowed = false;
        m_phase = Phase::AwaitingNext;
        setNextArmed(true);
        setStatus(breakpointStatus(static_cast<int>(pc)));
        emit breakpointReached(static_cast<int>(pc));
        return;
    }
    // The pass covers one line only, so a loop returning to the same breakpoint halts again.
    m_passBreakpoint = false;
    if (m_status != statusText(kStatusRunning))
        setStatus(statusText(kStatusRunning));
    if (inListing) {
        emit executing(static_cast<int>(pc));
        // A slot may have ended the run, which clears m_lines.
        if (!isRunning())
            return;
    }
    RunSnapshot before{m_machine, m_simulated, m_trace.mark()};
    const StepResult result = m_machine.step(*m_lines, m_inputs);
    if (result.outcome == StepOutcome::FetchFailed) {
        finish(RunEnd::JumpNotPossible);
        return;
    }
    if (result.outcome == StepOutcome::Fault) {
        finish(RunEnd::Fault, QString::fromStdString(result.fault));
        return;
    }
    // Pushed only after a successful step, so a failed line adds nothing to go back to.
    m_history.push(std::move(before));
    m_trace.record(sampleOf(m_machine, m_inputs, m_simulated, static_cast<int>(pc)));
    m_waitStart = m_simulated;
    m_wait = result.wait;
    m_waitBegan = m_scheduler.now();
    m_simulated = addMillis(m_simulated, result.wait);
    if (m_lineByLine) {
        m_stepAllowed = false;
        setNextArmed(true);
    }
    m_phase = Phase::Pausing;
    const Millis wait = scaledWait(result.wait, m_speed);
    // Counted from the due time: a line due at 1000 with a 200 ms real-time wait books 1250 even
    // if it ran at 1010. A run that has fallen behind continues from now instead of rushing to
    // catch up.
    m_due = std::max(addMillis(m_due, addMillis(wait, kStepPause)), m_scheduler.now());
    m_scheduler.callAt(m_due, [this] { afterPause(); });
    emit stepped(result.wait);
}

void SimRun::afterPause()
{
    // Tested after the pause, so the last line's wait passes in full and no Next is needed to end.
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
    // Idle before any signal, so slots find isRunning() false.
    m_phase = Phase::Idle;
    m_lines = nullptr;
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

void SimRun::setNextArmed(bool armed)
{
    if (armed == m_nextArmed)
        return;
    m_nextArmed = armed;
    emit nextArmedChanged(armed);
}

// Emits even for an unchanged text, which is why executeLine() compares first.
void SimRun::setStatus(const QString &status)
{
    m_status = status;
    emit statusChanged(status);
}

} // namespace qeb
