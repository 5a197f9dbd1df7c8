/*
 * Splits a dump into whitespace-separated tokens and reads them in two passes over one shared
 * index: declarations up to $enddefinitions, then time stamps, dump blocks and value changes. The
 * first pass records each variable's width under its identifier code, and the second needs it to
 * check and pad values. The result ties a name to its code and the code to a list of timed values,
 * which the lookup methods search. The first breach of the rules ends the reading, and error says
 * what it was.
 */
#pragma once

// A Value Change Dump reader for tests, written from the grammar of IEEE 1364 (section 18.2):
// the declaration commands, then time stamps, $dumpvars blocks and value changes. It accepts
// nothing outside the grammar, so a file it reads is a file any VCD viewer reads.

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace qeb::test {

// The link between a name and its values: changes are filed under code, and width is the length
// every stored value is padded to.
struct VcdVar
{
    std::string type;
    int width = 0;
    std::string code;
};

struct Vcd
{
    std::string error; // empty when the file follows the grammar
    std::string timescale;
    std::vector<std::string> scopes;
    std::map<std::string, VcdVar> vars; // by reference name
    // Value changes by identifier code: (time, value), value as binary digits.
    std::map<std::string, std::vector<std::pair<long long, std::string>>> changes;
    std::vector<long long> times;      // the time stamps, in order
    std::size_t dumpvarsValues = 0;    // values given in the first $dumpvars
    bool repeatedValue = false;        // a change outside $dumpvars that changed nothing

    // The value of a variable at time t, as binary digits; empty before its first value.
    std::string valueAt(const std::string &name, long long t) const
    {
        const auto var = vars.find(name);
        // An undeclared name gives "?", so a test can tell it from a declared variable that has no
        // value yet, which gives an empty string.
        if (var == vars.end())
            return "?";
        std::string value;
        const auto found = changes.find(var->second.code);
        if (found == changes.end())
            return value;
        // Times in a list ascend, so the last entry not later than t wins. With changes at 0 and
        // 10, t = 9 gives the first and t = 10 the second.
        for (const auto &[time, v] : found->second) {
            if (time > t)
                break;
            value = v;
        }
        return value;
    }
    unsigned numberAt(const std::string &name, long long t) const
    {
        const std::string value = valueAt(name, t);
        unsigned n = 0;
        // Reads the digits from the highest bit down: "101" goes 1, 2, 5. Anything but '1' counts
        // as 0, so x, z, an undeclared name and a missing value all add nothing.
        for (char c : value)
            n = n * 2 + (c == '1' ? 1u : 0u);
        return n;
    }
};

inline Vcd readVcd(const std::string &text)
{
    Vcd vcd;
    std::istringstream in(text); // whitespace of every kind separates the tokens
    std::vector<std::string> tokens;
    for (std::string token; in >> token;)
        tokens.push_back(token);
    std::size_t i = 0;
    // Returns a copy of what was read so far along with the error, so callers must check error
    // before trusting the rest.
    const auto fail = [&vcd](const std::string &what) {
        if (vcd.error.empty())
            vcd.error = what;
        return vcd;
    };
    // The tokens up to $end of the command at i.
    const auto body = [&](std::vector<std::string> &out) {
        // Starts on the keyword itself, skips it and leaves i just past $end, ready for the next
        // command. The result is false when the tokens run out first.
        for (++i; i < tokens.size() && tokens[i] != "$end"; ++i)
            out.push_back(tokens[i]);
        return i++ < tokens.size();
    };
    const auto isNumber = [](const std::string &s) {
        // Digits only, and at least one: a bare "#" or a signed number such as "-5" is refused
        // before it reaches the conversion.
        if (s.empty())
            return false;
        for (char c : s)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
        return true;
    };
    const auto isValue = [](char c) { return c == '0' || c == '1' || c == 'x' || c == 'X' || c == 'z' || c == 'Z'; };

    int depth = 0;
    bool definitionsEnded = false;
    while (i < tokens.size() && !definitionsEnded) {
        const std::string keyword = tokens[i];
        std::vector<std::string> args;
        if (!body(args))
            return fail("unterminated " + keyword);
        if (keyword == "$comment" || keyword == "$date" || keyword == "$version") {
        } else if (keyword == "$timescale") {
            // Joining the arguments lets "1 ns" and "1ns" pass alike, and both are stored as
            // "1ns".
            std::string joined;
            for (const auto &a : args)
                joined += a;
            const std::string units[] = {"s", "ms", "us", "ns", "ps", "fs"};
            bool ok = false;
            for (const char *number : {"1", "10", "100"})
                for (const auto &unit : units)
                    ok = ok || joined == number + unit;
            if (!ok)
                return fail("bad timescale " + joined);
            vcd.timescale = joined;
        } else if (keyword == "$scope") {
            if (args.size() != 2)
                return fail("bad scope");
            const std::string kinds[] = {"module", "task", "function", "begin", "fork"};
            if (std::find(std::begin(kinds), std::end(kinds), args[0]) == std::end(kinds))
                return fail("bad scope type " + args[0]);
            vcd.scopes.push_back(args[1]);
            ++depth;
        } else if (keyword == "$upscope") {
            // Closing a scope that was never opened takes depth below zero and fails here; one
            // left open is caught at $enddefinitions.
            if (!args.empty() || --depth < 0)
                return fail("bad upscope");
        } else if (keyword == "$var") {
            // The arguments are type, width, code, name and an optional bit range, as in "reg 8 !
            // data [7:0]". The range is accepted but not kept, and the name is stored without its
            // scope.
            if (depth < 1 || (args.size() != 4 && args.size() != 5) || !isNumber(args[1]))
                return fail("bad var");
            const std::string types[] = {"event", "integer", "parameter", "real", "reg",
                                         "supply0", "supply1", "time", "tri", "triand",
                                         "trior", "trireg", "tri0", "tri1", "wand", "wire", "wor"};
            if (std::find(std::begin(types), std::end(types), args[0]) == std::end(types))
                return fail("bad var type " + args[0]);
            vcd.vars[args[3]] = {args[0], std::stoi(args[1]), args[2]};
        } else if (keyword == "$enddefinitions") {
            if (!args.empty() || depth != 0)
                return fail("bad enddefinitions");
            definitionsEnded = true;
        } else {
            return fail("unknown declaration " + keyword);
        }
    }
    if (!definitionsEnded)
        return fail("no $enddefinitions");

    // Value changes carry only the code, so widths are looked up by code rather than by name.
    std::map<std::string, int> widths;
    for (const auto &[name, var] : vcd.vars)
        widths[var.code] = var.width;
    // -1 stands for no time stamp yet. It lets #0 pass the strictly ascending check and marks
    // values that come too early.
    long long now = -1;
    bool inDump = false;
    bool firstDump = true;
    while (i < tokens.size()) {
        const std::string &token = tokens[i++];
        std::string code;
        std::string value;
        if (token[0] == '#') {
            const std::string number = token.substr(1);
            if (!isNumber(number) || std::stoll(number) <= now)
                return fail("bad time " + token);
            now = std::stoll(number);
            vcd.times.push_back(now);
            continue;
        }
        if (token == "$dumpvars" || token == "$dumpall" || token == "$dumpon" || token == "$dumpoff") {
            // Dump blocks cannot nest, and each needs a time stamp before it because its values
            // are filed under the current time.
            if (inDump || now < 0)
                return fail("misplaced " + token);
            inDump = true;
            continue;
        }
        if (token == "$end") {
            if (!inDump)
                return fail("stray $end");
            inDump = false;
            // The first block to close ends the counting for dumpvarsValues, whichever keyword
            // opened it.
            firstDump = false;
            continue;
        }
        if (token == "$comment") {
            while (i < tokens.size() && tokens[i] != "$end")
                ++i;
            ++i;
            continue;
        }
        if (token[0] == 'b' || token[0] == 'B') {
            value = token.substr(1);
            if (value.empty() || i >= tokens.size())
                return fail("bad vector " + token);
            for (char c : value)
                if (!isValue(c))
                    return fail("bad vector " + token);
            // A vector's code is a token of its own, as in "b101 !", while a scalar's is glued to
            // its value, as in "1!".
            code = tokens[i++];
        } else if (isValue(token[0]) && token.size() > 1) {
            value = token.substr(0, 1);
            code = token.substr(1);
        } else {
            return fail("unknown token " + token);
        }
        if (now < 0)
            return fail("value before the first time");
        const auto width = widths.find(code);
        if (width == widths.end())
            return fail("undeclared code " + code);
        // This must come before the padding, whose unsigned subtraction would wrap round for a
        // value longer than the width.
        if (static_cast<int>(value.size()) > width->second)
            return fail("value wider than its variable: " + token);
        // Vectors may leave out leading zeros.
        value.insert(0, static_cast<std::size_t>(width->second) - value.size(), '0');
        auto &list = vcd.changes[code];
        // Compared after padding, so "b1" and "b0001" count as the same value. Dump blocks are
        // exempt because they restate current values.
        if (!inDump && !list.empty() && list.back().second == value)
            vcd.repeatedValue = true;
        if (inDump && firstDump)
            ++vcd.dumpvarsValues;
        // One entry per time stamp: a second change at the same time replaces the first, so
        // lookups see the value that settled.
        if (!list.empty() && list.back().first == now)
            list.back().second = value;
        else
            list.emplace_back(now, value);
    }
    if (inDump)
        return fail("unterminated $dumpvars");
    return vcd;
}

} // namespace qeb::test
