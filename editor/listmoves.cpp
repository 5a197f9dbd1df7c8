/*
 * Swaps the selected line with a neighbour in place, so the caller's index follows it.
 */
#include "editor/listmoves.h"

#include <utility>

namespace qeb {

void MoveItemUp(Lines &lines, int &selected)
{
    if (selected <= 0 || selected >= static_cast<int>(lines.size()))
        return;
    std::swap(lines[selected], lines[selected - 1]);
    --selected;
}

void MoveItemDown(Lines &lines, int &selected)
{
    // Needs its own test for -1: -1 + 1 is 0, below the size of any non-empty list.
    if (selected < 0 || selected + 1 >= static_cast<int>(lines.size()))
        return;
    std::swap(lines[selected], lines[selected + 1]);
    ++selected;
}

} // namespace qeb
