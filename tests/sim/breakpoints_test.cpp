// Breakpoints belong to their lines: they are marks of the listing document's rows, which
// move with them (see the document's tests); the set toggles them and tells of changes.

#include "core/breakpoints.h"

#include <gtest/gtest.h>

namespace qeb {
namespace {

TEST(BreakpointSet, TogglesAndTellsOfChanges)
{
    ListingDocument document;
    document.load({"00  13  Port 3", "01  13  Port 3", "02  13  Port 3"});
    BreakpointSet set(document);
    int changed = 0;
    QObject::connect(&set, &BreakpointSet::changed, [&changed] { ++changed; });
    set.toggle(2);
    set.toggle(-1); // no line selected
    set.toggle(3);  // no such line
    EXPECT_TRUE(set.contains(2));
    EXPECT_EQ(set.rows(), std::vector<int>{2});
    // Another mark of the row is no breakpoint.
    document.setMarks(1, kFindingMark, true);
    EXPECT_FALSE(set.contains(1));
    set.toggle(2);
    EXPECT_TRUE(set.empty());
    set.clear();
    document.insert(0, "xx"); // nothing to move
    EXPECT_EQ(changed, 2);

    set.toggle(1);
    document.remove(1);
    EXPECT_TRUE(set.empty());
    EXPECT_EQ(changed, 4);
}

} // namespace
} // namespace qeb
