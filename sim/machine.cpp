/*
 * Carries out a program one line at a time on simulated variables, inputs and outputs, guided by
 * keywords in each line's mnemonic. step fetches the line at m_pc, DecodedLine notes once which
 * rules its text triggers, and execute applies those rules in a fixed order. The rule methods
 * share the machine's state and report failure by returning false with a message in fault. Jumps,
 * calls, loops and skips change only a local address, which reaches m_pc when the whole line has
 * succeeded. beginRun must come before the first step, since it sets the start address and the
 * line count that an end line uses.
 */
#include "sim/machine.h"

#include "model/common.h"
#include "model/instructionset.h"
#include "model/translated.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace qeb {

namespace {

constexpr std::uint32_t kPwmColours[kMaxLevel + 1] = {
    0xC0C0C0, 0x006A00, 0x007500, 0x008000, 0x008A00, 0x009500, 0x009F00, 0x00AA00,
    0x00B500, 0x00BF00, 0x00CA00, 0x00D500, 0x00DF00, 0x00EA00, 0x00F400, 0x00FF00,
};

constexpr std::int64_t kMillisPerSecond = 1000;

bool contains(const std::string &text, const char *keyword)
{
    return text.find(keyword) != std::string::npos;
}

// The text from the k-th character (counted from 1) to the end; empty beyond the end.
std::string from(const std::string &text, std::size_t k)
{
    // k must be at least 1: with 0 the start would wrap to a huge index and substr would throw.
    return text.size() >= k ? text.substr(k - 1) : std::string();
}

bool readNumber(const std::string &text, std::int32_t &value, std::string &fault)
{
    const auto parsed = parseInt(text);
    if (!parsed) {
        fault = notAnIntegerMessage(text);
        return false;
    }
    value = *parsed;
    return true;
}

bool readHexNumber(const std::string &text, std::int32_t &value, std::string &fault)
{
    return readNumber(HexDigitToDecimal(text), value, fault);
}

// A value as the bitwise operations see it: its four binary digits, below 0 none set and
// from 15 on all set.
std::int64_t nibble(std::int64_t value)
{
    return std::clamp<std::int64_t>(value, 0, kMaxLevel);
}

} // namespace

int LinesView::count() const
{
    return static_cast<int>(std::min<std::size_t>(m_lines.size(), INT_MAX));
}

std::string LinesView::line(int index) const
{
    // There is no range check here: index must lie in 0 to count() - 1, which step makes sure of
    // before it asks.
    return m_lines[static_cast<std::size_t>(index)];
}

bool operator==(const SimVariable &a, const SimVariable &b)
{
    return a.value == b.value && a.link == b.link && a.shown == b.shown;
}

bool operator==(const SimMachine &a, const SimMachine &b)
{
    return a.m_vars == b.m_vars && a.m_din == b.m_din &&
           a.m_inputValueText == b.m_inputValueText && a.m_page == b.m_page &&
           a.m_pc == b.m_pc && a.m_return == b.m_return && a.m_cLoop == b.m_cLoop &&
           a.m_dLoop == b.m_dLoop && a.m_lineCount == b.m_lineCount &&
           a.m_outputs == b.m_outputs && a.m_pwm == b.m_pwm;
}

std::uint32_t pwmColour(int level)
{
    // Levels below 1 or above kMaxLevel share entry 0, so no level reads outside the table.
    return level > 0 && level <= kMaxLevel ? kPwmColours[level] : kPwmColours[0];
}

std::string pwmLevelMessage(std::int64_t level)
{
    return translated("qeb::SimMachine",
                      QT_TRANSLATE_NOOP("qeb::SimMachine", "PWM level %1 is out of range"),
                      {std::to_string(level)});
}

void SimMachine::DoVarReset()
{
    m_page = 0;
    m_vars.fill(SimVariable{});
}

void SimMachine::resetLoops()
{
    m_cLoop = -1;
    m_dLoop = -1;
}

