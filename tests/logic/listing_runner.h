#pragma once

// Runs any listing on the machine for a bounded number of steps and checks what must hold
// whatever the lines say; shared by the fuzz target and the random-listing test.

#include "logic/machine.h"

#include <string>

namespace qeb::simcheck {

// Returns what went wrong, empty when every step kept the machine's promises. The inputs
// change between steps, following the bits of inputSeed.
inline std::string runListing(const Lines &lines, unsigned inputSeed, int maxSteps)
{
    SimMachine machine;
    InputState inputs;
    const LinesView view(lines);
    machine.beginRun(view.count());
    unsigned bits = inputSeed;
    for (int step = 0; step < maxSteps; ++step) {
        for (int k = 0; k < kInputCount; ++k)
            inputs.low[static_cast<std::size_t>(k)] = (bits >> k) & 1u;
        inputs.pressed = {((bits >> 4) & 1u) != 0, ((bits >> 5) & 1u) != 0};
        inputs.analog = {static_cast<int>((bits >> 6) & 15u), static_cast<int>((bits >> 10) & 15u)};
        bits = bits * 1103515245u + 12345u;
        machine.refreshInputValue(inputs);

        const std::int64_t pc = machine.pc();
        const StepResult result = machine.step(view, inputs);
        if (result.outcome != StepOutcome::Executed && machine.pc() != pc)
            return "PC moved on a line that did not execute";
        if (result.outcome == StepOutcome::Fault && result.fault.empty())
            return "fault without a message";
        if (result.outcome == StepOutcome::Executed && !result.fault.empty())
            return "message without a fault";
        if (result.wait < 0)
            return "negative wait";
        if (machine.pwmLevel() > kMaxLevel)
            return "PWM level above 15";
        if (result.outcome != StepOutcome::Executed || machine.atEnd())
            break;
    }
    return {};
}

} // namespace qeb::simcheck
