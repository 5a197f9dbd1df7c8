/*
 * Runs a listing by the keywords in its mnemonic texts. A text is first decoded into a set of
 * rules with their operands; carryOut() then applies those rules to the variables, outputs, page
 * and loop counters, while a local index w gathers every change of the flow. PC becomes w + 1 only
 * when the whole line succeeded, so a fault leaves it on the faulting line. step() decodes its
 * line on each call, whereas runDecoded() works through an array decoded beforehand. beginRun()
 * has to set the line count first, because the END line and runDecoded() depend on it.
 */
#include "logic/machine.h"

#include "logic/common.h"
#include "logic/instructionset.h"
#include "logic/translated.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <iterator>
#include <optional>

// apply() is inlined into execute(): a line costs a handful of instructions more than its rule.
#if defined(__GNUC__)
#define QEB_INLINE [[gnu::always_inline]] inline
#else
#define QEB_INLINE inline
#endif

namespace qeb {

namespace {

// Indexed by level: entry 0 is the grey of a lamp that is off, and 1 to 15 rise in green from 0x6A
// to 0xFF.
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
    // k must be at least 1, since k - 1 would wrap around for 0.
    return text.size() >= k ? text.substr(k - 1) : std::string();
}

// The fault of an operand that is no number, quoting its text.
bool notANumber(const DecodedLine &line, DecodedLine::Operand operand, std::string &fault)
{
    fault = notAnIntegerMessage(line.operandText(operand));
    return false;
}

// A line's operand, or the fault that quotes its text.
inline bool readNumber(const DecodedLine &line, DecodedLine::Operand operand,
                       std::int32_t &value, std::string &fault)
{
    if (!line.isNumber(operand))
        return notANumber(line, operand, fault);
    value = line.values[operand];
    return true;
}

// A Wait line's count: the text from the 6th character up to one character (the blank)
// before its unit, "ms" or else the first 's'.
std::string waitCountText(const std::string &text, bool &inMillis)
{
    const std::string v = from(text, 6);
    const auto ms = v.find("ms");
    inMillis = ms != std::string::npos;
    const auto unit = inMillis ? ms : v.find('s');
    // "Wait 500 ms" leaves "500 ms" with the unit at 4, and dropping the blank gives "500". A unit
    // at 0 is caught first because unit - 1 would wrap and return the whole text.
    return unit == std::string::npos || unit == 0 ? std::string() : v.substr(0, unit - 1);
}

// text := value in decimal, in the text's own storage.
void setNumberText(std::string &text, std::int64_t value)
{
    // A 64-bit number takes at most 20 characters with its sign, so the conversion cannot run out
    // of room and its error code needs no test.
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    text.assign(digits, end);
}

// A value as the bitwise operations see it: its four binary digits, below 0 none set and
// from 15 on all set.
std::int64_t nibble(std::int64_t value)
{
    return std::clamp<std::int64_t>(value, 0, kMaxLevel);
}

// The operation a table names for text exactly; none where no entry does.
template <typename Op, std::size_t N>
std::optional<Op> namedOp(const std::string &text, const std::pair<const char *, Op> (&table)[N])
{
    for (const auto &[name, op] : table) {
        if (text == name)
            return op;
    }
    return std::nullopt;
}

} // namespace

int LinesView::count() const
{
    // Clamped before the cast, so that a huge container cannot turn into a negative count.
    return static_cast<int>(std::min<std::size_t>(m_lines.size(), INT_MAX));
}

std::string LinesView::line(int index) const
{
    // The index is not checked here; step() compares PC with count() before it asks for a line.
    return m_lines[static_cast<std::size_t>(index)];
}

bool operator==(const SimVariable &a, const SimVariable &b)
{
    // The shown texts are compared rather than the fields behind them, so a variable showing the
    // number 5 equals one showing the text "5" if value and link agree.
    return a.value == b.value && a.link == b.link && a.shown() == b.shown();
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
    // Levels above 15 fall back to the grey as well, which keeps the index within the table.
    return level > 0 && level <= kMaxLevel ? kPwmColours[level] : kPwmColours[0];
}

