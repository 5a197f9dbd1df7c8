/*
 * Pins the tables that turn a command number and a value number into selector texts, code bytes
 * and mnemonics, and the decoding that turns a listing line back into the two numbers. The tables
 * are checked entry by entry first; a loop over the writable pairs then composes each line and
 * decodes it again, so the writing and the reading side cannot drift apart. No test leaves state
 * for another.
 */
#include "logic/common.h"
#include "logic/instructionset.h"

#include <gtest/gtest.h>

namespace qeb {
namespace {

TEST(InstructionSet, SelectorOffersFourteenCommandsInOrder)
{
    // Item i belongs to command i + 1. "A=..." stands twice because commands 6 and 7 share that
    // text, so a command cannot be found from its text alone.
    const std::vector<std::string> expected = {"Port",  "Wait", "Jump -", "A=",  "...=A",
                                               "A=...", "A=...", "Page",  "Jump", "C *",
                                               "D *",   "Skip if", "Call", "Return"};
    EXPECT_EQ(commandSelectorItems(), expected);
    EXPECT_EQ(commandText(0), "");
    EXPECT_EQ(commandText(15), "");
}

TEST(InstructionSet, ValueItemsKeepIndexEqualToValueNumber)
{
    EXPECT_EQ(valueItems(kCmdWait).size(), 16u);
    EXPECT_EQ(valueItems(kCmdWait)[8], "500 ms");
    EXPECT_EQ(valueItems(kCmdWait)[15], "60 s");
    EXPECT_EQ(valueItems(kCmdJumpBack)[0], "END");
    EXPECT_EQ(valueItems(kCmdJumpBack)[15], "-15");
    // Ten items but nine usable values: the empty text at index 0 holds the place of the undefined
    // value 0, so that index and value number stay equal.
    EXPECT_EQ(valueItems(kCmdStoreA).size(), 10u);
    EXPECT_EQ(valueItems(kCmdStoreA)[0], "");
    EXPECT_EQ(valueItems(kCmdLoadA)[10], "A=AD2");
    EXPECT_EQ(valueItems(kCmdArith)[10], "A=NOT A");
    EXPECT_EQ(valueItems(kCmdPage).size(), 8u);
    EXPECT_EQ(valueItems(kCmdCall)[11], "B");
    EXPECT_EQ(valueItems(kCmdLoopC)[11], "11");
    EXPECT_EQ(valueItems(kCmdSkipIf)[15], "S2=1");
    EXPECT_TRUE(valueItems(kCmdReturn).empty());
}

TEST(InstructionSet, DefinedPairsFollowTheSummary)
{
    auto definedValues = [](int command) {
        int count = 0;
        for (int v = 0; v < 16; ++v)
            count += isDefined(command, v) ? 1 : 0;
        return count;
    };
    // Indexed by command number. Command 5 has 9, its ten items less the empty one; command 14 has
    // 0 because it is defined only without a value, which the loop over 0 to 15 never tries.
    const int expected[16] = {0, 16, 16, 16, 16, 9, 10, 10, 8, 16, 16, 16, 15, 16, 0, 0};
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(definedValues(c), expected[c]) << "command " << c;
    EXPECT_TRUE(isDefined(kCmdReturn, kNoValue));
    EXPECT_FALSE(isDefined(kCmdStoreA, 0));
}

TEST(InstructionSet, CodeByteTextAndMnemonic)
{
    struct Case
    {
        int command, value;
        EditOp op;
        const char *code, *text;
    };
    // A missing value leaves a space as the second code digit. Command 3 with value 0 is the one
    // pair here whose mnemonic depends on the operation: "Jump - END" when added, "Jump END" when
    // replaced.
    const Case cases[] = {
        {1, 3, EditOp::Add, "13", "Port 3"},
        {1, 12, EditOp::Add, "1c", "Port 12"},
        {2, 8, EditOp::Add, "28", "Wait 500 ms"},
        {3, 4, EditOp::Add, "34", "Jump -4"},
        {3, 0, EditOp::Add, "30", "Jump - END"},
        {3, 0, EditOp::Replace, "30", "Jump END"},
        {4, 7, EditOp::Add, "47", "A= 7"},
        {5, 0, EditOp::Add, "50", "...=A "},
        {7, 2, EditOp::Replace, "72", "A=... A=A-1"},
        {9, 15, EditOp::Add, "9f", "Jump F"},
        {10, 11, EditOp::Add, "ab", "C * 11"},
        {12, 15, EditOp::Add, "cf", "Skip if S2=1"},
        {13, 11, EditOp::Add, "db", "Call B"},
        {14, kNoValue, EditOp::Replace, "e ", "Return "},
        {1, kNoValue, EditOp::Add, "1 ", "Port "},
        {0, kNoValue, EditOp::Add, "0 ", " "},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(codeByteText(c.command, c.value), c.code) << c.command << "/" << c.value;
        EXPECT_EQ(mnemonic(c.command, c.value, c.op), c.text) << c.command << "/" << c.value;
    }
    EXPECT_EQ(composeLine(1, 3, EditOp::Add), "    13  Port 3");
    EXPECT_EQ(composeLine(3, 0, EditOp::Add), kAddEndLine);
}

// Every pair the editor can write reads back to the same numbers through its code byte text.
TEST(InstructionSet, EveryWritableCodeByteRoundTrips)
{
    for (int c = 0; c < 16; ++c) {
        // Starts at -1 so that pairs without a value digit are tried too, as command 14 needs.
        for (int v = -1; v < 16; ++v) {
            if (!editorCanWrite(c, v))
                continue;
            for (EditOp op : {EditOp::Add, EditOp::Replace}) {
                // A composed line begins with blanks where the address belongs; the first two are
                // swapped for "00" to make it look like a numbered line.
                const std::string line = "00" + composeLine(c, v, op).substr(2);
                const LineCode code = decodeLine(line);
                // Stops here on a failed decode, since the two numbers would then mean nothing.
                ASSERT_TRUE(code.ok()) << line;
                EXPECT_EQ(code.command, c) << line;
                EXPECT_EQ(code.value, v) << line;
                EXPECT_EQ(mnemonicOf(line), mnemonic(c, v, op));
            }
        }
    }
}

TEST(InstructionSet, ReadingDigitsBack)
{
    EXPECT_EQ(decodeLine("00  1C  Port 12").value, 12);
    EXPECT_EQ(decodeLine("00  e   Return ").value, kNoValue);
    EXPECT_EQ(decodeLine("00  f0  x").command, 15);

    struct Bad
    {
        const char *line;
        bool keepCase;
        const char *message;
    };
    // The message quotes the digit that failed, in lower case unless keepCase is set. A line too
    // short to hold the digit fails with an empty quote.
    const Bad bad[] = {
        {"00  G3  x", false, "'g' is not a valid integer value"},
        {"00  G3  x", true, "'G' is not a valid integer value"},
        {"00  1-  x", false, "'-' is not a valid integer value"},
        {"00  1", false, "'' is not a valid integer value"},
        {"", false, "'' is not a valid integer value"},
    };
    for (const auto &b : bad)
        EXPECT_EQ(decodeLine(b.line, b.keepCase).error, b.message) << b.line;
}

TEST(InstructionSet, BothEndTextsAreEndLines)
{
    EXPECT_TRUE(isEndMnemonic("Jump END"));
    EXPECT_TRUE(isEndMnemonic("Jump - END"));
    EXPECT_FALSE(isEndMnemonic("Jump -4"));
    EXPECT_FALSE(isEndMnemonic("Jump E"));
}

} // namespace
} // namespace qeb
