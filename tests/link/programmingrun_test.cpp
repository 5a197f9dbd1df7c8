/*
 * Runs the transfer of a program listing to the controller against a recording port on a virtual
 * clock, so whole transfers finish at once and each line change has an exact time. A listing goes
 * into the run, the run switches Reset, S1 and S2 on the port, and the recorded events are
 * replayed through a model of the controller that gives back the code bytes and any pause that was
 * too short. The remaining tests cut the run short, break a line or the device, or refuse the
 * start, and check which releases follow and what the panel shows. A finished or broken-off run
 * has to be dismissed before the next start.
 */
#include "core/programmingrun.h"
#include "core/recordingportlines.h"
#include "tests/link/testcontroller.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace qeb {
namespace {

using Codes = std::vector<std::pair<int, int>>;

// Usable for any case struct with a name member. The names become part of the test names, so
// within a suite they must be unique and made of letters and digits.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case> &param)
{
    return param.param.name;
}

// Builds a line like "00  13  x": address, two spaces, command digit, value digit. A negative
// value leaves a blank in the value's column; otherwise both numbers must lie in 0 to 15, as they
// index the digit string.
std::string codeLine(int index, int command, int value)
{
    const char *digits = "0123456789abcdef";
    std::string line = addressText(index) + "  ";
    line += digits[command];
    line += value < 0 ? ' ' : digits[value];
    return line + "  x";
}

// The address of each line is its position in the list, so codes need no addresses of their own.
Lines listing(const Codes &codes)
{
    Lines lines;
    for (std::size_t i = 0; i < codes.size(); ++i)
        lines.push_back(codeLine(static_cast<int>(i), codes[i].first, codes[i].second));
    return lines;
}

// The example program of a new window: Port 3, Wait 500 ms, Port 12, Wait 500 ms, Jump -4.
const Codes kFiveLines = {{1, 3}, {2, 8}, {1, 12}, {2, 8}, {3, 4}};

// What the controller needs at each speed index (-1: no speed selected).
test::ControllerTimes needsAt(int speedIndex)
{
    // Index n stretches the adjustable times by n + 1, while 750 ms and 1200 ms of the last value
    // stay fixed: 1350 is 1200 + 150, and 1800 is 1200 + 4 * 150. Without a speed just the fixed
    // parts remain.
    switch (speedIndex) {
    case 0:
        return {80, 125, 750, 25, 50, 150, 1350};
    case 1:
        return {160, 250, 750, 50, 100, 300, 1500};
    case 2:
        return {240, 375, 750, 75, 150, 450, 1650};
    case 3:
        return {320, 500, 750, 100, 200, 600, 1800};
    default:
        return {0, 0, 750, 0, 0, 0, 1200};
    }
}

// Sum of all the controller's needs for a whole transfer.
Millis shortestRun(const Codes &codes, const test::ControllerTimes &t)
{
    Millis total = t.resetBeforeS2 + t.resetWithS2 + t.s2AfterReset;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // The S2 press that ends a line is counted at the start of the next one, and the last
        // line's after the loop.
        if (i > 0)
            total += t.press;
        // A digit n takes n + 1 presses of S1, so a blank value (-1) takes none. For code 13 at
        // index 0: 955 ms to enter the mode, then 1350 + 2 * 75 + 25 + 150 + 4 * 75 = 1975, then
        // the last press of 25, which makes 2955 ms.
        total += t.beforeCommand + (codes[i].first + 1) * (t.press + t.afterS1) + t.press +
                 t.betweenNibbles + (codes[i].second + 1) * (t.press + t.afterS1);
    }
    return total + t.press;
}

struct Shown
{
    Millis at;
    ProgressView view;
};

// Keeps a copy of every view with the virtual time it arrived at, so a test can look at the
// panel's whole history after the run. The clock is held by reference and must outlive the
// recorder.
class Recorder final : public ProgrammingRunObserver
{
public:
    explicit Recorder(const Scheduler &clock) : m_clock(clock) {}
    void progressChanged(const ProgressView &view) override
    {
        shown.push_back({m_clock.now(), view});
    }
    void runFailed(const QString &message) override { failures.push_back(message); }

    std::vector<Shown> shown;
    std::vector<QString> failures;

private:
    const Scheduler &m_clock;
};

