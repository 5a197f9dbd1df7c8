/*
 * Maps between the two numbers of a code byte, their texts and the code lines of a listing. It all
 * rests on one table in which position is number: the entry's index is the command, the text's
 * index inside it the value. Writing goes through codeByteText and mnemonic to composeLine;
 * reading goes through readDigit to decodeLine, which trusts the two digits and ignores the
 * mnemonic.
 */
#include "logic/instructionset.h"

#include "logic/common.h"

#include <algorithm>
#include <cctype>

namespace qeb {
namespace {

std::vector<std::string> numbers(int count)
{
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i)
        items.push_back(std::to_string(i));
    return items;
}

std::vector<std::string> hexDigits()
{
    std::vector<std::string> items;
    for (const char c : std::string("0123456789ABCDEF"))
        items.emplace_back(1, c);
    return items;
}

std::vector<std::string> waitItems()
{
    std::vector<std::string> items;
    for (int i = 0; i < 16; ++i)
        items.push_back(ExtractField(kWaitTexts, ';', i));
    return items;
}

// Value 0 stands for END instead of a jump by nothing. The other texts carry their own minus,
// which mnemonic merges with the one in "Jump -".
std::vector<std::string> jumpBackItems()
{
    std::vector<std::string> items{"END"};
    for (int i = 1; i < 16; ++i)
        items.push_back("-" + std::to_string(i));
    return items;
}

struct CommandDef
{
    std::string text;
    std::vector<std::string> values;
};

// The one table of the instruction set, indexed by command number.
const std::vector<CommandDef> &table()
{
    // Entries 0 and 15 are blank so that index and command number stay equal. A list that opens
    // with an empty text has no instruction at 0: in entry 6, "A=Din" is value 4.
    static const std::vector<CommandDef> kTable = {
        {"", {}},
        {"Port", numbers(16)},
        {"Wait", waitItems()},
        {"Jump -", jumpBackItems()},
        {"A=", numbers(16)},
        {"...=A",
         {"", "B=A", "C=A", "D=A", "Out=A", "Out.0=A.0", "Out.1=A.0", "Out.2=A.0", "Out.3=A.0",
          "PWM=A"}},
        {"A=...",
         {"", "A=B", "A=C", "A=D", "A=Din", "A.0=Inp.0", "A.0=Inp.1", "A.0=Inp.2", "A.0=Inp.3",
          "A=AD1", "A=AD2"}},
        {"A=...",
         {"", "A=A+1", "A=A-1", "A=A+B", "A=A-B", "A=A*B", "A=A/B", "A=A AND B", "A=A OR B",
          "A=A XOR B", "A=NOT A"}},
        {"Page", numbers(8)},
        {"Jump", hexDigits()},
        {"C *", numbers(16)},
        {"D *", numbers(16)},
        {"Skip if",
         {"", "A>B", "A<B", "A=B", "Din.0=1", "Din.1=1", "Din.2=1", "Din.3=1", "Din.0=0",
          "Din.1=0", "Din.2=0", "Din.3=0", "S1=0", "S2=0", "S1=1", "S2=1"}},
        {"Call", hexDigits()},
        {"Return", {}},
        {"", {}},
    };
    return kTable;
}

bool validCommand(int command) { return command >= 0 && command <= 15; }

void replaceAllIgnoreCase(std::string &text, const std::string &from, const std::string &to)
{
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    };
    // Lower-casing keeps the length, so a position found in the lowered copy fits the original.
    // Stepping past the inserted text keeps it from being searched again; from must not be empty.
    const std::string needle = lower(from);
    std::size_t pos = 0;
    while ((pos = lower(text).find(needle, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
}

} // namespace

const std::vector<std::string> &commandSelectorItems()
{
    static const std::vector<std::string> kItems = [] {
        std::vector<std::string> items;
        for (int c = kCmdPort; c <= kCmdReturn; ++c)
            items.push_back(table()[c].text);
        return items;
    }();
    return kItems;
}

std::string commandText(int command)
{
    return validCommand(command) ? table()[command].text : std::string();
}

const std::vector<std::string> &valueItems(int command)
{
    static const std::vector<std::string> kNone;
    return validCommand(command) ? table()[command].values : kNone;
}

std::string valueText(int command, int value)
{
    const auto &items = valueItems(command);
    if (value < 0 || value >= static_cast<int>(items.size()))
        return {};
    return items[value];
}

bool isDefined(int command, int value)
{
    if (command == kCmdReturn)
        return value == kNoValue;
    return !valueText(command, value).empty();
}

bool editorCanWrite(int command, int value)
{
    if (command < kCmdPort || command > kCmdReturn)
        return false;
    // Checks the position, not the text: value 0 of command 5 passes here although isDefined
    // refuses it. Return has no items, so only kNoValue passes.
    return value == kNoValue ||
           (value >= 0 && value < static_cast<int>(valueItems(command).size()));
}

std::string codeByteText(int command, int value)
{
    return DecimalToHexDigit(std::to_string(command)) + DecimalToHexDigit(std::to_string(value));
}

std::string mnemonic(int command, int value, EditOp op)
{
    // Command 3 with value 4 first gives "Jump - -4", and merging the two signs leaves "Jump -4".
    // With value 0 the text is "Jump - END", which Add keeps and Replace turns into "Jump END".
    std::string text = commandText(command) + " " + valueText(command, value);
    replaceAllIgnoreCase(text, "- -", "-");
    if (op == EditOp::Replace)
        replaceAllIgnoreCase(text, "- END", "END");
    return text;
}

std::string composeLine(int command, int value, EditOp op)
{
    // The blanks put the digits at positions 4 and 5, where decodeLine reads them, and the text at
    // 8, where mnemonicOf cuts.
    return "    " + codeByteText(command, value) + "  " + mnemonic(command, value, op);
}

DigitRead readDigit(const std::string &line, std::size_t pos, bool keepCase)
{
    DigitRead result;
    if (pos >= line.size())
        return result;
    std::string ch(1, line[pos]);
    if (!keepCase)
        ch[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(ch[0])));
    const std::string decimal = HexDigitToDecimal(ch);
    // A two-character result such as "12" for c or "-1" for a blank is a number at once; a single
    // character must be 0 to 9.
    const bool digit = decimal.size() > 1 || (decimal[0] >= '0' && decimal[0] <= '9');
    if (digit)
        result.value = parseInt(decimal);
    else
        result.offending = ch;
    return result;
}

LineCode decodeLine(const std::string &line, bool keepCase)
{
    LineCode code;
    const DigitRead command = readDigit(line, 4, keepCase);
    // Tests whether a number was read, not which one: command 0 and the -1 of a blank both pass.
    // On failure command and value keep their defaults.
    if (!command.value) {
        code.error = notAnIntegerMessage(command.offending);
        return code;
    }
    const DigitRead value = readDigit(line, 5, keepCase);
    if (!value.value) {
        code.error = notAnIntegerMessage(value.offending);
        return code;
    }
    code.command = *command.value;
    code.value = *value.value;
    return code;
}

std::string mnemonicOf(const std::string &line)
{
    return line.size() > 8 ? line.substr(8) : std::string();
}

bool isEndMnemonic(const std::string &text)
{
    return text.find("Jump END") != std::string::npos ||
           text.find("Jump - END") != std::string::npos;
}

} // namespace qeb
