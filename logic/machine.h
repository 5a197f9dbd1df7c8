#pragma once

// The simulated controller. It runs the mnemonic texts of a listing, never the code bytes,
// so a line's effect is whatever its text triggers. It never waits itself: a Wait line comes
// back to the caller as a duration, and faults come back as messages.

#include "logic/listing.h"
#include "logic/timing.h"

#include "logic/translated.h"

#include <array>
#include <cstdint>
#include <string>

namespace qeb {

// Read access to the lines of a listing, so the window's list and a file's lines run alike.
class ProgramLines
{
public:
    virtual ~ProgramLines() = default;
    virtual int count() const = 0;
    // 0 <= index < count()
    virtual std::string line(int index) const = 0;
};

// A listing held in memory.
class LinesView final : public ProgramLines
{
public:
    explicit LinesView(const Lines &lines) : m_lines(lines) {}
    int count() const override;
    std::string line(int index) const override;

private:
    const Lines &m_lines;
};

// The simulated inputs, read at the moment a line needs them.
class SimInputs
{
public:
    virtual ~SimInputs() = default;
    // Digital input k (0..3) is low: its box is checked.
    virtual bool inputLow(int k) const = 0;
    // Button S1 (k = 0) or S2 (k = 1) is pressed.
    virtual bool buttonPressed(int k) const = 0;
    // Analog input AD1 (k = 0) or AD2 (k = 1), 0..15.
    virtual int analogValue(int k) const = 0;
};

// Inputs held as plain values, for the command line and tests.
struct InputState final : SimInputs
{
    std::array<bool, 4> low{};
    std::array<bool, 2> pressed{};
    std::array<int, 2> analog{};

    bool inputLow(int k) const override { return low.at(static_cast<std::size_t>(k)); }
    bool buttonPressed(int k) const override { return pressed.at(static_cast<std::size_t>(k)); }
    int analogValue(int k) const override { return analog.at(static_cast<std::size_t>(k)); }
};

inline constexpr int kNoLink = -1;
inline constexpr int kInputCount = 4;
inline constexpr int kOutputCount = 4;
inline constexpr int kMaxLevel = 15;

// Colours as 0xRRGGBB.
inline constexpr std::uint32_t kLampOnColour = 0xFF0000;
inline constexpr std::uint32_t kLampOffColour = 0xC0C0C0;
// Colour of the PWM lamp for a level; levels below 1 show the lamp off.
std::uint32_t pwmColour(int level);

// One of A, B, C, D: its value, the input it stands for and the text the window shows.
struct SimVariable
{
    std::int32_t value = 0;
    int link = kNoLink;

    // The text the window shows: the number the last operation left, or the text of an
    // "A= " line. A number's digits are made when asked for, not by every line.
    std::string shown() const
    {
        return shownIsNumber ? std::to_string(shownNumber) : shownText;
    }
    void showNumber(std::int64_t number)
    {
        shownNumber = number;
        shownIsNumber = true;
    }
    void showText(const std::string &text, std::size_t from)
    {
        shownText.assign(text, from, std::string::npos);
        shownIsNumber = false;
    }

