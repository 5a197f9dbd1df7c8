// The programming run's plan: the button presses that enter each code byte and the pauses
// between them, per transfer speed.

#include "logic/programmingplan.h"

#include <gtest/gtest.h>

#include <map>

namespace qeb {
namespace {

LineCode code(int command, int value)
{
    LineCode c;
    c.command = command;
    c.value = value;
    return c;
}

// S1 presses between two Highlight steps of a nibble label, in plan order.
std::vector<int> pressesPerNibble(const std::vector<RunStep> &plan)
{
    // A nibble label opens a new count at 0, so a digit that gets no press still has its entry.
    // Any other highlight closes the counting, which keeps S1 presses outside the nibbles out of
    // the result. The last entry is only touched while inNibble is true, and then at least one
    // exists.
    std::vector<int> presses;
    bool inNibble = false;
    for (const RunStep &step : plan) {
        if (step.kind == RunStep::Kind::Highlight) {
            inNibble = step.highlight == Highlight::Command || step.highlight == Highlight::Value;
            if (inNibble)
                presses.push_back(0);
        } else if (inNibble && step.kind == RunStep::Kind::Switch && step.line == ButtonLine::S1 &&
                   step.on) {
            ++presses.back();
        }
    }
    return presses;
}

TEST(ProgrammingPlan, EachDigitIsPressedOneTimeMoreThanItsValue)
{
    // A blank value digit (no value) takes no press at all.
    const std::vector<LineCode> codes = {code(1, 3), code(0, 0), code(14, kNoValue),
                                         code(15, 15)};
    // Two counts per code, command first: (1, 3) gives 2 and 4, (0, 0) gives 1 and 1, (14, no
    // value) gives 15 and 0, and (15, 15) gives 16 and 16.
    EXPECT_EQ(pressesPerNibble(runPlan(codes, 1)), (std::vector<int>{2, 4, 1, 1, 15, 0, 16, 16}));
}

TEST(ProgrammingPlan, ButtonsEndReleasedAndThePlanEndsWithTheFinish)
{
    for (const int factor : {0, 1, 4}) {
        const std::vector<RunStep> plan = runPlan({code(1, 3), code(3, 4)}, factor);
        ASSERT_FALSE(plan.empty());
        EXPECT_EQ(plan.front().kind, RunStep::Kind::Switch);
        EXPECT_EQ(plan.front().line, ButtonLine::Reset);
        EXPECT_TRUE(plan.front().on);
        EXPECT_EQ(plan.back().kind, RunStep::Kind::Finish);
        std::map<ButtonLine, bool> held;
        int progress = 0;
        for (const RunStep &step : plan) {
            if (step.kind == RunStep::Kind::Switch) {
                // A line not seen yet reads as released, because the map creates it as false. So
                // the first switch of each line has to be a press, and after that presses and
                // releases must alternate.
                EXPECT_NE(held[step.line], step.on) << "a line switched to what it was";
                held[step.line] = step.on;
            }
            // Two codes of two nibbles each, plus one step for entering programming mode, make the
            // 5 expected below.
            progress += step.kind == RunStep::Kind::Progress ? 1 : 0;
        }
        for (const auto &[line, on] : held)
            EXPECT_FALSE(on) << "factor " << factor;
        // Entering programming mode, then every nibble.
        EXPECT_EQ(progress, 2 * 2 + 1);
    }
}

TEST(ProgrammingPlan, PausesGrowWithTheSpeedFactorAboveTheirFixedParts)
{
    const RunPauses none = runPauses(speedFactor(-1));
    const RunPauses modern = runPauses(speedFactor(0));
    const RunPauses slowest = runPauses(speedFactor(3));
    EXPECT_EQ(speedFactor(-1), 0);
    EXPECT_EQ(speedFactor(3), 4);
    // No speed chosen leaves only the fixed parts.
    EXPECT_EQ(none.press, 0);
    EXPECT_EQ(none.s2AfterReset, slowest.s2AfterReset);
    // The press pause has no fixed part, so it scales directly with the factor, while s2AfterReset
    // does not depend on the speed at all.
    EXPECT_EQ(slowest.press, 4 * modern.press);
    EXPECT_EQ(slowest.afterS1, 4 * modern.afterS1);
    // Taking off the pause at factor 0 removes the fixed part, and only what remains has to be
    // four times as long.
    EXPECT_EQ(slowest.beforeCommand - none.beforeCommand,
              4 * (modern.beforeCommand - none.beforeCommand));
    Millis planned = 0;
    for (const RunStep &step : runPlan({code(1, 3)}, speedFactor(3)))
        planned += step.kind == RunStep::Kind::Pause ? step.ms : 0;
    Millis plannedModern = 0;
    for (const RunStep &step : runPlan({code(1, 3)}, speedFactor(0)))
        plannedModern += step.kind == RunStep::Kind::Pause ? step.ms : 0;
    EXPECT_GT(planned, plannedModern);
}

} // namespace
} // namespace qeb
