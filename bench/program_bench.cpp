// Transfers the example program of a new window (about 15 s) and a 30-line program (about 80 s)
// at "modern PC" through the real timer path into a port that notes the true time of every line
// change, and compares each pause with the length the controller needs. On an idle machine the
// total may exceed the sum of the needed pauses by at most 0.5 %, and no pause may come out
// shorter than needed.

#include "core/qtscheduler.h"
#include "core/programmingrun.h"
#include "logic/listing.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <vector>

namespace qeb {
namespace {

constexpr double kMaxRatio = 1.005;
constexpr int kLongProgramLines = 30;
constexpr int kModernPc = 0;

using Clock = std::chrono::steady_clock;

// A port that only notes when each line change happened, on a nanosecond clock.
class TimedPort final : public PortLines
{
public:
    bool open(const QString &, const QString &) override { return m_open = true; }
    void close() override
    {
        m_open = false;
        emit closed(QString());
    }
    bool isOpen() const override { return m_open; }
    bool setLine(ButtonLine, bool) override
    {
        m_times.push_back(Clock::now());
        return true;
    }
    const std::vector<Clock::time_point> &times() const { return m_times; }

private:
    bool m_open = false;
    std::vector<Clock::time_point> m_times;
};

// Quits the loop once the run is over.
class EndWatch final : public ProgrammingRunObserver
{
public:
    explicit EndWatch(QEventLoop &loop) : m_loop(loop) {}
    void progressChanged(const ProgressView &view) override
    {
        if (view.state != RunState::Running)
            m_loop.quit();
    }
    void runFailed(const QString &) override { m_loop.quit(); }

private:
    QEventLoop &m_loop;
};

struct Outcome
{
    double totalMs = 0;
    double neededMs = 0;
    // The pause that came closest to its needed length.
    double tightestRatio = std::numeric_limits<double>::max(); // measured / needed
    double tightestMeasuredMs = 0;
    Millis tightestNeededMs = 0;
    // The shortest needed length and the shortest pause measured among those of that length.
    Millis shortestNeededMs = std::numeric_limits<Millis>::max();
    double shortestMeasuredMs = 0;
    int shortPauses = 0;
    // How much longer than needed each pause came out.
    std::vector<double> overshootMs;
};

// Every command and value digit in turn, so the presses per nibble vary from 1 to 16.
Lines longProgram()
{
    Lines lines;
    const char *digits = "0123456789abcdef";
    for (int i = 0; i < kLongProgramLines; ++i) {
        std::string line = addressText(i) + "  ";
        line += digits[i % 16];
        line += digits[(i * 7 + 3) % 16];
        lines.push_back(line + "  x");
    }
    return lines;
}

Outcome transfer(const Lines &lines)
{
    std::vector<LineCode> codes;
    for (const auto &line : lines)
        codes.push_back(decodeLine(line));
    const std::vector<RunStep> plan = runPlan(codes, speedFactor(kModernPc));

    QtScheduler clock{nullptr, QtScheduler::Precision::SubMillisecond};
    TimedPort port;
    port.open(QString(), QString());
    ProgrammingRun run(port, clock);
    QEventLoop loop;
    EndWatch watch(loop);
    run.setObserver(&watch);
    run.start(lines, kModernPc);
    loop.exec();

    const auto &times = port.times();
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    Outcome outcome;
    std::size_t switches = 0;
    for (const RunStep &step : plan) {
        if (step.kind == RunStep::Kind::Switch) {
            ++switches;
        } else if (step.kind == RunStep::Kind::Pause) {
            // Between the change before the pause and the one after it.
            const double measured = ms(times.at(switches) - times.at(switches - 1));
            outcome.neededMs += static_cast<double>(step.ms);
            outcome.overshootMs.push_back(measured - static_cast<double>(step.ms));
            if (measured < static_cast<double>(step.ms))
                ++outcome.shortPauses;
            const double ratio = measured / static_cast<double>(step.ms);
            if (step.ms > 0 && ratio < outcome.tightestRatio) {
                outcome.tightestRatio = ratio;
                outcome.tightestMeasuredMs = measured;
                outcome.tightestNeededMs = step.ms;
            }
            if (step.ms < outcome.shortestNeededMs ||
                (step.ms == outcome.shortestNeededMs && measured < outcome.shortestMeasuredMs)) {
                outcome.shortestNeededMs = step.ms;
                outcome.shortestMeasuredMs = measured;
            }
        }
    }
    outcome.totalMs = ms(times.back() - times.front());
    return outcome;
}

Outcome g_example;
Outcome g_long;

void report(benchmark::State &state, const Outcome &o)
{
    state.counters["total_over_needed"] = o.totalMs / o.neededMs;
    state.counters["tightest_pause_over_needed"] = o.tightestRatio;
    state.counters["short_pauses"] = o.shortPauses;
}

void BM_TransferExampleAtModernPc(benchmark::State &state)
{
    for (auto _ : state) {
        g_example = transfer(initialListing());
        state.SetIterationTime(g_example.totalMs / 1000.0);
    }
    report(state, g_example);
}
BENCHMARK(BM_TransferExampleAtModernPc)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_Transfer30LinesAtModernPc(benchmark::State &state)
{
    const Lines lines = longProgram();
    for (auto _ : state) {
        g_long = transfer(lines);
        state.SetIterationTime(g_long.totalMs / 1000.0);
    }
    report(state, g_long);
}
BENCHMARK(BM_Transfer30LinesAtModernPc)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Prints the figures of one transfer; true when they meet the goal.
bool printFigures(const char *what, const Outcome &o)
{
    if (o.overshootMs.empty()) {
        std::printf("%s: not run\n", what);
        return true;
    }
    const double ratio = o.totalMs / o.neededMs;
    std::printf("%s: total %.1f ms / needed pauses %.1f ms; shortest pause %.3f ms for %lld ms; "
                "tightest %.3f ms for %lld ms\n",
                what, o.totalMs, o.neededMs, o.shortestMeasuredMs,
                static_cast<long long>(o.shortestNeededMs), o.tightestMeasuredMs,
                static_cast<long long>(o.tightestNeededMs));
    std::vector<double> overshoot = o.overshootMs;
    std::sort(overshoot.begin(), overshoot.end());
    std::printf("%s: %zu pauses, each longer than needed by %.3f ms in the median, %.3f ms at "
                "most\n",
                what, overshoot.size(), overshoot[overshoot.size() / 2], overshoot.back());
    std::printf("FIGURE programming run total / pause sum, %s: %.4f (goal <= %.3f)\n", what,
                ratio, kMaxRatio);
    std::printf("FIGURE programming run pauses shorter than needed, %s: %d (goal 0)\n", what,
                o.shortPauses);
    return ratio <= kMaxRatio && o.shortPauses == 0;
}

} // namespace
} // namespace qeb

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const bool example = qeb::printFigures("example program", qeb::g_example);
    const bool longer = qeb::printFigures("30 lines", qeb::g_long);
    return example && longer ? 0 : 1;
}
