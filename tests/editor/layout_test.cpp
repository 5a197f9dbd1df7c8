// The main window's layout in both widths, with and without the help text, at the smallest
// and a generous height: nothing is cut off and nothing overlaps.

#include "tests/editor/form_fixture.h"
#include "tests/support/layoutcheck.h"

#include <QLayout>
#include <QPlainTextEdit>
#include <QToolButton>

namespace qeb::test {
namespace {

struct LayoutCase
{
    const char *name;
    bool wide;
    bool help;
    bool smallest;
};

class Layout : public FormTest, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(Layout, NothingIsCutOffOrOverlaps)
{
    const LayoutCase &c = GetParam();
    form.applyWindowWidth(c.wide);
    if (c.help) {
        form.Memo1->show();
        form.changeListingHeight(-kHelpPanelHeight);
    }
    form.resize(form.width(), c.smallest ? form.minimumHeight() : 900);
    form.layout()->activate();

    EXPECT_EQ(form.width(), (c.wide ? kWideOuterWidth : kNarrowOuterWidth) - 2 * kFrameWidth);
    const int limit =
        (c.wide ? kWideMinOuterHeight : kNarrowMinOuterHeight) - 2 * kFrameWidth - kCaptionHeight;
    if (c.help)
        EXPECT_GE(form.minimumHeight(), limit);
    else
        EXPECT_EQ(form.minimumHeight(), limit);
    QWidget *client = form.centralWidget();
    EXPECT_EQ(layoutProblems(&form).join('\n').toStdString(), "");
    EXPECT_GE(form.ListBox1->height(), 2 * kListingRowHeight);

    // The command table and the stay-on-top pin exist only in the wide window.
    for (QWidget *wideOnly : {form.StringGrid1, static_cast<QWidget *>(form.StayOnTopBtn)})
        EXPECT_EQ(client->rect().contains(QRect(wideOnly->mapTo(client, QPoint()), wideOnly->size())),
                  c.wide);

    // Row label and help button stay at the listing's bottom edge.
    const QRect list = form.ListBox1->geometry();
    EXPECT_EQ(form.LRowInfo->y(), list.bottom() + 1);
    EXPECT_EQ(form.ComInfoBtn->geometry().bottom(), list.bottom() + 1);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, Layout,
                         ::testing::Values(LayoutCase{"Narrow", false, false, false},
                                           LayoutCase{"NarrowSmallestWithHelp", false, true, true},
                                           LayoutCase{"Wide", true, false, false},
                                           LayoutCase{"WideSmallestWithHelp", true, true, true}),
                         CaseName());

} // namespace
} // namespace qeb::test
