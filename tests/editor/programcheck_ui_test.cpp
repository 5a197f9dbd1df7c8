// The program check in the window: what an open of a damaged file shows and marks, the
// marks following the edits that mend the lines, and Edit › Check program.

#include "tests/editor/form_fixture.h"

#include "editor/programchecker.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QToolButton>
#include <QToolTip>

namespace qeb::test {
namespace {

const std::vector<std::string> kDamaged = {
    "00  13  Port 3",      //
    "01  2g  Wait 500 ms", // a digit that is none
    "05  28  Wait 500 ms", // an address out of turn
    "03  34  Jump -4",     // back past the first line
    "04  13  Port 3",
};
const QString kIntroduction =
    "The program check found these problems; the lines are marked beside the listing "
    "(Edit \u203a Check program checks again):\n";

class ProgramCheckTest : public FormTest
{
protected:
    QWidget *strip() const { return form.findChild<QWidget *>("CheckMarks"); }

    // The rows whose bar shows in the strip, read from its pixels as the user sees them.
    std::vector<int> markedRows() const
    {
        std::vector<int> rows;
        if (!strip()->isVisible())
            return rows;
        const QImage image = strip()->grab().toImage();
        const QColor plain = image.pixelColor(1, image.height() - 1); // below the last row
        for (int row = 0; row < form.ListBox1->count(); ++row) {
            const QRect rect = form.ListBox1->rowRect(row);
            if (image.pixelColor(1, rect.center().y()) != plain)
                rows.push_back(row);
        }
        return rows;
    }

    QString tipAt(int row)
    {
        const QRect rect = form.ListBox1->rowRect(row);
        const QPoint at(1, rect.center().y());
        QHelpEvent help(QEvent::ToolTip, at, strip()->mapToGlobal(at));
        QApplication::sendEvent(strip(), &help);
        return QToolTip::text();
    }

    void pressInListing(int key)
    {
        form.activateWindow();
        form.ListBox1->setFocus();
        QTest::keyClick(form.ListBox1, static_cast<Qt::Key>(key));
    }

public:
    void replaceWithPort(int row)
    {
        clickLine(row);
        choose(form.CommandBox, 0);
        choose(form.ValueBox, 3);
        click(form.ReplaceBtn);
    }

