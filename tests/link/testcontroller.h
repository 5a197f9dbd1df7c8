#pragma once

// A stand-in for the controller in programming mode, fed with the line changes a recording
// port saw. It takes programming mode when S2 is held while Reset is released, counts S1
// presses per nibble, steps with S2 and stops at Reset; it decodes the bytes it received and
// notes every press, release or pause shorter than the controller needs.

#include "core/recordingportlines.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace qeb::test {

// Shortest times the controller needs, in milliseconds.
struct ControllerTimes
{
    Millis resetBeforeS2;
    Millis resetWithS2;
    Millis s2AfterReset;
    Millis press;
    Millis afterS1;
    Millis betweenNibbles;
    Millis beforeCommand;
};

struct ControllerLog
{
    // Per byte: S1 presses minus one for the command nibble and the value nibble (-1: none).
    std::vector<std::pair<int, int>> bytes;
    std::vector<std::string> violations;
    bool ended = false;  // Reset pressed in programming mode
    bool closed = false; // the port was closed after that
    // Indexes of the events that released Reset while S2 was held: each puts the controller
    // into programming mode, whatever came before.
    std::vector<std::size_t> modeEntries;
};

ControllerLog replay(const std::vector<PortEvent> &events, const ControllerTimes &needs);

// Moments at which to cut a run short, taken from the record of the same run left to finish:
// before its first line change, right after every instant at which lines changed before the
// end, and in the middle of every pause between them.
std::vector<Millis> cutMoments(const std::vector<PortEvent> &completeRun);

// What a run cut short leaves on the port, all at the moment of the cut.
inline const std::vector<std::string> kCutShortTail = {"S1 off", "S2 off", "Reset on", "Reset off",
                                                       "close"};

} // namespace qeb::test

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
