/*
 * Checks two schedulers that run a callback at a deadline in milliseconds. The virtual one moves
 * its clock only when told to, so its results are exact; the Qt one runs on real time inside an
 * event loop, so only a lower bound is tested. Both are driven by callbacks that schedule their
 * own successor.
 */
#include "core/qtscheduler.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <vector>

namespace qeb {
namespace {

TEST(VirtualScheduler, RunsChainedCallbacksAtTheirDeadlines)
{
    VirtualScheduler scheduler;
    std::vector<Millis> seen;
    // A named std::function, because the callback has to refer to itself to be scheduled again.
    std::function<void()> tick = [&] {
        seen.push_back(scheduler.now());
        if (seen.size() < 3)
            scheduler.callAt(scheduler.now() + 100, tick);
    };
    scheduler.callAt(50, tick);
    EXPECT_EQ(scheduler.advanceBy(40), 0);
    EXPECT_EQ(scheduler.now(), 40);
    // From 40 to 160 the deadlines 50 and 150 fall due, the second set only while the first runs;
    // 250 is left for runUntil.
    EXPECT_EQ(scheduler.advanceBy(120), 2);
    EXPECT_EQ(scheduler.now(), 160);
    EXPECT_EQ(scheduler.runUntil(), 1);
    EXPECT_EQ(seen, (std::vector<Millis>{50, 150, 250}));
    EXPECT_FALSE(scheduler.pending());
}

TEST(VirtualScheduler, CancelDropsThePendingCallback)
{
    VirtualScheduler scheduler;
    bool ran = false;
    scheduler.callAt(10, [&] { ran = true; });
    scheduler.cancel();
    scheduler.runUntil();
    EXPECT_FALSE(ran);
}

// Real pauses are never shorter than asked for.
TEST(QtScheduler, NeverFiresBeforeTheDeadline)
{
    QtScheduler scheduler;
    QEventLoop loop;
    std::vector<Millis> lateness;
    Millis deadline = scheduler.now();
    std::function<void()> tick = [&] {
        lateness.push_back(scheduler.now() - deadline);
        if (lateness.size() == 5) {
            loop.quit();
            return;
        }
        // Counts from the previous deadline, not from now, so lateness does not add up.
        deadline += 7;
        scheduler.callAt(deadline, tick);
    };
    deadline += 7;
    scheduler.callAt(deadline, tick);
    loop.exec();
    for (Millis late : lateness)
        EXPECT_GE(late, 0);
}

} // namespace
} // namespace qeb
