// Simulation runs on a virtual clock: what runs when, and how each run ends.

#include "core/simrun.h"
#include "tests/logic/test_program.h"

#include <gtest/gtest.h>

namespace qeb {
namespace {

using test::program;

// Each test works by comparing what the run's signals recorded here with the expected line times,
// end kinds and fault texts. Nothing happens in real time: the clock moves only when a test
// advances it.
class SimRunTest : public ::testing::Test
{
protected:
    SimRunTest()
    {
        QObject::connect(&run, &SimRun::executing, [this](int index) {
            executed.emplace_back(clock.now() - started, index);
        });
        QObject::connect(&run, &SimRun::ended, [this](RunEnd how, const QString &fault) {
            ends.push_back(how);
            faults.push_back(fault.toStdString());
        });
    }

    void start(const std::vector<std::string> &mnemonics)
    {
        lines = program(mnemonics);
        started = clock.now();
        run.start(view);
    }

    std::string status() const { return run.status().toStdString(); }

    using Executed = std::vector<std::pair<Millis, int>>;

    // The run is built on the machine, the inputs and the clock, so these are declared before it,
    // and lines before view. Members are constructed in this order and destroyed in the reverse
    // one.
    SimMachine machine;
    InputState inputs;
    VirtualScheduler clock;
    SimRun run{machine, inputs, clock};
    Lines lines;
    // Built once over the still empty lines; it shows whatever start() assigns to them later.
    LinesView view{lines};
    Millis started = 0; // the executed lines' times count from here
    Executed executed;
    std::vector<RunEnd> ends;
    std::vector<std::string> faults;
};

TEST_F(SimRunTest, RunsToTheEndWithWaitsAndThePauseAfterEveryLine)
{
    start({"Port 3", "Wait 500 ms", "Port 12", "Wait 1 s", "Jump END"});
    EXPECT_TRUE(run.isRunning());
    EXPECT_EQ(status(), "Simulation is running...");
    clock.runUntil();
    EXPECT_EQ(executed, (Executed{{0, 0}, {50, 1}, {600, 2}, {650, 3}, {1700, 4}}));
    EXPECT_EQ(clock.now(), 1750);
    EXPECT_FALSE(run.isRunning());
    EXPECT_EQ(status(), "End of programm");
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::Program});
    // Port 12 is binary 1100, so it lights output 3 and puts out output 0, which Port 3 had lit.
    EXPECT_EQ(machine.output(3), true);
    EXPECT_EQ(machine.output(0), false);
}

// Runs every callback some time after its deadline, like a busy event loop: the n-th callback
// as late as the n-th of the latenesses, round and round.
class LateScheduler final : public Scheduler
{
public:
    explicit LateScheduler(std::vector<Millis> lateness) : m_lateness(std::move(lateness)) {}
    Millis now() const override { return m_clock.now(); }
    void callAt(Millis deadline, std::function<void()> callback) override
    {
        // The deadline is recorded as the run asked for it, before the lateness is added, so a
        // test can check the run's own schedule.
        deadlines.push_back(deadline);
        const Millis late = m_lateness[m_calls++ % m_lateness.size()];
        m_clock.callAt(deadline + late, std::move(callback));
    }
    void cancel() override { m_clock.cancel(); }
    bool pending() const override { return m_clock.pending(); }
    void runUntil() { m_clock.runUntil(); }

    std::vector<Millis> deadlines;

private:
    std::vector<Millis> m_lateness;
    std::size_t m_calls = 0;
    VirtualScheduler m_clock;
};

TEST(SimRunTiming, ALateLineIsHeldItsWholeWaitAndPauseFromWhenItRan)
{
    SimMachine machine;
    const InputState inputs;
    const Lines lines = program({"Port 1", "Wait 200 ms", "Port 3", "Wait 100 ms", "Wait 1 s",
                                 "Port 4", "Jump END"});
    const LinesView listing(lines);
    // How long each line must hold back the next one: its wait plus the pause of 50 ms, so 250 for
    // Wait 200 ms. Jump END is the seventh line and has no successor, hence six entries for seven
    // lines.
    const Millis held[] = {50, 250, 50, 150, 1050, 50};
    const std::vector<Millis> latenesses[] = {{0}, {30}, {150, 0}, {0, 0, 41}, {7, 300, 1}};
    for (const auto &lateness : latenesses) {
        SCOPED_TRACE(::testing::PrintToString(lateness));
        LateScheduler clock(lateness);
        SimRun run(machine, inputs, clock);
        std::vector<Millis> ran;
        QObject::connect(&run, &SimRun::executing, [&] { ran.push_back(clock.now()); });
        run.start(listing);
        clock.runUntil();
        // Must stop the test on a mismatch, since the loop below uses the positions in ran as
        // indexes into held.
        ASSERT_EQ(ran.size(), std::size(held) + 1);
        for (std::size_t k = 0; k + 1 < ran.size(); ++k) {
            EXPECT_GE(ran[k + 1] - ran[k], held[k]) << "line " << k;
            // Counted from when the line ran, and no later: only the timer's own lateness adds.
            EXPECT_EQ(ran[k + 1] - ran[k] - held[k], lateness[k % lateness.size()])
                << "line " << k;
        }
    }
    // A run that keeps up stays on its schedule: no drift over the lines.
    LateScheduler onTime({0});
    SimRun run(machine, inputs, onTime);
    run.start(listing);
    onTime.runUntil();
    // The running sums of held, and a last 50 ms after Jump END, when the end is reported.
    EXPECT_EQ(onTime.deadlines, (std::vector<Millis>{50, 300, 350, 500, 1550, 1600, 1650}));
}