void SimMachine::switchOutputsOff()
{
    m_outputs.fill(false);
}

void SimMachine::beginRun(int lineCount)
{
    // Only the addresses are rewound. Variables and page, loop counters and outputs keep what an
    // earlier run left until DoVarReset, resetLoops and switchOutputsOff are called. lineCount
    // must match the lines later given to step, or an end line lands in the wrong place.
    m_pc = 0;
    m_return = 0;
    m_lineCount = lineCount;
}

void SimMachine::refreshInputValue(const SimInputs &inputs)
{
    const SimVariable &a = m_vars[A];
    if (a.link == kNoLink) {
        // Starts from all bits set and takes off the weight of each low input: with inputs 0 and 2
        // low, 15 - 1 - 4 gives 10. While A is linked to an input this branch is skipped and m_din
        // keeps its former value.
        m_din = kMaxLevel;
        for (int k = 0; k < kInputCount; ++k)
            m_din -= inputs.inputLow(k) ? 1 << k : 0;
        m_inputValueText = std::to_string(m_din);
    } else {
        m_inputValueText = "0";
    }
    if (a.link == 0) {
        for (int k = 0; k < kInputCount; ++k) {
            if (inputs.inputLow(k))
                m_inputValueText = std::to_string(-(1 << k));
        }
    }
}

std::int64_t SimMachine::correction(const SimVariable &v, const SimInputs &inputs) const
{
    // A linked variable stores the weight of its input as if that input were high; this is the
    // amount to take off while it is low. With link 2 and value 4, the corrected value is 4 while
    // input 2 is high and 0 while it is low.
    return v.link != kNoLink && inputs.inputLow(v.link) ? 1 << v.link : 0;
}

std::int64_t SimMachine::pageTarget(std::int32_t digit) const
{
    return std::int64_t{m_page} * kPageSize + digit;
}

StepResult SimMachine::step(const ProgramLines &lines, const SimInputs &inputs)
{
    StepResult result;
    // A jump may leave m_pc outside the program, even below 0, and that shows only here, on the
    // next step. "Jump -3" at address 1 sets m_pc to -2, for example. The machine's state stays
    // untouched in this case.
    if (m_pc < 0 || m_pc >= lines.count()) {
        result.outcome = StepOutcome::FetchFailed;
        return result;
    }
    return execute(DecodedLine(mnemonicOf(lines.line(static_cast<int>(m_pc)))), inputs);
}

DecodedLine::DecodedLine(std::string mnemonic) : text(std::move(mnemonic))
{
    // The rules are independent bits, so one text can set several: "Jump -3" sets both JumpBack
    // and JumpRule, which is why execute has to rule out the first before it carries out the
    // second.
    const auto mark = [this](Rule rule, bool applies) {
        if (applies)
            rules |= 1u << rule;
    };
    mark(EndLine, isEndMnemonic(text));
    mark(JumpBack, contains(text, "Jump -"));
    mark(SetA, contains(text, "A= "));
    mark(FromA, contains(text, "...=A"));
    mark(ToA, contains(text, "A=..."));
    mark(PortRule, contains(text, "Port"));
    mark(WaitRule, contains(text, "Wait"));
    mark(PageRule, contains(text, "Page"));
    mark(JumpRule, contains(text, "Jump"));
    mark(CallRule, contains(text, "Call"));
    mark(ReturnRule, contains(text, "Return"));
    mark(CLoop, contains(text, "C *"));
    mark(DLoop, contains(text, "D *"));
    mark(SkipRule, contains(text, "Skip if"));
}

