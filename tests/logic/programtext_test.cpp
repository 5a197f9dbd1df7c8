// Program file bytes as lines and back, and the names Save as writes.

#include "logic/programtext.h"

#include <gtest/gtest.h>

namespace qeb {
namespace {

TEST(ProgramText, SplitsEveryKindOfLineEnd)
{
    Lines many;
    std::string manyBytes;
    for (int i = 0; i < 200; ++i) {
        many.push_back("line " + std::to_string(i));
        manyBytes += many.back() + "\r\n";
    }
    struct Case
    {
        const char *name;
        std::string bytes;
        Lines lines;
    };
    // The NUL case passes a length because a plain literal would end at the NUL before splitLines
    // saw it. Its expected lines show that the text stops there: b is kept, c and d are dropped.
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"no final end", "a\r\nb", {"a", "b"}},
        {"NUL in the middle", std::string("a\r\nb\0c\r\nd\r\n", 10), {"a", "b"}},
        {"blank line in the middle", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"only a line end", "\r\n", {""}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"empty", "", {}},
        {"200 lines", manyBytes, many},
    };
    for (const auto &c : cases)
        EXPECT_EQ(splitLines(c.bytes), c.lines) << c.name;
}

TEST(ProgramText, JoinedLinesSplitBackAsTheyWere)
{
    // No lines and one empty line must give different bytes, or they could not split back into
    // different lists. The last case holds bytes that are not valid UTF-8, which have to pass
    // through unchanged.
    const Lines cases[] = {{}, {""}, {"a"}, {"00  13  Port 3", "", "\xff\xfe bytes kept"}};
    for (const Lines &lines : cases) {
        const std::string bytes = joinLines(lines);
        EXPECT_EQ(splitLines(bytes), lines);
    }
    EXPECT_EQ(joinLines({"a", "b"}), "a\r\nb\r\n");
}

TEST(ProgramText, SaveAsFinalName)
{
    // Only a dot in the last path part starts an ending, so my.dir stays whole. Only the last
    // ending is replaced: prog.old.qeb keeps .old, and .QEB becomes .qeb.
    const std::pair<const char *, const char *> cases[] = {
        {"prog", "prog.qeb"},
        {"prog.txt", "prog.qeb"},
        {"prog.old.qeb", "prog.old.qeb"},
        {"PROG.QEB", "PROG.qeb"},
        {"/home/u/my.dir/prog", "/home/u/my.dir/prog.qeb"},
        {"C:\\my.dir\\prog", "C:\\my.dir\\prog.qeb"},
        {"C:prog", "C:prog.qeb"},
        {"/home/u/prog.", "/home/u/prog.qeb"},
    };
    for (const auto &[chosen, final] : cases)
        EXPECT_EQ(saveAsFinalName(chosen), final) << chosen;
}

TEST(ProgramText, NamePart)
{
    // Slash and backslash both separate directories, whatever the platform, and a name without
    // either comes back whole.
    EXPECT_EQ(fileNamePart("/home/u/prog.qeb"), "prog.qeb");
    EXPECT_EQ(fileNamePart("C:\\dir\\prog.qeb"), "prog.qeb");
    EXPECT_EQ(fileNamePart("Unnamed"), "Unnamed");
}

} // namespace
} // namespace qeb
