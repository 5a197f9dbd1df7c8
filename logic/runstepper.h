#pragma once

// The stepping of a simulation run: the lines executed one after the other on the machine,
// each decoded at its first run, with the states to go back to and the trace of what the
// outputs did. Real time and showing stay with the caller; here a line only takes its
// simulated time. run() executes line after line directly, for callers that need nothing
// between two lines (no callback, no text and no allocation per line).

#include "logic/machine.h"
#include "logic/simtrace.h"
#include "logic/stephistory.h"
#include "logic/timing.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qeb {

// Why RunStepper::run() returned.
enum class LinesStop {
    Count,           // the lines asked for have run
    End,             // the last line was passed
    JumpNotPossible, // PC lies outside the listing; nothing was executed there
    Fault,           // a line could not be executed
};

struct LinesRun
{
    LinesStop stop = LinesStop::Count;
    std::int64_t lines = 0; // lines executed, a faulting one included
    std::string fault;      // the fault's message
};

class RunStepper
{
public:
    RunStepper(SimMachine &machine, const SimInputs &inputs) : m_machine(machine), m_inputs(inputs)
    {
    }

    // A new run over lines, which must stay as they are until the next begin(): variables
    // reset, PC on the first line, no time simulated, the trace holding the start.
    void begin(const ProgramLines &lines);
    // Lets go of the last run's lines: outputs off, loops reset, nothing to go back over.
    void forget();

    void setTracing(bool on) { m_tracing = on; }
    void setSteppingBack(bool on) { m_steppingBack = on; }

    bool inListing() const { return m_machine.pc() >= 0 && m_machine.pc() < m_lineCount; }
    // Executes the line at PC, which must lie in the listing. A fault leaves the simulated
    // time, the trace and the states to go back to as they were.
    StepResult executeLine();
    // Executes up to count lines directly, stopping early at the end of the program, at a
    // fault or where PC leaves the listing.
    LinesRun run(std::int64_t count);

    // Whether a state before the last line is kept for back().
    bool canGoBack() const { return m_lines && !m_history.empty(); }
    // The whole state before the last executed line, the input value as that line found it
    // included; the inputs themselves are the user's and stay as they are.
    void back();

    // Simulated time of the lines executed in this run, ms: kLineTime for every line plus
    // the waits they asked for.
    Millis simulated() const { return m_simulated; }
    // When the last line's wait began in simulated time (its changes showed).
    Millis waitStart() const { return m_waitStart; }
    // The line highlighted: the last executed one, the first before any ran.
    int shownLine() const { return m_shownLine; }
    // The wait the last executed line asked for, ms.
    Millis lastWait() const { return m_lastWait; }
    const SimTrace &trace() const { return m_trace; }

private:
    const DecodedLine &decoded(std::size_t index);
    // After a line ran without a fault.
    void settle(int pc, Millis wait);

    SimMachine &m_machine;
    const SimInputs &m_inputs;
    const ProgramLines *m_lines = nullptr;
    int m_lineCount = 0;
    std::vector<DecodedLine> m_decoded;
    StepHistory m_history;
    bool m_steppingBack = true;
    SimTrace m_trace;
    bool m_tracing = true;
    int m_shownLine = -1;
    Millis m_simulated = 0;
    Millis m_waitStart = 0;
    Millis m_lastWait = 0;
};

} // namespace qeb
