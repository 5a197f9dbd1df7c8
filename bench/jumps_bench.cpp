// Placing the arrows of every jump, as `qeb check` and the gutter do: nine times the lines may
// cost about nine times the time (the placement is n log n in the jumps).

#include "bench/benchprogram.h"
#include "logic/jumps.h"

#include <string>

using namespace qeb;
using namespace qeb::bench;

namespace {

double placementSeconds(int count)
{
    const Lines lines = benchProgram(count);
    const double start = cpuSeconds();
    volatile std::size_t arrows = programJumps(lines).size();
    (void)arrows;
    return cpuSeconds() - start;
}

} // namespace

int main()
{
    const double small = placementSeconds(100000);
    const double large = placementSeconds(900000);
    printFigure("jump arrows, 100000 lines", (std::to_string(small * 1000) + " ms CPU").c_str(),
                "linear");
    printFigure("jump arrows, 900000 lines", (std::to_string(large * 1000) + " ms CPU").c_str(),
                "linear");
    printFigure("jump arrows, CPU of 900000 lines vs 100000",
                ("x" + std::to_string(large / small)).c_str(), "<= x11");
    return 0;
}
