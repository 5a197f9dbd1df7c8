// Debugging a run on a virtual clock: speed and simulated time, breakpoints, step back and the
// trace of outputs and inputs that the timeline and the VCD writer read.

#include "logic/instructionset.h"
#include "core/simrun.h"
#include "tests/logic/test_program.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <random>

namespace qeb {
namespace {

using test::program;

std::vector<TraceSample> samplesOf(const SimTrace &trace)
{
    std::vector<TraceSample> samples;
    for (std::size_t i = 0; i < trace.size(); ++i)
        samples.push_back(trace[i]);
    return samples;
}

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

TEST_F(DebugRun, SpeedScalesTheWaitsAndTheSimulatedTimeIsTheLinesAndTheirWaits)
{
    // 2505 ms of waits and four lines, each taking 1 ms of simulated time and followed by the
    // 50 ms pause.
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
        EXPECT_EQ(run.simulatedTime(), 2509);
        EXPECT_EQ(run.status().toStdString(), "End of programm");
    }
    EXPECT_EQ(simulatedTimeText(2505), "2.505 s simulated");
    EXPECT_EQ(simulatedTimeText(12500), "12.5 s simulated");
    EXPECT_EQ(simulatedTimeText(0), "0 s simulated");
    EXPECT_EQ(simulatedTimeText(3600000), "3600 s simulated");
    // The interface language's number format.
    const QLocale english;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(secondsNumber(2505).toStdString(), "2,505");
    EXPECT_EQ(secondsNumber(3600000).toStdString(), "3600");
    QLocale::setDefault(english);
}

TEST_F(DebugRun, SimulatedTimeAdvancesThroughAWaitAtTheChosenSpeed)
{
    run.setSpeed(SimSpeed::Times10);
    start({"Port 1", "Wait 60 s", "Port 2"});
    clock.advanceBy(50); // the pause after Port 1; the wait begins now, after its line's 1 ms
    EXPECT_EQ(run.simulatedNow(), 2);
    clock.advanceBy(1000);
    EXPECT_EQ(run.simulatedNow(), 10002);
    EXPECT_EQ(run.simulatedTime(), 60002);
    clock.advanceBy(10000);
    EXPECT_EQ(run.simulatedNow(), 60003); // and Port 2 after it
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
    ASSERT_EQ(run.trace().size(), 1u);
    EXPECT_EQ(run.trace().front(), sampleOf(reference, inputs, 0, 0));
    EXPECT_TRUE(paused());
    EXPECT_EQ(run.status().toStdString(), "Simulation is running...");
}

TEST_F(DebugRun, BackIsOfferedWhilePausedAndAfterTheRunEnded)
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
    // Ended: Back pauses the run again at the line before, and Next runs on from there.
    ASSERT_TRUE(run.canGoBack());
    run.back();
    EXPECT_TRUE(paused());
    EXPECT_EQ(run.status().toStdString(), "Simulation is running...");
    EXPECT_EQ(run.shownLine(), 2);
    next();
    EXPECT_FALSE(run.isRunning());
    EXPECT_EQ(run.status().toStdString(), "End of programm");
    // A new showing of the window forgets the run.
    run.prepareShow();
    EXPECT_FALSE(run.canGoBack());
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
        std::vector<std::vector<TraceSample>> traces = {samplesOf(straight.trace())};
        for (int i = 1; i < k && straight.isRunning() && straight.nextArmed(); ++i) {
            straight.next();
            straightClock.runUntil();
            states.push_back(straightMachine);
            traces.push_back(samplesOf(straight.trace()));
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
        EXPECT_EQ(samplesOf(run.trace()), traces[static_cast<std::size_t>(reached - 1 - back)]);
        for (int i = reached - back; i < reached; ++i) {
            run.next();
            clock.runUntil();
            ASSERT_TRUE(machine == states[static_cast<std::size_t>(i)]) << "line " << i;
            ASSERT_EQ(samplesOf(run.trace()), traces[static_cast<std::size_t>(i)]);
        }
        ++compared;
    }
    EXPECT_GT(compared, 100);
}

