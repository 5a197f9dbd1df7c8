/*
 * Turns code bytes into one flat list of button changes, pauses and display updates, to be played
 * from front to back. runPauses() fixes the durations for the speed factor; runPlan() then lays
 * down the Reset and S2 opening, two nibbles per code line and a closing S2 press. Nothing here
 * waits or touches a port. The helpers append to the same vector, so the order of calls is the
 * order of the run.
 */
#include "logic/programmingplan.h"

namespace qeb {

namespace {

// Pause parts in milliseconds per unit of the speed factor, and the fixed parts.
constexpr Millis kResetBeforeS2PerFactor = 80;
constexpr Millis kResetWithS2PerFactor = 125;
constexpr Millis kS2AfterReset = 750;
constexpr Millis kPressPerFactor = 25;
constexpr Millis kAfterS1PerFactor = 50;
constexpr Millis kBetweenNibblesPerFactor = 150;
constexpr Millis kBeforeCommandPerFactor = 150;
constexpr Millis kBeforeCommandFixed = 1200;

RunStep switchStep(ButtonLine line, bool on)
{
    RunStep step;
    step.kind = RunStep::Kind::Switch;
    step.line = line;
    step.on = on;
    return step;
}

RunStep pauseStep(Millis ms)
{
    RunStep step;
    step.kind = RunStep::Kind::Pause;
    step.ms = ms;
    return step;
}

RunStep viewStep(RunStep::Kind kind, Highlight highlight = Highlight::None, int number = 0)
{
    RunStep step;
    step.kind = kind;
    step.highlight = highlight;
    step.number = number;
    return step;
}

// S1 pressed digit + 1 times, the label counting along; nothing for a blank digit (-1).
void addNibble(std::vector<RunStep> &plan, int digit, Highlight label, const RunPauses &pauses)
{
    // A blank digit still gets its highlight and Progress steps, so n code lines yield 1 + 2n
    // Progress steps whatever their digits.
    plan.push_back(viewStep(RunStep::Kind::Highlight, label));
    // Digit 2 gives three presses, reported as 0, 1 and 2; digit 0 still gives one.
    for (int k = 0; k <= digit; ++k) {
        plan.push_back(switchStep(ButtonLine::S1, true));
        plan.push_back(pauseStep(pauses.press));
        plan.push_back(switchStep(ButtonLine::S1, false));
        plan.push_back(pauseStep(pauses.afterS1));
        plan.push_back(viewStep(RunStep::Kind::Digit, label, k));
    }
    plan.push_back(viewStep(RunStep::Kind::Progress));
    plan.push_back(viewStep(RunStep::Kind::Highlight, Highlight::None));
}

// No pause follows the release; the caller adds the one that fits the place.
void addS2Press(std::vector<RunStep> &plan, const RunPauses &pauses)
{
    plan.push_back(switchStep(ButtonLine::S2, true));
    plan.push_back(pauseStep(pauses.press));
    plan.push_back(switchStep(ButtonLine::S2, false));
}

} // namespace

int speedFactor(int speedIndex)
{
    return speedIndex < 0 ? 0 : speedIndex + 1;
}

RunPauses runPauses(int factor)
{
    // Matched to the fields of RunPauses by position. Factor 2 gives 160, 250, 750, 50, 100, 300
    // and 1500 ms, the last being 150 * 2 + 1200.
    return {kResetBeforeS2PerFactor * factor,
            kResetWithS2PerFactor * factor,
            kS2AfterReset,
            kPressPerFactor * factor,
            kAfterS1PerFactor * factor,
            kBetweenNibblesPerFactor * factor,
            kBeforeCommandPerFactor * factor + kBeforeCommandFixed};
}

std::vector<RunStep> runPlan(const std::vector<LineCode> &codes, int factor)
{
    const RunPauses pauses = runPauses(factor);
    std::vector<RunStep> plan;
    // Programming mode: S2 held while Reset is released.
    plan.push_back(switchStep(ButtonLine::Reset, true));
    plan.push_back(pauseStep(pauses.resetBeforeS2));
    plan.push_back(switchStep(ButtonLine::S2, true));
    plan.push_back(pauseStep(pauses.resetWithS2));
    plan.push_back(switchStep(ButtonLine::Reset, false));
    plan.push_back(pauseStep(pauses.s2AfterReset));
    plan.push_back(switchStep(ButtonLine::S2, false));
    plan.push_back(viewStep(RunStep::Kind::Progress));

    for (std::size_t i = 0; i < codes.size(); ++i) {
        plan.push_back(viewStep(RunStep::Kind::BeginLine, Highlight::None, static_cast<int>(i)));
        // Steps on from the previous line's value nibble, which the first line does not have. Two
        // lines take four S2 presses after the opening: one inside each, one between them, one at
        // the end.
        if (i > 0)
            addS2Press(plan, pauses);
        plan.push_back(viewStep(RunStep::Kind::Highlight, Highlight::Wait));
        plan.push_back(pauseStep(pauses.beforeCommand));
        addNibble(plan, codes[i].command, Highlight::Command, pauses);
        addS2Press(plan, pauses);
        plan.push_back(pauseStep(pauses.betweenNibbles));
        addNibble(plan, codes[i].value, Highlight::Value, pauses);
    }
    addS2Press(plan, pauses);
    plan.push_back(viewStep(RunStep::Kind::Finish));
    return plan;
}

} // namespace qeb
