#pragma once

// The controller's instruction set: command and value numbers, the texts the editor offers
// for them, and the two text forms of a code byte (code byte text and mnemonic).

#include <optional>
#include <string>
#include <vector>

namespace qeb {

// Command numbers (the high nibble of a code byte).
enum CommandNumber : int {
    kCmdNone = 0,
    kCmdPort = 1,
    kCmdWait = 2,
    kCmdJumpBack = 3,
    kCmdSetA = 4,
    kCmdStoreA = 5,
    kCmdLoadA = 6,
    kCmdArith = 7,
    kCmdPage = 8,
    kCmdJump = 9,
    kCmdLoopC = 10,
    kCmdLoopD = 11,
    kCmdSkipIf = 12,
    kCmdCall = 13,
    kCmdReturn = 14,
    kCmdUnused = 15,
};

inline constexpr int kNoValue = -1;

// The durations of the Wait command, field n of this text is the text of value n.
inline constexpr const char *kWaitTexts =
    "1 ms;2 ms;5 ms;10 ms;20 ms;50 ms;100 ms;200 ms;500 ms;1 s;2 s;5 s;10 s;20 s;30 s;60 s";

// Items of the command selector, index = command number - 1 (14 items).
const std::vector<std::string> &commandSelectorItems();

// Text of a command in the selector; empty for commands 0 and 15 (and out of range).
std::string commandText(int command);

// Items of the value selector for a command, index = value number. Empty texts are the
// undefined items that keep index and value number equal.
const std::vector<std::string> &valueItems(int command);

// Value text for a command and value number; empty when none is offered.
std::string valueText(int command, int value);

// Whether the command/value pair is an instruction (Return is complete with no value).
bool isDefined(int command, int value);

// Whether the line editor can write this code byte (an offered item or no value).
bool editorCanWrite(int command, int value);

// Two characters: command digit then value digit, lower-case hex, blank for no value.
std::string codeByteText(int command, int value);

// Which editor operation writes the line; only Replace shortens "- END" to "END".
enum class EditOp { Add, Replace };

// The readable text of a code line.
std::string mnemonic(int command, int value, EditOp op);

// A code line before renumbering: two blanks in the address field.
std::string composeLine(int command, int value, EditOp op);

// The END line as Add appends it, before renumbering.
inline constexpr const char *kAddEndLine = "    30  Jump - END";

// Result of reading a code byte digit back from a code line.
struct DigitRead
{
    std::optional<int> value; // 0..15, -1 for a blank
    std::string offending;    // the character that failed, empty when missing
};

// Reads the character at 0-based position pos of line as a code byte digit.
// The offending character is lower-cased unless keepCase is set.
DigitRead readDigit(const std::string &line, std::size_t pos, bool keepCase = false);

// Command and value numbers of a code line (positions 5 and 6), or the conversion message.
struct LineCode
{
    int command = 0;
    int value = kNoValue;
    std::string error; // empty on success: "'x' is not a valid integer value"
    bool ok() const { return error.empty(); }
};
LineCode decodeLine(const std::string &line, bool keepCase = false);

// The mnemonic part of a code line (from its 9th character on).
std::string mnemonicOf(const std::string &line);

// True for both texts of the END line: "Jump END" and "Jump - END".
bool isEndMnemonic(const std::string &text);

} // namespace qeb