StepResult SimMachine::execute(const DecodedLine &line, const SimInputs &inputs)
{
    StepResult result;
    const std::string &t = line.text;
    const auto has = [&line](DecodedLine::Rule rule) { return line.has(rule); };
    const bool endLine = has(DecodedLine::EndLine);
    const bool jumpBack = has(DecodedLine::JumpBack);
    // w is the address before the one to run next, because the end of this method adds one for
    // every line. Rules that set a target therefore store it less one. After a fault w is dropped
    // and m_pc still names the failing line.
    std::int64_t w = m_pc;
    std::string &fault = result.fault;
    std::int32_t number = 0;

    // Every rule whose keyword occurs is carried out, in this order; the first fault
    // abandons the line with the effects of the rules before it.
    bool ok = true;
    if (ok && has(DecodedLine::SetA))
        ok = DoVarA(t, fault);
    if (ok && has(DecodedLine::FromA))
        ok = DoXA(t, inputs, fault);
    if (ok && has(DecodedLine::ToA))
        ok = DoAX(t, inputs, fault);
    if (ok && jumpBack && !endLine) {
        // The distance follows the six characters of "Jump -". At address 10, "Jump -3" makes w 10
        // - 3 - 1 = 6, so address 7 runs next.
        ok = readNumber(from(t, 7), number, fault);
        if (ok)
            w = w - number - 1;
    }
    if (ok && has(DecodedLine::PortRule))
        ok = Port(t, inputs, fault);
    if (ok && has(DecodedLine::WaitRule)) {
        const std::string v = from(t, 6);
        // "ms" has to be looked for first, as a search for "s" would also find the one inside it.
        // For "Wait 200 ms", v is "200 ms", the unit starts at 4 and the first three characters
        // are the number. The method does not wait itself; it hands the time back in result.wait.
        const auto ms = v.find("ms");
        const bool inMillis = ms != std::string::npos;
        const auto unit = inMillis ? ms : v.find('s');
        // The number ends one character (the blank) before the unit.
        const std::string count =
            unit == std::string::npos || unit == 0 ? std::string() : v.substr(0, unit - 1);
        ok = readNumber(count, number, fault);
        if (ok)
            result.wait = std::max<std::int64_t>(0, inMillis ? std::int64_t{number}
                                                             : number * kMillisPerSecond);
    }
    if (ok && has(DecodedLine::PageRule)) {
        ok = readNumber(from(t, 6), number, fault);
        if (ok)
            m_page = number;
    }
    if (ok && has(DecodedLine::JumpRule) && !jumpBack && !endLine)
        ok = Jump2(t, w, fault);
    if (ok && has(DecodedLine::CallRule)) {
        // Has to be saved before Call overwrites w. A call at address 5 stores 5, and Return puts
        // that back into w, so the program goes on at 6. There is one return address, so a call
        // made inside a subroutine replaces that of the outer one.
        m_return = w;
        ok = Call(t, w, fault);
    }
    if (ok && has(DecodedLine::ReturnRule))
        w = m_return;
    if (ok && has(DecodedLine::CLoop))
        ok = CMal(t, w, fault);
    if (ok && has(DecodedLine::DLoop))
        ok = DMal(t, w, fault);
    if (ok && has(DecodedLine::SkipRule))
        w += SkipIf(t, inputs);
    if (!ok) {
        result.outcome = StepOutcome::Fault;
        return result;
    }
    // Overrides whatever the rules above did to w: m_pc becomes m_lineCount, the address just past
    // the last line.
    if (endLine)
        w = std::int64_t{m_lineCount} - 1;
    m_pc = w + 1;
    return result;
}

bool SimMachine::DoVarA(const std::string &t, std::string &fault)
{
    const std::string text = from(t, 4);
    std::int32_t number = 0;
    if (!readNumber(text, number, fault))
        return false;
    // Replaces A only after the number has been read, so a fault leaves the old value. A constant
    // follows no input, hence kNoLink.
    m_vars[A] = SimVariable{number, kNoLink, text};
    return true;
}

