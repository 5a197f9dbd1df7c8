// The run stepping: lines executed directly count, time and stop as a run needs them.

#include "logic/runstepper.h"

#include "tests/logic/test_program.h"

#include <gtest/gtest.h>

namespace qeb {
namespace {

using test::program;

TEST(RunStepper, DirectRunsCountTimeAndStopAsTheProgramSays)
{
    struct Case
    {
        const char *name;
        std::vector<std::string> mnemonics;
        std::int64_t count;
        LinesStop stop;
        std::int64_t lines;
        Millis simulated;
        // The wait of the last line that completed, 0 if that line does not wait. Wait 20 ms
        // followed by Jump END therefore leaves 0.
        Millis lastWait;
        int shownLine;
    };
    const Case kCases[] = {
        {"a loop runs the lines asked for", {"Port 1", "A=... A=A+1", "Jump -2"}, 1000,
         LinesStop::Count, 1000, 1000 * kLineTime, 0, 0},
        {"waits add to the simulated time", {"Wait 5 ms", "Wait 1 s", "Jump -2"}, 4,
         LinesStop::Count, 4, 4 * kLineTime + 5 + 1000 + 5, 5, 0},
        {"the program's end stops the run", {"Port 3", "Wait 20 ms", "Jump END", "Port 1"}, 100,
         LinesStop::End, 3, 3 * kLineTime + 20, 0, 2},
        {"a jump out of the listing executes nothing there", {"Page 1", "Jump 0"}, 100,
         LinesStop::JumpNotPossible, 2, 2 * kLineTime, 0, 1},
        {"a fault counts its line but takes no time", {"Wait 2 ms", "A=... A=A/B"}, 100,
         LinesStop::Fault, 2, kLineTime + 2, 2, 0},
        {"nothing asked, nothing run", {"Port 1"}, 0, LinesStop::Count, 0, 0, 0, 0},
    };
    for (const Case &c : kCases) {
        // Keeping a trace and the states to step back to must not change any result, so each case
        // runs both ways.
        for (const bool keeping : {false, true}) {
            const Lines lines = program(c.mnemonics);
            const LinesView view(lines);
            const InputState inputs;
            SimMachine machine;
            RunStepper stepper(machine, inputs);
            stepper.setTracing(keeping);
            stepper.setSteppingBack(keeping);
            stepper.begin(view);
            const LinesRun ran = stepper.run(c.count);
            SCOPED_TRACE(std::string(c.name) + (keeping ? ", keeping the states" : ""));
            EXPECT_EQ(ran.stop, c.stop);
            EXPECT_EQ(ran.lines, c.lines);
            EXPECT_EQ(stepper.simulated(), c.simulated);
            EXPECT_EQ(stepper.lastWait(), c.lastWait);
            // A wait comes at the end of its line's time, so it started lastWait before now;
            // without a wait this is simply the current time.
            EXPECT_EQ(stepper.waitStart(), c.simulated - c.lastWait);
            EXPECT_EQ(stepper.shownLine(), c.shownLine);
            EXPECT_EQ(ran.fault.empty(), c.stop != LinesStop::Fault);
        }
    }
}

TEST(RunStepper, BackRestoresTheStateBeforeTheLastLine)
{
    const Lines lines = program({"A= 3", "Wait 10 ms", "...=A Out=A", "Jump -3"});
    const LinesView view(lines);
    const InputState inputs;
    SimMachine machine;
    RunStepper stepper(machine, inputs);
    stepper.begin(view);
    stepper.run(6);
    // A copy, because the stepper goes on changing machine itself.
    const SimMachine before = machine;
    const Millis simulated = stepper.simulated();
    const std::size_t samples = stepper.trace().size();
    stepper.run(1);
    // If the seventh line changed nothing, the comparison after back would hold without anything
    // being restored.
    ASSERT_FALSE(machine == before);
    stepper.back();
    EXPECT_TRUE(machine == before);
    EXPECT_EQ(stepper.simulated(), simulated);
    EXPECT_EQ(stepper.shownLine(), 1);
    EXPECT_EQ(stepper.trace().size(), samples);

    // Nothing to go back over once the lines are let go of.
    stepper.forget();
    EXPECT_FALSE(stepper.canGoBack());
}

} // namespace
} // namespace qeb