TEST_F(SimRunTest, HowRunsEnd)
{
    struct Case
    {
        const char *name;
        std::vector<std::string> lines;
        RunEnd end;
        const char *status;
        Executed executed;
    };
    const Case cases[] = {
        {"empty listing", {}, RunEnd::JumpNotPossible, "ERROR. Jump not possible!", {}},
        {"jump out",
         {"Port 1", "Jump 9"},
         RunEnd::JumpNotPossible,
         "ERROR. Jump not possible!",
         {{0, 0}, {50, 1}}},
        {"division by zero",
         {"A= 5", "A=... A=A/B", "Port 1"},
         RunEnd::Fault,
         "ERROR. Division by zero",
         {{0, 0}, {50, 1}}},
        {"bad number",
         {"Port x"},
         RunEnd::Fault,
         "ERROR. 'x' is not a valid integer value",
         {{0, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture serves all cases in turn, so the records of the case before must go. The
        // clock runs on, but start() takes a new zero for the times.
        executed.clear();
        ends.clear();
        start(c.lines);
        clock.runUntil();
        EXPECT_EQ(executed, c.executed);
        EXPECT_EQ(ends, std::vector<RunEnd>{c.end});
        EXPECT_EQ(status(), c.status);
        EXPECT_FALSE(run.isRunning());
        EXPECT_FALSE(clock.pending());
    }
    EXPECT_EQ(faults.back(), "'x' is not a valid integer value");
}

TEST_F(SimRunTest, LineByLineWaitsForNextAndReportsTheEndWithoutIt)
{
    run.setLineByLine(true);
    start({"Port 1", "Wait 100 ms", "Port 2"});
    EXPECT_EQ(executed, (Executed{{0, 0}}));
    EXPECT_TRUE(run.nextArmed());
    clock.advanceBy(1000);
    EXPECT_EQ(executed.size(), 1u);
    EXPECT_TRUE(run.isRunning());

    run.next();
    EXPECT_EQ(executed.back(), std::make_pair(Millis{1000}, 1));
    EXPECT_TRUE(run.nextArmed());
    // Next during the wait lets the following line run once the wait and pause are over.
    clock.advanceBy(20);
    run.next();
    EXPECT_FALSE(run.nextArmed());
    clock.advanceBy(129);
    EXPECT_EQ(executed.size(), 2u);
    clock.advanceBy(1);
    EXPECT_EQ(executed.back(), std::make_pair(Millis{1150}, 2));

    clock.runUntil();
    EXPECT_EQ(status(), "End of programm");
    EXPECT_EQ(clock.now(), 1200);
    // Next stays offered after the end; a click then only takes the offer back.
    EXPECT_TRUE(run.nextArmed());
    run.next();
    EXPECT_FALSE(run.nextArmed());
    EXPECT_EQ(executed.size(), 3u);
}

TEST_F(SimRunTest, SwitchingLineByLineTakesEffectAtTheNextLine)
{
    start({"Port 1", "Port 2", "Port 3", "Port 4", "Port 5"});
    clock.advanceBy(60);
    run.setLineByLine(true);
    clock.advanceBy(1000);
    EXPECT_EQ(executed, (Executed{{0, 0}, {50, 1}, {100, 2}}));
    run.setLineByLine(false);
    run.next();
    clock.runUntil();
    EXPECT_EQ(executed.back(), std::make_pair(Millis{1110}, 4));
    EXPECT_EQ(status(), "End of programm");
}

TEST_F(SimRunTest, StopEndsTheRunAtOnceEvenDuringAWait)
{
    start({"Wait 60 s", "Port 1"});
    clock.advanceBy(1000);
    EXPECT_TRUE(run.isRunning());
    run.stop();
    EXPECT_FALSE(run.isRunning());
    EXPECT_EQ(status(), "Simulation aborted");
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::Aborted});
    EXPECT_FALSE(clock.pending());
    clock.runUntil();
    EXPECT_EQ(executed.size(), 1u);
    EXPECT_EQ(machine.output(0), false);
}

TEST_F(SimRunTest, InputsChangedDuringAWaitAreSeenByTheNextLine)
{
    start({"Wait 10 s", "A=... A=Din"});
    clock.advanceBy(5000);
    inputs.low[1] = true;
    clock.runUntil();
    // With no input low Din reads 15; input 1 low takes away its bit, 15 - 2 = 13.
    EXPECT_EQ(machine.variable(SimMachine::A).value, 13);
}

TEST_F(SimRunTest, StartWhileRunningIsIgnoredAndARestartKeepsLampsAndLoops)
{
    start({"A= 5", "...=A C=A", "Port 6", "C * 2", "Jump END"});
    clock.advanceBy(150);
    const Lines other = program({"Port 15"});
    const LinesView otherView(other);
    run.start(otherView);
    EXPECT_EQ(executed.back().second, 3);
    run.stop();
    EXPECT_EQ(machine.cLoopCounter(), 4);

    // A new run resets the variables but finds the lamps and the loop counter as they were.
    executed.clear();
    run.start(view);
    EXPECT_TRUE(machine.output(2));
    clock.advanceBy(150);
    EXPECT_EQ(machine.cLoopCounter(), 3);

    run.stop();
    run.prepareShow();
    EXPECT_EQ(status(), "");
    EXPECT_FALSE(machine.output(2));
    EXPECT_EQ(machine.cLoopCounter(), -1);
}

// How a run ended: the machine, the simulated time, the highlighted line, the status and the
// trace.
struct Ended
{
    // The run works on this machine by reference, so its final state stays here after the run
    // itself is gone.
    SimMachine machine;
    Millis simulated = 0;
    int shownLine = -1;
    std::string status;
    std::vector<TraceSample> samples;
    std::vector<RunEnd> ends;
    std::int64_t lines = 0;
};

// Runs lines for at most 5 s of the virtual clock, scheduled as the window runs them, or
// directly for as many lines, in pieces of 3.
Ended runOf(const Lines &lines, bool direct, std::int64_t lineCount)
{
    Ended ended;
    InputState inputs;
    VirtualScheduler clock;
    SimRun run(ended.machine, inputs, clock);
    const LinesView view(lines);
    // Counts the lines of a scheduled run; those of a direct run are added from the result of
    // runLines(). The counts agree only as long as a direct run does not emit this signal for its
    // lines too.
    QObject::connect(&run, &SimRun::executing, [&](int) { ++ended.lines; });
    QObject::connect(&run, &SimRun::ended,
                     [&](RunEnd how, const QString &) { ended.ends.push_back(how); });
    if (direct) {
        run.startDirect(view);
        // The last piece is cut to what is left, so the count is not overshot: 10 lines go as 3,
        // 3, 3 and 1.
        while (run.isRunning() && ended.lines < lineCount)
            ended.lines += run.runLines(std::min<std::int64_t>(3, lineCount - ended.lines));
    } else {
        run.start(view);
        clock.runUntil(5000);
    }
    // Ends a run that is still going as Aborted, by which the test recognises one that was cut
    // short.
    run.stop();
    ended.simulated = run.simulatedTime();
    ended.shownLine = run.shownLine();
    ended.status = run.status().toStdString();
    // The trace belongs to the run, which ends with this function, so its samples are copied out.
    for (std::size_t i = 0; i < run.trace().size(); ++i)
        ended.samples.push_back(run.trace()[i]);
    return ended;
}

TEST(SimRunDirect, EndsAsTheScheduledRunDoes)
{
    const std::vector<std::vector<std::string>> kPrograms = {
        {"Port 3", "Wait 500 ms", "Port 12", "Wait 1 s", "Jump END"},
        {"A= 2", "...=A C=A", "Port 1", "C * 2", "Jump END"},
        {"Page 1", "Jump 0"},
        {"A= 4", "A=... A=A/B"},
        {"A=... A=A+1", "...=A Out=A", "Jump -2"},
        {},
    };
    for (const auto &mnemonics : kPrograms) {
        // The empty program has no first line to name the case by, and front() on an empty vector
        // is undefined.
        SCOPED_TRACE(mnemonics.empty() ? std::string("empty") : mnemonics.front());
        const Lines lines = test::program(mnemonics);
        const Ended scheduled = runOf(lines, false, 0);
        // A run that ends by itself ends so directly too; one cut short, after as many lines.
        const bool cutShort = scheduled.ends == std::vector<RunEnd>{RunEnd::Aborted};
        // For a program that ends by itself the million is only a bound, which keeps the test from
        // hanging if the direct run fails to end.
        const Ended direct = runOf(lines, true, cutShort ? scheduled.lines : 1000000);
        EXPECT_EQ(direct.lines, scheduled.lines);
        EXPECT_TRUE(direct.machine == scheduled.machine);
        // Simulated time is compared, not the clock's, which a direct run does not wait for.
        EXPECT_EQ(direct.simulated, scheduled.simulated);
        EXPECT_EQ(direct.shownLine, scheduled.shownLine);
        EXPECT_EQ(direct.status, scheduled.status);
        EXPECT_TRUE(direct.samples == scheduled.samples);
        EXPECT_EQ(direct.ends, scheduled.ends);
    }
}

} // namespace
} // namespace qeb
