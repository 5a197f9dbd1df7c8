// The trace of a run: fixed-size samples up to a limit, summarised over any stretch.

#include "logic/simtrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace qeb {
namespace {

TEST(SimTrace, KeepsFixedRecordsUpToItsLimitAndSummarisesAnyStretch)
{
    // Everything in a sample follows from its time, so the one expected at an index can be rebuilt
    // instead of stored. Time 12, for example, gives pc 5, outputs[0] on, buttonsPressed[0] off
    // and pwm 12.
    const auto at = [](Millis time) {
        TraceSample sample;
        sample.time = time;
        sample.pc = static_cast<int>(time % 7);
        sample.outputs[time % 4] = time % 3 == 0;
        sample.buttonsPressed[0] = time % 5 == 0;
        sample.pwm = static_cast<int>(time % 16);
        return sample;
    };
    constexpr std::size_t kLimit = 3 * 4096;
    SimTrace trace(kLimit);
    const std::size_t total = 5 * 4096 + 100;
    for (std::size_t i = 0; i < total; ++i)
        trace.record(at(static_cast<Millis>(i) * 2));
    // Whole blocks of the oldest go, and the newest are kept in order.
    EXPECT_LE(trace.size(), kLimit);
    // Dropping blocks of 4096 may leave less than the limit of 12288, but by less than one block:
    // 8193 samples are the least.
    EXPECT_GT(trace.size(), kLimit - 4096);
    EXPECT_EQ(trace.dropped() + trace.size(), total);
    EXPECT_EQ(trace.front(), at(static_cast<Millis>(trace.dropped()) * 2));
    EXPECT_EQ(trace.back(), at(static_cast<Millis>(total - 1) * 2));
    EXPECT_EQ(trace.upperBound(trace.front().time - 1), 0u);
    // Times are two apart, so the instant just after sample 500 still counts the same 501 samples.
    EXPECT_EQ(trace.upperBound(trace[500].time), 501u);
    EXPECT_EQ(trace.upperBound(trace[500].time + 1), 501u);

    // Back over a chunk's border and forward again.
    for (int i = 0; i < 200; ++i)
        trace.dropLast();
    // The run ends 100 samples past 5 * 4096, so taking off 200 went back beyond that multiple;
    // recording the same samples again must restore the end.
    for (std::size_t i = total - 200; i < total; ++i)
        trace.record(at(static_cast<Millis>(i) * 2));
    EXPECT_EQ(trace.back(), at(static_cast<Millis>(total - 1) * 2));

    std::mt19937 random(3u);
    for (int round = 0; round < 300; ++round) {
        std::size_t from = random() % trace.size();
        // The + 1 lets a stretch reach the trace's end or be empty.
        std::size_t to = from + random() % (trace.size() - from + 1);
        // Every third round keeps the stretch to 69 samples or fewer, cut off at the trace's end.
        if (round % 3 == 0)
            to = std::min(trace.size(), from + random() % 70);
        TraceSummary expected;
        for (std::size_t i = from; i < to; ++i)
            expected.add(trace[i]);
        const TraceSummary summary = trace.summary(from, to);
        ASSERT_EQ(summary.allBits, expected.allBits) << from << ".." << to;
        ASSERT_EQ(summary.anyBits, expected.anyBits) << from << ".." << to;
        ASSERT_EQ(summary.pwmMin, expected.pwmMin) << from << ".." << to;
        ASSERT_EQ(summary.pwmMax, expected.pwmMax) << from << ".." << to;
    }
}

} // namespace
} // namespace qeb
