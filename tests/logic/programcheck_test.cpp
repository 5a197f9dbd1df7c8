// The check of a part of a program agrees with the check of the whole: a jump's page comes from
// the nearest Page line above it, wherever the part starts.

#include "logic/programcheck.h"

#include <gtest/gtest.h>

namespace qeb {
namespace {

// Jumps before any Page line (page 0), Page lines at the start of a part and inside it, and
// targets inside and outside the program.
const Lines kProgram = {
    "00  13  Port 3",   //
    "01  91  Jump 1",   // page 0: line 1
    "02  34  Jump -4",  // outside: line -2
    "03  81  Page 1",   //
    "04  28  Wait 500 ms",
    "05  d2  Call 2",   // page 1: line 18, outside
    "06  a1  C * 1",    // page 1: line 17, outside
    "07  80  Page 0",   //
    "08  b3  D * 3",    // page 0: line 3
    "09  2g  Wait 500 ms",
    "0A  97  Jump 7",   // page 0: line 7
    "0C  82  Page 2",   // address out of turn
    "0C  93  Jump 3",   // page 2: line 35, outside
};

TEST(ProgramCheck, AnyRangeOfRowsFindsWhatTheWholeProgramFindsThere)
{
    const std::vector<CheckFinding> whole = checkProgram(kProgram);
    ASSERT_EQ(whole.size(), 6u); // the program shows every kind it means to
    const int count = static_cast<int>(kProgram.size());
    for (int first = 0; first < count; ++first) {
        for (int last = first; last < count; ++last) {
            std::vector<CheckFinding> expected;
            for (const CheckFinding &finding : whole) {
                if (finding.line >= first && finding.line <= last)
                    expected.push_back(finding);
            }
            EXPECT_EQ(rowsProblems(kProgram, first, last), expected)
                << "rows " << first << " to " << last;
        }
    }
    // Rows asked for beyond the program are no rows.
    EXPECT_EQ(rowsProblems(kProgram, -3, count + 3), whole);
    EXPECT_TRUE(rowsProblems(kProgram, count, count + 1).empty());
    EXPECT_TRUE(rowsProblems({}, 0, 0).empty());
}

} // namespace
} // namespace qeb
