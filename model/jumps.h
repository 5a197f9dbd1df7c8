#pragma once

// Where the relative jumps ("Jump -") of a listing lead, for the arrows beside the listing and
// for the check of a program file.

#include "model/listing.h"

#include <string>
#include <vector>

namespace qeb {

// A relative jump: from its line back to its target line.
struct JumpArrow
{
    int from = 0;
    // The line it leads to; negative for a jump back past the first line.
    int target = 0;
    // Column beside the listing, 0 next to the text: arrows whose spans share a line get
    // different lanes, so a loop inside a loop runs nearer the text than the loop around it.
    int lane = 0;

    bool outside() const { return target < 0; }
    bool operator==(const JumpArrow &other) const
    {
        return from == other.from && target == other.target && lane == other.lane;
    }
};

// The relative jumps of the listing in line order, read from the code bytes (what the
// controller runs). The END line and lines whose code byte does not decode are no jumps.
std::vector<JumpArrow> relativeJumps(const Lines &lines);

// "Jump -4 at 02 leads to line -2, outside the program"
std::string outsideJumpWarning(const JumpArrow &jump);

// The message of a program check: "jump leads to line -2, outside the program".
std::string outsideJumpProblem(const JumpArrow &jump);

} // namespace qeb