// Back restores what a run stopped N lines earlier showed: machine, simulated time, trace and
// the highlighted line, also after the end of the run and after Stop.
TEST(StepBack, ShowsWhatARunStoppedThereShowed)
{
    struct Case
    {
        const char *name;
        std::vector<std::string> program;
    };
    const Case cases[] = {
        {"loops", {"A= 2", "...=A C=A", "A= 1", "...=A D=A", "Port 1", "Wait 20 ms", "D * 4",
                   "C * 2", "Jump END"}},
        {"calls", {"Call 4", "Call 4", "Port 8", "Jump END", "A=... A=A+1", "...=A Out=A",
                   "Wait 5 ms", "Return"}},
        // Page 1 jumps to line 12h; the subroutine at 3 returns to the last line.
        {"pages", {"Page 1", "Jump 2", "Port 3", "Port 5", "Return", "Port 6", "Port 7",
                   "Port 9", "Port 1", "Port 2", "Port 4", "Port 8", "Port 10", "Port 11",
                   "Port 12", "Port 13", "Port 14", "Port 15", "Page 0", "Call 3", "Jump END"}},
        {"busy", kBusyProgram},
    };
    InputState inputs;
    inputs.low[1] = true;
    // The state a fresh run shows when Stop is clicked as its k-th line has run.
    struct Shown
    {
        SimMachine machine;
        Millis simulated;
        std::vector<TraceSample> trace;
        int highlighted;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Lines lines = program(c.program);
        const LinesView view(lines);
        const auto stoppedAfter = [&](int k) {
            SimMachine machine;
            VirtualScheduler clock;
            SimRun run(machine, inputs, clock);
            int highlighted = -1;
            int count = 0;
            QObject::connect(&run, &SimRun::executing, [&](int index) { highlighted = index; });
            QObject::connect(&run, &SimRun::stepped, [&] {
                if (++count == k)
                    run.stop();
            });
            run.start(view);
            clock.runUntil();
            return Shown{machine, run.simulatedTime(), samplesOf(run.trace()), highlighted};
        };
        // The whole run, to its end; then Back line by line to the first.
        SimMachine machine;
        VirtualScheduler clock;
        SimRun run(machine, inputs, clock);
        int highlighted = -1;
        int lines_run = 0;
        QObject::connect(&run, &SimRun::executing, [&](int index) { highlighted = index; });
        QObject::connect(&run, &SimRun::stepped, [&] { ++lines_run; });
        QObject::connect(&run, &SimRun::wentBack, [&](int index) { highlighted = index; });
        run.start(view);
        clock.runUntil();
        ASSERT_EQ(run.status().toStdString(), "End of programm");
        ASSERT_GT(lines_run, 3);
        for (int k = lines_run - 1; k >= 1; --k) {
            SCOPED_TRACE(k);
            ASSERT_TRUE(run.canGoBack());
            run.back();
            const Shown fresh = stoppedAfter(k);
            EXPECT_TRUE(machine == fresh.machine);
            EXPECT_EQ(run.simulatedTime(), fresh.simulated);
            EXPECT_EQ(samplesOf(run.trace()), fresh.trace);
            EXPECT_EQ(highlighted, fresh.highlighted);
            EXPECT_EQ(run.shownLine(), fresh.highlighted);
        }
        // After Stop too: two lines on, line by line, stopped, two back.
        run.setLineByLine(true);
        run.next();
        clock.runUntil();
        run.next();
        run.stop();
        run.back();
        run.back();
        const Shown fresh = stoppedAfter(1);
        EXPECT_TRUE(machine == fresh.machine);
        EXPECT_EQ(samplesOf(run.trace()), fresh.trace);
        EXPECT_EQ(highlighted, fresh.highlighted);
    }
}

// Every executed line has its own instant, so no change hides behind a later one.
TEST_F(DebugRun, EveryLineTakesItsOwnStepOfSimulatedTime)
{
    start({"Port 1", "Port 2", "Port 4", "Wait 10 ms", "Port 8", "Jump END"});
    clock.runUntil();
    const std::vector<TraceSample> samples = samplesOf(run.trace());
    std::vector<Millis> times;
    std::vector<int> lit;
    for (const TraceSample &sample : samples) {
        times.push_back(sample.time);
        lit.push_back(sample.outputs[0] + 2 * sample.outputs[1] + 4 * sample.outputs[2] +
                      8 * sample.outputs[3]);
    }
    EXPECT_EQ(times, (std::vector<Millis>{0, 1, 2, 3, 4, 15, 16}));
    EXPECT_EQ(lit, (std::vector<int>{0, 1, 2, 4, 4, 8, 8}));
    EXPECT_EQ(run.simulatedTime(), 16);
}

} // namespace
} // namespace qeb
