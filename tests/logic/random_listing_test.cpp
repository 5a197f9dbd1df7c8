// Arbitrary listings, as files edited by other means can hold them, never crash the machine
// or reach undefined behaviour (this runs under the sanitizers); the clang build also has a
// libFuzzer target over the same runner.

#include "logic/instructionset.h"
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
        const int value = static_cast<int>(random() % 16);
        return composeLine(command, value, random() % 2 == 0 ? EditOp::Add : EditOp::Replace);
    }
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
    std::mt19937 random(20240611u);
    for (int listing = 0; listing < 3000; ++listing) {
        Lines lines(random() % 40);
        for (auto &line : lines)
            line = randomLine(random);
        const std::string broken = simcheck::runListing(lines, random(), 300);
        ASSERT_EQ(broken, "") << "listing " << listing;
    }
}

} // namespace
} // namespace qeb