std::string pwmLevelMessage(std::int64_t level)
{
    return translated("qeb::SimMachine",
                      QT_TRANSLATE_NOOP("qeb::SimMachine", "PWM level %1 is out of range"),
                      {std::to_string(level)});
}

// Loop counters, outputs, PWM level and PC stay as they are. Din and the input value text are not
// recomputed either, although A loses its link here; that takes a call of refreshInputValue().
void SimMachine::DoVarReset()
{
    m_page = 0;
    m_vars.fill(SimVariable{});
}

// The value -1 tells loop() to load the counter afresh from its variable. A counter left over from
// an interrupted run would otherwise make the next loop continue with the old remainder.
void SimMachine::resetLoops()
{
    m_cLoop = -1;
    m_dLoop = -1;
}

// The PWM level is separate state and keeps its value.
void SimMachine::switchOutputsOff()
{
    m_outputs.fill(false);
}

// Only the flow is reset. Variables, page, loop counters and outputs carry over from the previous
// run unless their own reset methods are called.
void SimMachine::beginRun(int lineCount)
{
    m_pc = 0;
    m_return = 0;
    m_lineCount = lineCount;
}

void SimMachine::refreshInputValue(const SimInputs &inputs)
{
    const SimVariable &a = m_vars[A];
    // While A is linked to an input, m_din keeps its last value and only the text changes.
    // Unlinked, each low input takes its weight off 15: inputs 0 and 2 low give 15 - 1 - 4 = 10.
    if (a.link == kNoLink) {
        m_din = kMaxLevel;
        for (int k = 0; k < kInputCount; ++k)
            m_din -= inputs.inputLow(k) ? 1 << k : 0;
        setNumberText(m_inputValueText, m_din);
    } else {
        m_inputValueText = "0";
    }
    // A link to input 0 replaces the "0" with the negative weight of the highest low input, as
    // later passes overwrite earlier ones: inputs 1 and 3 low end as "-8".
    if (a.link == 0) {
        for (int k = 0; k < kInputCount; ++k) {
            if (inputs.inputLow(k))
                setNumberText(m_inputValueText, -(1 << k));
        }
    }
}

// A linked variable stores its input's full weight whatever the input's state, and this takes the
// weight off again while the input is low. For link 2 the value 4 thus counts as 4 when the input
// is high and as 0 when it is low, judged at the moment of use.
std::int64_t SimMachine::correction(const SimVariable &v, const SimInputs &inputs) const
{
    return v.link != kNoLink && inputs.inputLow(v.link) ? 1 << v.link : 0;
}

std::int64_t SimMachine::pageTarget(std::int32_t digit) const
{
    // The page is widened before the multiplication because a Page line may set any 32-bit number.
    // The result may lie outside the listing; that shows only at the next fetch.
    return std::int64_t{m_page} * kPageSize + digit;
}

StepResult SimMachine::step(const ProgramLines &lines, const SimInputs &inputs)
{
    StepResult result;
    if (m_pc < 0 || m_pc >= lines.count()) {
        result.outcome = StepOutcome::FetchFailed;
        return result;
    }
    return execute(DecodedLine(mnemonicOf(lines.line(static_cast<int>(m_pc)))), inputs);
}