class RunTest : public ::testing::Test
{
protected:
    // Opening the port leaves no event, so the events of a first run start at index 0.
    void SetUp() override
    {
        port.open(QStringLiteral("virtual"), QStringLiteral("COM1"));
        run.setObserver(&recorder);
    }

    // Texts of the events from index `from` on, each with its time.
    std::vector<std::pair<Millis, QString>> eventsFrom(std::size_t from) const
    {
        std::vector<std::pair<Millis, QString>> texts;
        for (std::size_t i = from; i < port.events().size(); ++i)
            texts.emplace_back(port.events()[i].at, portEventText(port.events()[i]));
        return texts;
    }

    // The order of these members matters: the port and the recorder refer to the clock, and the
    // run to both port and clock, so the clock has to be constructed first and destroyed last.
    VirtualScheduler clock;
    RecordingPortLines port{clock};
    ProgrammingRun run{port, clock};
    Recorder recorder{clock};
};

struct TransferCase
{
    const char *name;
    Codes codes;
    int speedIndex;
};

// Fills the memory to its last line. Because 7 and 16 share no factor, sixteen lines in a row hold
// every command digit and every value digit once: 03, 1a, 21 and so on.
Codes fullMemory()
{
    Codes codes;
    for (int i = 0; i < kMaxLines; ++i)
        codes.emplace_back(i % 16, (i * 7 + 3) % 16);
    return codes;
}

class TransferTest : public RunTest, public ::testing::WithParamInterface<TransferCase>
{
};

TEST_P(TransferTest, ControllerReceivesTheCodeBytesWithEveryPauseLongEnough)
{
    const TransferCase &c = GetParam();
    ASSERT_TRUE(run.start(listing(c.codes), c.speedIndex).started());
    clock.runUntil();

    const test::ControllerTimes needs = needsAt(c.speedIndex);
    // The replay judges the events by times written down in this test, not by the run's own plan,
    // so an error in the plan cannot excuse itself.
    const test::ControllerLog log = test::replay(port.events(), needs);
    EXPECT_EQ(log.violations, std::vector<std::string>());
    EXPECT_EQ(log.bytes, c.codes);
    EXPECT_TRUE(log.ended);
    EXPECT_TRUE(log.closed);
    EXPECT_FALSE(port.isOpen());
    // No pause drawn out either: in virtual time the run takes exactly what the controller needs.
    EXPECT_EQ(port.events().back().at, shortestRun(c.codes, needs));

    const ProgressView &view = run.view();
    EXPECT_EQ(run.state(), RunState::Completed);
    EXPECT_TRUE(view.visible);
    // Each line counts two steps, one per nibble, and one more step stands for the rest of the
    // run; an empty listing therefore still has a maximum of 1.
    EXPECT_EQ(view.maximum, 2 * static_cast<int>(c.codes.size()) + 1);
    EXPECT_EQ(view.position, view.maximum);
    EXPECT_EQ(view.headline, "Programing completed");
    EXPECT_EQ(view.buttonCaption, "OK");
    EXPECT_EQ(view.commandDigit, "-");
    EXPECT_EQ(view.valueDigit, "-");
    EXPECT_TRUE(recorder.failures.empty());
}

// A blank value and the value 0 are different transfers: the blank gets no S1 press before S2, the
// 0 gets one.
INSTANTIATE_TEST_SUITE_P(
    Listings, TransferTest,
    ::testing::Values(TransferCase{"Empty", {}, 0}, TransferCase{"OneLine", {{1, 3}}, 0},
                      TransferCase{"FullMemory", fullMemory(), 0},
                      TransferCase{"BlankValues", {{14, -1}, {1, -1}, {3, 0}}, 0},
                      TransferCase{"NoSpeed", kFiveLines, -1},
                      TransferCase{"ModernPc", kFiveLines, 0},
                      TransferCase{"MidPentium", kFiveLines, 1},
                      TransferCase{"EarlyPentium", kFiveLines, 2},
                      TransferCase{"Slowest", kFiveLines, 3}),
    caseName<TransferCase>);

