/*
 * Moves one selected line up or down by a row and expects the selection to follow it. Each case
 * runs twice, on plain lines and on a ListingDocument, so both forms have to keep the same rule.
 */
#include "logic/listmoves.h"
#include "logic/listingdocument.h"

#include <gtest/gtest.h>

namespace qeb {
namespace {

TEST(ListMoves, MoveTheSelectedLineAndItsSelectionWithinTheListing)
{
    struct Case
    {
        bool up;
        int selected;
        Lines expected;
        int expectedSelected;
    };
    // At the first row going up, at the last row going down, and with -1 for no selection, both
    // the lines and the selection stay as they are.
    const Case cases[] = {
        {true, 1, {"b", "a", "c"}, 0},   {true, 0, {"a", "b", "c"}, 0},
        {true, -1, {"a", "b", "c"}, -1}, {false, 1, {"a", "c", "b"}, 2},
        {false, 2, {"a", "b", "c"}, 2},  {false, -1, {"a", "b", "c"}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.up ? "up from " : "down from ") << c.selected);
        Lines lines = {"a", "b", "c"};
        int selected = c.selected;
        if (c.up)
            MoveItemUp(lines, selected);
        else
            MoveItemDown(lines, selected);
        EXPECT_EQ(lines, c.expected);
        EXPECT_EQ(selected, c.expectedSelected);

        // The listing document moves its lines by the same rule.
        ListingDocument document;
        document.load({"a", "b", "c"});
        selected = c.selected;
        if (c.up)
            MoveItemUp(document, selected);
        else
            MoveItemDown(document, selected);
        EXPECT_EQ(document.lines(), c.expected);
        EXPECT_EQ(selected, c.expectedSelected);
    }
}

} // namespace
} // namespace qeb
