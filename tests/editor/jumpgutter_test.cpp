// The arrows beside the listing from each jump, call and counter loop to its target, checked
// through the gutter's model, the work the gutter does per change, and the gutter's staying
// out of the listing's way.

#include "tests/editor/form_fixture.h"

#include "editor/jumpgutter.h"

#include <QAction>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>

namespace qeb {

std::ostream &operator<<(std::ostream &out, const JumpArrow &a)
{
    return out << "{from " << a.from << ", target " << a.target << ", lane " << a.lane << "}";
}

namespace test {
namespace {

struct GutterCase
{
    std::string name;
    std::vector<std::string> lines;
    std::vector<JumpArrow> arrows;
    std::vector<std::string> warnings; // by row
};

class Gutter : public FormTest, public ::testing::WithParamInterface<GutterCase>
{
public:
    JumpGutter *gutter() const
    {
        return form.findChild<JumpGutter *>(QStringLiteral("JumpGutter"));
    }

    std::vector<std::string> warnings() const
    {
        std::vector<std::string> out;
        for (int row = 0; row < form.ListBox1->count(); ++row)
            out.push_back(gutter()->warningAt(row).toStdString());
        return out;
    }
};

TEST_P(Gutter, DrawsAnArrowForEveryJump)
{
    const GutterCase &c = GetParam();
    loadLines(c.lines);
    ASSERT_NE(gutter(), nullptr);
    EXPECT_EQ(gutter()->arrows(), c.arrows);
    EXPECT_EQ(warnings(), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Listings, Gutter,
    ::testing::Values(
        GutterCase{"LoopBack",
                   {"00  13  Port 3", "01  28  Wait 500 ms", "02  1c  Port 12",
                    "03  28  Wait 500 ms", "04  34  Jump -4"},
                   {{4, 0, 0}},
                   {"", "", "", "", ""}},
        GutterCase{"NestedLoops",
                   {"00  13  Port 3", "01  28  Wait 500 ms", "02  31  Jump -1", "03  33  Jump -3",
                    "04  10  Port 0", "05  31  Jump -1"},
                   // The inner loop runs next to the text, the outer one around it; a loop
                   // after them shares no line and takes the first lane again.
                   {{2, 1, 0}, {3, 0, 1}, {5, 4, 0}},
                   {"", "", "", "", "", ""}},
        GutterCase{"JumpBeforeTheFirstLine",
                   {"00  13  Port 3", "01  28  Wait 500 ms", "02  34  Jump -4", "03  31  Jump -1"},
                   {{2, -2, 0}, {3, 2, 0}},
                   {"", "", "Jump -4 at 02 leads to address -02, outside the program", ""}},
        GutterCase{"EndLine",
                   {"00  13  Port 3", "01  30  Jump - END", "02  30  Jump END"},
                   {},
                   {"", "", ""}},
        GutterCase{"NoJumps",
                   {"00  13  Port 3", "01  28  Wait 500 ms", "02  10  Port 0"},
                   {},
                   {"", "", ""}},
        GutterCase{"JumpPastTheLastLine",
                   {"00  13  Port 3", "01  28  Wait 500 ms", "02  9f  Jump F"},
                   {{2, 15, 0}},
                   {"", "", "Jump F at 02 leads to address 0F, outside the program"}},
        // Jump, Call, C * and D * lead into the page of the nearest Page line above them
        // (page 0 before any); shorter spans lie nearer the text.
        GutterCase{"PageJumpCallAndLoops",
                   {"00  13  Port 3", "01  d4  Call 4", "02  a0  C * 0", "03  90  Jump 0",
                    "04  1c  Port 12", "05  e   Return ", "06  81  Page 1", "07  b2  D * 2",
                    "08  80  Page 0", "09  a8  C * 8"},
                   {{1, 4, 1}, {2, 0, 0}, {3, 0, 2}, {7, 18, 0}, {9, 8, 0}},
                   {"", "", "", "", "", "", "",
                    "D * 2 at 07 leads to address 12, outside the program", "", ""}},
        // Deeper nesting than the strip has lanes for shares the outermost lane.
        GutterCase{"DeepNesting",
                   {"00  13  Port 3", "01  31  Jump -1", "02  32  Jump -2", "03  33  Jump -3",
                    "04  34  Jump -4", "05  35  Jump -5"},
                   {{1, 0, 0}, {2, 0, 1}, {3, 0, 2}, {4, 0, 3}, {5, 0, 3}},
                   {"", "", "", "", "", ""}}),
    CaseName());

TEST_F(Gutter, FollowsEveryEditUndoAndRedoAtOnce)
{
    const std::vector<JumpArrow> loop = {{4, 0, 0}};
    ASSERT_EQ(gutter()->arrows(), loop);
    clickLine(0);
    click(form.RemoveBtn);
    EXPECT_EQ(gutter()->arrows(), (std::vector<JumpArrow>{{3, -1, 0}}));
    EXPECT_EQ(gutter()->warningAt(3), "Jump -4 at 03 leads to address -01, outside the program");

    QAction *undo = form.findChild<QAction *>(QStringLiteral("Undo1"));
    QAction *redo = form.findChild<QAction *>(QStringLiteral("Redo1"));
    undo->trigger();
    EXPECT_EQ(gutter()->arrows(), loop);
    EXPECT_EQ(gutter()->warningAt(4), "");
    redo->trigger();
    EXPECT_EQ(gutter()->arrows(), (std::vector<JumpArrow>{{3, -1, 0}}));
    // A line moved is a row moved in the model.
    clickLine(3);
    click(form.UpBtn);
    EXPECT_EQ(gutter()->arrows(), programJumps(form.lines()));
    EXPECT_EQ(gutter()->arrows(), (std::vector<JumpArrow>{{2, -2, 0}}));
    dialogs.answers = {kResultNo};
    click(form.NewBtn);
    EXPECT_TRUE(gutter()->arrows().empty());
}

TEST_F(Gutter, ReadsOnlyTheRowsThatChangeAndPlacesTheArrowsOncePerChange)
{
    // A program far longer than the listing holds, as a file may bring it.
    constexpr int kLines = 3000;
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i)
        lines.push_back(addressText(i) + (i % 4 == 3 ? "  33  Jump -3" : "  13  Port 3"));
    const int shownBefore = form.ListBox1->count();
    QSignalSpy insertions(form.ListBox1->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy resets(form.ListBox1->model(), &QAbstractItemModel::modelReset);
    const long long read = gutter()->rowsRead();
    const long long placed = gutter()->placements();
    loadLines(lines);
    // One batch of rows; each row read once (the rows shown before may be read again).
    EXPECT_EQ(insertions.count() + resets.count(), 1);
    EXPECT_LE(gutter()->rowsRead() - read, kLines + shownBefore);
    EXPECT_EQ(gutter()->arrows().size(), static_cast<std::size_t>(kLines / 4));
    EXPECT_EQ(gutter()->placements() - placed, 1);

    // Replacing one line reads that row and places the arrows once more.
    clickLine(kLines / 2 + 3);
    const long long readBeforeEdit = gutter()->rowsRead();
    choose(form.CommandBox, 0);
    choose(form.ValueBox, 5);
    click(form.ReplaceBtn);
    ASSERT_EQ(form.lines()[kLines / 2 + 3], addressText(kLines / 2 + 3) + "  15  Port 5");
    EXPECT_LE(gutter()->rowsRead() - readBeforeEdit, 2);
    EXPECT_EQ(gutter()->arrows().size(), static_cast<std::size_t>(kLines / 4 - 1));
    EXPECT_EQ(gutter()->placements() - placed, 2);
}

TEST_F(Gutter, LeavesTheLinesTheirSelectionAndTheirRows)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i)
        lines.push_back(addressText(i) + (i % 4 == 3 ? "  33  Jump -3" : "  13  Port 3"));
    loadLines(lines);
    clickLine(10);
    ListingView *listing = form.ListBox1;
    const QRect rows = listing->viewport()->geometry();
    // Right of the rows and inside the listing, so the row texts keep their place.
    EXPECT_EQ(gutter()->geometry().left(), rows.right() + 1);
    EXPECT_EQ(gutter()->geometry().top(), rows.top());
    EXPECT_EQ(gutter()->height(), rows.height());
    EXPECT_LE(gutter()->geometry().right(), listing->width());
    for (int row : {0, 10, 39})
        EXPECT_EQ(listing->rowRect(row).height(), kListingRowHeight);

    QTest::mouseClick(gutter(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(gutter(), Qt::LeftButton, {}, QPoint(5, 40));
    EXPECT_EQ(form.selectedLine(), 10);
    EXPECT_EQ(form.lines(), lines);
    EXPECT_FALSE(form.isModified());

    // Scrolling moves the arrows with their rows; the model stays the same.
    const auto arrows = gutter()->arrows();
    listing->verticalScrollBar()->setValue(listing->verticalScrollBar()->maximum());
    EXPECT_EQ(gutter()->arrows(), arrows);
}

} // namespace
} // namespace test
} // namespace qeb
