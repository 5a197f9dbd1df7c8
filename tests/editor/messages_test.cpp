#include "uicommon/messages.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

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

// Ended from outside, the program may have nobody to answer a box: none is shown, the text goes
// to stderr and the answer is the one that changes nothing.
TEST(Messages, UnattendedTheyAnswerAtOnceAndGoToStderr)
{
    // Should a box be shown after all, it is closed so that the test ends and fails.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    closer.start(2000);
    answerUnattended();
    testing::internal::CaptureStderr();
    const int save = ShowSoundMessage("Save changes?", "QEB Programmer", MsgKind::Confirmation,
                                      MbYes | MbNo | MbCancel);
    const int apply =
        ShowSoundMessage("Apply?", "RA QEB-Programmer", MsgKind::Information, MbYes | MbNo);
    const int notice = ShowSoundMessage("Done", "RA QEB-Programmer", MsgKind::Information, MbOK);
    ShowErrorBox("Cannot release S1 (DTR) on COM1");
    const std::string err = testing::internal::GetCapturedStderr();
    setUserDialogs(nullptr);
    EXPECT_EQ(save, kResultCancel);
    EXPECT_EQ(apply, kResultNo);
    EXPECT_EQ(notice, kResultOK);
    EXPECT_EQ(err,
              "QEB Programmer: Save changes?\nRA QEB-Programmer: Apply?\n"
              "RA QEB-Programmer: Done\nRA QEB-Programmer: Cannot release S1 (DTR) on COM1.\n");
}

} // namespace
} // namespace qeb