DecodedLine::DecodedLine(std::string mnemonic) : text(std::move(mnemonic)), decoded(true)
{
    // Keywords count wherever they occur in the text, so one line can trigger several rules. "Jump
    // -3" contains both "Jump -" and "Jump" and therefore sets two bits.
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
    // rules & (rules - 1) clears the lowest set bit, so 0 means that exactly one rule applies. END
    // is kept out because apply() does nothing for it; carryOut() handles it on the path for
    // several rules.
    if (rules != 0 && (rules & (rules - 1)) == 0 && !has(EndLine)) {
        int rule = 0;
        while (!has(static_cast<Rule>(rule)))
            ++rule;
        only = static_cast<Rule>(rule);
    }

    // A text that is no number leaves its bit in numeric clear. Decoding itself reports nothing;
    // the fault arises only when a rule that needs the operand is run.
    const auto read = [this](Operand operand, bool used) {
        if (!used)
            return;
        if (const auto parsed = parseInt(operandText(operand))) {
            values[operand] = *parsed;
            numeric |= 1u << operand;
        }
    };
    read(SetAValue, has(SetA));
    read(JumpBackCount, has(JumpBack));
    read(PortValue, has(PortRule));
    read(WaitCount, has(WaitRule));
    read(PageValue, has(PageRule));
    // A jump back reads this operand too, but its JumpRule is passed over in carryOut(), so an
    // unusable target causes no fault there.
    read(Target, has(JumpRule) || has(CallRule));
    read(LoopTarget, has(CLoop) || has(DLoop));
    // Only the unit flag is wanted here; the returned count text was already parsed through
    // operandText().
    if (has(WaitRule))
        waitCountText(text, waitInMillis);

    if (has(FromA)) {
        static const std::pair<const char *, FromAOp> kStored[] = {
            {"B=A", FromAOp::ToB}, {"C=A", FromAOp::ToC},   {"D=A", FromAOp::ToD},
            {"Out=A", FromAOp::Out}, {"PWM=A", FromAOp::Pwm},
        };
        // "...=A" and one separator fill six characters, so the operation starts at the 7th. The
        // branch below takes texts like "Out.2=A.0", which selects output 2; testing the length of
        // 9 first keeps the indexing valid.
        const std::string v = from(text, 7);
        if (const auto op = namedOp(v, kStored)) {
            fromA = *op;
        } else if (v.size() == 9 && v.rfind("Out.", 0) == 0 && v[4] >= '0' &&
                   v[4] < '0' + kOutputCount && v.compare(5, 4, "=A.0") == 0) {
            fromA = FromAOp::OutBit;
            fromABit = static_cast<std::int8_t>(v[4] - '0');
        }
    }

    if (has(ToA)) {
        static const std::pair<const char *, ToAOp> kComputed[] = {
            {"A=B", ToAOp::FromB},     {"A=C", ToAOp::FromC},   {"A=D", ToAOp::FromD},
            {"A=Din", ToAOp::Din},     {"A=AD1", ToAOp::AD1},   {"A=AD2", ToAOp::AD2},
            {"A=A+1", ToAOp::Inc},     {"A=A-1", ToAOp::Dec},   {"A=A+B", ToAOp::Add},
            {"A=A-B", ToAOp::Sub},     {"A=A*B", ToAOp::Mul},   {"A=A/B", ToAOp::Div},
            {"A=A AND B", ToAOp::And}, {"A=A OR B", ToAOp::Or}, {"A=A XOR B", ToAOp::Xor},
            {"A=NOT A", ToAOp::Not},
        };
        const std::string v = from(text, 7);
        if (const auto op = namedOp(v, kComputed))
            toA = *op;
        // "A.0=Inp.3" has 9 characters with the input's digit last. It is matched by shape because
        // the digit has to be stored in toAInput.
        if (v.rfind("A.0=Inp.", 0) == 0 && v.size() == 9 && v[8] >= '0' && v[8] <= '3') {
            toA = ToAOp::Inp;
            toAInput = static_cast<std::int8_t>(v[8] - '0');
        }
    }

    if (has(SkipRule)) {
        static const std::pair<const char *, SkipOp> kCompared[] = {
            {"A>B", SkipOp::Greater}, {"A<B", SkipOp::Less}, {"A=B", SkipOp::Equal}};
        // "Skip if " takes 8 characters, so the condition starts at the 9th. "Din.1=0" gives input
        // 1 with skipWhenLow true, and "S1=0" gives button 0 with skipWhenLow true: a pressed
        // button reads as 0.
        const std::string v = from(text, 9);
        if (const auto op = namedOp(v, kCompared)) {
            skip = *op;
        } else if (v.size() == 7 && v.rfind("Din.", 0) == 0 && v[4] >= '0' && v[4] <= '3' &&
                   v[5] == '=' && (v[6] == '0' || v[6] == '1')) {
            skip = SkipOp::DinIs;
            skipWhich = static_cast<std::int8_t>(v[4] - '0');
            skipWhenLow = v[6] == '0';
        } else if (v.size() == 4 && (v[0] == 'S') && (v[1] == '1' || v[1] == '2') && v[2] == '=' &&
                   (v[3] == '0' || v[3] == '1')) {
            skip = SkipOp::ButtonIs;
            skipWhich = static_cast<std::int8_t>(v[1] - '1');
            skipWhenLow = v[3] == '0';
        }
    }
}

