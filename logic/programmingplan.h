#pragma once

// The plan of a programming run: the line changes and pauses that enter a listing into the
// controller by pressing its buttons, per transfer speed. The controller takes programming
// mode when S2 is held while Reset is released; each code byte goes in as two nibbles, command
// digit then value digit, each as (digit + 1) presses of S1; S2 steps from nibble to nibble
// and from byte to byte; after the last byte S2 is pressed once more and then Reset.

#include "logic/instructionset.h"
#include "logic/timing.h"
#include "logic/translated.h"

#include <vector>

namespace qeb {

// The controller's three buttons as the lines of the port they are wired to.
enum class ButtonLine { Reset, S1, S2 };

// Items of the transfer speed selector; the index is the stored speed setting.
// The selector shows them translated.
inline constexpr const char *kTransferSpeedItems[] = {
    QT_TRANSLATE_NOOP("qeb::TransferSpeed", "modern PC"),
    QT_TRANSLATE_NOOP("qeb::TransferSpeed", "mid Pentium (or virtual PC)"),
    QT_TRANSLATE_NOOP("qeb::TransferSpeed", "early Pentium"), QT_TRANSLATE_NOOP("qeb::TransferSpeed", "486'er")};

// 1 for "modern PC" up to 4 for "486'er"; 0 with no speed selected (index -1), which leaves
// only the fixed parts of the pauses.
int speedFactor(int speedIndex);

// Shortest durations of a run in milliseconds for a speed factor.
struct RunPauses
{
    Millis resetBeforeS2;  // Reset held before S2 is pressed
    Millis resetWithS2;    // S2 and Reset held together
    Millis s2AfterReset;   // S2 held after Reset is released
    Millis press;          // S1 or S2 held per press
    Millis afterS1;        // S1 released after each press
    Millis betweenNibbles; // after the S2 press between the nibbles
    Millis beforeCommand;  // before the command nibble of each code line
};
RunPauses runPauses(int factor);

// Which labels of the progress panel are red.
enum class Highlight {
    None,
    Wait,    // LWait, during the pause before each command nibble
    Command, // Label1 and LC, while a command nibble is entered
    Value,   // Label2 and LV, while a value nibble is entered
};

// One step of a run, in order.
struct RunStep
{
    enum class Kind {
        Switch,    // line on or off
        Pause,     // wait ms after the previous line change, never less
        BeginLine, // number: index of the code line now transferred
        Highlight, // highlight
        Digit,     // number: presses so far minus one, on the label of highlight
        Progress,  // one step further
        Finish,    // press Reset, close the port, show completion
    };
    Kind kind = Kind::Switch;
    ButtonLine line = ButtonLine::Reset;
    bool on = false;
    Millis ms = 0;
    int number = 0;
    Highlight highlight = Highlight::None;
};

// The steps that enter the code bytes at speed factor `factor`.
std::vector<RunStep> runPlan(const std::vector<LineCode> &codes, int factor);

} // namespace qeb
