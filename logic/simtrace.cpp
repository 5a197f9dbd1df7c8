/*
 * Stores samples in chunks of 4096, with a summary per block of 64 and one per chunk, so a wide
 * stretch can be summed up without reading its samples. record() appends and updates both levels;
 * dropLast() takes a sample off and rebuilds the summaries it was part of. Chunks before the
 * newest are full and leave the front whole, which is why a shift and a mask turn an index into
 * chunk and offset.
 */
#include "logic/simtrace.h"

#include <algorithm>
#include <limits>

namespace qeb {

namespace {

constexpr std::size_t kChunkShift = 12;
constexpr std::size_t kChunkSize = std::size_t{1} << kChunkShift; // samples per chunk
constexpr std::size_t kBlockShift = 6;
constexpr std::size_t kBlockSize = std::size_t{1} << kBlockShift; // samples per summary
constexpr std::size_t kBlocks = kChunkSize / kBlockSize;

// Clamps instead of letting a wide counter wrap: 3000000000 is stored as 2147483647.
std::int32_t held(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

struct SimTrace::Chunk
{
    std::array<TraceSample, kChunkSize> samples;
    std::array<TraceSummary, kBlocks> blocks;
    TraceSummary all;
};

bool operator==(const TraceSample &a, const TraceSample &b)
{
    return a.time == b.time && a.pc == b.pc && a.cLoop == b.cLoop && a.dLoop == b.dLoop &&
           a.page == b.page && a.returnIndex == b.returnIndex && a.pwm == b.pwm &&
           a.outputs == b.outputs && a.inputsLow == b.inputsLow &&
           a.buttonsPressed == b.buttonsPressed;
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
    sample.cLoop = held(machine.cLoopCounter());
    sample.dLoop = held(machine.dLoopCounter());
    sample.page = machine.page();
    sample.returnIndex = held(machine.returnIndex());
    for (int k = 0; k < kInputCount; ++k)
        sample.inputsLow[static_cast<std::size_t>(k)] = inputs.inputLow(k);
    for (int k = 0; k < 2; ++k)
        sample.buttonsPressed[static_cast<std::size_t>(k)] = inputs.buttonPressed(k);
    return sample;
}

// An input's bit is set when that input is low. Outputs 0 and 2 on with input 1 low give 1 + 4 +
// 32 = 37.
std::uint16_t levelBits(const TraceSample &sample)
{
    unsigned bits = 0;
    for (std::size_t k = 0; k < kOutputCount; ++k)
        bits |= (sample.outputs[k] ? 1u : 0u) << k;
    for (std::size_t k = 0; k < kInputCount; ++k)
        bits |= (sample.inputsLow[k] ? 1u : 0u) << (kInputBit + k);
    for (std::size_t k = 0; k < 2; ++k)
        bits |= (sample.buttonsPressed[k] ? 1u : 0u) << (kButtonBit + k);
    return static_cast<std::uint16_t>(bits);
}

// After samples with bits 01 and 11, allBits is 01 and anyBits is 11: bit 0 stayed high, bit 1
// changed.
void TraceSummary::add(const TraceSample &sample)
{
    const std::uint16_t bits = levelBits(sample);
    allBits &= bits;
    anyBits |= bits;
    pwmMin = std::min(pwmMin, sample.pwm);
    pwmMax = std::max(pwmMax, sample.pwm);
}

void TraceSummary::add(const TraceSummary &other)
{
    allBits &= other.allBits;
    anyBits |= other.anyBits;
    pwmMin = std::min(pwmMin, other.pwmMin);
    pwmMax = std::max(pwmMax, other.pwmMax);
}

// At least two chunks, so dropping the oldest in record() still leaves a full one.
SimTrace::SimTrace(std::size_t limit) : m_limit(std::max(limit, 2 * kChunkSize)) {}
// Defined here because unique_ptr needs the complete Chunk to delete it.
SimTrace::~SimTrace() = default;
SimTrace::SimTrace(SimTrace &&) noexcept = default;
SimTrace &SimTrace::operator=(SimTrace &&) noexcept = default;

void SimTrace::clear()
{
    if (!m_chunks.empty() && !m_spare)
        m_spare = std::move(m_chunks.front());
    m_chunks.clear();
    m_size = 0;
    m_dropped = 0;
}

const TraceSample &SimTrace::operator[](std::size_t i) const
{
    return m_chunks[i >> kChunkShift]->samples[i & (kChunkSize - 1)];
}

void SimTrace::record(const TraceSample &sample)
{
    const std::size_t offset = m_size & (kChunkSize - 1);
    if (offset == 0) {
        // Room is made for a whole chunk, so the limit acts rounded down to a multiple of 4096:
        // with 10000, a size of 8192 falls to 4096 here.
        if (m_size + kChunkSize > m_limit) {
            // The oldest chunk goes whole; it serves as the new one.
            m_spare = std::move(m_chunks.front());
            m_chunks.pop_front();
            m_size -= kChunkSize;
            m_dropped += kChunkSize;
        }
        m_chunks.push_back(m_spare ? std::move(m_spare) : std::make_unique<Chunk>());
        // A reused chunk still holds old summaries; this one is reset here, a block's when its
        // first sample arrives.
        m_chunks.back()->all = TraceSummary{};
    }
    Chunk &chunk = *m_chunks.back();
    chunk.samples[offset] = sample;
    TraceSummary &block = chunk.blocks[offset >> kBlockShift];
    if ((offset & (kBlockSize - 1)) == 0)
        block = TraceSummary{};
    block.add(sample);
    chunk.all.add(sample);
    ++m_size;
}

void SimTrace::dropLast()
{
    if (m_size == 0)
        return;
    --m_size;
    const std::size_t count = m_size & (kChunkSize - 1);
    // The chunk held just the sample taken off, as when the size goes from 4097 to 4096. Removing
    // it keeps empty chunks out of the deque, which record() relies on.
    if (count == 0) {
        m_spare = std::move(m_chunks.back());
        m_chunks.pop_back();
        return;
    }
    // A sample cannot be subtracted from an AND, OR, minimum or maximum, so the summaries are
    // built again.
    resummarize(*m_chunks.back(), count);
}

void SimTrace::resummarize(Chunk &chunk, std::size_t count)
{
    // count must be at least 1, or the subtraction wraps. With 130, lastBlock is 2: samples 128
    // and 129 are added again, then blocks 0 to 2 form the chunk's summary.
    const std::size_t lastBlock = (count - 1) >> kBlockShift;
    TraceSummary &block = chunk.blocks[lastBlock];
    block = TraceSummary{};
    for (std::size_t i = lastBlock << kBlockShift; i < count; ++i)
        block.add(chunk.samples[i]);
    chunk.all = TraceSummary{};
    for (std::size_t b = 0; b <= lastBlock; ++b)
        chunk.all.add(chunk.blocks[b]);
}

std::size_t SimTrace::upperBound(Millis t) const
{
    std::size_t low = 0;
    std::size_t high = m_size;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        // Relies on ascending times. With times 0, 10 and 20, t = 10 gives index 2.
        if ((*this)[middle].time <= t)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

TraceSummary SimTrace::summary(std::size_t from, std::size_t to) const
{
    TraceSummary result;
    to = std::min(to, m_size);
    while (from < to) {
        const Chunk &chunk = *m_chunks[from >> kChunkShift];
        const std::size_t offset = from & (kChunkSize - 1);
        // Takes the largest piece that starts at from and fits before to. For 100 to 4300 that is
        // 28 samples up to 128, 62 blocks up to 4096, 3 blocks up to 4288 and 12 samples.
        if (offset == 0 && to - from >= kChunkSize && (from + kChunkSize <= m_size)) {
            result.add(chunk.all);
            from += kChunkSize;
        } else if ((offset & (kBlockSize - 1)) == 0 && to - from >= kBlockSize) {
            result.add(chunk.blocks[offset >> kBlockShift]);
            from += kBlockSize;
        } else {
            result.add(chunk.samples[offset]);
            ++from;
        }
    }
    return result;
}

} // namespace qeb
