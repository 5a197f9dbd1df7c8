// Arbitrary listings, as files edited by other means can hold them, never crash the machine
// or reach undefined behaviour (this runs under the sanitizers); the clang build also has a
// libFuzzer target over the same runner.

#include "logic/instructionset.h"
#include "logic/runstepper.h"
#include "tests/logic/listing_runner.h"

#include <gtest/gtest.h>

#include <random>

namespace qeb {
namespace {

// Keywords and value texts mixed into lines, the extreme numbers included.
const std::vector<std::string> kPieces = {
    "A= ",
    "...=A ",
    "A=... ",
    "Jump -",
    "Port ",
    "Wait ",
    "Page ",
    "Jump ",
    "Call ",
    "Return ",
    "C * ",
    "D * ",
    "Skip if ",
    "Jump END",
    "Jump - END",
    "B=A",
    "C=A",
    "D=A",
    "Out=A",
    "Out.2=A.0",
    "PWM=A",
    "A=B",
    "A=C",
    "A=D",
    "A=Din",
    "A.0=Inp.0",
    "A.0=Inp.3",
    "A=AD1",
    "A=AD2",
    "A=A+1",
    "A=A-1",
    "A=A+B",
    "A=A-B",
    "A=A*B",
    "A=A/B",
    "A=A AND B",
    "A=A OR B",
    "A=A XOR B",
    "A=NOT A",
    "A>B",
    "A<B",
    "A=B",
    "Din.1=0",
    "S2=1",
    "0",
    "1",
    "3",
    "15",
    "16",
    "-1",
    "2147483647",
    "-2147483648",
    "2147483648",
    "999999999999",
    "F",
    "a",
    " ",
    "",
    "x",
    "5 ms",
    "60 s",
    "2147483647 s",
    "-2147483648 ms",
    "s",
    "ms",
};

// A draw from 0 to 7 picks the shape of the line: 0 gives raw bytes, 1 to 4 a composed line, and 5
// to 7 a fixed row start followed by pieces of kPieces.
std::string randomLine(std::mt19937 &random)
{
    const auto kind = random() % 8;
    if (kind == 0) {
        // Raw bytes, short lines and NULs included.
        std::string line(random() % 24, ' ');
        for (char &c : line)
            c = static_cast<char>(random() % 256);
        return line;
    }
    if (kind < 5) {
        // Lines as the editor writes them keep runs going through loops and calls.
        const int command = 1 + static_cast<int>(random() % 14);
        // Command and value are drawn in statements of their own, which fixes the order of the
        // draws. As arguments of one call their order would be up to the compiler, and the same
        // seed could give other listings.
        const int value = static_cast<int>(random() % 16);
        return composeLine(command, value, random() % 2 == 0 ? EditOp::Add : EditOp::Replace);
    }
    // The address and code columns stay fixed, so the variety is all in the text: one to three
    // pieces, and half the time one more.
    std::string line = "00  00  ";
    const auto pieces = 1 + random() % 3;
    for (unsigned i = 0; i < pieces; ++i)
        line += kPieces[random() % kPieces.size()];
    if (random() % 2 == 0)
        line += kPieces[random() % kPieces.size()];
    return line;
}

TEST(SimMachineRandomListings, RunWithoutCrashOrBrokenPromise)
{
    // The fixed seed makes every run test the same listings, so the number in a failure message
    // leads back to the same lines.
    std::mt19937 random(20240611u);
    for (int listing = 0; listing < 3000; ++listing) {
        Lines lines(random() % 40);
        for (auto &line : lines)
            line = randomLine(random);
        // An empty string means that nothing was broken; otherwise the text is shown with the
        // failure.
        const std::string broken = simcheck::runListing(lines, random(), 300);
        ASSERT_EQ(broken, "") << "listing " << listing;
    }
}

// Where a run of lines got to, and how.
struct RunEnd
{
    // A copy, since the machine that ran is a local of the function returning this.
    SimMachine machine;
    Millis simulated = 0;
    Millis waitStart = 0;
    Millis lastWait = 0;
    int shownLine = -1;
    std::int64_t lines = 0;
    LinesStop stop = LinesStop::Count;
    std::string fault;
};

RunEnd endOf(const SimMachine &machine, const RunStepper &stepper, std::int64_t lines,
             LinesStop stop, std::string fault)
{
    return {machine, stepper.simulated(), stepper.waitStart(), stepper.lastWait(),
            stepper.shownLine(), lines, stop, std::move(fault)};
}

// Line by line, as a window's run goes: each line on its own, checked before it runs.
RunEnd lineByLine(const LinesView &view, const InputState &inputs, std::int64_t limit)
{
    SimMachine machine;
    RunStepper stepper(machine, inputs);
    stepper.begin(view);
    std::int64_t lines = 0;
    while (lines < limit) {
        // Checked before the line is counted, so a jump out of the listing adds no line of its
        // own.
        if (!stepper.inListing())
            return endOf(machine, stepper, lines, LinesStop::JumpNotPossible, "");
        StepResult result = stepper.executeLine();
        // Counted before the outcome is looked at, because a line that faults counts as well.
        ++lines;
        if (result.outcome == StepOutcome::Fault)
            return endOf(machine, stepper, lines, LinesStop::Fault, result.fault);
        if (machine.atEnd())
            return endOf(machine, stepper, lines, LinesStop::End, "");
    }
    // Reaching the limit counts as Count even if the last line jumped out of the listing, since
    // inListing is not asked again. The direct run has to report the same.
    return endOf(machine, stepper, lines, LinesStop::Count, "");
}

// Directly, in runs of random lengths that stop and go on anywhere.
RunEnd direct(const LinesView &view, const InputState &inputs, std::int64_t limit,
              bool keeping, std::mt19937 &random)
{
    SimMachine machine;
    RunStepper stepper(machine, inputs);
    stepper.setTracing(keeping);
    stepper.setSteppingBack(keeping);
    stepper.begin(view);
    std::int64_t lines = 0;
    for (;;) {
        // Pieces of 1 to 50 lines, cut so that the total never passes the limit. With 30 of 40
        // lines done, a draw of 25 becomes 10.
        const std::int64_t count = std::min<std::int64_t>(limit - lines, 1 + random() % 50);
        LinesRun ran = stepper.run(count);
        lines += ran.lines;
        // A stop other than Count ends the run even below the limit. With Count, the loop goes on
        // from where the stepper stands, without another begin.
        if (ran.stop != LinesStop::Count || lines == limit)
            return endOf(machine, stepper, lines, ran.stop, ran.fault);
    }
}

void expectSame(const RunEnd &a, const RunEnd &b, int listing)
{
    EXPECT_TRUE(a.machine == b.machine) << "listing " << listing;
    EXPECT_EQ(a.simulated, b.simulated) << "listing " << listing;
    EXPECT_EQ(a.waitStart, b.waitStart) << "listing " << listing;
    EXPECT_EQ(a.lastWait, b.lastWait) << "listing " << listing;
    EXPECT_EQ(a.shownLine, b.shownLine) << "listing " << listing;
    EXPECT_EQ(a.lines, b.lines) << "listing " << listing;
    EXPECT_EQ(a.stop, b.stop) << "listing " << listing;
    EXPECT_EQ(a.fault, b.fault) << "listing " << listing;
}

TEST(RunStepperRandomListings, DirectRunsEndWhereLineByLineRunsEnd)
{
    std::mt19937 random(20270103u);
    for (int listing = 0; listing < 2000; ++listing) {
        Lines lines(random() % 40);
        for (auto &line : lines)
            line = randomLine(random);
        InputState inputs;
        for (auto &low : inputs.low)
            low = random() % 2 == 0;
        inputs.pressed = {random() % 2 == 0, random() % 2 == 0};
        inputs.analog = {static_cast<int>(random() % 16), static_cast<int>(random() % 16)};
        const LinesView view(lines);
        // At least 1, so the direct run always has a line to ask for in its first piece.
        const std::int64_t limit = 1 + random() % 400;
        const RunEnd reference = lineByLine(view, inputs, limit);
        // Both direct runs draw from the same generator one after the other, so they are cut at
        // different places and still have to match the one reference.
        expectSame(direct(view, inputs, limit, false, random), reference, listing);
        expectSame(direct(view, inputs, limit, true, random), reference, listing);
        // The checks in expectSame do not end the test, so this stops after the first listing that
        // differs, with all its differences reported.
        if (HasFailure())
            return;
    }
}

} // namespace
} // namespace qeb
