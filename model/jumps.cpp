#include "model/jumps.h"

#include "model/translated.h"

#include "model/instructionset.h"

#include <algorithm>

namespace qeb {

namespace {

bool sharesALine(const JumpArrow &a, const JumpArrow &b)
{
    return a.target <= b.from && b.target <= a.from;
}

} // namespace

std::vector<JumpArrow> relativeJumps(const Lines &lines)
{
    std::vector<JumpArrow> jumps;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineCode code = decodeLine(lines[i]);
        // Value 0 is the END line, not a jump.
        if (!code.ok() || code.command != kCmdJumpBack || code.value <= 0)
            continue;
        const int from = static_cast<int>(i);
        jumps.push_back({from, from - code.value, 0});
    }

    // Shorter spans first, each into the nearest lane free over its whole span.
    std::vector<JumpArrow *> bySpan;
    for (JumpArrow &jump : jumps) {
        if (!jump.outside())
            bySpan.push_back(&jump);
    }
    std::stable_sort(bySpan.begin(), bySpan.end(), [](const JumpArrow *a, const JumpArrow *b) {
        return a->from - a->target < b->from - b->target;
    });
    for (std::size_t i = 0; i < bySpan.size(); ++i) {
        std::vector<int> taken;
        for (std::size_t j = 0; j < i; ++j) {
            if (sharesALine(*bySpan[i], *bySpan[j]))
                taken.push_back(bySpan[j]->lane);
        }
        int lane = 0;
        while (std::find(taken.begin(), taken.end(), lane) != taken.end())
            ++lane;
        bySpan[i]->lane = lane;
    }
    return jumps;
}

std::string outsideJumpWarning(const JumpArrow &jump)
{
    return translated(
        "qeb::Jumps",
        QT_TRANSLATE_NOOP("qeb::Jumps", "%1 at %2 leads to line %3, outside the program"),
        {mnemonic(kCmdJumpBack, jump.from - jump.target, EditOp::Add), addressText(jump.from),
         std::to_string(jump.target)});
}

std::string outsideJumpProblem(const JumpArrow &jump)
{
    return translated("qeb::Jumps",
                      QT_TRANSLATE_NOOP("qeb::Jumps", "jump leads to line %1, outside the program"),
                      {std::to_string(jump.target)});
}

} // namespace qeb