TEST_F(RunTest, OneLineAtModernPcEventByEvent)
{
    ASSERT_TRUE(run.start({"00  13  Port 3"}, 0).started());
    clock.runUntil();
    // S2 goes down under Reset and is held 750 ms past its release, which enters programming mode
    // at 955. After the wait of 1350 ms, two S1 presses enter the 1 and S2 at 2455 confirms it;
    // four presses enter the 3, confirmed at 2930. Reset and the close follow in the same
    // millisecond as the last S2 release.
    const std::vector<std::pair<Millis, QString>> expected = {
        {0, "Reset on"},    {80, "S2 on"},    {205, "Reset off"}, {955, "S2 off"},
        {2305, "S1 on"},    {2330, "S1 off"}, {2380, "S1 on"},    {2405, "S1 off"},
        {2455, "S2 on"},    {2480, "S2 off"}, {2630, "S1 on"},    {2655, "S1 off"},
        {2705, "S1 on"},    {2730, "S1 off"}, {2780, "S1 on"},    {2805, "S1 off"},
        {2855, "S1 on"},    {2880, "S1 off"}, {2930, "S2 on"},    {2955, "S2 off"},
        {2955, "Reset on"}, {2955, "close"}};
    EXPECT_EQ(eventsFrom(0), expected);
}

TEST_F(RunTest, PanelCountsPressesAndHighlightsTheNibbleBeingEntered)
{
    ASSERT_TRUE(run.start({"00  1c  Port 12"}, 0).started());
    clock.runUntil();

    std::vector<Highlight> highlights;
    std::vector<QString> commandDigits;
    std::vector<QString> valueDigits;
    std::vector<int> positions;
    Millis waitFrom = -1;
    Millis waitTo = -1;
    // Successive views often differ in one field alone, so each list takes a value only when it
    // differs from the last one it holds. What remains is the sequence the user sees.
    for (const Shown &s : recorder.shown) {
        if (highlights.empty() || highlights.back() != s.view.highlight) {
            if (s.view.highlight == Highlight::Wait)
                waitFrom = s.at;
            // Has to be asked before the new highlight is appended, while the back of the list is
            // still the one being left.
            if (!highlights.empty() && highlights.back() == Highlight::Wait)
                waitTo = s.at;
            highlights.push_back(s.view.highlight);
        }
        if (commandDigits.empty() || commandDigits.back() != s.view.commandDigit)
            commandDigits.push_back(s.view.commandDigit);
        if (valueDigits.empty() || valueDigits.back() != s.view.valueDigit)
            valueDigits.push_back(s.view.valueDigit);
        if (positions.empty() || positions.back() != s.view.position)
            positions.push_back(s.view.position);
    }
    EXPECT_EQ(highlights,
              (std::vector<Highlight>{Highlight::None, Highlight::Wait, Highlight::Command,
                                      Highlight::None, Highlight::Value, Highlight::None}));
    EXPECT_EQ(commandDigits, (std::vector<QString>{"-", "0", "1", "-"}));
    // The first press shows 0 and each further one counts up in hexadecimal, so the digit c is
    // reached with the thirteenth press.
    EXPECT_EQ(valueDigits, (std::vector<QString>{"-", "0", "1", "2", "3", "4", "5", "6", "7", "8",
                                                 "9", "a", "b", "c", "-"}));
    EXPECT_EQ(positions, (std::vector<int>{0, 1, 2, 3}));
    // LWait is red from the end of entering programming mode to the first S1 press.
    EXPECT_EQ(waitFrom, 955);
    EXPECT_EQ(waitTo, 2305);
    EXPECT_EQ(recorder.shown.front().view.buttonCaption, "Cancel");
    EXPECT_EQ(recorder.shown.front().view.headline, "Programing...");
}

