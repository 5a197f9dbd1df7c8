/*
 * Turns a recorded run into the text lines of a waveform dump. A table of wires pairs each
 * variable's declaration with a function that reads it from a sample. The same table drives the
 * declarations, the starting values and the later changes, so the three agree on order, width and
 * code. The samples are walked once, each compared with the one before it.
 */
#include "logic/vcd.h"

#include <functional>
#include <vector>

namespace qeb {
namespace {

constexpr int kPwmBits = 4;
constexpr int kPcBits = 8;

constexpr int kRegisterBits = 32;

// One dumped variable: its kind, name, width, identifier code and how it reads a sample.
struct Wire
{
    const char *type;
    std::string name;
    int width;
    std::string code;
    std::function<int(const TraceSample &)> value;
};

std::vector<Wire> wires()
{
    std::vector<Wire> result;
    char code = '!'; // identifier codes are printable characters from '!' on
    const auto add = [&](std::string name, int width, std::function<int(const TraceSample &)> f,
                         const char *type = "wire") {
        // Each call takes the next character, so the order of the calls below decides the codes:
        // out0 gets '!', the variable after it the double quote.
        result.push_back({type, std::move(name), width, std::string(1, code++), std::move(f)});
    };
    for (std::size_t k = 0; k < kOutputCount; ++k)
        add("out" + std::to_string(k), 1, [k](const TraceSample &s) { return s.outputs[k]; });
    add("pwm", kPwmBits, [](const TraceSample &s) { return s.pwm; });
    add("pc", kPcBits, [](const TraceSample &s) { return s.pc; });
    // Named for what 1 means: a checked input box (input low), a pressed button.
    for (std::size_t k = 0; k < kInputCount; ++k)
        add("in" + std::to_string(k) + "_checked", 1,
            [k](const TraceSample &s) { return s.inputsLow[k]; });
    for (std::size_t k = 0; k < 2; ++k)
        add("s" + std::to_string(k + 1) + "_pressed", 1,
            [k](const TraceSample &s) { return s.buttonsPressed[k]; });
    // At the full 32 bits a loop value of -1 is written as 32 ones, so it keeps its sign when read
    // as an integer.
    add("c_loop", kRegisterBits, [](const TraceSample &s) { return s.cLoop; }, "integer");
    add("d_loop", kRegisterBits, [](const TraceSample &s) { return s.dLoop; }, "integer");
    add("page", kRegisterBits, [](const TraceSample &s) { return s.page; }, "integer");
    add("ret", kPcBits, [](const TraceSample &s) { return s.returnIndex; });
    return result;
}

std::string valueChange(const Wire &wire, int value)
{
    // A single bit stands directly before its code, while a vector has a space between, as in 1!
    // and b0101 %.
    if (wire.width == 1)
        return (value != 0 ? "1" : "0") + wire.code;
    // Vectors keep their low bits: a level below 0 or a line beyond 255 wraps like the
    // register it stands for.
    std::string bits = "b";
    // The highest bit comes first. The cast lets a negative value shift as its two's complement
    // bits: at width 4, 5 gives 0101 and -1 gives 1111.
    for (int bit = wire.width - 1; bit >= 0; --bit)
        bits += ((static_cast<unsigned>(value) >> bit) & 1u) != 0 ? '1' : '0';
    return bits + " " + wire.code;
}

} // namespace

Lines vcdLines(const SimTrace &trace)
{
    const std::vector<Wire> all = wires();
    Lines lines = {"$version QEB Programmer $end",
                   "$comment Simulated time: every executed line takes " +
                       std::to_string(kLineTime) +
                       " ms, its changes show at the end of it, a Wait line's wait follows. "
                       "c_loop, d_loop -1: loop not counting. $end"};
    if (trace.dropped() > 0 && !trace.empty())
        lines.push_back("$comment The run's start lies beyond the trace's limit of " +
                        std::to_string(kTraceLimit) + " lines: this file holds it from " +
                        std::to_string(trace.front().time) + " ms on. $end");
    lines.insert(lines.end(), {"$timescale 1 ms $end", "$scope module qeb $end"});
    for (const Wire &wire : all)
        lines.push_back(std::string("$var ") + wire.type + " " + std::to_string(wire.width) +
                        " " + wire.code + " " + wire.name + " $end");
    lines.insert(lines.end(), {"$upscope $end", "$enddefinitions $end"});

    // An empty trace falls back to a default sample, so the dump still gets its header and a full
    // set of starting values.
    const TraceSample first = trace.empty() ? TraceSample{} : trace.front();
    lines.push_back("#" + std::to_string(first.time));
    lines.push_back("$dumpvars");
    for (const Wire &wire : all)
        lines.push_back(valueChange(wire, wire.value(first)));
    lines.push_back("$end");

    const TraceSample *previous = &first;
    Lines changes;
    for (std::size_t i = 1; i < trace.size(); ++i) {
        const TraceSample &sample = trace[i];
        changes.clear();
        for (const Wire &wire : all) {
            if (wire.value(sample) != wire.value(*previous))
                changes.push_back(valueChange(wire, wire.value(sample)));
        }
        previous = &sample;
        // A sample that leaves the dumped values alone gets no time mark either, so the marks may
        // skip times.
        if (changes.empty())
            continue;
        lines.push_back("#" + std::to_string(sample.time));
        lines.insert(lines.end(), changes.begin(), changes.end());
    }
    return lines;
}

} // namespace qeb