bool SimMachine::DoXA(const std::string &t, const SimInputs &inputs, std::string &fault)
{
    const std::string v = from(t, 7);
    const SimVariable &a = m_vars[A];
    if (v == "B=A") {
        // The whole variable is copied, link included, so the copy goes on following the same
        // input as A.
        m_vars[B] = a;
    } else if (v == "C=A") {
        m_vars[C] = a;
    } else if (v == "D=A") {
        m_vars[D] = a;
    } else if (v == "Out=A") {
        // The uncorrected value is passed on because Port takes off the correction of A itself;
        // doing it here too would subtract it twice.
        return Port("Port " + std::to_string(a.value), inputs, fault);
    } else if (v == "PWM=A") {
        return PWM(a.value, fault);
    } else {
        for (int k = 0; k < kOutputCount; ++k) {
            if (v == "Out." + std::to_string(k) + "=A.0") {
                const std::int64_t bits = a.value - correction(a, inputs);
                m_outputs[static_cast<std::size_t>(k)] = (bits & 1) != 0;
            }
        }
    }
    return true;
}

// Computes the new A in x from the stored, uncorrected values. Division rounds to the nearest
// whole number, halves to the even one in the default rounding mode: 7 / 2 gives 4, 5 / 2 gives 2.
// A result above 15 becomes 0 and not its remainder: 9 + 8 gives 0, not 1.
bool SimMachine::DoAX(const std::string &t, const SimInputs &inputs, std::string &fault)
{
    const std::string v = from(t, 7);
    SimVariable &a = m_vars[A];
    const std::int64_t b = m_vars[B].value;
    // Wide enough that no operation on two 32-bit values overflows.
    std::int64_t x = a.value;
    if (v == "A=B" || v == "A=C" || v == "A=D") {
        const SimVariable &source = m_vars[v == "A=B" ? B : v == "A=C" ? C : D];
        x = source.value;
        a.link = source.link;
    } else if (v == "A=Din") {
        // The link must go first, since refreshInputValue computes m_din only while A is unlinked.
        a.link = kNoLink;
        refreshInputValue(inputs);
        x = m_din;
    } else if (v.rfind("A.0=Inp.", 0) == 0 && v.size() == 9 && v[8] >= '0' && v[8] <= '3') {
        // Stores the weight of the input as if it were high: "A.0=Inp.2" gives 4 with link 2,
        // whatever the input's level is now.
        a.link = v[8] - '0';
        x = std::int64_t{1} << a.link;
    } else if (v == "A=AD1" || v == "A=AD2") {
        a.link = kNoLink;
        x = inputs.analogValue(v == "A=AD1" ? 0 : 1);
    } else if (v == "A=A+1") {
        x += 1;
    } else if (v == "A=A-1") {
        x -= 1;
    } else if (v == "A=A+B") {
        x += b;
    } else if (v == "A=A-B") {
        x -= b;
    } else if (v == "A=A*B") {
        x *= b;
    } else if (v == "A=A/B") {
        // Returning here skips the assignment at the end, so A keeps its value and its shown text.
        if (b == 0) {
            fault =
                translated("qeb::SimMachine", x == 0 ? kInvalidFloatOperation : kDivisionByZero);
            return false;
        }
        // The quotient lies within +-2^31, so it converts back without loss.
        x = static_cast<std::int64_t>(
            std::nearbyint(static_cast<double>(x) / static_cast<double>(b)));
    } else if (v == "A=A AND B") {
        x = nibble(x) & nibble(b);
    } else if (v == "A=A OR B") {
        x = nibble(x) | nibble(b);
    } else if (v == "A=A XOR B") {
        x = nibble(x) ^ nibble(b);
    } else if (v == "A=NOT A") {
        x = ~nibble(x) & kMaxLevel;
    }
    // Above 15 the value wraps to 0; below 0 it stays, down to the 32-bit limit.
    a.value = x > kMaxLevel ? 0 : static_cast<std::int32_t>(std::max<std::int64_t>(x, INT32_MIN));
    // Only the shown text has the correction taken off. The value stays uncorrected, so later
    // lines can apply the input's level of their own moment.
    a.shown = std::to_string(a.value - correction(a, inputs));
    return true;
}

