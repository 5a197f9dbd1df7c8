#include "core/terminaltext.h"

#include <gtest/gtest.h>

#include <string>

namespace qeb {
namespace {

using namespace std::string_literals;

TEST(TerminalSafe, ShowsEveryControlCharacterAsAnEscapeAndKeepsTheRest)
{
    const struct
    {
        std::string in;
        std::string out;
    } cases[] = {
        {"FT232R USB UART", "FT232R USB UART"},
        {"C:\\Users\\x1b\\prog.qeb", "C:\\Users\\x1b\\prog.qeb"},
        {"F\xc3\xbc\xc3\x9f" "e \xe2\x80\x94 \xf0\x9f\x94\x8c", "F\xc3\xbc\xc3\x9f" "e \xe2\x80\x94 \xf0\x9f\x94\x8c"},
        // A colour, a title set through OSC, a clear screen.
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"a\x1b" "c", "a\\x1bc"},
        {"tab\there", "tab\\x09here"},
        {"two\nlines\r", "two\\x0alines\\x0d"},
        {"nul\0byte"s, "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
        // C1 controls as UTF-8 (CSI, NEL) and as the single 8-bit bytes some terminals obey.
        {"\xc2\x9b" "2J", "\\u009b2J"},
        {"\xc2\x85", "\\u0085"},
        {"\xc2\xa0", "\xc2\xa0"},
        {"\x9b" "2J", "\\x9b2J"},
        // Bytes that are no UTF-8: overlong, a surrogate, cut off, beyond U+10FFFF.
        {"\xc0\xaf", "\\xc0\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"end\xe2\x82", "end\\xe2\\x82"},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(terminalSafe(std::string_view(c.in)), c.out);
    }
    EXPECT_EQ(terminalSafe(QStringLiteral("x\u001b[2J\u009by\u00e9")), "x\\x1b[2J\\u009by\xc3\xa9");
}

} // namespace
} // namespace qeb
