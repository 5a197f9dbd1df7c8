/*
 * Checks the small text helpers that cut fields out of separated text, turn hex digits into
 * decimal text and back, parse integers and end messages with a stop. The tests share no state and
 * can run in any order. Odd input such as a missing field or a foreign digit has a defined result
 * here.
 */
#include "logic/common.h"

#include <gtest/gtest.h>

namespace qeb {
namespace {

TEST(ExtractField, TakesFieldsBetweenSeparators)
{
    struct Case
    {
        const char *text;
        int n;
        const char *field;
    };
    // A field past the end is empty, a negative number reads field 0, and text without a separator
    // is field 0 as a whole.
    const Case cases[] = {
        {"1 ms;2 ms;5 ms", 0, "1 ms"}, {"1 ms;2 ms;5 ms", 2, "5 ms"},
        {"1 ms;2 ms;5 ms", 3, ""},     {"no separator", 0, "no separator"},
        {"no separator", 1, ""},       {"a;;c", 1, ""},
        {"a;;c", 2, "c"},              {"a;b", -1, "a"},
        {";lead", 0, ""},              {"trail;", 1, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExtractField(c.text, ';', c.n), c.field) << c.text << " field " << c.n;
}

TEST(HexDigitConversions, MapDigitsBothWays)
{
    const std::pair<const char *, const char *> toDecimal[] = {
        {"C", "12"}, {"c", "12"}, {"7", "7"}, {" ", "-1"}, {"g", "g"}, {"", ""}, {"ab", "ab"}};
    for (const auto &[in, out] : toDecimal)
        EXPECT_EQ(HexDigitToDecimal(in), out) << in;

    // The match is on the text, not the number: "010" stays as it is, though 10 has a digit.
    const std::pair<const char *, const char *> toHex[] = {
        {"12", "c"}, {"9", "9"}, {"-1", " "}, {"16", "16"}, {"010", "010"}, {"15", "f"}};
    for (const auto &[in, out] : toHex)
        EXPECT_EQ(DecimalToHexDigit(in), out) << in;
}

TEST(ParseInt, ReadsSigned32BitDecimalsOnly)
{
    EXPECT_EQ(parseInt("15"), 15);
    EXPECT_EQ(parseInt("  -4"), -4);
    EXPECT_EQ(parseInt("+7"), 7);
    EXPECT_EQ(parseInt("2147483647"), 2147483647);
    EXPECT_EQ(parseInt("-2147483648"), INT32_MIN);
    for (const char *bad : {"", " ", "-", "2147483648", "99999999999999999999", "12a", "1 ", "x",
                            "0x10", "3.5"})
        EXPECT_FALSE(parseInt(bad).has_value()) << '"' << bad << '"';
}

TEST(WithFullStop, AddsStopOnlyAfterCharactersSortingAfterIt)
{
    EXPECT_EQ(withFullStop("Stream write error"), "Stream write error.");
    EXPECT_EQ(withFullStop("'x' is not a valid integer value"),
              "'x' is not a valid integer value.");
    // ')' is 0x29 and '.' is 0x2E, so the bracket sorts before the stop and nothing is added.
    EXPECT_EQ(withFullStop("ends with a bracket)"), "ends with a bracket)");
    EXPECT_EQ(withFullStop("already."), "already.");
    EXPECT_EQ(withFullStop(""), "");
}

} // namespace
} // namespace qeb