    std::int64_t shownNumber = 0;
    bool shownIsNumber = true;
    std::string shownText;
};

bool operator==(const SimVariable &a, const SimVariable &b);

enum class StepOutcome {
    Executed,
    FetchFailed, // PC outside the listing: nothing changed
    Fault,       // the line was abandoned at the faulting rule; PC not advanced
};

struct StepResult
{
    StepOutcome outcome = StepOutcome::Executed;
    Millis wait = 0;   // real-time pause the line asks for
    std::string fault; // message of a fault
};

// Fault messages besides the one of a value text that is not a number, in English; the
// machine reports them translated.
inline constexpr const char *kDivisionByZero =
    QT_TRANSLATE_NOOP("qeb::SimMachine", "Division by zero");
inline constexpr const char *kInvalidFloatOperation =
    QT_TRANSLATE_NOOP("qeb::SimMachine", "Invalid floating point operation");
std::string pwmLevelMessage(std::int64_t level);

// A line's mnemonic with the rules its keywords trigger and their operands read once, so a
// line run many times costs no text work after its first run.
struct DecodedLine
{
    enum Rule {
        EndLine, JumpBack, SetA, FromA, ToA, PortRule, WaitRule, PageRule,
        JumpRule, CallRule, ReturnRule, CLoop, DLoop, SkipRule,
        // As the value of `only`: more than one rule, or none.
        SeveralRules,
    };
    // The numbers the rules read, each from its own place in the text.
    enum Operand {
        SetAValue, JumpBackCount, PortValue, WaitCount, PageValue, Target, LoopTarget,
        OperandCount,
    };
    // What "...=A" does; None for a text it does not know.
    enum class FromAOp : std::uint8_t { None, ToB, ToC, ToD, Out, Pwm, OutBit };
    // What "A=..." computes; None for a text it does not know (A's value and text are still
    // set anew).
    enum class ToAOp : std::uint8_t {
        None, FromB, FromC, FromD, Din, Inp, AD1, AD2,
        Inc, Dec, Add, Sub, Mul, Div, And, Or, Xor, Not,
    };
    // The condition of "Skip if"; None never skips.
    enum class SkipOp : std::uint8_t { None, Greater, Less, Equal, DinIs, ButtonIs };

    // A line not decoded yet (decoded is false).
    DecodedLine() = default;
    explicit DecodedLine(std::string mnemonic);
    bool has(Rule rule) const { return (rules >> rule) & 1u; }
    // Whether the operand's text is a number; running a rule whose operand is none is a fault.
    bool isNumber(Operand operand) const { return (numeric >> operand) & 1u; }
    // The text an operand is read from, as a fault message quotes it.
    std::string operandText(Operand operand) const;

    std::string text;
    bool decoded = false;
    std::uint32_t rules = 0;
    // The one rule that applies, if only one does: most lines run it without asking for
    // every other.
    Rule only = SeveralRules;
    // The operands of the rules that apply, and which of them are numbers (a bit each).
    std::array<std::int32_t, OperandCount> values{};
    std::uint8_t numeric = 0;
    bool waitInMillis = false;
    FromAOp fromA = FromAOp::None;
    ToAOp toA = ToAOp::None;
    SkipOp skip = SkipOp::None;
    // The output of FromAOp::OutBit, the input of ToAOp::Inp and SkipOp::DinIs, the button
    // (0 for S1) of SkipOp::ButtonIs.
    std::int8_t fromABit = 0;
    std::int8_t toAInput = 0;
    std::int8_t skipWhich = 0;
    // SkipOp::DinIs and ButtonIs skip when the input is low (the button pressed) and this is
    // true, or when it is high (released) and this is false.
    bool skipWhenLow = false;
};

// Lines executed directly one after the other (SimMachine::runDecoded), and what they took.
struct DirectRun
{
    enum class Stop {
        Count,   // the lines asked for ran
        End,     // the last line was passed
        Outside, // PC lies outside the listing
        Fault,   // a line faulted: result.fault says why
        Undecoded, // the line at PC is not decoded yet
    };
    std::int64_t count = 0;  // lines asked for
    std::int64_t lines = 0;  // lines executed, a faulting one included
    Millis simulated = 0;    // kLineTime for each line plus its wait
    Millis waitStart = 0;    // when the last line's wait began in simulated time
    Millis lastWait = 0;     // the wait the last line asked for
    int shown = -1;          // the last line executed without a fault
    StepResult result;
};

// Simulated time every executed line takes before its changes show: a nominal step, so that
// no two lines share an instant and each change appears in the order the lines made it.
inline constexpr Millis kLineTime = 1;

// The controller's state and the execution of one line.
class SimMachine
{
public:
    enum Var { A, B, C, D };

