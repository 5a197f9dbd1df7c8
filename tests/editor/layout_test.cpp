// The main window's layout in both widths, with and without the help text, at the smallest
// and a generous height: nothing is cut off and nothing overlaps.

#include "tests/editor/form_fixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace qeb::test {
namespace {

// Frame, margins and the gap between icon and caption of a push button, pixels.
constexpr int kButtonPadding = 16;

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

QList<QWidget *> visibleChildren(QWidget *parent)
{
    QList<QWidget *> shown;
    for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->isVisibleTo(parent))
            shown << child;
    return shown;
}

// Children lie wholly inside their parent or wholly outside it (beyond the window's edge),
// do not overlap each other and have room for their captions.
void expectTidy(QWidget *parent)
{
    const QRect area = parent->rect();
    QList<QWidget *> inside;
    for (QWidget *child : visibleChildren(parent)) {
        const QRect r = child->geometry();
        SCOPED_TRACE(child->objectName().toStdString());
        EXPECT_TRUE(area.contains(r) || !area.intersects(r));
        if (!area.contains(r))
            continue;
        if (auto *button = qobject_cast<QPushButton *>(child)) {
            // The style's minimum width of text buttons is no need of the caption.
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width();
            const int needed =
                button->fontMetrics().horizontalAdvance(button->text()) + icon + kButtonPadding;
            EXPECT_LE(needed, r.width());
        } else if (qobject_cast<QLabel *>(child) || qobject_cast<QRadioButton *>(child) ||
                   qobject_cast<QCheckBox *>(child)) {
            EXPECT_LE(child->sizeHint().width(), r.width());
        }
        for (QWidget *other : inside)
            EXPECT_FALSE(other->geometry().intersects(r)) << other->objectName().toStdString();
        inside << child;
    }
}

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
    expectTidy(client);
    expectTidy(form.InputBox);
    EXPECT_GE(form.ListBox1->height(), 2 * kListingRowHeight);

    // The command table and the stay-on-top pin exist only in the wide window.
    for (QWidget *wideOnly : {form.StringGrid1, static_cast<QWidget *>(form.StayOnTopBtn)})
        EXPECT_EQ(client->rect().contains(wideOnly->geometry()), c.wide);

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
