// Breakpoints in the main window's listing: set by F9 or a click in the margin left of the
// rows, shown without changing the rows, carried along by every edit, never saved, and
// pausing a run of the simulator.

#include "editor/breakpointmargin.h"
#include "logic/timing.h"
#include "core/breakpoints.h"
#include "sim/simwindow.h"
#include "tests/editor/form_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QStatusBar>
#include <QToolButton>

namespace qeb {
namespace {

// Drives the editor window together with a simulator window to check where line marks sit after
// clicks, key presses, edits, undo and runs. The fixture hands the form its simulator and the
// simulator a virtual clock, so tests advance a run through clock.runUntil() and not by waiting.
// Lines are loaded first, then marked, then edited or run, because loading drops the marks. Two
// parameterized suites take their edits and breakpoints from tables, and marked() reads the result
// back as row numbers counted from 0. The clock is declared before the simulator that holds its
// address, so it outlives it.
class Breakpoints : public test::FormTest
{
public:
    Breakpoints() { form.setSimWindow(&sim); }

    // Looks the margin up by type among the listing's descendants. EXPECT is used because
    // googletest's ASSERT macros need a function that returns void.
    BreakpointMargin *margin()
    {
        auto *found = form.ListBox1->findChild<BreakpointMargin *>();
        EXPECT_NE(found, nullptr);
        return found;
    }
    void clickMargin(int row)
    {
        ListingView *view = form.ListBox1;
        // The row's centre is measured in the listing's coordinates and used unchanged as the
        // margin's y, so the two have to begin at the same height.
        const QRect rowRect = view->rowRect(row);
        QTest::mouseClick(margin(), Qt::LeftButton, {}, QPoint(margin()->width() / 2, rowRect.center().y()));
    }
    std::vector<int> marked() { return form.breakpoints().rows(); }
    // Lines "Port 0", "Port 1", ... as a file holds them.
    void loadPorts(int count)
    {
        // Code digit and port number both come from i % 16, so they agree: row 10 gets code 1a and
        // Port 10, and row 16 starts again with Port 0.
        std::vector<std::string> lines;
        for (int i = 0; i < count; ++i)
            lines.push_back(addressText(i) + "  1" + "0123456789abcdef"[i % 16] + "  Port " +
                            std::to_string(i % 16));
        loadLines(lines);
    }
    // The editor composes Port value, and Add puts it after the selected line.
    void addPortAfter(int row, int value)
    {
        // The line is clicked first, because that loads it into the editor and would overwrite a
        // value chosen earlier. The command comes before the value, since it decides what the
        // value list holds.
        clickLine(row);
        choose(form.CommandBox, 0);
        choose(form.ValueBox, value);
        click(form.AddBtn);
    }
    // The Edit menu's Undo1 or Redo1.
    void history(const char *item)
    {
        auto *action = form.findChild<QAction *>(QLatin1String(item));
        ASSERT_NE(action, nullptr);
        // A disabled action ignores trigger(), so the missing step would show up later as a wrong
        // mark. A failed ASSERT leaves only this helper; the calling edit goes on.
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }
    QString simStatus() { return sim.findChild<QStatusBar *>()->findChild<QLabel *>()->text(); }

