/*
 * Checks the two steps that place a dialog: centring it on the main window, then moving the result
 * so that it stays on the screen.
 */
#include "uicommon/placement.h"

#include <gtest/gtest.h>

namespace qeb {
namespace {

TEST(Placement, CentresOnTheMainWindowAndStaysOnItsScreen)
{
    const QRect screen(0, 0, 1280, 1024);
    const QSize about(584, 316);
    struct Case
    {
        const char *name;
        QRect main;
        QPoint topLeft;
    };
    // First case: (995 - 584) / 2 = 205 and (600 - 316) / 2 = 142, added to 300 and 200. In the
    // last case the centred position runs off the screen, so the limits 1280 - 584 = 696 and 1024
    // - 316 = 708 apply.
    const Case cases[] = {
        {"main window in the middle", QRect(300, 200, 995, 600), QPoint(505, 342)},
        {"main window at the top left", QRect(0, 0, 327, 400), QPoint(0, 42)},
        {"main window past the right edge", QRect(1100, 900, 327, 400), QPoint(696, 708)},
    };
    for (const auto &c : cases) {
        const QPoint centred = centredTopLeft(c.main, about);
        EXPECT_EQ(keptOnScreen(centred, about, screen), c.topLeft) << c.name;
    }
    // Larger than the screen: its top left corner stays visible.
    EXPECT_EQ(keptOnScreen(QPoint(-50, -50), QSize(2000, 2000), screen), QPoint(0, 0));
}

} // namespace
} // namespace qeb
