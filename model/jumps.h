#pragma once

// Where the jumps of a listing lead, for the arrows beside the listing and for the check of a
// program file: the relative jumps ("Jump -"), and the jumps, calls and counter loops that go
// to an address in the page last set ("Jump", "Call", "C *", "D *").

#include "model/listing.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qeb {

// Lanes beside the listing; arrows nested deeper than this share the outermost lane.
inline constexpr int kJumpLanes = 4;

// A jump from its line to its target line.
struct JumpArrow
{
    int from = 0;
    // The line it leads to; may lie before the first line or after the last.
    int target = 0;
    // Column beside the listing, 0 next to the text: arrows whose spans share a line get
    // different lanes, so a loop inside a loop runs nearer the text than the loop around it.
    // Arrows nested deeper than kJumpLanes share lane kJumpLanes - 1.
    int lane = 0;
    // The code byte of the jump's line (command and value), which names the jump.
    std::uint8_t code = 0;
    // The target is no line of the program.
    bool outside = false;

    bool operator==(const JumpArrow &other) const
    {
        return from == other.from && target == other.target && lane == other.lane;
    }
};

// What a line means to the jumps: its code byte when the line is a jump, a call, a counter
// loop or a Page line, else 0. Only the code byte digits count (what the controller runs);
// the END line and lines whose code byte does not decode are no jumps.
std::uint8_t jumpCode(const std::string &line);

// The jumps of the lines, given as their jumpCode()s, in line order. A Jump, Call, C * or
// D * goes to the page set by the nearest Page line above it (page 0 before any), as the
// Page line is meant to stand just before the jump. Linear in the lines plus n log n in the
// jumps.
std::vector<JumpArrow> jumpArrows(const std::vector<std::uint8_t> &codes);

// The same, read from the lines.
std::vector<JumpArrow> programJumps(const Lines &lines);

// The jumps of lines read one after another, the page carried from line to line: a pass over
// many lines reads the lines above its first one at most once, so its cost grows with the lines
// asked for, not with the program.
class JumpPass
{
public:
    explicit JumpPass(const Lines &lines) : m_lines(lines) {}

    // The jump of the line at index (lane 0), with the page of the nearest Page line above it;
    // none when the line is no jump. Asking for the line after the last one asked for carries
    // the page on; any other line has it looked for again, up to the Page line above it.
    std::optional<JumpArrow> at(int index);

private:
    const Lines &m_lines;
    int m_next = 0;            // the line after the last one read
    std::optional<int> m_page; // the page set above m_next, once known
};

// "Jump -4 at 02 leads to address -02, outside the program"
std::string outsideJumpWarning(const JumpArrow &jump);

// The message of a program check: "jump leads to address -02, outside the program".
std::string outsideJumpProblem(const JumpArrow &jump);

} // namespace qeb
