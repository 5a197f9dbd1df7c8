/*
 * Checks the listing that tells how often S1 is pressed for each code digit. The text starts with
 * six fixed lines, so the row of the first program line is text[6]. A digit that cannot be read
 * gives an error and its line instead.
 */
#include "logic/pushlist.h"

#include <gtest/gtest.h>

namespace qeb {
namespace {

TEST(PushList, EmptyListingGivesTheHeaderOnly)
{
    const PushList list = buildPushList({});
    ASSERT_TRUE(list.ok());
    ASSERT_EQ(list.text.size(), 6u);
    EXPECT_EQ(list.text[0], "This list shows you how often the program ");
    EXPECT_EQ(list.text[1], "button S1 needs to be pressed for each bit. ");
    EXPECT_EQ(list.text[2], "");
    EXPECT_EQ(list.text[3], "");
    EXPECT_EQ(list.text[4], "add.    1st Bit  2nd Bit     Command ");
    EXPECT_EQ(list.text[5], "----    -------  -------     ----------------------");
}

TEST(PushList, RowsCountPressesPerDigit)
{
    // The count is the hex digit plus one, in either case: 1c gives 2 and 13. A missing second
    // digit gives 0.
    const std::pair<const char *, const char *> cases[] = {
        {"00  13  Port 3", "00         2        4        Port 3"},
        {"02  1c  Port 12", "02         2       13        Port 12"},
        {"7F  ff  anything", "7F        16       16        anything"},
        {"05  e   Return ", "05        15        0        Return "},
        {"06  1C", "06         2       13        "},
    };
    for (const auto &[line, row] : cases) {
        const PushList list = buildPushList({line});
        ASSERT_TRUE(list.ok()) << line;
        ASSERT_EQ(list.text.size(), 7u);
        EXPECT_EQ(list.text[6], row) << line;
    }
    EXPECT_EQ(buildPushList({"00  13  Port 3"}).text[6].size(), 35u);
}

TEST(PushList, ConversionErrorNamesTheCharacterAsWritten)
{
    // Two lines are bad, but the first one is reported, counted from 0.
    const PushList list = buildPushList({"00  13  Port 3", "01  1G  bad", "02  zz  worse"});
    EXPECT_EQ(list.error, "'G' is not a valid integer value");
    EXPECT_EQ(list.errorLine, 1);
}

} // namespace
} // namespace qeb
