/*
 * Runs listing lines on a machine owned elsewhere and adds up simulated time, with an undo state
 * and a trace sample per line where those are switched on. begin() comes first, as it sets the
 * listing, an empty decode table and the start state. executeLine() does one line with its
 * bookkeeping; run() repeats it or, with both switched off, leaves the loop to the machine. back()
 * takes one line back.
 */
#include "logic/runstepper.h"

#include "logic/instructionset.h"

namespace qeb {

void RunStepper::begin(const ProgramLines &lines)
{
    m_lines = &lines;
    m_lineCount = lines.count();
    // Sized here and afterwards filled in place, so references from decoded() and the pointer
    // run() passes on stay valid until the next begin().
    m_decoded.assign(static_cast<std::size_t>(m_lineCount), DecodedLine());
    m_machine.DoVarReset();
    m_machine.beginRun(m_lineCount);
    m_history.clear();
    m_simulated = 0;
    m_waitStart = 0;
    m_lastWait = 0;
    // The first line is highlighted as it runs: so it is before any line has run.
    m_shownLine = 0;
    m_trace.clear();
    if (m_tracing)
        m_trace.record(sampleOf(m_machine, m_inputs, 0, 0));
}

void RunStepper::forget()
{
    m_machine.switchOutputsOff();
    m_machine.resetLoops();
    m_lines = nullptr;
    m_history.clear();
}

const DecodedLine &RunStepper::decoded(std::size_t index)
{
    if (!m_decoded[index].decoded)
        m_decoded[index] = DecodedLine(mnemonicOf(m_lines->line(static_cast<int>(index))));
    return m_decoded[index];
}

void RunStepper::settle(int pc, Millis wait)
{
    m_shownLine = pc;
    // The line takes its own step of simulated time; its changes show at the step's end and
    // its wait follows.
    m_simulated = addMillis(m_simulated, kLineTime);
    // Sampled between the two additions: for a line begun at T with a wait of 500, the sample
    // carries T + kLineTime and the next line begins at T + kLineTime + 500.
    if (m_tracing)
        m_trace.record(sampleOf(m_machine, m_inputs, m_simulated, pc));
    m_waitStart = m_simulated;
    m_lastWait = wait;
    m_simulated = addMillis(m_simulated, wait);
}

StepResult RunStepper::executeLine()
{
    // Read before execute() can move PC; settle() needs the line that ran.
    const auto pc = static_cast<int>(m_machine.pc());
    if (m_steppingBack) {
        // The copy must precede execute(), which changes the machine; commit() waits until the
        // line has run without a fault.
        RunSnapshot &before = m_history.next();
        before.machine = m_machine;
        before.simulated = m_simulated;
        before.shownLine = m_shownLine;
    }
    StepResult result = m_machine.execute(decoded(static_cast<std::size_t>(pc)), m_inputs);
    if (result.outcome == StepOutcome::Fault)
        return result;
    if (m_steppingBack)
        m_history.commit();
    settle(pc, result.wait);
    return result;
}

LinesRun RunStepper::run(std::int64_t count)
{
    LinesRun ran;
    if (m_steppingBack || m_tracing) {
        // Each line keeps what it must for going back and for the trace.
        for (; ran.lines < count; ) {
            if (!inListing()) {
                ran.stop = LinesStop::JumpNotPossible;
                return ran;
            }
            StepResult result = executeLine();
            ++ran.lines;
            if (result.outcome == StepOutcome::Fault) {
                ran.stop = LinesStop::Fault;
                ran.fault = std::move(result.fault);
                return ran;
            }
            // Tested before the count, so a program that ends on the last line asked for reports
            // End, not Count.
            if (m_machine.atEnd()) {
                ran.stop = LinesStop::End;
                return ran;
            }
        }
        return ran;
    }
    // Nothing kept per line: the machine alone, line after line, each line decoded as it is
    // first reached.
    DirectRun direct;
    direct.count = count;
    direct.simulated = m_simulated;
    direct.waitStart = m_waitStart;
    direct.lastWait = m_lastWait;
    direct.shown = m_shownLine;
    DirectRun::Stop stop = DirectRun::Stop::Undecoded;
    // The machine returns at a line not decoded yet; it is decoded and the run resumes with the
    // same direct, which carries the totals across calls.
    while (stop == DirectRun::Stop::Undecoded) {
        stop = m_machine.runDecoded(m_decoded.data(), m_inputs, direct);
        if (stop == DirectRun::Stop::Undecoded)
            decoded(static_cast<std::size_t>(m_machine.pc()));
    }
    m_simulated = direct.simulated;
    m_waitStart = direct.waitStart;
    m_lastWait = direct.lastWait;
    m_shownLine = direct.shown;
    ran.lines = direct.lines;
    switch (stop) {
    case DirectRun::Stop::Count:
    case DirectRun::Stop::Undecoded:
        ran.stop = LinesStop::Count;
        break;
    case DirectRun::Stop::End:
        ran.stop = LinesStop::End;
        break;
    case DirectRun::Stop::Outside:
        ran.stop = LinesStop::JumpNotPossible;
        break;
    case DirectRun::Stop::Fault:
        ran.stop = LinesStop::Fault;
        ran.fault = std::move(direct.result.fault);
        break;
    }
    return ran;
}

void RunStepper::back()
{
    if (!canGoBack())
        return;
    // A reference into the ring, whose place next() hands out again, so the state is copied out at
    // once.
    const RunSnapshot &before = m_history.pop();
    m_machine = before.machine;
    m_simulated = before.simulated;
    m_shownLine = before.shownLine;
    if (m_tracing)
        m_trace.dropLast();
}

} // namespace qeb