// A busy machine on a virtual clock: every callback runs late by a varying fraction of a
// millisecond or more, every line change takes time, and so does every update of the panel.
class BusyClock final : public Scheduler, public ProgrammingRunObserver
{
public:
    // The five values are used in turn, one per scheduled callback. They stay the same from run to
    // run, so a failure can be repeated.
    static constexpr Nanos kLateness[] = {0, 300'000, 1'700'000, 50'000, 999'999};
    static constexpr Nanos kChangeCost = 200'000;
    static constexpr Nanos kPanelCost = 10'000;

    // Line changes on port take kChangeCost each.
    void slowDown(RecordingPortLines &port)
    {
        // The event carries the time before this cost is spent, so a change ends kChangeCost after
        // its recorded time. The listener refers to this clock, which must outlive the port's use
        // of it.
        port.setListener([this](const PortEvent &) {
            m_clock.spend(kChangeCost);
            m_woken = false;
        });
    }

    Millis now() const override { return m_clock.now(); }
    Nanos nowNs() const override { return m_clock.nowNs(); }
    void callAt(Millis deadline, std::function<void()> callback) override
    {
        // Deadlines in milliseconds take the same way as those in nanoseconds, so neither kind
        // escapes the lateness.
        callAtNs(deadline * kNanosPerMilli, std::move(callback));
    }
    void callAtNs(Nanos deadline, std::function<void()> callback) override
    {
        const Nanos late = kLateness[m_calls++ % std::size(kLateness)];
        m_clock.callAtNs(deadline + late, [this, late, callback = std::move(callback)] {
            // Lateness is added up when the callback really runs; one that was cancelled delayed
            // nothing and must not widen the limit the test allows.
            lateness += late;
            // Set before the callback, because the panel updates made inside it are the ones that
            // may hold up the next line change.
            m_woken = true;
            callback();
        });
    }
    void cancel() override { m_clock.cancel(); }
    bool pending() const override { return m_clock.pending(); }

    void progressChanged(const ProgressView &) override
    {
        m_clock.spend(kPanelCost);
        // The panel's work between a wake-up and the next change delays that change.
        if (m_woken)
            panelBeforeChanges += kPanelCost;
    }
    void runFailed(const QString &) override {}

    void run() { m_clock.runUntil(); }

    // These two sums are the time the machine took beyond the pauses and the line changes; the
    // test grants the run exactly that much extra.
    Nanos lateness = 0;
    Nanos panelBeforeChanges = 0;

private:
    VirtualScheduler m_clock;
    std::size_t m_calls = 0;
    bool m_woken = false;
};

// Every pause counts from the end of a line change to the start of the next one. None comes out
// shorter than the controller needs, and the run takes no more than the needs plus what the
// machine itself spent: a late wake-up lengthens its own pause only.
TEST(RunOnABusyMachine, NoPauseIsShortAndLatenessDoesNotAddUp)
{
    BusyClock busy;
    RecordingPortLines timedPort(busy);
    busy.slowDown(timedPort);
    timedPort.open(QStringLiteral("virtual"), QStringLiteral("COM1"));
    ProgrammingRun run(timedPort, busy);
    // The clock is also the observer, so each update of the panel takes time on the clock that the
    // run reads.
    run.setObserver(&busy);
    const Lines lines = listing(kFiveLines);
    ASSERT_TRUE(run.start(lines, 0).started());
    busy.run();
    ASSERT_EQ(run.state(), RunState::Completed);

    std::vector<LineCode> codes;
    for (const std::string &line : lines)
        codes.push_back(decodeLine(line));
    const std::vector<PortEvent> &events = timedPort.events();
    Nanos needed = 0;
    std::size_t changes = 0;
    // Walks the plan alongside the recorded events. The number of switches passed so far is the
    // index of the change that follows a pause, and one less is the change before it.
    for (const RunStep &step : runPlan(codes, speedFactor(0))) {
        if (step.kind == RunStep::Kind::Switch) {
            ++changes;
        } else if (step.kind == RunStep::Kind::Pause) {
            SCOPED_TRACE(changes);
            // With an 80 ms pause and a wake-up 0.3 ms late, the two events lie 80.5 ms apart: 0.2
            // ms for the first change, then a pause of 80.3 ms.
            const Nanos pause =
                events.at(changes).atNs - (events.at(changes - 1).atNs + BusyClock::kChangeCost);
            EXPECT_GE(pause, step.ms * kNanosPerMilli);
            needed += step.ms * kNanosPerMilli;
        }
    }
    const Nanos spent = static_cast<Nanos>(events.size()) * BusyClock::kChangeCost;
    // Measured from the start of the first change to the end of the last event. If late wake-ups
    // carried over into later pauses, the total would exceed this sum.
    EXPECT_LE(events.back().atNs + BusyClock::kChangeCost - events.front().atNs,
              needed + busy.lateness + spent + busy.panelBeforeChanges);
}

TEST_F(RunTest, ListingChangedAfterTheStartIsNotTransferred)
{
    Lines lines = listing({{1, 3}, {2, 8}});
    ASSERT_TRUE(run.start(lines, 0).started());
    // One line not yet sent is altered and another added; the run must still send 13 and 28, so it
    // cannot be reading the caller's list as it goes.
    lines[1] = codeLine(1, 4, 4);
    lines.push_back(codeLine(2, 5, 5));
    clock.runUntil();
    EXPECT_EQ(test::replay(port.events(), needsAt(0)).bytes, (Codes{{1, 3}, {2, 8}}));
}

// How a run is cut short: Cancel on the panel, or Stop and the closing of the window.
struct CutCase
{
    const char *name;
    // True ends the run with dismiss(), which also takes the panel away; false uses stop(), which
    // leaves the panel up.
    bool cancel;
};

class CutShortTest : public RunTest, public ::testing::WithParamInterface<CutCase>
{
};

// At every moment of the one-line example the run lets go of the controller the same way: S1
// and S2 released before Reset is pressed and released, then the port closed, nothing after.
TEST_P(CutShortTest, LeavesTheControllerResetNeverInProgrammingMode)
{
    const Lines example = {"00  13  Port 3"};
    ASSERT_TRUE(run.start(example, 0).started());
    clock.runUntil();
    // A copy, since the port goes on recording the later runs in the same list.
    const std::vector<PortEvent> complete = port.events();

    for (const Millis at : test::cutMoments(complete)) {
        SCOPED_TRACE(at);
        // The run before has closed the port and its panel is still up or already dismissed; both
        // have to be put right, or the next start would be refused.
        port.open(QStringLiteral("virtual"), QStringLiteral("COM1"));
        run.dismiss();
        const Millis start = clock.now();
        const std::size_t begin = port.events().size();
        ASSERT_TRUE(run.start(example, 0).started());
        // A negative moment stands for a cut straight after the start, before any virtual time has
        // passed.
        if (at >= 0)
            clock.runUntil(start + at);
        const std::size_t cut = port.events().size();
        // The run so far is the complete run's beginning.
        for (std::size_t i = begin; i < cut; ++i)
            EXPECT_EQ(port.events()[i].at - start, complete[i - begin].at);

        if (GetParam().cancel)
            run.dismiss();
        else
            run.stop();
        clock.runUntil();
        std::vector<std::pair<Millis, QString>> tail;
        // The tail is stamped with the time after the clock has run dry. Any release put off to a
        // later callback would carry a different time from the ones before it and fail the
        // comparison.
        for (const std::string &text : test::kCutShortTail)
            tail.emplace_back(clock.now(), QString::fromStdString(text));
        EXPECT_EQ(eventsFrom(cut), tail);
        EXPECT_FALSE(clock.pending());

        const std::vector<PortEvent> thisRun(port.events().begin() + begin, port.events().end());
        // The replay sees this run's events alone and counts from 0, so begin is added to compare
        // with the cut.
        for (std::size_t entry : test::replay(thisRun, needsAt(0)).modeEntries)
            EXPECT_LT(begin + entry, cut) << "programming mode entered after the cut";
        EXPECT_EQ(run.state(), GetParam().cancel ? RunState::Idle : RunState::EndedEarly);
        EXPECT_EQ(run.view().visible, !GetParam().cancel);
        EXPECT_EQ(recorder.shown.back().view.state, run.state());
    }
    EXPECT_TRUE(recorder.failures.empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, CutShortTest,
                         ::testing::Values(CutCase{"Cancel", true}, CutCase{"Stop", false}),
                         caseName<CutCase>);

TEST_F(RunTest, ARunDestroyedMidwayLetsGoOfTheControllerTheSameWay)
{
    auto early = std::make_unique<ProgrammingRun>(port, clock);
    ASSERT_TRUE(early->start({"00  13  Port 3"}, 0).started());
    // At 100 ms Reset and S2 are both down. Letting go of Reset first would enter programming
    // mode, so this is where the order of the releases matters.
    clock.runUntil(100);
    const std::size_t cut = port.events().size();
    early.reset();
    std::vector<std::pair<Millis, QString>> tail;
    for (const std::string &text : test::kCutShortTail)
        tail.emplace_back(100, QString::fromStdString(text));
    EXPECT_EQ(eventsFrom(cut), tail);
    // A callback left behind would call into the destroyed run.
    EXPECT_FALSE(clock.pending());
}

TEST_F(RunTest, PortClosedBySomethingElseEndsTheRunWithoutAnotherLineChange)
{
    ASSERT_TRUE(run.start({"00  13  Port 3"}, 0).started());
    // 1500 ms lies in the long wait between 955 and 2305, when no button is down and the next step
    // is still scheduled.
    clock.runUntil(1500);
    port.close();
    const std::size_t closedAt = port.events().size();
    // The clock has not moved since the close, so the run learns of it from the port itself and
    // not at its next step.
    EXPECT_EQ(run.state(), RunState::EndedEarly);
    EXPECT_TRUE(run.view().visible);
    EXPECT_EQ(run.view().buttonCaption, "Cancel");

    // The user opens the port again before dismissing the panel: the run leaves it alone.
    port.open(QStringLiteral("virtual"), QStringLiteral("COM1"));
    // Gives a leftover step the chance to act on the port just opened; the count of events below
    // shows that none does.
    clock.runUntil();
    run.dismiss();
    EXPECT_EQ(port.events().size(), closedAt);
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(run.state(), RunState::Idle);
    EXPECT_TRUE(recorder.failures.empty());
}

TEST_F(RunTest, DismissAfterCompletionLeavesAPortOpenedSinceAlone)
{
    ASSERT_TRUE(run.start({}, 0).started());
    clock.runUntil();
    ASSERT_EQ(run.state(), RunState::Completed);
    // A completed run still holds its panel, so a new start is Busy until dismiss() has been
    // called.
    EXPECT_EQ(run.start({}, 0).status, StartResult::Status::Busy);
    port.open(QStringLiteral("virtual"), QStringLiteral("COM1"));
    const std::size_t before = port.events().size();
    run.dismiss();
    EXPECT_EQ(port.events().size(), before);
    EXPECT_TRUE(port.isOpen());
    EXPECT_FALSE(run.view().visible);
    EXPECT_TRUE(run.start({}, 0).started());
}

struct FailureCase
{
    const char *name;
    // The dead line is missing from the releases of its own case, because a change that fails
    // leaves no event.
    ButtonLine failing;
    Millis from;                        // when the line stops working
    Millis failsAt;                     // the run's next change of that line
    std::vector<QString> releasesAfter; // what the run still manages before closing
    bool resetHeld; // a line that may be held could not be released: Reset stays down
};

class LineFailureTest : public RunTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(LineFailureTest, StopsAtOnceReleasesWhatItCanClosesAndReports)
{
    const FailureCase &c = GetParam();
    ASSERT_TRUE(run.start({"00  13  Port 3", "01  28  Wait 500 ms"}, 0).started());
    // The failure stays unnoticed until the run next switches that line. A from of -1 lets no time
    // pass after the start.
    clock.runUntil(c.from);
    port.failLine(c.failing, QStringLiteral("the line is dead"));
    const std::size_t before = port.events().size();
    clock.runUntil();

    // The run ends with the releases it still manages and the close, all at the failure.
    std::vector<std::pair<Millis, QString>> expected;
    for (const QString &text : c.releasesAfter)
        expected.emplace_back(c.failsAt, text);
    expected.emplace_back(c.failsAt, "close");
    // Stops the test here when events are missing; the unsigned subtraction below would otherwise
    // wrap around to a huge index.
    ASSERT_GE(port.events().size(), before + expected.size());
    const std::size_t tail = port.events().size() - expected.size();
    EXPECT_EQ(eventsFrom(tail), expected);
    EXPECT_EQ(recorder.failures, std::vector<QString>{"the line is dead"});
    EXPECT_EQ(run.state(), RunState::Failed);
    EXPECT_EQ(run.view().buttonCaption, "Cancel");
    EXPECT_TRUE(run.view().visible);
    EXPECT_EQ(port.lineOn(ButtonLine::Reset), c.resetHeld);
    for (std::size_t entry : test::replay(port.events(), needsAt(0)).modeEntries)
        EXPECT_LT(entry, tail) << "programming mode entered on the way out";

    // Dismissing after a failure clears the panel and must not touch the lines or close the port a
    // second time.
    run.dismiss();
    EXPECT_EQ(eventsFrom(tail), expected);
    EXPECT_EQ(run.state(), RunState::Idle);
}

// S1 is released even where it was never pressed, so the releases do not depend on what the run
// had reached. In the last case Reset fails at 5405: the first line ends at 2955, and the second
// adds 1350 + 3 * 75 + 25 + 150 + 9 * 75 + 25 = 2450.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineFailureTest,
    ::testing::Values(
        FailureCase{
            "S2WhileEnteringProgrammingMode", ButtonLine::S2, -1, 80, {"S1 off", "Reset on"}, true},
        FailureCase{
            "S2WhileHeldAfterReset", ButtonLine::S2, 500, 955, {"S1 off", "Reset on"}, true},
        FailureCase{
            "S1InTheFirstCommandNibble", ButtonLine::S1, 2000, 2305, {"S2 off", "Reset on"}, true},
        FailureCase{"ResetAtTheEnd", ButtonLine::Reset, 1000, 5405, {"S1 off", "S2 off"}, false}),
    caseName<FailureCase>);

TEST_F(RunTest, DeviceFailingDuringTheRunIsReportedOnceAndNothingMoreHappens)
{
    ASSERT_TRUE(run.start({"00  13  Port 3"}, 0).started());
    // S1 went down at 2305 and would come up at 2330, so the device breaks in the middle of a
    // press. The port has closed itself by then, and the run tries no release on it.
    clock.runUntil(2315);
    port.breakDown(QStringLiteral("COM1 failed and was closed"));
    const std::size_t before = port.events().size();
    clock.runUntil();
    EXPECT_EQ(port.events().size(), before);
    EXPECT_EQ(recorder.failures, std::vector<QString>{"COM1 failed and was closed"});
    EXPECT_EQ(run.state(), RunState::Failed);
    run.dismiss();
    EXPECT_EQ(port.events().size(), before);
}

struct RefusalCase
{
    const char *name;
    Lines lines;
    bool portOpen;
    StartResult::Status status;
    QString message;
    // The position of the bad line counted from 0, or -1 when the refusal concerns no single line.
    int line;
};

Lines tooLong()
{
    Lines lines(kMaxLines + 1, "00  13  Port 3");
    return lines;
}

class RefusalTest : public RunTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(RefusalTest, NothingIsPressedAndNoPanelShown)
{
    const RefusalCase &c = GetParam();
    if (!c.portOpen)
        port.close();
    // Taken after the port may have been closed, since closing records an event too.
    const std::size_t before = port.events().size();
    const StartResult result = run.start(c.lines, 0);
    clock.runUntil();
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(result.line, c.line);
    EXPECT_EQ(port.events().size(), before);
    EXPECT_EQ(port.isOpen(), c.portOpen);
    EXPECT_EQ(run.state(), RunState::Idle);
    EXPECT_TRUE(recorder.shown.empty());
}

// The bad value stands behind three good lines, and still nothing is pressed: the whole listing is
// checked before the first change. A capital G is quoted in lower case, and a line that ends
// before its command digit is reported as an empty value.
INSTANTIATE_TEST_SUITE_P(
    Checks, RefusalTest,
    ::testing::Values(
        RefusalCase{"PortNotStarted",
                    {"00  13  Port 3"},
                    false,
                    StartResult::Status::PortNotStarted,
                    "Please start COM-Port first!",
                    -1},
        RefusalCase{"BadValueDeepInTheListing",
                    {"00  13  Port 3", "01  28  Wait 500 ms", "02  1c  Port 12", "03  1G  x"},
                    true,
                    StartResult::Status::InvalidListing,
                    "'g' is not a valid integer value.",
                    3},
        RefusalCase{"MissingCommandDigit",
                    {"00  13  Port 3", "01"},
                    true,
                    StartResult::Status::InvalidListing,
                    "'' is not a valid integer value.",
                    1},
        RefusalCase{"MoreLinesThanTheMemoryHolds", tooLong(), true,
                    StartResult::Status::InvalidListing,
                    "The program has 129 lines; the controller holds at most 128.", -1}),
    caseName<RefusalCase>);

} // namespace
} // namespace qeb
