// Executed lines per second of the simulator machine on a full 128-line program with nested
// counter loops, a subroutine and a page jump. The window paces a run with a 50 ms pause
// after every line, so the machine must be far faster than that (at least a million lines a
// second in a Release build).

#include "logic/listing.h"
#include "logic/machine.h"
#include "logic/runstepper.h"

#include <benchmark/benchmark.h>

#include <limits>

namespace {

qeb::Lines loopProgram()
{
    qeb::Lines mnemonics = {
        "A= 15",     "...=A C=A",       "...=A D=A",   "A= 0",    "A=... A=A+1", "...=A Out=A",
        "...=A B=A", "A=... A=A XOR B", "Skip if A>B", "Port 5",  "Call F",      "C * 4",
        "D * 4",     "Page 1",          "Jump 0",      "Return ",
    };
    const char *const kStraight[] = {
        "Port 9",      "A=... A=A-1",     "Skip if Din.2=0", "Wait 1 ms",       "...=A PWM=A",
        "A=... A=Din", "A=... A=A AND B", "Skip if S1=1",    "A=... A.0=Inp.1",
    };
    for (std::size_t i = 0; mnemonics.size() < qeb::kMaxLines - 1; ++i)
        mnemonics.emplace_back(kStraight[i % std::size(kStraight)]);
    mnemonics.emplace_back("Jump END");
    qeb::Lines lines;
    for (const auto &text : mnemonics)
        lines.push_back(qeb::addressText(static_cast<int>(lines.size())) + "  00  " + text);
    return lines;
}

void BM_MachineLines(benchmark::State &state)
{
    const qeb::Lines lines = loopProgram();
    const qeb::LinesView view(lines);
    const qeb::InputState inputs;
    qeb::SimMachine machine;
    std::int64_t executed = 0;
    for (auto _ : state) {
        machine.DoVarReset();
        machine.resetLoops();
        machine.beginRun(view.count());
        while (!machine.atEnd()) {
            const qeb::StepResult result = machine.step(view, inputs);
            if (result.outcome != qeb::StepOutcome::Executed) {
                state.SkipWithError("the program did not run to its end");
                return;
            }
            ++executed;
        }
        benchmark::DoNotOptimize(machine.pc());
    }
    state.SetItemsProcessed(executed);
    state.counters["lines_per_run"] =
        static_cast<double>(executed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MachineLines);

// The same program as a run steps it when nothing is due between its lines: each line decoded
// once, then executed directly.
void BM_DirectRunLines(benchmark::State &state)
{
    const qeb::Lines lines = loopProgram();
    const qeb::LinesView view(lines);
    const qeb::InputState inputs;
    qeb::SimMachine machine;
    qeb::RunStepper stepper(machine, inputs);
    stepper.setTracing(false);
    stepper.setSteppingBack(false);
    std::int64_t executed = 0;
    for (auto _ : state) {
        stepper.begin(view);
        const qeb::LinesRun ran = stepper.run(std::numeric_limits<std::int64_t>::max());
        if (ran.stop != qeb::LinesStop::End) {
            state.SkipWithError("the program did not run to its end");
            return;
        }
        executed += ran.lines;
        benchmark::DoNotOptimize(machine.pc());
    }
    state.SetItemsProcessed(executed);
}
BENCHMARK(BM_DirectRunLines);

} // namespace

BENCHMARK_MAIN();