    void history(const char *item)
    {
        auto *action = form.findChild<QAction *>(QLatin1String(item));
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }
};

TEST_F(ProgramCheckTest, OpeningADamagedFileShowsTheFindingsOnceAndMarksTheirLines)
{
    const int rowsLeftEdge = form.ListBox1->viewport()->geometry().left();
    ASSERT_FALSE(strip()->isVisible());
    dialogs.fileNames = {writeFile("damaged.qeb", kDamaged)};
    click(form.LoadBtn);

    // Read as always: nothing mended, nothing left out.
    EXPECT_EQ(form.lines(), kDamaged);
    EXPECT_EQ(dialogs.texts(),
              QStringList{kIntroduction +
                          "Address 01: 'g' is not a valid integer value.\n"
                          "Address 02: address \"05\" should be \"02\"\n"
                          "Address 03: jump leads to address -01, outside the program"});
    EXPECT_EQ(dialogs.messages[0].kind, MsgKind::Warning);
    EXPECT_EQ(markedRows(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(tipAt(3), "Address 03: jump leads to address -01, outside the program");
    // The strip takes its room left of the breakpoint margin.
    EXPECT_EQ(form.ListBox1->viewport()->geometry().left(), rowsLeftEdge + kCheckMarkWidth);

    // Removing the bad line renumbers the next one, which mends its address; the jump still
    // leads outside.
    dialogs.clear();
    clickLine(1);
    EXPECT_EQ(dialogs.texts(), QStringList{"'g' is not a valid integer value."});
    pressInListing(Qt::Key_Delete);
    ASSERT_EQ(form.lines().size(), kDamaged.size() - 1);
    EXPECT_EQ(markedRows(), (std::vector<int>{2}));

    dialogs.clear();
    pressInListing(Qt::Key_F7);
    EXPECT_EQ(
        dialogs.texts(),
        QStringList{kIntroduction + "Address 02: jump leads to address -02, outside the program"});

    clickLine(2);
    pressInListing(Qt::Key_Delete);
    EXPECT_TRUE(markedRows().empty());
    EXPECT_FALSE(strip()->isVisible());
    EXPECT_EQ(form.ListBox1->viewport()->geometry().left(), rowsLeftEdge);
}

// A change that mends a marked line, then Undo and Redo: the marks follow every change, the
// ones history makes included, without a new check.
struct UndoCase
{
    const char *name;
    std::function<void(ProgramCheckTest &)> change;
    std::vector<int> marked; // after the change and again after Redo
};

class MarksFollowHistory : public ProgramCheckTest, public ::testing::WithParamInterface<UndoCase>
{
};

TEST_P(MarksFollowHistory, UndoBringsTheMarkBackWithTheLine)
{
    dialogs.fileNames = {writeFile("damaged.qeb", kDamaged)};
    click(form.LoadBtn);
    ASSERT_EQ(markedRows(), (std::vector<int>{1, 2, 3}));

    GetParam().change(*this);
    EXPECT_EQ(markedRows(), GetParam().marked);
    history("Undo1");
    EXPECT_EQ(form.lines(), kDamaged);
    EXPECT_EQ(markedRows(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(tipAt(2), "Address 02: address \"05\" should be \"02\"");
    history("Redo1");
    EXPECT_EQ(markedRows(), GetParam().marked);
}

INSTANTIATE_TEST_SUITE_P(
    ProgramCheckTest, MarksFollowHistory,
    ::testing::Values(
        UndoCase{
            "ReplaceTheLineOutOfTurn", [](ProgramCheckTest &f) { f.replaceWithPort(2); }, {1, 3}},
        UndoCase{"ReplaceTheJumpOutside", [](ProgramCheckTest &f) { f.replaceWithPort(3); }, {1}},
        // Renumbering mends the line below: Undo puts back two lines at once.
        UndoCase{"RemoveTheBadDigit",
                 [](ProgramCheckTest &f) {
                     f.clickLine(1);
                     f.click(f.form.RemoveBtn);
                 },
                 {2}}),
    test::CaseName());

TEST_F(ProgramCheckTest, CheckProgramSaysSoWhenThereIsNothingToFindAndListsTheRestByCount)
{
    const QList<QAction *> items = form.Edit1->actions();
    const auto check = std::find_if(items.begin(), items.end(),
                                    [](QAction *a) { return a->objectName() == "CheckProgram1"; });
    ASSERT_NE(check, items.end());
    EXPECT_EQ((*check)->text(), "Check program");
    EXPECT_EQ((*check)->shortcut(), QKeySequence(Qt::Key_F7));

    dialogs.clear();
    (*check)->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"The program check found no problems."});
    EXPECT_FALSE(strip()->isVisible());

    // 130 lines, every address wrong: twelve are listed, all are marked, and the program's
    // length is found too.
    std::vector<std::string> lines(130, "7F  13  Port 3");
    loadLines(lines);
    dialogs.clear();
    (*check)->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const QStringList shown = dialogs.messages[0].text.split('\n');
    ASSERT_EQ(shown.size(), 1 + kShownFindings + 1);
    EXPECT_EQ(shown[1], "Address 00: address \"7F\" should be \"00\"");
    EXPECT_EQ(shown.last(), "and 118 more"); // line 128 is at home at 7F
    form.ListBox1->scrollToRow(128);
    EXPECT_EQ(tipAt(128),
              "Address 80: address \"7F\" should be \"80\"\nAddress 80: the program has "
              "130 lines; the controller holds at most 128");
}

// The only marked line removed and brought back: the strip goes and comes back with it, and
// the mark stands beside the line at once, without a new check.
TEST_F(ProgramCheckTest, UndoBringsBackTheOnlyMarkedLineWithItsMark)
{
    const int rowsLeftEdge = form.ListBox1->viewport()->geometry().left();
    loadLines({"00  13  Port 3", "01  2g  Wait 500 ms", "02  13  Port 3"});
    ASSERT_EQ(markedRows(), (std::vector<int>{1}));
    dialogs.clear();
    clickLine(1);
    click(form.RemoveBtn);
    ASSERT_FALSE(strip()->isVisible());
    ASSERT_EQ(form.ListBox1->viewport()->geometry().left(), rowsLeftEdge);

    form.findChild<QAction *>(QStringLiteral("Undo1"))->trigger();
    EXPECT_EQ(markedRows(), (std::vector<int>{1}));
    EXPECT_EQ(form.ListBox1->viewport()->geometry().left(), rowsLeftEdge + kCheckMarkWidth);
    form.findChild<QAction *>(QStringLiteral("Redo1"))->trigger();
    EXPECT_FALSE(strip()->isVisible());
    EXPECT_EQ(form.ListBox1->viewport()->geometry().left(), rowsLeftEdge);
}

// A Page line added, moved or removed sets another page for the jumps below it, which are
// checked again though their own text did not change but for the address.
TEST_F(ProgramCheckTest, APageLineThatComesOrGoesChecksTheJumpsBelowIt)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i)
        lines.push_back(addressText(i) + "  13  Port 3");
    lines[5] = "05  83  Page 3";
    lines[10] = "0A  81  Page 1";
    lines[25] = "19  95  Jump 5"; // to 21
    loadLines(lines);
    // More lines than in sight: the marks as the document holds them.
    const auto marked = [this] { return form.document().markedRows(kFindingMark); };
    ASSERT_TRUE(marked().empty());

    // Page 3 after line 17: the jump, now line 26, leads to 53 of 41 lines.
    clickLine(17);
    choose(form.CommandBox, 7);
    ASSERT_EQ(commandText(), "Page");
    choose(form.ValueBox, 3);
    click(form.AddBtn);
    ASSERT_EQ(form.lines()[18], "12  83  Page 3");
    EXPECT_EQ(marked(), (std::vector<int>{26}));

    form.findChild<QAction *>(QStringLiteral("Undo1"))->trigger();
    EXPECT_TRUE(marked().empty());
    form.findChild<QAction *>(QStringLiteral("Redo1"))->trigger();
    EXPECT_EQ(marked(), (std::vector<int>{26}));

    // The jump moved above the Page line has page 1 again, and back below it page 3.
    clickLine(26);
    for (int i = 0; i < 8; ++i)
        click(form.UpBtn);
    ASSERT_EQ(form.lines()[18], "12  95  Jump 5");
    EXPECT_TRUE(marked().empty());
    click(form.DownBtn);
    EXPECT_EQ(marked(), (std::vector<int>{19}));

    // The Page line removed: page 1 again; then Page 1 removed: page 3 of the line above.
    clickLine(18);
    click(form.RemoveBtn);
    EXPECT_TRUE(marked().empty());
    clickLine(10);
    click(form.RemoveBtn);
    ASSERT_EQ(form.lines()[17], "11  95  Jump 5");
    EXPECT_EQ(marked(), (std::vector<int>{17}));
}

} // namespace
} // namespace qeb::test
