/*
 * Records simulated state as samples in time order. sampleOf takes a snapshot that record stores;
 * mark and rewind then let a step back restore the trace. Both count positions from the last clear
 * by adding m_dropped, so a mark keeps its meaning after record has dropped old samples.
 */
#include "sim/simtrace.h"

#include <algorithm>

namespace qeb {

bool operator==(const TraceSample &a, const TraceSample &b)
{
    return a.time == b.time && a.outputs == b.outputs && a.pwm == b.pwm && a.pc == b.pc &&
           a.inputsLow == b.inputsLow && a.buttonsPressed == b.buttonsPressed;
}

TraceSample sampleOf(const SimMachine &machine, const SimInputs &inputs, Millis time, int pc)
{
    TraceSample sample;
    sample.time = time;
    for (int k = 0; k < kOutputCount; ++k)
        sample.outputs[static_cast<std::size_t>(k)] = machine.output(k);
    // A level below 0 leaves the output off, as the lamp shows it.
    sample.pwm = std::max(0, machine.pwmLevel());
    sample.pc = pc;
    for (int k = 0; k < kInputCount; ++k)
        sample.inputsLow[static_cast<std::size_t>(k)] = inputs.inputLow(k);
    for (int k = 0; k < 2; ++k)
        sample.buttonsPressed[static_cast<std::size_t>(k)] = inputs.buttonPressed(k);
    return sample;
}

void SimTrace::clear()
{
    m_samples.clear();
    m_dropped = 0;
}

void SimTrace::record(const TraceSample &sample)
{
    if (!m_samples.empty() && m_samples.back().time >= sample.time) {
        m_samples.back() = sample;
        return;
    }
    m_samples.push_back(sample);
    if (m_window <= 0)
        return;
    // One sample at or before the window's start tells the values there.
    while (m_samples.size() > 2 && m_samples[1].time <= sample.time - m_window) {
        // With a window of 100, samples at 0, 50 and 120 and a new one at 160, 50 <= 60 drops 0;
        // then 120 ends the loop and 50 stays.
        m_samples.pop_front();
        ++m_dropped;
    }
}

SimTrace::Mark SimTrace::mark() const
{
    Mark mark;
    mark.end = m_dropped + m_samples.size();
    if (!m_samples.empty())
        mark.last = m_samples.back();
    return mark;
}

void SimTrace::rewind(const Mark &mark)
{
    // An end of 5 with 2 dropped keeps 3 samples.
    const std::size_t keep = mark.end > m_dropped ? mark.end - m_dropped : 0;
    if (m_samples.size() > keep)
        m_samples.resize(keep);
    if (!mark.last)
        return;
    if (m_samples.empty()) {
        // Dropped meanwhile by the window; the sample comes back alone.
        m_samples.push_back(*mark.last);
        m_dropped = mark.end - 1;
    } else {
        // record may have overwritten this sample since the mark, so its old values go back.
        m_samples.back() = *mark.last;
    }
}

} // namespace qeb