// Operands are cut from fixed positions although keywords are found anywhere, so extra text before
// a keyword shifts what is read. For jump, call and loop targets the text is the one after
// HexDigitToDecimal(), and a fault message quotes that form.
std::string DecodedLine::operandText(Operand operand) const
{
    bool inMillis = false;
    switch (operand) {
    case SetAValue:
        return from(text, 4);
    case JumpBackCount:
        return from(text, 7);
    case PortValue:
    case PageValue:
        return from(text, 6);
    case WaitCount:
        return waitCountText(text, inMillis);
    case Target:
        return HexDigitToDecimal(from(text, 6));
    case LoopTarget:
        return HexDigitToDecimal(from(text, 4));
    case OperandCount:
        break;
    }
    return {};
}

QEB_INLINE bool SimMachine::apply(DecodedLine::Rule rule, const DecodedLine &line, const SimInputs &inputs,
                       std::int64_t &w, StepResult &result)
{
    std::string &fault = result.fault;
    std::int32_t number = 0;
    switch (rule) {
    case DecodedLine::SetA:
        return DoVarA(line, fault);
    case DecodedLine::FromA:
        return DoXA(line, inputs, fault);
    case DecodedLine::ToA:
        return DoAX(line, inputs, fault);
    case DecodedLine::JumpBack:
        if (!readNumber(line, DecodedLine::JumpBackCount, number, fault))
            return false;
        // The caller adds 1 afterwards, so "Jump -3" at index 10 makes w 6 and PC 7.
        w = w - number - 1;
        return true;
    case DecodedLine::PortRule:
        if (!readNumber(line, DecodedLine::PortValue, number, fault))
            return false;
        Port(number, inputs);
        return true;
    case DecodedLine::WaitRule:
        if (!readNumber(line, DecodedLine::WaitCount, number, fault))
            return false;
        // A negative count becomes no wait at all; "Wait 2 s" gives 2000.
        result.wait = std::max<std::int64_t>(0, line.waitInMillis ? std::int64_t{number}
                                                                  : number * kMillisPerSecond);
        return true;
    case DecodedLine::PageRule:
        if (!readNumber(line, DecodedLine::PageValue, number, fault))
            return false;
        // The page acts on later jumps, calls and loops, and on those in the same line, since
        // carryOut() applies PageRule before them.
        m_page = number;
        return true;
    case DecodedLine::JumpRule:
        return Jump2(line, w, fault);
    case DecodedLine::CallRule:
        // Saved before Call() overwrites w: a call at index 5 stores 5, and Return continues at 6.
        // There is a single return index, so a call made inside a called routine replaces it. It
        // is stored even when the target then proves to be no number.
        m_return = w;
        return Call(line, w, fault);
    case DecodedLine::ReturnRule:
        w = m_return;
        return true;
    case DecodedLine::CLoop:
        return CMal(line, w, fault);
    case DecodedLine::DLoop:
        return DMal(line, w, fault);
    case DecodedLine::SkipRule:
        w += SkipIf(line, inputs);
        return true;
    case DecodedLine::EndLine:
    case DecodedLine::SeveralRules:
        break;
    }
    return true;
}

StepResult SimMachine::execute(const DecodedLine &line, const SimInputs &inputs)
{
    StepResult result;
    execute(line, inputs, result);
    return result;
}

void SimMachine::execute(const DecodedLine &line, const SimInputs &inputs, StepResult &result)
{
    carryOut(line, inputs, result);
}

