/*
 * Runs a program on a simulated controller and prints one row per executed line, then how the run
 * ended. parse fills Options, then runSim builds the machine, a scheduler and the SimRun that
 * joins them. Two line hooks carry the work during the run: one counts the step and applies the
 * input changes due at it, the other adds up the waits, prints the row and enforces the step
 * limit. Both share the local step and index variables, so the hooks must be set before the run
 * starts. The way the run ended becomes the exit status.
 */
#include "app/qeb/cli.h"
#include "model/common.h"
#include "model/programfile.h"
#include "model/timing.h"
#include "sim/simrun.h"
#include "sim/vcd.h"

#include <QCoreApplication>

#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace qeb::cli {

namespace {

// These values are part of the command's interface and are listed in the help text below, so both
// must change together.
constexpr int kExitJumpFailed = 1;
constexpr int kExitFault = 3;
constexpr int kExitStepLimit = 4;
constexpr long long kDefaultMaxSteps = 100000;

// One input set by --set or --at: which box or analog input, and its value.
struct InputSetting
{
    std::string name;
    int value = 0;
};

// Reads a whole decimal number of at least min; nothing on any other text.
std::optional<long long> readCount(const std::string &text, long long min)
{
    // At most 18 digits are let through, and 999999999999999999 still fits in a long long, so
    // std::stoll below cannot throw. Signs and blanks are refused too, as they are not digits.
    if (text.empty() || text.size() > 18 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const long long value = std::stoll(text);
    if (value < min)
        return std::nullopt;
    return value;
}

// "NAME=V" with NAME one of In0..In3, S1, S2 (V 0 or 1) or AD1, AD2 (V 0..15).
std::optional<InputSetting> readSetting(const std::string &text)
{
    const auto equals = text.find('=');
    if (equals == std::string::npos)
        return std::nullopt;
    // For "AD1=12" the name is "AD1" and the text after the sign is "12". Names are compared
    // exactly, so "in0=1" is refused.
    InputSetting setting{text.substr(0, equals), 0};
    const bool analog = setting.name == "AD1" || setting.name == "AD2";
    const bool box = setting.name == "In0" || setting.name == "In1" || setting.name == "In2" ||
                     setting.name == "In3" || setting.name == "S1" || setting.name == "S2";
    if (!analog && !box)
        return std::nullopt;
    const auto value = readCount(text.substr(equals + 1), 0);
    // The upper limit depends on the kind of input: AD1=15 passes, while In0=2 gives nothing. The
    // check also makes the narrowing to int below harmless.
    if (!value || *value > (analog ? kMaxLevel : 1))
        return std::nullopt;
    setting.value = static_cast<int>(*value);
    return setting;
}

// Expects a setting that came through readSetting. The index is taken from the last character of
// the name, unchecked, so any other name could reach outside the arrays.
void apply(const InputSetting &setting, InputState &inputs)
{
    const char last = setting.name.back();
    // The In names count from 0, the S and AD names from 1: In2 gives '2' - '0' = 2, S2 gives '2'
    // - '1' = 1 and AD1 gives 0.
    const auto index = static_cast<std::size_t>(last - (setting.name[0] == 'I' ? '0' : '1'));
    if (setting.name[0] == 'I')
        inputs.low[index] = setting.value == 1;
    else if (setting.name[0] == 'S')
        inputs.pressed[index] = setting.value == 1;
    else
        inputs.analog[index] = setting.value;
}

// Pads to at least two digits: 10 becomes 0A, 255 becomes FF, and 256 stays 100.
std::string lineIndexText(int index)
{
    const std::string hex = QString::number(index, 16).toUpper().toStdString();
    return hex.size() < 2 ? "0" + hex : hex;
}

struct Options
{
    std::string file;
    InputState inputs;
    // Several inputs may change at one step, hence a multimap. Entries with equal keys keep the
    // order of the command line, so the last change of the same input wins.
    std::multimap<long long, InputSetting> changes; // by step number
    std::string vcd; // where to write the run as a Value Change Dump, if anywhere
    long long maxSteps = kDefaultMaxSteps;
    bool realtime = false;
    bool quiet = false;
};

// Parses the arguments; returns the usage error's exit status when they are wrong.
std::optional<int> parse(const Args &args, Options &options)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        const bool takesValue =
            arg == "--set" || arg == "--at" || arg == "--max-steps" || arg == "--vcd";
        if (takesValue && i + 1 >= args.size())
            return usageError("sim", "option '" + arg + "' needs a value");
        if (arg == "--set") {
            const auto setting = readSetting(args[++i]);
            // i already stands on the value here, so the message quotes the value and not the
            // option.
            if (!setting)
                return usageError("sim", "invalid input setting '" + args[i] + "'");
            // Applied at once, so a later --set of the same input overrides an earlier one.
            apply(*setting, options.inputs);
        } else if (arg == "--at") {
            const std::string &value = args[++i];
            const auto colon = value.find(':');
            // "5:S1=1" splits into step 5 and the setting S1=1. Without a colon substr takes the
            // whole text, and the setting stays empty, so the value is refused. Step 0 is refused
            // as well, because steps count from 1.
            const auto step = readCount(value.substr(0, colon), 1);
            const auto setting =
                colon == std::string::npos ? std::nullopt : readSetting(value.substr(colon + 1));
            if (!step || !setting)
                return usageError("sim", "invalid input change '" + value + "'");
            options.changes.emplace(*step, *setting);
        } else if (arg == "--max-steps") {
            const auto steps = readCount(args[++i], 1);
            if (!steps)
                return usageError("sim", "invalid step count '" + args[i] + "'");
            options.maxSteps = *steps;
        } else if (arg == "--vcd") {
            options.vcd = args[++i];
            if (options.vcd.empty())
                return usageError("sim", "option '--vcd' needs a file name");
        } else if (arg == "--real-time" || arg == "--realtime") {
            options.realtime = true;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (const auto error = takeFileOperand("sim", arg, options.file)) {
            // takeFileOperand has already printed the message; only the status is passed on.
            return error;
        }
    }
    if (options.file.empty())
        return usageError("sim", "missing FILE");
    return std::nullopt;
}

} // namespace