    // Page 0 and the four variables 0, unlinked, shown as "0".
    void DoVarReset();
    // Both loop counters inactive.
    void resetLoops();
    void switchOutputsOff();
    // PC and R to 0, N := lineCount.
    void beginRun(int lineCount);

    StepResult step(const ProgramLines &lines, const SimInputs &inputs);
    // step() with the line at PC already fetched and decoded; PC lies within the listing
    // (0 <= pc() < lineCount()).
    StepResult execute(const DecodedLine &line, const SimInputs &inputs);
    // The same into result, whose fault keeps its storage from line to line; the fault is
    // set only when the outcome is a fault.
    void execute(const DecodedLine &line, const SimInputs &inputs, StepResult &result);
    // Executes the decoded lines (one for each line of the run) from PC on, until run.count
    // lines ran or a Stop says why not; adds to run's counts and times.
    DirectRun::Stop runDecoded(const DecodedLine *lines, const SimInputs &inputs, DirectRun &run);
    // The last line has been passed: the program has ended.
    bool atEnd() const { return m_pc == m_lineCount; }

    // Recomputes the input value text after an input changed (and Din while A is unlinked).
    void refreshInputValue(const SimInputs &inputs);

    const SimVariable &variable(Var v) const { return m_vars.at(v); }
    int din() const { return m_din; }
    const std::string &inputValueText() const { return m_inputValueText; }
    std::int32_t page() const { return m_page; }
    std::int64_t pc() const { return m_pc; }
    std::int64_t returnIndex() const { return m_return; }
    std::int64_t cLoopCounter() const { return m_cLoop; }
    std::int64_t dLoopCounter() const { return m_dLoop; }
    int lineCount() const { return m_lineCount; }
    bool output(int k) const { return m_outputs.at(static_cast<std::size_t>(k)); }
    std::int32_t pwmLevel() const { return m_pwm; }

    // Every element of the state, Din and the input value text included.
    friend bool operator==(const SimMachine &a, const SimMachine &b);

private:
    // execute(), inlined where lines run directly.
    void carryOut(const DecodedLine &line, const SimInputs &inputs, StepResult &result);
    // Carries out one rule of line; false, with result's fault set, when the line is to be
    // abandoned. w is the index the next line follows.
    bool apply(DecodedLine::Rule rule, const DecodedLine &line, const SimInputs &inputs,
               std::int64_t &w, StepResult &result);
    // Each returns false and sets fault when the line is to be abandoned.
    bool DoVarA(const DecodedLine &line, std::string &fault);
    bool DoXA(const DecodedLine &line, const SimInputs &inputs, std::string &fault);
    bool DoAX(const DecodedLine &line, const SimInputs &inputs, std::string &fault);
    // Sets the lamps to number's four binary digits, less A's input correction.
    void Port(std::int64_t number, const SimInputs &inputs);
    bool PWM(std::int64_t level, std::string &fault);
    int SkipIf(const DecodedLine &line, const SimInputs &inputs) const;
    bool Jump2(const DecodedLine &line, std::int64_t &w, std::string &fault) const;
    bool Call(const DecodedLine &line, std::int64_t &w, std::string &fault) const;
    bool CMal(const DecodedLine &line, std::int64_t &w, std::string &fault);
    bool DMal(const DecodedLine &line, std::int64_t &w, std::string &fault);
    bool loop(const DecodedLine &line, Var counted, std::int64_t &counter, std::int64_t &w,
              std::string &fault);
    std::int64_t correction(const SimVariable &v, const SimInputs &inputs) const;
    std::int64_t pageTarget(std::int32_t digit) const;

    std::array<SimVariable, 4> m_vars{};
    int m_din = 15;
    std::string m_inputValueText = "15";
    std::int32_t m_page = 0;
    std::int64_t m_pc = 0;
    std::int64_t m_return = 0;
    std::int64_t m_cLoop = -1;
    std::int64_t m_dLoop = -1;
    int m_lineCount = 0;
    std::array<bool, kOutputCount> m_outputs{};
    std::int32_t m_pwm = 0;
};

} // namespace qeb
