// Breakpoints belong to their lines: the set follows rows inserted, removed and moved.

#include "core/breakpoints.h"

#include <QStringListModel>

#include <gtest/gtest.h>

namespace qeb {
namespace {

TEST(BreakpointSet, FollowsTheRowsOfAModel)
{
    struct Case
    {
        const char *name;
        std::function<void(QStringListModel &)> change;
        std::vector<int> after; // breakpoints were on rows 1, 3 and 5 of rows 0..6
    };
    const Case cases[] = {
        {"insert before all", [](QStringListModel &m) { m.insertRows(0, 2); }, {3, 5, 7}},
        {"insert between", [](QStringListModel &m) { m.insertRows(2, 1); }, {1, 4, 6}},
        {"insert at a marked row", [](QStringListModel &m) { m.insertRows(3, 1); }, {1, 4, 6}},
        {"append", [](QStringListModel &m) { m.insertRows(7, 3); }, {1, 3, 5}},
        {"remove a marked row", [](QStringListModel &m) { m.removeRows(3, 1); }, {1, 4}},
        {"remove several", [](QStringListModel &m) { m.removeRows(0, 4); }, {1}},
        {"move a marked row down",
         [](QStringListModel &m) { m.moveRows({}, 3, 1, {}, 5); },
         {1, 4, 5}},
        {"move a marked row up", [](QStringListModel &m) { m.moveRows({}, 3, 1, {}, 2); }, {1, 2, 5}},
        {"move two rows to the top",
         [](QStringListModel &m) { m.moveRows({}, 4, 2, {}, 0); },
         {1, 3, 5}},
        {"move past a marked row",
         [](QStringListModel &m) { m.moveRows({}, 0, 1, {}, 2); },
         {0, 3, 5}},
        {"reset", [](QStringListModel &m) { m.setStringList({"x"}); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringListModel model(QStringList{"0", "1", "2", "3", "4", "5", "6"});
        BreakpointSet set;
        set.follow(&model);
        for (int row : {1, 3, 5})
            set.toggle(row);
        c.change(model);
        EXPECT_EQ(set.rows(), c.after);
    }
}

TEST(BreakpointSet, TogglesAndTellsOfChanges)
{
    BreakpointSet set;
    int changed = 0;
    QObject::connect(&set, &BreakpointSet::changed, [&changed] { ++changed; });
    set.toggle(2);
    set.toggle(-1); // no line selected
    EXPECT_TRUE(set.contains(2));
    set.toggle(2);
    EXPECT_TRUE(set.empty());
    set.clear();
    set.rowsInserted(0, 0); // nothing to move
    EXPECT_EQ(changed, 2);
}

} // namespace
} // namespace qeb