int runSim(const Args &args)
{
    Options options;
    if (const auto status = parse(args, options))
        return *status;
    Lines lines;
    if (!readProgramOrReport(options.file, lines))
        return kExitUsage;
    // A dump that cannot be written fails now, not after a run of hours.
    if (!options.vcd.empty()) {
        if (const auto error = writeTargetProblem(options.vcd)) {
            std::cerr << "qeb sim: " << *error << "\n";
            return kExitUsage;
        }
    }

    // The state of a run started right after the window is first shown.
    SimMachine machine;
    // Declared before run, and so destroyed after it, because run is built on the scheduler. The
    // same holds for machine.
    std::unique_ptr<Scheduler> scheduler;
    if (options.realtime)
        scheduler = std::make_unique<QtScheduler>();
    else
        scheduler = std::make_unique<VirtualScheduler>();
    SimRun run(machine, options.inputs, *scheduler);
    // Only a dump needs the trace, and nobody takes a line back here.
    run.setTracing(!options.vcd.empty());
    run.setSteppingBack(false);
    const LinesView view(lines);

    long long step = 0;
    Millis waited = 0;
    int index = 0;
    // Stays Aborted unless the ended signal brings another outcome, which leads to the step limit
    // status at the end.
    RunEnd end = RunEnd::Aborted;
    const auto executing = [&](int line) {
        // Counting comes before the lookup, so the first executed line is step 1 and a change
        // given for step 3 is applied as the third line comes up.
        ++step;
        index = line;
        const auto [first, last] = options.changes.equal_range(step);
        // Writes to the same options.inputs that was handed to run above.
        for (auto it = first; it != last; ++it)
            apply(it->second, options.inputs);
    };
    const auto stepped = [&](Millis wait) {
        waited = addMillis(waited, wait);
        if (!options.quiet) {
            std::cout << step << '\t' << lineIndexText(index);
            for (auto v : {SimMachine::A, SimMachine::B, SimMachine::C, SimMachine::D})
                std::cout << '\t' << machine.variable(v).shown;
            std::cout << '\t';
            // Counts down so that the highest output stands leftmost: with only Out0 and Out3 on,
            // the column reads 1001.
            for (int k = kOutputCount - 1; k >= 0; --k)
                std::cout << (machine.output(k) ? '1' : '0');
            std::cout << '\t' << machine.pwmLevel() << '\t' << waited << '\n';
            // In real time each row should appear as its line is executed; without waits, flushing
            // every row would only slow the run.
            if (options.realtime)
                std::cout.flush();
        }
        // A program that ends with the last allowed line has not been cut short.
        if (step >= options.maxSteps && !machine.atEnd())
            run.stop();
    };
    run.setLineHooks(executing, stepped);
    // Connected before run.start, so that an end during the start is noticed too.
    QObject::connect(&run, &SimRun::ended, [&](RunEnd how) {
        end = how;
        if (options.realtime)
            QCoreApplication::quit();
    });

    run.start(view);
    if (options.realtime) {
        // A quit before exec has no effect in Qt. If the run has already ended in start, entering
        // the event loop would wait for a quit that never comes.
        if (run.isRunning())
            QCoreApplication::exec();
    } else {
        // The cast fits because the scheduler was created as a VirtualScheduler whenever realtime
        // is off.
        static_cast<VirtualScheduler &>(*scheduler).runUntil();
    }

    std::cout << run.status().toStdString() << "\n";
    if (!options.vcd.empty()) {
        // A dump that fails here returns the usage status, whatever the outcome of the run; the
        // rows and the status line are already printed.
        if (const auto error = writeVcd(options.vcd, run.trace())) {
            std::cerr << "qeb sim: " << *error << "\n";
            return kExitUsage;
        }
        if (run.trace().dropped() > 0)
            std::cerr << "qeb sim: the dump holds the run from " << run.trace().front().time
                      << " ms on; the lines before are beyond its limit\n";
    }
    // Reaching the step limit calls run.stop, which leaves no program end, jump failure or fault
    // to report, so Aborted falls through to the last return.
    switch (end) {
    case RunEnd::Program:
        return kExitOk;
    case RunEnd::JumpNotPossible:
        return kExitJumpFailed;
    case RunEnd::Fault:
        return kExitFault;
    case RunEnd::Aborted:
        break;
    }
    return kExitStepLimit;
}

