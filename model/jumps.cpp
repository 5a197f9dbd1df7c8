#include "model/jumps.h"

#include "model/translated.h"

#include "model/instructionset.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>

namespace qeb {

namespace {

int commandOf(std::uint8_t code)
{
    return code >> 4;
}

int valueOf(std::uint8_t code)
{
    return code & 0xF;
}

// The lines an arrow passes, first and last.
int topOf(const JumpArrow &arrow)
{
    return std::min(arrow.from, arrow.target);
}

int bottomOf(const JumpArrow &arrow)
{
    return std::max(arrow.from, arrow.target);
}

// Arrows of one lane, which share no line: their first line mapped to their last.
class Lane
{
public:
    bool freeFor(int top, int bottom) const
    {
        // The arrow starting last at or above bottom is the one that ends lowest of them.
        auto after = m_spans.upper_bound(bottom);
        return after == m_spans.begin() || std::prev(after)->second < top;
    }
    void take(int top, int bottom) { m_spans.emplace(top, bottom); }

private:
    std::map<int, int> m_spans;
};

// Shorter spans first, each into the nearest lane free over its whole span.
void placeInLanes(std::vector<JumpArrow> &jumps)
{
    std::vector<std::size_t> bySpan;
    for (std::size_t i = 0; i < jumps.size(); ++i) {
        if (!jumps[i].outside)
            bySpan.push_back(i);
    }
    const auto span = [&jumps](std::size_t i) { return bottomOf(jumps[i]) - topOf(jumps[i]); };
    std::stable_sort(bySpan.begin(), bySpan.end(),
                     [&span](std::size_t a, std::size_t b) { return span(a) < span(b); });
    Lane lanes[kJumpLanes - 1];
    for (const std::size_t i : bySpan) {
        JumpArrow &jump = jumps[i];
        const int top = topOf(jump);
        const int bottom = bottomOf(jump);
        jump.lane = kJumpLanes - 1;
        for (int lane = 0; lane < kJumpLanes - 1; ++lane) {
            if (lanes[lane].freeFor(top, bottom)) {
                lanes[lane].take(top, bottom);
                jump.lane = lane;
                break;
            }
        }
    }
}

// The jump a line of jumpCode() `code` makes from `from` with `page` set, in a program of
// `count` lines; none for a line that is no jump.
std::optional<JumpArrow> jumpFrom(std::uint8_t code, int from, int page, int count)
{
    const int value = valueOf(code);
    int target = 0;
    switch (commandOf(code)) {
    case kCmdJumpBack:
        if (value == 0)
            return std::nullopt;
        target = from - value;
        break;
    case kCmdJump:
    case kCmdLoopC:
    case kCmdLoopD:
    case kCmdCall:
        target = page * kPageSize + value;
        break;
    default:
        return std::nullopt;
    }
    return JumpArrow{from, target, 0, code, target < 0 || target >= count};
}

} // namespace

std::optional<JumpArrow> JumpPass::at(int index)
{
    const int count = static_cast<int>(m_lines.size());
    if (index < 0 || index >= count)
        return std::nullopt;
    if (index != m_next)
        m_page.reset(); // not the next line: its page is looked for again
    m_next = index + 1;
    const std::uint8_t code = jumpCode(m_lines[static_cast<std::size_t>(index)]);
    if (commandOf(code) == kCmdPage) {
        m_page = valueOf(code);
        return std::nullopt;
    }
    if (code == 0)
        return std::nullopt;
    if (!m_page) {
        m_page = 0;
        for (int above = index - 1; above >= 0; --above) {
            const std::uint8_t before = jumpCode(m_lines[static_cast<std::size_t>(above)]);
            if (commandOf(before) == kCmdPage) {
                m_page = valueOf(before);
                break;
            }
        }
    }
    return jumpFrom(code, index, *m_page, count);
}

std::uint8_t jumpCode(const std::string &line)
{
    const LineCode code = decodeLine(line);
    if (!code.ok() || code.value < 0)
        return 0;
    switch (code.command) {
    case kCmdJumpBack:
        // Value 0 is the END line, not a jump.
        return code.value > 0 ? static_cast<std::uint8_t>(code.command * 16 + code.value) : 0;
    case kCmdPage:
    case kCmdJump:
    case kCmdLoopC:
    case kCmdLoopD:
    case kCmdCall:
        return static_cast<std::uint8_t>(code.command * 16 + code.value);
    default:
        return 0;
    }
}

std::vector<JumpArrow> jumpArrows(const std::vector<std::uint8_t> &codes)
{
    const int count = static_cast<int>(codes.size());
    std::vector<JumpArrow> jumps;
    int page = 0;
    for (int from = 0; from < count; ++from) {
        const std::uint8_t code = codes[static_cast<std::size_t>(from)];
        if (commandOf(code) == kCmdPage)
            page = valueOf(code);
        else if (const auto jump = jumpFrom(code, from, page, count))
            jumps.push_back(*jump);
    }
    placeInLanes(jumps);
    return jumps;
}

std::vector<JumpArrow> programJumps(const Lines &lines)
{
    std::vector<std::uint8_t> codes;
    codes.reserve(lines.size());
    for (const std::string &line : lines)
        codes.push_back(jumpCode(line));
    return jumpArrows(codes);
}

namespace {

// The target as the listing writes addresses; one before the first line is "-01".
std::string targetText(int target)
{
    return target < 0 ? "-" + addressText(-target) : addressText(target);
}

} // namespace

std::string outsideJumpWarning(const JumpArrow &jump)
{
    return translated(
        "qeb::Jumps",
        QT_TRANSLATE_NOOP("qeb::Jumps", "%1 at %2 leads to address %3, outside the program"),
        {mnemonic(commandOf(jump.code), valueOf(jump.code), EditOp::Add), addressText(jump.from),
         targetText(jump.target)});
}

std::string outsideJumpProblem(const JumpArrow &jump)
{
    return translated(
        "qeb::Jumps",
        QT_TRANSLATE_NOOP("qeb::Jumps", "jump leads to address %1, outside the program"),
        {targetText(jump.target)});
}

} // namespace qeb