QEB_INLINE void SimMachine::carryOut(const DecodedLine &line, const SimInputs &inputs,
                                     StepResult &result)
{
    // result is reused from line to line, so an earlier wait has to be cleared. The fault text is
    // not cleared and means something only when the outcome is Fault.
    result.outcome = StepOutcome::Executed;
    result.wait = 0;
    std::int64_t w = m_pc;
    // A line with no keyword also has SeveralRules here; it passes through the loop below without
    // effect and just advances PC.
    if (line.only != DecodedLine::SeveralRules) {
        if (!apply(line.only, line, inputs, w, result)) {
            result.outcome = StepOutcome::Fault;
            return;
        }
        m_pc = w + 1;
        return;
    }
    // Every rule whose keyword occurs is carried out, in this order; the first fault
    // abandons the line with the effects of the rules before it.
    static constexpr DecodedLine::Rule kOrder[] = {
        DecodedLine::SetA,     DecodedLine::FromA,    DecodedLine::ToA,
        DecodedLine::JumpBack, DecodedLine::PortRule, DecodedLine::WaitRule,
        DecodedLine::PageRule, DecodedLine::JumpRule, DecodedLine::CallRule,
        DecodedLine::ReturnRule, DecodedLine::CLoop,  DecodedLine::DLoop,
        DecodedLine::SkipRule,
    };
    const bool endLine = line.has(DecodedLine::EndLine);
    const bool jumpBack = line.has(DecodedLine::JumpBack);
    for (const DecodedLine::Rule rule : kOrder) {
        if (!line.has(rule))
            continue;
        // The END line's jump and jump back, and a jump back's jump, are no jumps of their own.
        if ((rule == DecodedLine::JumpBack && endLine) ||
            (rule == DecodedLine::JumpRule && (jumpBack || endLine)))
            continue;
        if (!apply(rule, line, inputs, w, result)) {
            result.outcome = StepOutcome::Fault;
            return;
        }
    }
    // Overrides whatever the earlier rules did to w, so that PC becomes the line count, which is
    // what atEnd() tests.
    if (endLine)
        w = std::int64_t{m_lineCount} - 1;
    m_pc = w + 1;
}

DirectRun::Stop SimMachine::runDecoded(const DecodedLine *lines, const SimInputs &inputs,
                                       DirectRun &run)
{
    // Kept in locals, not in run, so that they stay in registers across the lines.
    const std::int64_t lineCount = m_lineCount;
    const std::int64_t count = run.count;
    std::int64_t executed = run.lines;
    Millis simulated = run.simulated;
    Millis waitStart = run.waitStart;
    Millis lastWait = run.lastWait;
    int shown = run.shown;
    StepResult &result = run.result;
    DirectRun::Stop stop = DirectRun::Stop::Count;
    while (executed < count) {
        const std::int64_t pc = m_pc;
        // Checked before every access to the array, since jumps, skips and returns can set PC to
        // any index.
        if (pc < 0 || pc >= lineCount) {
            stop = DirectRun::Stop::Outside;
            break;
        }
        const DecodedLine &line = lines[pc];
        if (!line.decoded) {
            stop = DirectRun::Stop::Undecoded;
            break;
        }
        carryOut(line, inputs, result);
        // A faulting line is counted, but it leaves through the break below before it changes
        // shown or the times.
        ++executed;
        if (result.outcome == StepOutcome::Fault) {
            stop = DirectRun::Stop::Fault;
            break;
        }
        shown = static_cast<int>(pc);
        lastWait = result.wait;
        // With simulated at 100, a line waiting 500 ms starts its wait at 101 and leaves simulated
        // at 601.
        waitStart = addMillis(simulated, kLineTime);
        simulated = addMillis(waitStart, lastWait);
        // Tested only after a line has run, so a call that begins with PC already at the line
        // count returns Outside. If the last line asked for also ends the program, End wins over
        // Count.
        if (m_pc == lineCount) {
            stop = DirectRun::Stop::End;
            break;
        }
    }
    run.lines = executed;
    run.simulated = simulated;
    run.waitStart = waitStart;
    run.lastWait = lastWait;
    run.shown = shown;
    return stop;
}