const Subcommand kSim = {
    "sim", "sim FILE [OPTIONS]", "run a program on the simulated controller",
    "Runs FILE on the simulated controller as the simulator window does, from the state\n"
    "the window has when it is first shown, and prints one line per executed line:\n"
    "step, line index (hex), the shown texts of A B C D, the lamps Out3..Out0, the PWM\n"
    "level and the total of the waits so far in ms, separated by tabs; then the status.\n\n"
    "  --set NAME=V          input at the start: In0..In3, S1, S2 with V 1 (checked: input\n"
    "                        low, button pressed) or 0; AD1, AD2 with V 0..15\n"
    "  --at STEP:NAME=V      change an input just before the STEP-th executed line\n"
    "  --max-steps N         end the run after N executed lines (default 100000)\n"
    "  --real-time           perform the waits and the 50 ms pause after every line\n"
    "  --quiet               print only the status\n"
    "  --vcd OUT.vcd         also write the run as a Value Change Dump for waveform viewers:\n"
    "                        time in ms of simulated time, every line taking 1 ms before its\n"
    "                        wait; out0..out3 (1 = on), pwm, pc, in0_checked..in3_checked,\n"
    "                        s1_pressed, s2_pressed, the loop counters c_loop and d_loop\n"
    "                        (-1 = not counting), page and the return line ret\n\n"
    "Exit status: 0 end of program, 1 jump not possible, 3 a line could not be executed,\n"
    "4 step limit reached, 2 usage error, unreadable file or unwritable dump (a dump that\n"
    "cannot be written is found before the run).\n",
    runSim};

} // namespace qeb::cli
