#include "uicommon/messages.h"

#include <gtest/gtest.h>

namespace qeb {
namespace {

struct PositionCase
{
    QRect active;
    QSize box;
    QPoint expected;
};

class CentredPosition : public ::testing::TestWithParam<PositionCase>
{
};

TEST_P(CentredPosition, CentresAndKeepsTheMargin)
{
    const PositionCase &c = GetParam();
    EXPECT_EQ(centredMessagePosition(c.active, c.box), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, CentredPosition,
    ::testing::Values(
        // plain centring
        PositionCase{QRect(100, 200, 400, 300), QSize(200, 100), QPoint(200, 300)},
        // half pixels round to the nearest, away from the window's corner
        PositionCase{QRect(100, 200, 401, 301), QSize(200, 100), QPoint(201, 301)},
        // a box bigger than a window near the corner stays 10 pixels in
        PositionCase{QRect(0, 0, 100, 80), QSize(300, 200), QPoint(10, 10)},
        // inside the screen but within the margin
        PositionCase{QRect(100, 2, 400, 50), QSize(200, 40), QPoint(200, 10)},
        // only the side that would leave the screen is moved
        PositionCase{QRect(500, 0, 400, 50), QSize(200, 100), QPoint(600, 10)},
        PositionCase{QRect(-50, 400, 100, 100), QSize(200, 50), QPoint(10, 425)}));

TEST(Messages, FileFiltersTurnIntoQtSyntax)
{
    EXPECT_EQ(qtFileFilter("QEB-Code|*.qeb"), "QEB-Code (*.qeb)");
    EXPECT_EQ(qtFileFilter("Text File|*.txt|All|*.a;*.b"), "Text File (*.txt);;All (*.a *.b)");
}

} // namespace
} // namespace qeb
