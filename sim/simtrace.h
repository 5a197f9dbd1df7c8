#pragma once

// What a run's outputs and inputs did over simulated time, as a logic analyser records it:
// one sample per distinct simulated time, holding the values after the last line run at that
// time. The timeline draws it and the VCD writer dumps it.

#include "model/timing.h"
#include "sim/machine.h"

#include <array>
#include <cstddef>
#include <deque>
#include <optional>

namespace qeb {

struct TraceSample
{
    Millis time = 0; // simulated time, ms
    std::array<bool, kOutputCount> outputs{};
    int pwm = 0;
    int pc = 0; // index of the line run last
    std::array<bool, kInputCount> inputsLow{};
    std::array<bool, 2> buttonsPressed{};
};

bool operator==(const TraceSample &a, const TraceSample &b);

// The values of machine and inputs at time, after line pc ran.
TraceSample sampleOf(const SimMachine &machine, const SimInputs &inputs, Millis time, int pc);

class SimTrace
{
public:
    // Keeps at least the last window ms of simulated time; 0 keeps everything.
    explicit SimTrace(Millis window = 0) : m_window(window) {}

    void clear();
    // time is never before the last sample's; a sample at the same time replaces it.
    void record(const TraceSample &sample);
    const std::deque<TraceSample> &samples() const { return m_samples; }

    // Where the trace stands, so that a step back can return to it.
    struct Mark
    {
        std::size_t end = 0; // samples recorded since the clear, the dropped ones included
        std::optional<TraceSample> last;
    };
    Mark mark() const;
    void rewind(const Mark &mark);

private:
    std::deque<TraceSample> m_samples;
    std::size_t m_dropped = 0;
    Millis m_window;
};

} // namespace qeb
