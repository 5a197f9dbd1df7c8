/*
 * Covers the renumbering of plain listing lines and the caption for the selected row. DoRecount
 * rewrites the first two characters of each line from its index and leaves the code byte and
 * mnemonic behind them, apart from cutting overlong tails.
 */
#include "logic/listing.h"

#include <gtest/gtest.h>

namespace qeb {
namespace {

TEST(Listing, RecountRewritesAddressesInUpperCaseHex)
{
    // Seventeen lines, so that the addresses pass both 9 to 0A and 0F to 10.
    Lines lines(17, "xx  13  Port 3");
    DoRecount(lines);
    EXPECT_EQ(lines[0], "00  13  Port 3");
    EXPECT_EQ(lines[9].substr(0, 2), "09");
    EXPECT_EQ(lines[10].substr(0, 2), "0A");
    EXPECT_EQ(lines[15].substr(0, 2), "0F");
    EXPECT_EQ(lines[16].substr(0, 2), "10");
}

TEST(Listing, RecountAfterInsertShiftsFollowingLines)
{
    Lines lines = initialListing();
    lines.insert(lines.begin() + 3, "    14  Port 4");
    DoRecount(lines);
    EXPECT_EQ(lines[3], "03  14  Port 4");
    EXPECT_EQ(lines[4], "04  28  Wait 500 ms");
    EXPECT_EQ(lines[5], "05  34  Jump -4");
}

TEST(Listing, RecountCutsLongLinesAndKeepsShortOnes)
{
    Lines lines = {"00" + std::string(150, 'x'), "a", "", "0A  "};
    DoRecount(lines);
    EXPECT_EQ(lines[0], "00" + std::string(kMaxLineTail, 'x'));
    // A line shorter than an address still gets both characters, whatever it held before.
    EXPECT_EQ(lines[1], "01");
    EXPECT_EQ(lines[2], "02");
    EXPECT_EQ(lines[3], "03  ");
}

// Files may hold more lines than addresses exist; the code byte must stay in its columns.
TEST(Listing, AddressesOfHugeFilesStayTwoCharacters)
{
    EXPECT_EQ(addressText(127), "7F");
    EXPECT_EQ(addressText(255), "FF");
    EXPECT_EQ(addressText(256), "00");
    // Only the low eight bits reach the address: 300 - 256 = 44, which is 2C.
    EXPECT_EQ(renumberedLine("xx  13  Port 3", 300), "2C  13  Port 3");
}

TEST(Listing, RowInfoNamesLineAndPage)
{
    // Sixteen lines make a page: 26 = 1 * 16 + 10 is line A of page 1. The index -1 counts as -1 *
    // 16 + 15, hence line F of page -1.
    const std::pair<int, const char *> cases[] = {
        {0, "Current row: Line \"0\" of Page No: \"0\""},
        {15, "Current row: Line \"F\" of Page No: \"0\""},
        {16, "Current row: Line \"0\" of Page No: \"1\""},
        {26, "Current row: Line \"A\" of Page No: \"1\""},
        {127, "Current row: Line \"F\" of Page No: \"7\""},
        {-1, "Current row: Line \"F\" of Page No: \"-1\""},
    };
    for (const auto &[index, caption] : cases)
        EXPECT_EQ(rowInfoCaption(index), caption) << index;
}

} // namespace
} // namespace qeb
