// The least a simulator of this controller must do per line: a switch on the code byte of each
// line, over code bytes read once. bench/sim_cli.fig.sh runs it beside `qeb sim --quiet` on
// the same program, as the measure of how close the real run stepping comes to the machine.
//
//   qeb_switch_interpreter FILE.qeb STEPS      prints the final state and the lines executed

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Interprets a program held as text and prints the state it ends in. readCodes reduces each line
// of the file to two values from 0 to 15 by way of hexDigit, which yields 0 for a character that
// is not hexadecimal. main then walks that vector by index: each pass picks an action from the
// command and may replace the next index. The run ends at the step limit or when the index leaves
// the program.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

struct Code
{
    std::uint8_t command;
    std::uint8_t value;
};

std::vector<Code> readCodes(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<Code> codes;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        // Characters 4 and 5 hold the two digits; a shorter line is dropped and takes no index, so
        // jump targets count only the lines kept.
        if (line.size() > 5)
            codes.push_back({static_cast<std::uint8_t>(hexDigit(line[4])),
                             static_cast<std::uint8_t>(hexDigit(line[5]))});
        start = end + 1;
        // Takes CR LF as one break; the bound check also keeps bytes[end] in range when the last
        // line has no break.
        if (start < bytes.size() && bytes[end] == '\r' && bytes[start] == '\n')
            ++start;
    }
    return codes;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE.qeb STEPS\n", argv[0]);
        return 2;
    }
    const std::vector<Code> codes = readCodes(argv[1]);
    const long long steps = std::atoll(argv[2]);
    const auto count = static_cast<std::int64_t>(codes.size());
    int a = 0, b = 0, c = 0, d = 0, out = 0, pwm = 0, page = 0;
    // -1 means no loop is running, so the next loop command loads the counter from its register.
    int cLoop = -1, dLoop = -1;
    std::int64_t pc = 0, ret = 0, waited = 0;
    long long executed = 0;
    const int din = 15;
    while (executed < steps && pc >= 0 && pc < count) {
        const Code code = codes[static_cast<std::size_t>(pc)];
        const int v = code.value;
        std::int64_t next = pc + 1;
        ++executed;
        switch (code.command) {
        case 1: out = v; break;
        case 2: waited += v; break;
        // A value of 0 jumps to count, which ends the run; otherwise control goes back v lines,
        // and an index below 0 ends it too.
        case 3: next = v == 0 ? count : pc - v; break;
        case 4: a = v; break;
        case 5:
            switch (v) {
            case 1: b = a; break;
            case 2: c = a; break;
            case 3: d = a; break;
            case 4: out = a; break;
            case 5: case 6: case 7: case 8:
                // Replaces one output bit with the lowest bit of a: v = 7 and a = 1 turn out from
                // 0 into 4.
                out = (out & ~(1 << (v - 5))) | ((a & 1) << (v - 5));
                break;
            case 9: pwm = a; break;
            }
            break;
        case 6:
            switch (v) {
            case 1: a = b; break;
            case 2: a = c; break;
            case 3: a = d; break;
            case 4: a = din; break;
            case 5: case 6: case 7: case 8: a = (din >> (v - 5)) & 1; break;
            }
            break;
        case 7:
            switch (v) {
            case 1: a = (a + 1) & 15; break;
            case 2: a = (a - 1) & 15; break;
            case 3: a = (a + b) & 15; break;
            case 4: a = (a - b) & 15; break;
            case 5: a = (a * b) & 15; break;
            case 6: a = b ? a / b : a; break;
            case 7: a &= b; break;
            case 8: a |= b; break;
            case 9: a ^= b; break;
            case 10: a = ~a & 15; break;
            }
            break;
        case 8: page = v; break;
        case 9: next = page * 16 + v; break;
        case 10:
            // With c = 2 the command jumps twice, leaving 1 and then 0; the third time it resets
            // the counter to -1 and falls through. c itself is not changed, and c = 0 gives no
            // jump.
            if (cLoop < 0) cLoop = c;
            if (cLoop == 0) cLoop = -1;
            else { --cLoop; next = page * 16 + v; }
            break;
        case 11:
            if (dLoop < 0) dLoop = d;
            if (dLoop == 0) dLoop = -1;
            else { --dLoop; next = page * 16 + v; }
            break;
        case 12:
            if ((v == 1 && a > b) || (v == 2 && a < b) || (v == 3 && a == b))
                ++next;
            break;
        // There is a single return slot, so a nested call overwrites the outer return line.
        case 13: ret = next; next = page * 16 + v; break;
        case 14: next = ret; break;
        default: break;
        }
        pc = next;
    }
    std::printf("%lld lines; A %d B %d C %d D %d out %d pwm %d pc %lld waited %lld\n", executed, a,
                b, c, d, out, pwm, static_cast<long long>(pc), static_cast<long long>(waited));
    return 0;
}