// The number is stored without the limit of 15 that DoAX() applies: "A= 20" really leaves 20 in A.
// A text that is no number leaves A as it was.
bool SimMachine::DoVarA(const DecodedLine &line, std::string &fault)
{
    std::int32_t number = 0;
    if (!readNumber(line, DecodedLine::SetAValue, number, fault))
        return false;
    SimVariable &a = m_vars[A];
    a.value = number;
    a.link = kNoLink;
    // The text from the 4th character: "A= " lies within it, so it has three at least.
    a.showText(line.text, 3);
    return true;
}

bool SimMachine::DoXA(const DecodedLine &line, const SimInputs &inputs, std::string &fault)
{
    const SimVariable &a = m_vars[A];
    switch (line.fromA) {
    case DecodedLine::FromAOp::ToB:
        // The copy takes the link and the shown text along, so B goes on following the same input
        // as A.
        m_vars[B] = a;
        break;
    case DecodedLine::FromAOp::ToC:
        m_vars[C] = a;
        break;
    case DecodedLine::FromAOp::ToD:
        m_vars[D] = a;
        break;
    case DecodedLine::FromAOp::Out:
        // Port() subtracts A's correction itself, so the raw value is passed.
        Port(a.value, inputs);
        break;
    case DecodedLine::FromAOp::Pwm:
        return PWM(a.value, fault);
    case DecodedLine::FromAOp::OutBit: {
        const std::int64_t bits = a.value - correction(a, inputs);
        // Only the lowest bit counts: 6 switches the output off and 7 switches it on.
        m_outputs[static_cast<std::size_t>(line.fromABit)] = (bits & 1) != 0;
        break;
    }
    case DecodedLine::FromAOp::None:
        break;
    }
    return true;
}

// Computes in x and stores into A at the end. The arithmetic and bitwise operations keep A's link,
// so the correction still applies to their results: with A linked to input 2, 4 + 1 stores 5 and
// shows 1 while that input is low.
bool SimMachine::DoAX(const DecodedLine &line, const SimInputs &inputs, std::string &fault)
{
    using Op = DecodedLine::ToAOp;
    SimVariable &a = m_vars[A];
    const std::int64_t b = m_vars[B].value;
    // Wide enough that no operation on two 32-bit values overflows.
    std::int64_t x = a.value;
    switch (line.toA) {
    case Op::FromB:
    case Op::FromC:
    case Op::FromD: {
        const SimVariable &source =
            m_vars[line.toA == Op::FromB ? B : line.toA == Op::FromC ? C : D];
        x = source.value;
        a.link = source.link;
        break;
    }
    case Op::Din:
        // The link has to go first, because refreshInputValue() recomputes m_din only while A is
        // unlinked.
        a.link = kNoLink;
        refreshInputValue(inputs);
        x = m_din;
        break;
    case Op::Inp:
        a.link = line.toAInput;
        x = std::int64_t{1} << a.link;
        break;
    case Op::AD1:
    case Op::AD2:
        a.link = kNoLink;
        x = inputs.analogValue(line.toA == Op::AD1 ? 0 : 1);
        break;
    case Op::Inc:
        x += 1;
        break;
    case Op::Dec:
        x -= 1;
        break;
    case Op::Add:
        x += b;
        break;
    case Op::Sub:
        x -= b;
        break;
    case Op::Mul:
        x *= b;
        break;
    case Op::Div:
        // Returns before A is changed. 0 / 0 reports the invalid operation, any other dividend the
        // division by zero.
        if (b == 0) {
            fault =
                translated("qeb::SimMachine", x == 0 ? kInvalidFloatOperation : kDivisionByZero);
            return false;
        }
        // The quotient lies within +-2^31, so it converts back without loss.
        x = static_cast<std::int64_t>(
            std::nearbyint(static_cast<double>(x) / static_cast<double>(b)));
        break;
    case Op::And:
        x = nibble(x) & nibble(b);
        break;
    case Op::Or:
        x = nibble(x) | nibble(b);
        break;
    case Op::Xor:
        x = nibble(x) ^ nibble(b);
        break;
    case Op::Not:
        // The mask cuts the inverted number back to four bits: NOT 5 gives 10, and any negative
        // value gives 15.
        x = ~nibble(x) & kMaxLevel;
        break;
    case Op::None:
        break;
    }
    // Above 15 the value wraps to 0; below 0 it stays, down to the 32-bit limit.
    a.value = x > kMaxLevel ? 0 : static_cast<std::int32_t>(std::max<std::int64_t>(x, INT32_MIN));
    // Only the shown number is corrected; a.value keeps the input's weight so that later lines can
    // judge the input anew.
    a.showNumber(a.value - correction(a, inputs));
    return true;
}

