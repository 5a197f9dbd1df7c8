#pragma once

// A long program for the benchmarks: blocks of sixteen lines with nested relative loops,
// page jumps, calls and counter loops, addressed as the editor writes them.

#include "logic/listing.h"

#include <cstdio>
#include <ctime>

namespace qeb::bench {

inline Lines benchProgram(int count)
{
    static const char *const kBlock[] = {
        "13  Port 3", "28  Wait 500 ms", "31  Jump -1", "33  Jump -3",
        "82  Page 2", "95  Jump 5",      "a4  C * 4",   "d3  Call 3",
        "1c  Port 12", "e   Return ",    "b2  D * 2",   "28  Wait 500 ms",
        "34  Jump -4", "10  Port 0",     "3f  Jump -15", "13  Port 3",
    };
    Lines lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        lines.push_back(addressText(i) + "  " + kBlock[i % 16]);
    return lines;
}

// Processor time of this process in seconds.
inline double cpuSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

inline void printFigure(const char *what, const char *value, const char *goal)
{
    std::printf("FIGURE %s: %s (goal %s)\n", what, value, goal);
    std::fflush(stdout);
}

} // namespace qeb::bench
