#include "sim/simrun.h"

#include <algorithm>
#include <limits>

namespace qeb {

Millis addMillis(Millis a, Millis b)
{
    const Millis most = std::numeric_limits<Millis>::max();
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
    m_stepAllowed = true;
    m_phase = Phase::Pausing;
    m_due = m_scheduler.now();
    setStatus(QString::fromLatin1(kStatusRunning));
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
    setNextArmed(false);
    abort();
}

void SimRun::next()
{
    setNextArmed(false);
    if (!isRunning())
        return;
    m_stepAllowed = true;
    if (m_phase == Phase::AwaitingNext) {
        m_due = m_scheduler.now();
        executeLine();
    }
}

void SimRun::executeLine()
{
    const std::int64_t pc = m_machine.pc();
    if (pc >= 0 && pc < m_lines->count()) {
        emit executing(static_cast<int>(pc));
        if (!isRunning())
            return;
    }
    const StepResult result = m_machine.step(*m_lines, m_inputs);
    if (result.outcome == StepOutcome::FetchFailed) {
        finish(RunEnd::JumpNotPossible);
        return;
    }
    if (result.outcome == StepOutcome::Fault) {
        finish(RunEnd::Fault, QString::fromStdString(result.fault));
        return;
    }
    if (m_lineByLine) {
        m_stepAllowed = false;
        setNextArmed(true);
    }
    m_phase = Phase::Pausing;
    m_due = std::max(addMillis(m_due, addMillis(result.wait, kStepPause)), m_scheduler.now());
    m_scheduler.callAt(m_due, [this] { afterPause(); });
    emit stepped(result.wait);
}

void SimRun::afterPause()
{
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
    m_phase = Phase::Idle;
    m_lines = nullptr;
    switch (how) {
    case RunEnd::Program:
        setStatus(QString::fromLatin1(kStatusEnd));
        break;
    case RunEnd::Aborted:
        setStatus(QString::fromLatin1(kStatusAborted));
        break;
    case RunEnd::JumpNotPossible:
        setStatus(QString::fromLatin1(kStatusJumpFailed));
        break;
    case RunEnd::Fault:
        setStatus(QString::fromLatin1(kStatusFaultPrefix) + fault);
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

void SimRun::setStatus(const QString &status)
{
    m_status = status;
    emit statusChanged(status);
}

} // namespace qeb