    VirtualScheduler clock;
    TFormSim sim{&form, form.simListing(), &clock};
};

TEST_F(Breakpoints, F9AndTheMarginMarkALineWithoutChangingTheRows)
{
    loadPorts(6);
    clickLine(2);
    // Taken before the first mark, so that the comparisons at the end show whether marking altered
    // the text or shifted the rows.
    const std::vector<std::string> rows = shownLines();
    const QRect rowRect = form.ListBox1->rowRect(2);

    QTest::keyClick(form.ListBox1, Qt::Key_F9);
    EXPECT_EQ(marked(), std::vector<int>{2});
    clickMargin(4);
    EXPECT_EQ(marked(), (std::vector<int>{2, 4}));
    QTest::keyClick(&form, Qt::Key_F9); // anywhere in the window
    // F9 toggles the selected line. The margin click on row 4 left the selection on row 2, so this
    // second press clears row 2.
    EXPECT_EQ(marked(), std::vector<int>{4});
    // Marks row 2 again, so the checks below run while the selected row carries a mark.
    QTest::keyClick(form.ListBox1, Qt::Key_F9);

    // The rows, their selection and height are what they were; the margin lies left of them.
    EXPECT_EQ(shownLines(), rows);
    EXPECT_EQ(form.selectedLine(), 2);
    EXPECT_EQ(form.currentLine(), 2);
    EXPECT_EQ(form.ListBox1->rowRect(2).height(), 16);
    EXPECT_EQ(form.ListBox1->rowRect(2).top(), rowRect.top());
    EXPECT_LE(margin()->geometry().right(), form.ListBox1->viewport()->geometry().left());
    EXPECT_EQ(margin()->height(), form.ListBox1->viewport()->height());
    EXPECT_FALSE(form.isModified());
}

struct EditCase
{
    std::string name;
    std::function<void(Breakpoints &)> edit;
    std::vector<int> marked; // marks were on lines 1 and 3 of six
    // googletest finds this by argument-dependent lookup and prints the case's name in its
    // messages instead of the bytes of the struct.
    friend void PrintTo(const EditCase &c, std::ostream *os) { *os << c.name; }
};

class BreakpointsFollowEdits : public Breakpoints, public ::testing::WithParamInterface<EditCase>
{
};

// The loaded lines are Port 0 to Port 5, so an added Port 9 is new to the listing while an added
// Port 1 repeats row 1.
TEST_P(BreakpointsFollowEdits, MarksStayOnTheirLines)
{
    loadPorts(6);
    clickMargin(1);
    clickMargin(3);
    GetParam().edit(*this);
    EXPECT_EQ(marked(), GetParam().marked);
}

// A mark belongs to its line, not to a row number. An insert at row 1 turns {1, 3} into {2, 4},
// one at row 2 shifts only the lower mark, giving {1, 4}, and one at row 6 shifts neither. Open
// loads the same six lines again and still expects no marks: equal text does not carry them over.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, BreakpointsFollowEdits,
    ::testing::Values(
        EditCase{"AddBefore", [](Breakpoints &f) { f.addPortAfter(0, 9); }, {2, 4}},
        EditCase{"AddAfterAMarkedLine", [](Breakpoints &f) { f.addPortAfter(1, 9); }, {1, 4}},
        // The new line equals the one it follows; it is still the new one after the selection.
        EditCase{"AddTheSameLineAfterIt", [](Breakpoints &f) { f.addPortAfter(1, 1); }, {1, 4}},
        EditCase{"AddAtTheEnd", [](Breakpoints &f) { f.addPortAfter(5, 9); }, {1, 3}},
        EditCase{"RemoveBefore",
                 [](Breakpoints &f) {
                     f.clickLine(2);
                     f.click(f.form.RemoveBtn);
                 },
                 {1, 2}},
        EditCase{"RemoveAMarkedLine",
                 [](Breakpoints &f) {
                     // The mark on row 1 goes with its line and row 3 becomes row 2, so a single
                     // mark is left.
                     f.clickLine(1);
                     f.click(f.form.RemoveBtn);
                 },
                 {2}},
        EditCase{"MoveAMarkedLineUp",
                 [](Breakpoints &f) {
                     f.clickLine(3);
                     f.click(f.form.UpBtn);
                 },
                 {1, 2}},
        EditCase{"MoveAMarkedLineDown",
                 [](Breakpoints &f) {
                     f.clickLine(1);
                     f.click(f.form.DownBtn);
                 },
                 {2, 3}},
        EditCase{"MoveALineAboveAMarkedOne",
                 [](Breakpoints &f) {
                     // The moved line itself has no mark. It changes places with marked row 3,
                     // whose mark therefore rises to 2.
                     f.clickLine(2);
                     f.click(f.form.DownBtn);
                 },
                 {1, 2}},
        EditCase{"ReplaceKeepsTheMark",
                 [](Breakpoints &f) {
                     f.clickLine(3);
                     f.choose(f.form.ValueBox, 12);
                     f.click(f.form.ReplaceBtn);
                 },
                 {1, 3}},
        // Removed and put back as undo does it: the same line at the same place.
        EditCase{"RemovedAndAddedBack",
                 [](Breakpoints &f) {
                     // Removing row 2 brings the lower mark from 3 to 2. Port 2 added after row 1
                     // becomes row 2 again and pushes that mark back to 3.
                     f.clickLine(2);
                     f.click(f.form.RemoveBtn);
                     f.addPortAfter(1, 2);
                 },
                 {1, 3}},
        EditCase{"UndoOfRemovingAMarkedLineBringsItsMarkBack",
                 [](Breakpoints &f) {
                     f.clickLine(1);
                     f.click(f.form.RemoveBtn);
                     f.history("Undo1");
                 },
                 {1, 3}},
        EditCase{"RedoRemovesItAgainAndUndoBringsItBack",
                 [](Breakpoints &f) {
                     f.clickLine(1);
                     f.click(f.form.RemoveBtn);
                     f.history("Undo1");
                     f.history("Redo1");
                     // The case ends with the marks it began with, so the state after redo needs a
                     // check of its own: row 1's mark is gone and row 3 has become row 2.
                     EXPECT_EQ(f.marked(), std::vector<int>{2});
                     f.history("Undo1");
                 },
                 {1, 3}},
        EditCase{"UndoOfAMoveTakesTheMarkBack",
                 [](Breakpoints &f) {
                     f.clickLine(3);
                     f.click(f.form.UpBtn);
                     f.history("Undo1");
                 },
                 {1, 3}},
        EditCase{"New", [](Breakpoints &f) { f.click(f.form.NewBtn); }, {}},
        EditCase{"Open", [](Breakpoints &f) { f.loadPorts(6); }, {}}),
    test::CaseName());

TEST_F(Breakpoints, EqualLinesKeepTheirMarksWhereTheSelectionIs)
{
    // Six equal lines: which one went is told by the selection.
    std::vector<std::string> lines(6);
    // Apart from the address the rows are identical, so their text cannot tell which one was
    // removed or added.
    for (int i = 0; i < 6; ++i)
        lines[static_cast<std::size_t>(i)] = addressText(i) + "  13  Port 3";
    loadLines(lines);
    clickMargin(4);
    clickLine(1);
    click(form.RemoveBtn);
    // Row 1 went, so the mark moves from 4 to 3. Taking the last row for the missing one would
    // have left it at 4.
    EXPECT_EQ(marked(), std::vector<int>{3});
    addPortAfter(0, 3);
    EXPECT_EQ(marked(), std::vector<int>{4});
}

TEST_F(Breakpoints, AreNeverSaved)
{
    loadPorts(5);
    const QString plain = dir.filePath(QStringLiteral("plain.qeb"));
    dialogs.fileNames = {plain};
    click(form.SaveAsBtn);
    clickMargin(0);
    clickMargin(4);
    // This local hides the method of the same name, which is why the last check is written with
    // this->.
    const QString marked = dir.filePath(QStringLiteral("marked.qeb"));
    dialogs.fileNames = {marked};
    click(form.SaveAsBtn);
    // The same lines were saved without marks and then with two; equal bytes mean the marks leave
    // no trace in the file.
    EXPECT_EQ(readBytes(marked), readBytes(plain));
    EXPECT_EQ(this->marked(), (std::vector<int>{0, 4})); // kept while the program is open
}

struct PauseCase
{
    std::string name;
    std::vector<std::string> program;
    // Row numbers as they are before the edit, which may shift them.
    std::vector<int> breakpoints;
    std::function<void(Breakpoints &)> edit; // before the run
    std::vector<int> pauses;
    friend void PrintTo(const PauseCase &c, std::ostream *os) { *os << c.name; }
};

class RunPausesAtBreakpoints : public Breakpoints, public ::testing::WithParamInterface<PauseCase>
{
};

TEST_P(RunPausesAtBreakpoints, AtTheMarkedLines)
{
    const PauseCase &c = GetParam();
    loadLines(c.program);
    for (int row : c.breakpoints)
        clickMargin(row);
    // Cases without an edit hold an empty std::function, and calling one throws
    // std::bad_function_call.
    if (c.edit)
        c.edit(*this);
    click(form.SimBtn);
    auto *next = sim.findChild<QPushButton *>(QStringLiteral("NextBtn"));
    QTest::mouseClick(sim.findChild<QPushButton *>(QStringLiteral("StartSimBtn")), Qt::LeftButton);
    clock.runUntil();
    std::vector<int> pauses;
    // An enabled Next button is the sign of a pause. The limit of 20 ends the loop if a run keeps
    // pausing; the expected lists have at most three entries, so such a run fails the comparison
    // below.
    while (next->isEnabled() && pauses.size() < 20) {
        pauses.push_back(form.selectedLine());
        EXPECT_EQ(simStatus(), QStringLiteral("Breakpoint at line %1 reached")
                                   .arg(QString::fromStdString(addressText(pauses.back()))));
        EXPECT_EQ(margin()->nextLine(), pauses.back());
        QTest::mouseClick(next, Qt::LeftButton);
        clock.runUntil();
    }
    EXPECT_EQ(pauses, c.pauses);
    EXPECT_EQ(simStatus(), "End of programm");
    EXPECT_EQ(margin()->nextLine(), -1);
}

// While a run is paused the line it executes next has a mark of its own, an arrow drawn over
// its breakpoint's dot; it goes when the run goes on or the simulator closes.
TEST_F(Breakpoints, APausedRunMarksTheLineItExecutesNext)
{
    loadPorts(6);
    clickMargin(3);
    // Samples one pixel near the middle of the margin at the row's centre. The margin is grabbed
    // anew on each call, so the colour is the current one.
    const auto colourAt = [this](int row) {
        const QImage picture = margin()->grab().toImage();
        const QRect rowRect = form.ListBox1->rowRect(row);
        return picture.pixelColor(margin()->width() / 2 - 1, rowRect.center().y());
    };
    // Both reference colours are taken before the run, from marked row 3 and unmarked row 4. Were
    // they equal, the later comparisons would prove nothing, hence the ASSERT.
    const QColor dot = colourAt(3);
    const QColor empty = colourAt(4);
    ASSERT_NE(dot, empty);
    click(form.SimBtn);
    QTest::mouseClick(sim.findChild<QPushButton *>(QStringLiteral("StartSimBtn")), Qt::LeftButton);
    clock.runUntil();
    ASSERT_EQ(margin()->nextLine(), 3);
    const QColor arrow = colourAt(3);
    EXPECT_NE(arrow, dot);
    EXPECT_NE(arrow, empty);
    // Line by line, the arrow goes on to the line after the one just run.
    sim.findChild<QCheckBox *>(QStringLiteral("CBLine"))->setChecked(true);
    QTest::mouseClick(sim.findChild<QPushButton *>(QStringLiteral("NextBtn")), Qt::LeftButton);
    clock.runUntil();
    EXPECT_EQ(margin()->nextLine(), 4);
    // Row 4 has no breakpoint but matches the arrow drawn over row 3's dot, so the arrow covers
    // the sampled pixel with or without a dot beneath.
    EXPECT_EQ(colourAt(4), arrow);
    EXPECT_EQ(colourAt(3), dot);
    sim.CloseBtnClick();
    EXPECT_EQ(margin()->nextLine(), -1);
    EXPECT_EQ(colourAt(4), empty);
}

// A is set to 2 and copied to C. Rows 2 to 4 then run once and are repeated twice by "C * 2", so a
// breakpoint on row 3 pauses three times before row 5 ends the program.
const std::vector<std::string> kLoop = {
    "00  42  A= 2",   "01  52  ...=A C=A", "02  11  Port 1",
    "03  12  Port 2", "04  a2  C * 2",     "05  30  Jump - END",
};

INSTANTIATE_TEST_SUITE_P(
    MainWindow, RunPausesAtBreakpoints,
    ::testing::Values(PauseCase{"InALoop", kLoop, {3}, nullptr, {3, 3, 3}},
                      PauseCase{"OnTheFirstLine", kLoop, {0}, nullptr, {0}},
                      PauseCase{"OnTheEndLine", kLoop, {5}, nullptr, {5}},
                      PauseCase{"OnALineRemovedAndAddedBack", kLoop, {3},
                                [](Breakpoints &f) {
                                    // The removal shifts the mark from 3 to 2 and the added Port 1
                                    // shifts it back to 3, so the run has to pause as in the
                                    // unedited loop.
                                    f.clickLine(2);
                                    f.click(f.form.RemoveBtn);
                                    f.addPortAfter(1, 1);
                                },
                                {3, 3, 3}}),
    test::CaseName());

} // namespace
} // namespace qeb
