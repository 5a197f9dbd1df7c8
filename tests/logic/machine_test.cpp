// The simulated controller, run on small programs written as mnemonics.

#include "logic/machine.h"

#include <gtest/gtest.h>

#include <climits>

namespace qeb {
namespace {

// How a trial stopped: the program ran to its end, a line could not be fetched, a line failed, or
// the steps given ran out.
enum class End { Program, JumpNotPossible, Fault, StepLimit };

struct Trial
{
    SimMachine machine;
    std::vector<std::int64_t> trace; // indices of the executed lines
    // Stays as it is when the loop in run finishes without returning, which is how an endless
    // program is recognised.
    End end = End::StepLimit;
    std::string fault;
    Millis waited = 0;
};

// Code lines whose mnemonic is the given text; the machine never reads the first eight
// characters, so they only need to be there.
Lines program(const std::vector<std::string> &mnemonics)
{
    Lines lines;
    for (const auto &text : mnemonics)
        lines.push_back("00  00  " + text);
    return lines;
}

// A run as the window starts it, right after the window was shown.
void run(Trial &r, const Lines &lines, const InputState &inputs, int maxSteps)
{
    // DoVarReset leaves the loop counters alone, so resetLoops is needed as well for a start that
    // owes nothing to an earlier run. beginRun gets the number of lines.
    r.machine.DoVarReset();
    r.machine.resetLoops();
    r.machine.beginRun(static_cast<int>(lines.size()));
    const LinesView view(lines);
    for (int step = 0; step < maxSteps; ++step) {
        // Read before the step, because an executed line moves the PC on to the next one.
        const std::int64_t pc = r.machine.pc();
        const StepResult result = r.machine.step(view, inputs);
        // Nothing was executed, so the index that could not be fetched stays out of the trace.
        if (result.outcome == StepOutcome::FetchFailed) {
            r.end = End::JumpNotPossible;
            return;
        }
        // A line that fails is still recorded, but the return below skips its wait.
        r.trace.push_back(pc);
        if (result.outcome == StepOutcome::Fault) {
            r.end = End::Fault;
            r.fault = result.fault;
            return;
        }
        r.waited += result.wait;
        // Asked only after a step. An empty listing therefore ends as a failed fetch, although its
        // PC already equals the number of lines.
        if (r.machine.atEnd()) {
            r.end = End::Program;
            return;
        }
    }
}

Trial run(const std::vector<std::string> &mnemonics, const InputState &inputs = {},
          int maxSteps = 200)
{
    // A new machine for each call, so lamps, PWM level and loop counters cannot leak from one case
    // into the next.
    Trial r;
    run(r, program(mnemonics), inputs, maxSteps);
    return r;
}

InputState lowInputs(std::initializer_list<int> low)
{
    // Inputs not named stay high: an unchecked box reads as 1, and with none checked the four
    // inputs give 15.
    InputState inputs;
    for (int k : low)
        inputs.low[static_cast<std::size_t>(k)] = true;
    return inputs;
}

std::string lamps(const SimMachine &m)
{
    std::string text;
    // The highest output comes first, so the text reads as a binary number: "0101" is 5, with
    // output 0 at the right.
    for (int k = kOutputCount - 1; k >= 0; --k)
        text += m.output(k) ? '1' : '0';
    return text;
}

// Enough steps to reach the end, or exactly the trace when the run goes on for ever.
int stepsFor(const std::vector<std::int64_t> &trace, End end)
{
    return end == End::StepLimit ? static_cast<int>(trace.size()) : 200;
}

// Loads B with b and then A with a.
std::vector<std::string> withAB(std::int64_t a, std::int64_t b, const std::string &operation)
{
    return {"A= " + std::to_string(b), "...=A B=A", "A= " + std::to_string(a), operation};
}

TEST(SimMachine, ArithmeticKeepsToTheControllersLimits)
{
    // Kept in strings that outlive the table, because the cases point into them with c_str().
    const std::string kMin = std::to_string(INT32_MIN);
    const std::string kMax = std::to_string(INT32_MAX);
    struct Case
    {
        std::vector<std::string> lines;
        std::int32_t value;
        // The text is checked apart from the value, since the two can differ: "A= +07" has the
        // value 7 and shows "+07".
        const char *shown;
    };
    // A result above 15 becomes 0 and does not wrap: 9 + 9 = 18 gives 0, not 2. Results below 0
    // are kept, so 3 - 5 stays -2, down to the lowest 32-bit number, where they stop. The product
    // of two lowest numbers, or the lowest divided by -1, lies above 15 and so gives 0. A plain
    // "A= 100" is not an A=... line and keeps its 100.
    const Case cases[] = {
        {{"A= 0", "A=... A=A-1"}, -1, "-1"},
        {{"A= 0", "A=... A=A-1", "A=... A=NOT A"}, 15, "15"},
        {{"A= 15", "A=... A=A+1"}, 0, "0"},
        {withAB(9, 9, "A=... A=A+B"), 0, "0"},
        {withAB(3, 5, "A=... A=A*B"), 15, "15"},
        {withAB(4, 5, "A=... A=A*B"), 0, "0"},
        {withAB(3, 5, "A=... A=A-B"), -2, "-2"},
        // Division rounds to nearest, a half to the even neighbour.
        {withAB(7, 2, "A=... A=A/B"), 4, "4"},
        {withAB(5, 2, "A=... A=A/B"), 2, "2"},
        {withAB(1, 2, "A=... A=A/B"), 0, "0"},
        {withAB(-5, 2, "A=... A=A/B"), -2, "-2"},
        {withAB(-7, 2, "A=... A=A/B"), -4, "-4"},
        {withAB(10, 3, "A=... A=A AND B"), 2, "2"},
        {withAB(10, 3, "A=... A=A OR B"), 11, "11"},
        {withAB(10, 3, "A=... A=A XOR B"), 9, "9"},
        {{"A= 10", "A=... A=NOT A"}, 5, "5"},
        // Operands below 0 have no bits set, those of 15 and more all four.
        {withAB(-1, 15, "A=... A=A OR B"), 15, "15"},
        {withAB(-1, 15, "A=... A=A AND B"), 0, "0"},
        {withAB(20, 3, "A=... A=A AND B"), 3, "3"},
        // The limit applies after every A=... line, whatever its value text.
        {{"A= 100", "A=... "}, 0, "0"},
        {{"A= 100", "A=... A=AD3"}, 0, "0"},
        {{"A= 100"}, 100, "100"},
        {{"A= +07"}, 7, "+07"},
        // Values from files reach the 32-bit ends without overflowing.
        {{"A= " + kMax, "A=... A=A+1"}, 0, "0"},
        {withAB(INT32_MAX, INT32_MAX, "A=... A=A+B"), 0, "0"},
        {withAB(INT32_MIN, INT32_MAX, "A=... A=A-B"), INT32_MIN, kMin.c_str()},
        {{"A= " + kMin, "A=... A=A-1"}, INT32_MIN, kMin.c_str()},
        {withAB(INT32_MIN, INT32_MIN, "A=... A=A*B"), 0, "0"},
        {withAB(INT32_MIN, -1, "A=... A=A/B"), 0, "0"},
        {withAB(INT32_MIN, 1, "A=... A=A/B"), INT32_MIN, kMin.c_str()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines.back());
        const Trial r = run(c.lines);
        // A fault or a missing line would leave A half computed, so the case stops here and prints
        // the message.
        ASSERT_EQ(r.end, End::Program) << r.fault;
        EXPECT_EQ(r.machine.variable(SimMachine::A).value, c.value);
        EXPECT_EQ(r.machine.variable(SimMachine::A).shown(), c.shown);
    }
}

TEST(SimMachine, FaultsAbandonTheLineWithoutAdvancing)
{
    struct Case
    {
        std::vector<std::string> lines;
        std::string fault;
    };
    // The quoted text shows what each rule cuts out before parsing: "Jump -x" reports only 'x',
    // while "C * y" keeps the blank before the y. Trailing blanks are refused, as in '5 '.
    // Dividing by 0 has two messages, one for a number other than 0 and one for 0 / 0.
    const Case cases[] = {
        {{"A= x"}, "'x' is not a valid integer value"},
        {{"A= 4294967296"}, "'4294967296' is not a valid integer value"},
        {{"A= "}, "'' is not a valid integer value"},
        {{"Port 5 "}, "'5 ' is not a valid integer value"},
        {{"Wait forever"}, "'' is not a valid integer value"},
        {{"Page seven"}, "'seven' is not a valid integer value"},
        {{"Jump G"}, "'G' is not a valid integer value"},
        {{"Jump -x"}, "'x' is not a valid integer value"},
        {{"C * y"}, "' y' is not a valid integer value"},
        {withAB(5, 0, "A=... A=A/B"), kDivisionByZero},
        {withAB(0, 0, "A=... A=A/B"), kInvalidFloatOperation},
        {{"A= 16", "...=A PWM=A"}, "PWM level 16 is out of range"},
        {{"A= 2147483647", "...=A PWM=A"}, "PWM level 2147483647 is out of range"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines.back());
        const Trial r = run(c.lines);
        ASSERT_EQ(r.end, End::Fault);
        EXPECT_EQ(r.fault, c.fault);
        // The failing line is the last one in each program, so a PC that had moved on would be one
        // higher.
        EXPECT_EQ(r.machine.pc(), static_cast<std::int64_t>(c.lines.size()) - 1);
    }
}

TEST(SimMachine, FaultKeepsTheEffectsOfEarlierRulesOnly)
{
    // A=A/B leaves A alone, "Call" sets R before its target fails to read, and a loop line
    // with a bad target leaves its counter inactive.
    Trial r = run({"A= 3", "Port 7", "Call x"});
    ASSERT_EQ(r.end, End::Fault);
    // R holds the index of the Call line itself, here 2; Return goes on from the line after it.
    EXPECT_EQ(r.machine.returnIndex(), 2);
    EXPECT_EQ(lamps(r.machine), "0111");
    EXPECT_EQ(r.machine.variable(SimMachine::A).value, 3);

    r = run({"A= 3", "...=A C=A", "C * x"});
    ASSERT_EQ(r.end, End::Fault);
    // -1 marks a counter that is not running. C is 3 by now, so a counter started before the
    // target was read would show here.
    EXPECT_EQ(r.machine.cLoopCounter(), -1);

    // The second level, 16, is refused, and the 6 set by the first PWM line has to survive.
    r = run({"A= 6", "...=A PWM=A", "A= 16", "...=A PWM=A"});
    ASSERT_EQ(r.end, End::Fault);
    EXPECT_EQ(r.machine.pwmLevel(), 6);
}

TEST(SimMachine, ControlFlowVisitsTheseLines)
{
    using T = std::vector<std::int64_t>;
    struct Case
    {
        const char *name;
        std::vector<std::string> lines;
        T trace;
        End end;
    };
    std::vector<std::string> page1Jump5(21, "Port 0");
    page1Jump5[0] = "Page 1";
    page1Jump5[1] = "Jump 5";
    // The target digit is hexadecimal: 16 + 10 = 26, the last of the 27 lines.
    std::vector<std::string> page1JumpA(27, "Port 0");
    page1JumpA[0] = "Page 1";
    page1JumpA[1] = "Jump A";
    page1JumpA[26] = "Jump END";
    std::vector<std::string> call3(10, "Port 0");
    call3[0] = "Jump 7";
    call3[3] = "Return ";
    call3[7] = "Call 3";
    call3[8] = "Jump END";
    const Case cases[] = {
        {"empty listing", {}, {}, End::JumpNotPossible},
        {"no keyword passes on", {"hello", "Port 1"}, {0, 1}, End::Program},
        {"skip if A=B at start", {"Skip if A=B", "Port 1", "Port 2"}, {0, 2}, End::Program},
        {"skip if A>B", {"Skip if A>B", "Port 1", "Port 2"}, {0, 1, 2}, End::Program},
        {"skip if A<B", {"Skip if A<B", "Port 1", "Port 2"}, {0, 1, 2}, End::Program},
        {"empty condition", {"Skip if ", "Port 1"}, {0, 1}, End::Program},
        {"skip over the last line", {"Port 1", "Skip if A=B"}, {0, 1}, End::JumpNotPossible},
        {"jump -4 from 4",
         {"Skip if A>B", "Port 1", "Port 2", "A= 1", "Jump -4"},
         {0, 1, 2, 3, 4, 0, 2, 3, 4, 0, 2},
         End::StepLimit},
        {"jump back past the top",
         {"Port 1", "Port 2", "Jump -4"},
         {0, 1, 2},
         End::JumpNotPossible},
        {"Jump END", {"Port 1", "Jump END", "Port 2"}, {0, 1}, End::Program},
        {"Jump - END", {"Jump - END", "Port 2"}, {0}, End::Program},
        {"page 1 jump 5 on 21 lines", page1Jump5, {0, 1}, End::Program},
        {"page 1 jump 5 on 20 lines",
         std::vector<std::string>(page1Jump5.begin(), page1Jump5.end() - 1),
         {0, 1},
         End::JumpNotPossible},
        {"page 1 jump A", page1JumpA, {0, 1, 26}, End::Program},
        {"call 3 from 7 and return", call3, {0, 7, 3, 8}, End::Program},
        {"return without call", {"Return ", "Port 1", "Jump END"}, {0, 1, 2}, End::Program},
        // The second Call overwrites R: the first Return goes back to the second caller.
        {"calls do not nest",
         {"Call 3", "Jump END", "Port 9", "Call 6", "Return ", "Port 9", "Return "},
         {0, 3, 6, 4, 4},
         End::StepLimit},
        {"wait and return in one text",
         {"Port 1", "Wait 5 ms Return", "Port 2"},
         {0, 1, 1, 1},
         End::StepLimit},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An endless program gets as many steps as the expected trace has entries, so the whole
        // trace can be compared.
        const Trial r = run(c.lines, {}, stepsFor(c.trace, c.end));
        EXPECT_EQ(r.trace, c.trace);
        EXPECT_EQ(r.end, c.end) << r.fault;
    }
}

TEST(SimMachine, CounterLoops)
{
    using T = std::vector<std::int64_t>;
    struct Case
    {
        const char *name;
        std::vector<std::string> lines;
        T trace;
        End end;
    };
    const Case cases[] = {
        {"C = 3 runs the body four times",
         {"A= 3", "...=A C=A", "Port 1", "C * 2", "Jump END"},
         {0, 1, 2, 3, 2, 3, 2, 3, 2, 3, 4},
         End::Program},
        {"D = 2",
         {"A= 2", "...=A D=A", "Port 1", "D * 2", "Jump END"},
         {0, 1, 2, 3, 2, 3, 2, 3, 4},
         End::Program},
        {"C = 0 falls through at once", {"Port 1", "C * 0", "Jump END"}, {0, 1, 2}, End::Program},
        // Reaching the loop again with C unchanged jumps as often again.
        {"loop entered twice",
         {"A= 1", "...=A C=A", "Port 1", "C * 2", "Skip if A=B", "Jump 7", "Jump END", "...=A B=A",
          "Jump -6"},
         {0, 1, 2, 3, 2, 3, 4, 5, 7, 8, 2, 3, 2, 3, 4, 6},
         End::Program},
        // Both C * lines share one counter: after the first pass the outer loop's jump uses
        // it up, and the inner loop falls through at once.
        {"shared counter",
         {"A= 1", "...=A C=A", "Port 1", "Port 2", "C * 3", "C * 2", "Jump END"},
         {0, 1, 2, 3, 4, 3, 4, 5, 2, 3, 4, 5},
         End::StepLimit},
        {"negative C loops for ever",
         {"A= 0", "A=... A=A-1", "...=A C=A", "Port 1", "C * 3"},
         {0, 1, 2, 3, 4, 3, 4, 3, 4, 3, 4},
         End::StepLimit},
        {"beyond the listing", {"A= 1", "...=A C=A", "C * 9"}, {0, 1, 2}, End::JumpNotPossible},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Trial r = run(c.lines, {}, stepsFor(c.trace, c.end));
        EXPECT_EQ(r.trace, c.trace);
        EXPECT_EQ(r.end, c.end) << r.fault;
    }
    // A negative count moves further from 0 with every jump.
    const Trial r = run({"A= 0", "A=... A=A-1", "...=A C=A", "C * 3"}, {}, 6);
    EXPECT_EQ(r.machine.cLoopCounter(), -4);
}

TEST(SimMachine, LoopCountersOutliveARunUntilReset)
{
    // A run stopped inside a loop leaves its counter; the next run continues with it.
    const Lines lines = program({"A= 5", "...=A C=A", "C * 2", "Jump END"});
    Trial r;
    run(r, lines, {}, 3);
    // The third step loaded the counter with 5 and took one off for the jump.
    EXPECT_EQ(r.machine.cLoopCounter(), 4);
    // resetLoops is left out here on purpose; calling it would start the loop afresh and hide the
    // counter that was carried over.
    r.machine.DoVarReset();
    r.machine.beginRun(static_cast<int>(lines.size()));
    const LinesView view(lines);
    const InputState none;
    for (int i = 0; i < 3; ++i)
        r.machine.step(view, none);
    EXPECT_EQ(r.machine.pc(), 2);
    // Had the second run loaded the counter from C = 5 again, it would stand at 4 and not at 3.
    EXPECT_EQ(r.machine.cLoopCounter(), 3);
    r.machine.resetLoops();
    EXPECT_EQ(r.machine.cLoopCounter(), -1);
    EXPECT_EQ(r.machine.dLoopCounter(), -1);
}

// "A.0=Inp.k" links A to input k and gives it the value 2 to the power k. The value stays the same
// while the input is low; only what A shows, and what goes to the outputs, is reduced by that
// amount.
TEST(SimMachine, LinkedInputsCorrectWhatIsShownAndOutput)
{
    struct Case
    {
        const char *name;
        std::vector<std::string> lines;
        InputState inputs;
        const char *shownA;
        const char *shownB;
        std::int32_t valueB;
        const char *lamps;
    };
    // With A linked to input 2 and the input low, A is 4 and shows 0. Adding 1 makes the value 5
    // and the text "1". "Port 15" is corrected in the same way: 15 - 4 = 11 lights "1011". "Out=A"
    // with a value below 0 switches all four lamps off.
    const Case cases[] = {
        {"input 1 high", {"A=... A.0=Inp.1"}, {}, "2", "0", 0, "0000"},
        {"input 1 low", {"A=... A.0=Inp.1"}, lowInputs({1}), "0", "0", 0, "0000"},
        {"arithmetic keeps the link",
         {"A=... A.0=Inp.2", "A=... A=A+1"},
         lowInputs({2}),
         "1",
         "0",
         0,
         "0000"},
        {"Port 15 less the correction",
         {"A=... A.0=Inp.2", "Port 15"},
         lowInputs({2}),
         "0",
         "0",
         0,
         "1011"},
        {"Port while the input is high", {"A=... A.0=Inp.2", "Port 15"}, {}, "4", "0", 0, "1111"},
        {"B=A copies value and shown text",
         {"A=... A.0=Inp.0", "...=A B=A"},
         {},
         "1",
         "1",
         1,
         "0000"},
        {"Out=A", {"A= 5", "...=A Out=A"}, {}, "5", "0", 0, "0101"},
        {"Out=A of a linked A",
         {"Port 15", "A=... A.0=Inp.3", "...=A Out=A"},
         lowInputs({3}),
         "0",
         "0",
         0,
         "0000"},
        {"Out=A below 0",
         {"Port 15", "A= 0", "A=... A=A-1", "...=A Out=A"},
         {},
         "-1",
         "0",
         0,
         "0000"},
        // Out0 lights only when exactly 1 remains.
        {"Port 16 and more", {"Port 31"}, {}, "0", "0", 0, "1110"},
        {"Port below 0", {"Port 15", "Port -3"}, {}, "0", "0", 0, "0000"},
        {"A.0=Inp.0 then Out.0=A.0 copies input 0, high",
         {"A=... A.0=Inp.0", "...=A Out.0=A.0"},
         {},
         "1",
         "0",
         0,
         "0001"},
        {"A.0=Inp.0 then Out.0=A.0 copies input 0, low",
         {"Port 1", "A=... A.0=Inp.0", "...=A Out.0=A.0"},
         lowInputs({0}),
         "0",
         "0",
         0,
         "0000"},
        {"Out.3=A.0", {"A= 3", "...=A Out.3=A.0", "...=A Out.1=A.0"}, {}, "3", "0", 0, "1010"},
        {"the copy shows what A showed", {"A= 07", "...=A B=A"}, {}, "07", "07", 7, "0000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Trial r = run(c.lines, c.inputs);
        ASSERT_EQ(r.end, End::Program) << r.fault;
        EXPECT_EQ(r.machine.variable(SimMachine::A).shown(), c.shownA);
        EXPECT_EQ(r.machine.variable(SimMachine::B).shown(), c.shownB);
        EXPECT_EQ(r.machine.variable(SimMachine::B).value, c.valueB);
        EXPECT_EQ(lamps(r.machine), c.lamps);
    }
    // "B=A" passes the link: B follows input 0 afterwards, and "A=B" brings it back.
    const Trial r = run({"A=... A.0=Inp.0", "...=A B=A", "A= 9", "A=... A=B"}, lowInputs({0}));
    EXPECT_EQ(r.machine.variable(SimMachine::B).link, 0);
    EXPECT_EQ(r.machine.variable(SimMachine::A).link, 0);
    // The value is 1 again after "A=B", and the low input 0 takes 1 off what is shown. Without the
    // link it would read "1".
    EXPECT_EQ(r.machine.variable(SimMachine::A).shown(), "0");
}

TEST(SimMachine, InputsAreReadWhenTheLineRuns)
{
    struct Case
    {
        const char *name;
        std::vector<std::string> lines;
        InputState inputs;
        std::int32_t a;
    };
    InputState analog;
    // Two different readings, so that mixing up the two analog inputs would be noticed.
    analog.analog = {9, 4};
    InputState pressed;
    // Only the first button is down. A pressed button reads as 0, so "S1=0" holds and "S2=0" does
    // not.
    pressed.pressed = {true, false};
    const Case cases[] = {
        {"Din with no box checked", {"A=... A=Din"}, {}, 15},
        {"Din with inputs 0 and 2 low", {"A=... A=Din"}, lowInputs({0, 2}), 10},
        {"AD1", {"A=... A=AD1"}, analog, 9},
        {"AD2", {"A=... A=AD2"}, analog, 4},
        // A skip sets A to 1 when it did not skip.
        {"Din.2=1 while high skips", {"Skip if Din.2=1", "A= 1"}, {}, 0},
        {"Din.2=1 while low", {"Skip if Din.2=1", "A= 1"}, lowInputs({2}), 1},
        {"Din.3=0 while low skips", {"Skip if Din.3=0", "A= 1"}, lowInputs({3}), 0},
        {"Din.3=0 while high", {"Skip if Din.3=0", "A= 1"}, {}, 1},
        {"S1=0 while pressed skips", {"Skip if S1=0", "A= 1"}, pressed, 0},
        {"S2=0 while released", {"Skip if S2=0", "A= 1"}, pressed, 1},
        {"S1=1 while pressed", {"Skip if S1=1", "A= 1"}, pressed, 1},
        {"S2=1 while released skips", {"Skip if S2=1", "A= 1"}, pressed, 0},
        {"unknown condition", {"Skip if S3=1", "A= 1"}, pressed, 1},
        // The comparison uses the value 2, not what the low input makes A show.
        {"A>B compares the value", {"A=... A.0=Inp.1", "Skip if A>B", "A= 1"}, lowInputs({1}), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Trial r = run(c.lines, c.inputs);
        ASSERT_EQ(r.end, End::Program) << r.fault;
        EXPECT_EQ(r.machine.variable(SimMachine::A).value, c.a);
    }
}

// While A has no link, the text and din both show the inputs as one number. With a link, din stays
// at 15 in these cases and the text shows a correction or 0.
TEST(SimMachine, InputValueTextFollowsTheLinkOfA)
{
    struct Case
    {
        const char *name;
        std::vector<std::string> lines;
        InputState inputs;
        const char *text;
        int din;
    };
    // Input 2 low gives 15 - 4 = 11. Linked to input 0, a low input k shows as minus 2 to the
    // power k, and of several the highest one counts: inputs 0 and 3 give -8, not -9.
    const Case cases[] = {
        {"unlinked", {}, lowInputs({2}), "11", 11},
        {"unlinked, all low", {}, lowInputs({0, 1, 2, 3}), "0", 0},
        {"linked to 0, input 1 low", {"A=... A.0=Inp.0"}, lowInputs({1}), "-2", 15},
        {"linked to 0, last low wins", {"A=... A.0=Inp.0"}, lowInputs({0, 3}), "-8", 15},
        {"linked to 0, none low", {"A=... A.0=Inp.0"}, {}, "0", 15},
        {"linked to 2", {"A=... A.0=Inp.2"}, lowInputs({0, 2}), "0", 15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Runs with all inputs high, only to set the link of A; the inputs of the case come in
        // with the refresh. The end of the run is not checked, since the unlinked cases use an
        // empty listing.
        Trial r = run(c.lines);
        r.machine.refreshInputValue(c.inputs);
        EXPECT_EQ(r.machine.inputValueText(), c.text);
        EXPECT_EQ(r.machine.din(), c.din);
    }
}

TEST(SimMachine, WaitDurations)
{
    // Negative times count as 0, and "sec" is read as seconds. The last case, the largest 32-bit
    // number of seconds, gives a product that needs 64 bits, so the multiplication must not be
    // done in 32.
    const std::pair<const char *, Millis> cases[] = {
        {"Wait 1 ms", 1},
        {"Wait 500 ms", 500},
        {"Wait 1 s", 1000},
        {"Wait 60 s", 60000},
        {"Wait -5 ms", 0},
        {"Wait 7 sec", 7000},
        {"Wait 2147483647 s", std::int64_t{INT32_MAX} * 1000},
    };
    for (const auto &[text, ms] : cases) {
        SCOPED_TRACE(text);
        const Trial r = run({text});
        ASSERT_EQ(r.end, End::Program) << r.fault;
        EXPECT_EQ(r.waited, ms);
    }
}

// The middle byte of the colour grows with the level: 6A for 1, DF for 12 and FF for 15. Level 0
// and anything below it give the colour of a lamp that is off.
TEST(SimMachine, PwmLevelAndColours)
{
    Trial r = run({"A= 12", "...=A PWM=A"});
    EXPECT_EQ(r.machine.pwmLevel(), 12);
    EXPECT_EQ(pwmColour(12), 0x00DF00u);
    r = run({"A= 0", "A=... A=A-1", "...=A PWM=A"});
    // -1 is accepted as a level, unlike 16, which is a fault.
    EXPECT_EQ(r.machine.pwmLevel(), -1);
    EXPECT_EQ(pwmColour(-1), kLampOffColour);
    EXPECT_EQ(pwmColour(0), kLampOffColour);
    EXPECT_EQ(pwmColour(1), 0x006A00u);
    EXPECT_EQ(pwmColour(15), 0x00FF00u);
}

TEST(SimMachine, RunStartResetsVariablesButNotLampsOrPwm)
{
    // Leaves something behind in each place a new start may or may not clear: D, the page, the
    // lamps and the PWM level.
    const Lines lines = program({"A= 9", "...=A D=A", "Page 3", "Port 5", "...=A PWM=A"});
    Trial r;
    run(r, lines, {}, 10);
    ASSERT_EQ(r.end, End::Program);
    // Only the reset and beginRun, with no step after them, so what is read below is the state a
    // run starts from.
    r.machine.DoVarReset();
    r.machine.beginRun(static_cast<int>(lines.size()));
    EXPECT_EQ(r.machine.page(), 0);
    EXPECT_EQ(r.machine.pc(), 0);
    EXPECT_EQ(r.machine.returnIndex(), 0);
    for (auto v : {SimMachine::A, SimMachine::B, SimMachine::C, SimMachine::D}) {
        EXPECT_EQ(r.machine.variable(v).value, 0);
        EXPECT_EQ(r.machine.variable(v).shown(), "0");
        EXPECT_EQ(r.machine.variable(v).link, kNoLink);
    }
    EXPECT_EQ(lamps(r.machine), "0101");
    EXPECT_EQ(r.machine.pwmLevel(), 9);
    // Affects the four lamps only; the PWM level is a separate output and keeps its 9.
    r.machine.switchOutputsOff();
    EXPECT_EQ(lamps(r.machine), "0000");
    EXPECT_EQ(r.machine.pwmLevel(), 9);
}

} // namespace
} // namespace qeb
