// Debugging a run on a virtual clock: speed and simulated time, breakpoints, step back and the
// trace of outputs and inputs that the timeline and the VCD writer read.

#include "model/instructionset.h"
#include "sim/simrun.h"
#include "tests/sim/test_program.h"

#include <gtest/gtest.h>

#include <random>

namespace qeb {
namespace {

using test::program;

class DebugRun : public ::testing::Test
{
protected:
    void start(const std::vector<std::string> &mnemonics)
    {
        lines = program(mnemonics);
        run.start(view);
    }
    bool paused() const { return run.isRunning() && run.nextArmed(); }
    // Next, and whatever follows until the run pauses or ends.
    void next()
    {
        run.next();
        clock.runUntil();
    }

    SimMachine machine;
    InputState inputs;
    VirtualScheduler clock;
    SimRun run{machine, inputs, clock};
    Lines lines;
    LinesView view{lines};
};

TEST_F(DebugRun, SpeedScalesTheWaitsAndTheSimulatedTimeIsTheirSum)
{
    // 2505 ms of waits and four lines, each followed by the 50 ms pause.
    const std::vector<std::string> waits = {"Wait 500 ms", "Wait 2 s", "Wait 5 ms", "Jump END"};
    const std::pair<SimSpeed, Millis> cases[] = {
        {SimSpeed::RealTime, 2505 + 200},
        {SimSpeed::Times10, 50 + 200 + 1 + 200}, // a part of a millisecond still waits one
        {SimSpeed::Times100, 5 + 20 + 1 + 200},
        {SimSpeed::NoWaits, 200},
    };
    for (const auto &[speed, real] : cases) {
        SCOPED_TRACE(speedText(speed).toStdString());
        run.setSpeed(speed);
        const Millis began = clock.now();
        start(waits);
        clock.runUntil();
        EXPECT_EQ(clock.now() - began, real);
        EXPECT_EQ(run.simulatedTime(), 2505);
        EXPECT_EQ(run.status().toStdString(), "End of programm");
    }
    EXPECT_EQ(simulatedTimeText(2505), "2.505 s simulated");
    EXPECT_EQ(simulatedTimeText(12500), "12.5 s simulated");
    EXPECT_EQ(simulatedTimeText(0), "0 s simulated");
    EXPECT_EQ(simulatedTimeText(3600000), "3600 s simulated");
}

TEST_F(DebugRun, SimulatedTimeAdvancesThroughAWaitAtTheChosenSpeed)
{
    run.setSpeed(SimSpeed::Times10);
    start({"Port 1", "Wait 60 s", "Port 2"});
    clock.advanceBy(50); // the pause after Port 1; the wait begins now
    EXPECT_EQ(run.simulatedNow(), 0);
    clock.advanceBy(1000);
    EXPECT_EQ(run.simulatedNow(), 10000);
    EXPECT_EQ(run.simulatedTime(), 60000);
    clock.advanceBy(10000);
    EXPECT_EQ(run.simulatedNow(), 60000);
}

TEST_F(DebugRun, BreakpointsPauseBeforeTheirLine)
{
    struct Case
    {
        const char *name;
        std::vector<std::string> program;
        std::set<int> breakpoints;
        std::vector<int> pauses;
    };
    const Case cases[] = {
        // The loop's body runs three times: C counts two jumps back.
        {"in a loop", {"A= 2", "...=A C=A", "Port 1", "C * 2", "Jump END"}, {2}, {2, 2, 2}},
        {"on the first line", {"Port 1", "Port 2", "Jump END"}, {0}, {0}},
        {"on the END line", {"Port 1", "Jump - END", "Port 3"}, {1}, {1}},
        {"two", {"Port 1", "Port 2", "Port 3", "Jump END"}, {1, 3}, {1, 3}},
        {"on a line never reached", {"Jump END", "Port 2"}, {1}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> executed;
        const auto counting = QObject::connect(&run, &SimRun::executing,
                                               [&executed](int index) { executed.push_back(index); });
        run.setBreakpoints([&c](int index) { return c.breakpoints.count(index) != 0; });
        std::vector<int> pauses;
        start(c.program);
        clock.runUntil();
        while (paused()) {
            const int at = static_cast<int>(machine.pc());
            pauses.push_back(at);
            // Paused before the line: it has not run since the last pause.
            EXPECT_TRUE(executed.empty() || executed.back() != at || pauses.size() > 1);
            EXPECT_EQ(run.status(), breakpointStatus(at));
            const std::size_t before = executed.size();
            next();
            ASSERT_GT(executed.size(), before) << "Next runs the breakpoint's line";
            EXPECT_EQ(executed[before], at);
        }
        EXPECT_EQ(pauses, c.pauses);
        EXPECT_EQ(run.status().toStdString(), "End of programm");
        QObject::disconnect(counting);
    }
    EXPECT_EQ(breakpointStatus(10).toStdString(), "Breakpoint at line 0A reached");
}

TEST_F(DebugRun, LineByLineStepsOntoABreakpointWithoutPausingTwice)
{
    run.setBreakpoints([](int index) { return index == 1; });
    run.setLineByLine(true);
    start({"Port 1", "Port 2", "Port 3", "Jump END"});
    clock.runUntil();
    EXPECT_EQ(machine.pc(), 1);
    next(); // runs line 1, the breakpoint, at once
    EXPECT_TRUE(machine.output(1));
    EXPECT_EQ(machine.pc(), 2);
    EXPECT_EQ(run.status().toStdString(), "Simulation is running...");
}

// Lines touching every part of the machine state: variables, links, lamps, PWM, page,
// subroutines and both loop counters.
const std::vector<std::string> kBusyProgram = {
    "A= 3",        "Wait 250 ms", "...=A C=A",   "...=A D=A",   "A=... A.0=Inp.1", "...=A B=A",
    "Port 9",      "Page 0",      "Call 12",     "D * 8",       "C * 1",           "Jump END",
    "A=... A=A+1", "...=A PWM=A", "...=A Out=A", "Return",
};

TEST_F(DebugRun, StepsTakenBackReturnToTheStateAtTheStart)
{
    inputs.low[1] = true;
    run.setLineByLine(true);
    // The state after DoVarReset, with the first line still to fetch.
    SimMachine reference = machine;
    reference.DoVarReset();
    reference.beginRun(static_cast<int>(kBusyProgram.size()));
    start(kBusyProgram);
    ASSERT_TRUE(paused());
    int steps = 1;
    for (; steps < 40 && paused(); ++steps)
        next();
    ASSERT_TRUE(paused()) << "the program must still be running";
    EXPECT_GT(run.simulatedTime(), 0);
    for (int i = 0; i < steps; ++i) {
        ASSERT_TRUE(run.canGoBack()) << i;
        run.back();
    }
    EXPECT_FALSE(run.canGoBack());
    EXPECT_TRUE(machine == reference);
    EXPECT_EQ(run.simulatedTime(), 0);
    ASSERT_EQ(run.trace().samples().size(), 1u);
    EXPECT_EQ(run.trace().samples().front(), sampleOf(reference, inputs, 0, 0));
    EXPECT_TRUE(paused());
    EXPECT_EQ(run.status().toStdString(), "Simulation is running...");
}

TEST_F(DebugRun, BackIsOfferedOnlyWhilePaused)
{
    start({"Port 1", "Wait 1 s", "Port 2", "Jump END"});
    clock.advanceBy(60);
    EXPECT_FALSE(run.canGoBack()); // running on
    run.setLineByLine(true);       // pauses after the line that runs next, Port 2 at 1100
    clock.advanceBy(1045);
    EXPECT_TRUE(run.canGoBack());
    // Back during the pause after a line cancels what was scheduled.
    run.back();
    EXPECT_EQ(machine.pc(), 2);
    EXPECT_FALSE(machine.output(1));
    clock.runUntil();
    EXPECT_EQ(machine.pc(), 2);
    next();
    EXPECT_TRUE(machine.output(1));
    next();
    EXPECT_FALSE(run.isRunning());
    EXPECT_FALSE(run.canGoBack()); // ended
}

TEST_F(DebugRun, GoesBackTenThousandLines)
{
    run.setLineByLine(true);
    start({"Port 1", "A=... A=A+1", "Jump -2"});
    for (std::size_t i = 0; i < kStepBackLimit + 50; ++i)
        next();
    std::size_t backs = 0;
    while (run.canGoBack()) {
        run.back();
        ++backs;
    }
    EXPECT_EQ(backs, kStepBackLimit);
}

// A listing of lines as the editor writes them, with jumps kept inside it.
Lines randomListing(std::mt19937 &random)
{
    Lines lines;
    const int count = 4 + static_cast<int>(random() % 20);
    for (int i = 0; i < count; ++i) {
        int command = 1 + static_cast<int>(random() % 14);
        int value = static_cast<int>(random() % 16);
        if (command == kCmdJumpBack && value > i) // not before the first line
            value = i;
        if ((command == kCmdJump || command == kCmdCall || command == kCmdLoopC ||
             command == kCmdLoopD) &&
            value >= count)
            value %= count;
        if (command == kCmdPage) // only page 0 exists in a short listing
            value = 0;
        if (command == kCmdWait) // kept short
            value = value % 9;
        lines.push_back(renumberedLine(composeLine(command, value, EditOp::Add), i));
    }
    return lines;
}

TEST(StepBackRandomListings, ForwardBackForwardEqualsForward)
{
    std::mt19937 random(16u);
    int compared = 0;
    for (int listing = 0; listing < 200; ++listing) {
        SCOPED_TRACE(listing);
        const Lines lines = randomListing(random);
        const LinesView view(lines);
        InputState inputs;
        for (auto &low : inputs.low)
            low = random() % 2 == 0;
        const int k = 1 + static_cast<int>(random() % 60);
        const int j = 1 + static_cast<int>(random() % k);

        // Forward k lines, remembering every state.
        SimMachine straightMachine;
        VirtualScheduler straightClock;
        SimRun straight(straightMachine, inputs, straightClock);
        straight.setLineByLine(true);
        straight.start(view);
        std::vector<SimMachine> states = {straightMachine};
        std::vector<std::deque<TraceSample>> traces = {straight.trace().samples()};
        for (int i = 1; i < k && straight.isRunning() && straight.nextArmed(); ++i) {
            straight.next();
            straightClock.runUntil();
            states.push_back(straightMachine);
            traces.push_back(straight.trace().samples());
        }
        if (!straight.isRunning())
            continue; // ended before k lines: nothing to go back over
        const int reached = static_cast<int>(states.size());
        const int back = std::min(j, reached - 1);

        SimMachine machine;
        VirtualScheduler clock;
        SimRun run(machine, inputs, clock);
        run.setLineByLine(true);
        run.start(view);
        for (int i = 1; i < reached; ++i) {
            run.next();
            clock.runUntil();
        }
        for (int i = 0; i < back; ++i)
            run.back();
        ASSERT_TRUE(machine == states[static_cast<std::size_t>(reached - 1 - back)]);
        EXPECT_EQ(run.trace().samples(), traces[static_cast<std::size_t>(reached - 1 - back)]);
        for (int i = reached - back; i < reached; ++i) {
            run.next();
            clock.runUntil();
            ASSERT_TRUE(machine == states[static_cast<std::size_t>(i)]) << "line " << i;
            ASSERT_EQ(run.trace().samples(), traces[static_cast<std::size_t>(i)]);
        }
        ++compared;
    }
    EXPECT_GT(compared, 100);
}

TEST(SimTrace, KeepsOneSamplePerTimeAndTheWindowAskedFor)
{
    const auto at = [](Millis time, int pc) {
        TraceSample sample;
        sample.time = time;
        sample.pc = pc;
        return sample;
    };
    SimTrace trace(1000);
    trace.record(at(0, 0));
    trace.record(at(0, 1)); // the same time: the later line's values
    trace.record(at(400, 2));
    const SimTrace::Mark mark = trace.mark();
    trace.record(at(400, 3));
    trace.record(at(1500, 4));
    trace.record(at(2600, 5));
    // The sample at 1500 tells the values at the window's start, 1600.
    std::vector<int> kept;
    for (const TraceSample &sample : trace.samples())
        kept.push_back(sample.pc);
    EXPECT_EQ(kept, (std::vector<int>{4, 5}));

    // Going back to a mark whose samples the window has dropped brings its last one back.
    trace.rewind(mark);
    ASSERT_EQ(trace.samples().size(), 1u);
    EXPECT_EQ(trace.samples().front(), at(400, 2));

    SimTrace whole;
    for (int i = 0; i < 5; ++i)
        whole.record(at(i * 100000, i));
    EXPECT_EQ(whole.samples().size(), 5u);
}

} // namespace
} // namespace qeb
