#pragma once

// What a run's outputs, inputs and hidden registers did over simulated time, as a logic
// analyser records it: one fixed-size sample per executed line (and one for the start), so a
// run of hours costs no allocation per line. The timeline draws it and the VCD writer dumps it.

#include "logic/timing.h"
#include "logic/machine.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

namespace qeb {


struct TraceSample
{
    Millis time = 0; // simulated time, ms
    std::int32_t pc = 0; // index of the line run last
    // Hidden registers: loop counters of C* and D* (-1 inactive), page, Call's return line.
    std::int32_t cLoop = -1;
    std::int32_t dLoop = -1;
    std::int32_t page = 0;
    std::int32_t returnIndex = 0;
    std::int32_t pwm = 0;
    std::array<bool, kOutputCount> outputs{};
    std::array<bool, kInputCount> inputsLow{};
    std::array<bool, 2> buttonsPressed{};
};

bool operator==(const TraceSample &a, const TraceSample &b);

// The values of machine and inputs at time, after line pc ran.
TraceSample sampleOf(const SimMachine &machine, const SimInputs &inputs, Millis time, int pc);

// The one-bit values of a sample, as bits: outputs 0..3, inputs 4..7, buttons 8..9.
std::uint16_t levelBits(const TraceSample &sample);
inline constexpr int kInputBit = 4;
inline constexpr int kButtonBit = 8;

// The range of values a stretch of samples holds: bit rows low somewhere (AND) and high
// somewhere (OR), and the PWM levels.
struct TraceSummary
{
    std::uint16_t allBits = 0xFFFF;
    std::uint16_t anyBits = 0;
    std::int32_t pwmMin = kMaxLevel;
    std::int32_t pwmMax = 0;
    void add(const TraceSample &sample);
    void add(const TraceSummary &other);
};

// The most lines a trace keeps: over 14 hours of a run at the simulator window's pace, in
// about 50 MB. Beyond it the oldest lines go, a block at a time.
inline constexpr std::size_t kTraceLimit = std::size_t{1} << 20;

class SimTrace
{
public:
    explicit SimTrace(std::size_t limit = kTraceLimit);
    ~SimTrace();
    SimTrace(SimTrace &&) noexcept;
    SimTrace &operator=(SimTrace &&) noexcept;

    void clear();
    // time is after the last sample's.
    void record(const TraceSample &sample);
    // Takes the newest sample back (a step back); nothing when empty.
    void dropLast();

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // 0 <= i < size(), oldest kept first.
    const TraceSample &operator[](std::size_t i) const;
    const TraceSample &front() const { return (*this)[0]; }
    const TraceSample &back() const { return (*this)[m_size - 1]; }
    // Samples dropped at the front because of the limit since the clear.
    std::size_t dropped() const { return m_dropped; }
    // Index of the first sample later than t (size() if none).
    std::size_t upperBound(Millis t) const;
    // The values of the samples from..to-1; costs a few blocks, not the samples.
    TraceSummary summary(std::size_t from, std::size_t to) const;

private:
    struct Chunk;
    void resummarize(Chunk &chunk, std::size_t count);

    std::deque<std::unique_ptr<Chunk>> m_chunks;
    std::unique_ptr<Chunk> m_spare; // kept, so stepping back and forth over a border allocates nothing
    std::size_t m_size = 0;
    std::size_t m_dropped = 0;
    std::size_t m_limit;
};

} // namespace qeb
