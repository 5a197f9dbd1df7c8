// What a long run costs per executed line: no heap allocation (as far as operator new sees;
// Qt's texts take theirs from malloc), no second read of a line and no status text set
// again, counted, so that a run of hours stays as cheap per line as its first lines.

#include "core/simrun.h"
#include "tests/logic/test_program.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
}

// Every allocation of this test program is counted; they all still come from malloc.
void *operator new(std::size_t size)
{
    ++g_allocations;
    if (void *p = std::malloc(size > 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

namespace qeb {
namespace {

// The listing's lines, each read counted.
class CountedLines final : public ProgramLines
{
public:
    explicit CountedLines(Lines lines) : m_lines(std::move(lines)) {}
    int count() const override { return static_cast<int>(m_lines.size()); }
    std::string line(int index) const override
    {
        ++reads;
        return m_lines[static_cast<std::size_t>(index)];
    }

    mutable long reads = 0;

private:
    Lines m_lines;
};

struct RunCost
{
    long allocations = 0;
    long reads = 0;
    long statusChanges = 0;
};

struct RunSetup
{
    const char *name;
    bool watched; // as the window runs it: step-back, trace and a receiver for every signal
};

// Runs an endless loop of lines that set, copy, compute, show and wait, for lines lines.
RunCost runFor(const RunSetup &setup, long lines)
{
    CountedLines listing(test::program({
        "A= 00000000000000000002", // a shown text too long to live inside its string
        "...=A B=A",
        "A=... A=A+1",
        "...=A Out=A",
        "Skip if A<B",
        "Port 9",
        "Wait 2 ms",
        "...=A C=A",
        "Jump 0",
    }));
    SimMachine machine;
    InputState inputs;
    VirtualScheduler clock;
    SimRun run(machine, inputs, clock);
    run.setTracing(setup.watched);
    run.setSteppingBack(setup.watched);
    long executed = 0;
    long received = 0; // what the receivers saw, so they do some work
    long statusChanges = 0;
    QObject::connect(&run, &SimRun::statusChanged, [&] { ++statusChanges; });
    if (setup.watched) {
        QObject::connect(&run, &SimRun::executing, [&](int index) { received += index; });
        QObject::connect(&run, &SimRun::stepped, [&](qint64 wait) { received += wait; });
    }
    run.setLineHooks([](int) {},
                     [&](Millis) {
                         if (++executed == lines)
                             run.stop();
                     });
    const long before = g_allocations;
    run.start(listing);
    clock.runUntil();
    EXPECT_EQ(executed, lines);
    return {g_allocations - before, listing.reads, statusChanges};
}

TEST(SimRunCost, ALongRunAllocatesNothingAndReadsNoLineAgainPerExecutedLine)
{
    // Both past the step-back limit, whose places take their storage once.
    constexpr long kShort = 2 * static_cast<long>(kStepBackLimit);
    constexpr long kLong = kShort + 100000;
    for (const RunSetup &setup : {RunSetup{"command line", false}, RunSetup{"window", true}}) {
        SCOPED_TRACE(setup.name);
        const RunCost shortRun = runFor(setup, kShort);
        const RunCost longRun = runFor(setup, kLong);
        EXPECT_EQ(shortRun.reads, 9);
        EXPECT_EQ(longRun.reads, 9);
        EXPECT_EQ(longRun.statusChanges, shortRun.statusChanges);
        if (setup.watched) {
            // The trace grows a block of lines at a time, and a step-back place takes
            // storage for a long shown text once, the first time it holds one.
            EXPECT_LT(longRun.allocations - shortRun.allocations,
                      3 * static_cast<long>(kStepBackLimit) + 100);
        } else {
            EXPECT_EQ(longRun.allocations, shortRun.allocations);
        }
    }
}

} // namespace
} // namespace qeb