// Takes off the weights 8, 4 and 2 in turn: 10 switches on outputs 3 and 1. Above 15 the remainder
// is not masked, so 20 switches on 3, 2 and 1 and leaves 6, which is not 1, so output 0 goes off.
// Negative numbers switch all four off.
void SimMachine::Port(std::int64_t number, const SimInputs &inputs)
{
    std::int64_t n = number - correction(m_vars[A], inputs);
    for (int k = kOutputCount - 1; k > 0; --k) {
        const std::int64_t weight = std::int64_t{1} << k;
        m_outputs[static_cast<std::size_t>(k)] = n >= weight;
        if (n >= weight)
            n -= weight;
    }
    m_outputs[0] = n == 1;
}

bool SimMachine::PWM(std::int64_t level, std::string &fault)
{
    // Only the upper limit faults, and the old level then stays. Negative levels are stored, and
    // pwmColour() shows them as off.
    if (level > kMaxLevel) {
        fault = pwmLevelMessage(level);
        return false;
    }
    m_pwm = static_cast<std::int32_t>(level);
    return true;
}

int SimMachine::SkipIf(const DecodedLine &line, const SimInputs &inputs) const
{
    // The comparisons use the stored values, without the correction for a low linked input.
    const std::int32_t a = m_vars[A].value;
    const std::int32_t b = m_vars[B].value;
    bool skip = false;
    switch (line.skip) {
    case DecodedLine::SkipOp::Greater:
        skip = a > b;
        break;
    case DecodedLine::SkipOp::Less:
        skip = a < b;
        break;
    case DecodedLine::SkipOp::Equal:
        skip = a == b;
        break;
    case DecodedLine::SkipOp::DinIs:
        skip = inputs.inputLow(line.skipWhich) == line.skipWhenLow;
        break;
    case DecodedLine::SkipOp::ButtonIs:
        skip = inputs.buttonPressed(line.skipWhich) == line.skipWhenLow;
        break;
    case DecodedLine::SkipOp::None:
        break;
    }
    // Added to w by apply(): a skip at index 4 continues at 6 instead of 5.
    return skip ? 1 : 0;
}

bool SimMachine::Jump2(const DecodedLine &line, std::int64_t &w, std::string &fault) const
{
    std::int32_t digit = 0;
    if (!readNumber(line, DecodedLine::Target, digit, fault))
        return false;
    // One less than the target, as carryOut() adds 1: page 0 and digit 5 give w = 4 and PC = 5.
    w = pageTarget(digit) - 1;
    return true;
}

bool SimMachine::Call(const DecodedLine &line, std::int64_t &w, std::string &fault) const
{
    return Jump2(line, w, fault);
}

// C and D loops have separate counters, so one can enclose the other; two loops counting on C
// share m_cLoop.
bool SimMachine::CMal(const DecodedLine &line, std::int64_t &w, std::string &fault)
{
    return loop(line, C, m_cLoop, w, fault);
}

bool SimMachine::DMal(const DecodedLine &line, std::int64_t &w, std::string &fault)
{
    return loop(line, D, m_dLoop, w, fault);
}

// With the variable at 2, the line jumps on its first and second pass and falls through on the
// third, setting the counter back to -1. At 0 it falls through at once. The variable itself is not
// decremented, and changing it during the loop has no effect until the counter is loaded again. A
// target that is no number faults before the counter is touched.
bool SimMachine::loop(const DecodedLine &line, Var counted, std::int64_t &counter, std::int64_t &w,
                      std::string &fault)
{
    std::int32_t digit = 0;
    if (!readNumber(line, DecodedLine::LoopTarget, digit, fault))
        return false;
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
