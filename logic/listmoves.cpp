/*
 * Moves the selected line of a listing one place up or down, held either in a plain Lines
 * container or in a ListingDocument. The public functions only fix the direction; the target index
 * is computed in one place and written back to the selection, so the selection follows its line.
 */
#include "logic/listmoves.h"

#include "logic/listingdocument.h"

#include <utility>

namespace qeb {

namespace {

// Where the selected line of count lines goes one place up or down; itself when it stays.
int movedTo(int selected, int count, bool up)
{
    if (selected < 0 || selected >= count)
        return selected;
    const int to = up ? selected - 1 : selected + 1;
    // With 3 lines, moving index 2 down gives 3, which is out of range, so 2 comes back.
    return to >= 0 && to < count ? to : selected;
}

void moveItem(Lines &lines, int &selected, bool up)
{
    const int to = movedTo(selected, static_cast<int>(lines.size()), up);
    if (to != selected)
        std::swap(lines[static_cast<std::size_t>(selected)], lines[static_cast<std::size_t>(to)]);
    selected = to;
}

void moveItem(ListingDocument &document, int &selected, bool up)
{
    const int to = movedTo(selected, document.count(), up);
    document.move(selected, to);
    selected = to;
}

} // namespace

void MoveItemUp(Lines &lines, int &selected)
{
    moveItem(lines, selected, true);
}

void MoveItemUp(ListingDocument &document, int &selected)
{
    moveItem(document, selected, true);
}

void MoveItemDown(Lines &lines, int &selected)
{
    moveItem(lines, selected, false);
}

void MoveItemDown(ListingDocument &document, int &selected)
{
    moveItem(document, selected, false);
}

} // namespace qeb
