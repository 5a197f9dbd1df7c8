// The Value Change Dump text of a trace: every value at the first sample, then only what
// changes, at the time it changes.

#include "logic/vcd.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qeb {
namespace {

// The lines after "$enddefinitions $end".
Lines dumpOf(const SimTrace &trace)
{
    const Lines lines = vcdLines(trace);
    const auto end = std::find(lines.begin(), lines.end(), "$enddefinitions $end");
    EXPECT_NE(end, lines.end());
    return Lines(end == lines.end() ? end : end + 1, lines.end());
}

TEST(Vcd, DumpsEveryValueOnceThenOnlyTheChanges)
{
    SimTrace trace;
    TraceSample sample;
    sample.cLoop = -1;
    sample.dLoop = -1;
    trace.record(sample);
    sample.time = 1;
    sample.outputs[2] = true;
    sample.pc = 1;
    trace.record(sample);
    // Nothing changed: no time line at all.
    sample.time = 2;
    trace.record(sample);
    sample.time = 503;
    sample.pwm = 5;
    sample.cLoop = 3;
    trace.record(sample);

    const Lines dump = dumpOf(trace);
    const Lines expectedStart = {"#0", "$dumpvars", "0!", "0\"", "0#", "0$", "b0000 %",
                                 "b00000000 &"};
    ASSERT_GE(dump.size(), expectedStart.size());
    EXPECT_EQ(Lines(dump.begin(), dump.begin() + 8), expectedStart);
    // c_loop -1 is all ones in 32 bits.
    EXPECT_NE(std::find(dump.begin(), dump.end(), "b" + std::string(32, '1') + " -"), dump.end());
    const auto changes = std::find(dump.begin(), dump.end(), "$end");
    ASSERT_NE(changes, dump.end());
    EXPECT_EQ(Lines(changes + 1, dump.end()),
              (Lines{"#1", "1#", "b00000001 &", "#503", "b0101 %",
                     "b" + std::string(30, '0') + "11 -"}));
}

TEST(Vcd, AnEmptyTraceStillDumpsTheStartValues)
{
    const Lines dump = dumpOf(SimTrace());
    ASSERT_GE(dump.size(), 3u);
    EXPECT_EQ(dump[0], "#0");
    EXPECT_EQ(dump[1], "$dumpvars");
    EXPECT_EQ(dump.back(), "$end");
}

} // namespace
} // namespace qeb