bool SimMachine::Port(const std::string &text, const SimInputs &inputs, std::string &fault)
{
    std::int32_t number = 0;
    if (!readNumber(from(text, 6), number, fault))
        return false;
    std::int64_t n = number - correction(m_vars[A], inputs);
    // Splits n into output bits from the highest weight down. With four outputs, 10 turns on
    // output 3 and leaves 2, passes output 2, then turns on output 1 and leaves 0, so output 0 is
    // off. A negative n turns every output off.
    for (int k = kOutputCount - 1; k > 0; --k) {
        const std::int64_t weight = std::int64_t{1} << k;
        m_outputs[static_cast<std::size_t>(k)] = n >= weight;
        if (n >= weight)
            n -= weight;
    }
    m_outputs[0] = n == 1;
    return true;
}

bool SimMachine::PWM(std::int64_t level, std::string &fault)
{
    // Only levels that are too high are a fault; one below 0 is stored as it is, and pwmColour
    // gives it the colour of level 0.
    if (level > kMaxLevel) {
        fault = pwmLevelMessage(level);
        return false;
    }
    m_pwm = static_cast<std::int32_t>(level);
    return true;
}

int SimMachine::SkipIf(const std::string &t, const SimInputs &inputs) const
{
    const std::string v = from(t, 9);
    const std::int32_t a = m_vars[A].value;
    const std::int32_t b = m_vars[B].value;
    bool skip = false;
    if (v == "A>B") {
        skip = a > b;
    } else if (v == "A<B") {
        skip = a < b;
    } else if (v == "A=B") {
        skip = a == b;
    } else if (v.size() == 7 && v.rfind("Din.", 0) == 0 && v[4] >= '0' && v[4] <= '3' &&
               v[5] == '=' && (v[6] == '0' || v[6] == '1')) {
        // Both sides are truth values, so this covers the two forms at once: "Din.2=0" skips while
        // input 2 is low, "Din.2=1" while it is high.
        skip = inputs.inputLow(v[4] - '0') == (v[6] == '0');
    } else if (v.size() == 4 && (v[0] == 'S') && (v[1] == '1' || v[1] == '2') && v[2] == '=' &&
               (v[3] == '0' || v[3] == '1')) {
        // A pressed button counts as 0: "S1=0" skips while button 0 of inputs is pressed.
        skip = inputs.buttonPressed(v[1] - '1') == (v[3] == '0');
    }
    return skip ? 1 : 0;
}

bool SimMachine::Jump2(const std::string &t, std::int64_t &w, std::string &fault) const
{
    std::int32_t digit = 0;
    if (!readHexNumber(from(t, 6), digit, fault))
        return false;
    // One less than the target, as execute adds one. On page 2, digit 3 leads to address 2 *
    // kPageSize + 3.
    w = pageTarget(digit) - 1;
    return true;
}

bool SimMachine::Call(const std::string &t, std::int64_t &w, std::string &fault) const
{
    return Jump2(t, w, fault);
}

bool SimMachine::CMal(const std::string &t, std::int64_t &w, std::string &fault)
{
    return loop(t, C, m_cLoop, w, fault);
}

bool SimMachine::DMal(const std::string &t, std::int64_t &w, std::string &fault)
{
    return loop(t, D, m_dLoop, w, fault);
}

bool SimMachine::loop(const std::string &t, Var counted, std::int64_t &counter, std::int64_t &w,
                      std::string &fault)
{
    std::int32_t digit = 0;
    if (!readHexNumber(from(t, 4), digit, fault))
        return false;
    // A counter of -1 means the loop is not running, and only then is the variable read; changing
    // it inside the loop has no effect on the rounds left. With C at 2, the first visit loads 2,
    // leaves 1 and jumps, the second leaves 0 and jumps, and the third sets -1 and goes on to the
    // next line. The variable itself is never counted down.
    if (counter == -1)
        counter = m_vars[counted].value;
    if (counter == 0) {
        counter = -1;
        return true;
    }
    --counter;
    w = pageTarget(digit) - 1;
    return true;
}

} // namespace qeb
