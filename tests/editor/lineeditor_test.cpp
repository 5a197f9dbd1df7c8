// The line editor: selectors, bit boxes, Add, Replace, Remove, Move and the selection.

#include "tests/editor/form_fixture.h"

#include "logic/common.h"
#include "logic/helptexts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QToolButton>

#include <functional>

namespace qeb::test {
namespace {

// Command selector indexes.
constexpr int kPort = 0, kWait = 1, kJumpBack = 2, kPage = 7, kReturn = 13;

// These rows must equal what the form shows before a test loads anything, because cases without a
// start of their own run on that listing and build their expected rows from this one.
const std::vector<std::string> kInitial = {"00  13  Port 3", "01  28  Wait 500 ms",
                                           "02  1c  Port 12", "03  28  Wait 500 ms",
                                           "04  34  Jump -4"};

// Addresses are written in hex, so ports(101) ends with the row "64  13  Port 3": index 100 is
// 0x64.
std::vector<std::string> ports(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(addressText(i) + "  13  Port 3");
    return lines;
}

// One edit and the state it must leave. emptyStart wins over start; with neither given, the edit
// runs on the initial listing.
struct EditCase
{
    const char *name;
    std::vector<std::string> start; // the initial listing when empty and not emptyStart
    bool emptyStart;
    std::function<void(FormTest &)> edit;
    std::vector<std::string> expected;
    // Row index expected both in the editor and in the view; -1 when no line is left.
    int selected;
    std::string command;
    std::string value;
    // Also the expected enabled state of the Save button and the Save action.
    bool modified;
};

class Editing : public FormTest, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(Editing, WritesTheListingAndLoadsTheSelectedLine)
{
    const EditCase &c = GetParam();
    if (c.emptyStart)
        click(form.NewBtn);
    else if (!c.start.empty())
        loadLines(c.start);

    c.edit(*this);

    // The rows in the view and the lines in the document are compared separately, so a change that
    // reaches just one of them fails here.
    EXPECT_EQ(shownLines(), c.expected);
    EXPECT_EQ(form.lines(), c.expected);
    EXPECT_EQ(form.selectedLine(), c.selected);
    EXPECT_EQ(form.currentLine(), c.selected);
    EXPECT_EQ(commandText(), c.command);
    EXPECT_EQ(valueText(), c.value);
    EXPECT_EQ(form.isModified(), c.modified);
    EXPECT_EQ(form.SaveBtn->isEnabled(), c.modified);
    EXPECT_EQ(form.Save1->isEnabled(), c.modified);
    // Each case ends with its edit written or a line freshly read, so nothing may be left pending
    // for Replace.
    EXPECT_FALSE(form.ReplaceBtn->isEnabled());
    EXPECT_TRUE(dialogs.messages.empty());
}

// Takes the listing by value, so kInitial itself stays unchanged for the other cases. The index is
// not checked and must lie inside the listing.
std::vector<std::string> withLine(std::vector<std::string> lines, std::size_t at,
                                  const std::string &line)
{
    lines[at] = line;
    return lines;
}

std::vector<std::string> renumberedPortsWith100(const std::string &line)
{
    std::vector<std::string> lines = ports(101);
    lines[100] = line;
    return lines;
}

// The entries fill EditCase by position, so a new field there shifts them all. kInitial has to
// stay defined above this table: both are built at program start, in the order of their
// definition.
const EditCase kEditCases[] = {
    {"EmptyListingAddAppendsTheEndLine",
     {},
     true,
     [](FormTest &t) {
         // The chosen Port 3 does not become the first line. Add on an empty listing gives the end
         // line, and the selectors then show that line instead of the choice.
         t.choose(t.form.CommandBox, kPort);
         t.choose(t.form.ValueBox, 3);
         t.click(t.form.AddBtn);
     },
     {"00  30  Jump - END"},
     0,
     "Jump -",
     "END",
     true},
    {"BitBoxesOverwriteTheAppendedEndLine",
     {},
     true,
     [](FormTest &t) {
         // The same start as the case before, but the value comes from the boxes: CB1 and CB2
         // stand for 1 and 2, together 3. Here the single line ends up as Port 3, not as the end
         // line.
         t.choose(t.form.CommandBox, kPort);
         t.click(t.form.CB1);
         t.click(t.form.CB2);
         t.click(t.form.AddBtn);
     },
     {"00  13  Port 3"},
     0,
     "Port",
     "3",
     true},
    {"AddInsertsAfterTheSelectedLine",
     {},
     false,
     [](FormTest &t) {
         t.clickLine(2);
         t.choose(t.form.ValueBox, 4);
         t.click(t.form.AddBtn);
     },
     {"00  13  Port 3", "01  28  Wait 500 ms", "02  1c  Port 12", "03  14  Port 4",
      "04  28  Wait 500 ms", "05  34  Jump -4"},
     3,
     "Port",
     "4",
     true},
    {"AddOnTheLastLineAppendsTheEndLine",
     {},
     false,
     [](FormTest &t) {
         t.clickLine(4);
         t.form.Add1->trigger();
     },
     {"00  13  Port 3", "01  28  Wait 500 ms", "02  1c  Port 12", "03  28  Wait 500 ms",
      "04  34  Jump -4", "05  30  Jump - END"},
     5,
     "Jump -",
     "END",
     true},
    {"ReplaceShortensTheEndLine",
     {},
     false,
     [](FormTest &t) {
         // Value 0 of the backward jump is written as "Jump END", without the dash that Add puts
         // into "Jump - END". Both carry the code 30 and read back as "Jump -" with "END".
         t.clickLine(4);
         t.choose(t.form.CommandBox, kJumpBack);
         t.choose(t.form.ValueBox, 0);
         t.click(t.form.ReplaceBtn);
     },
     withLine(kInitial, 4, "04  30  Jump END"),
     4,
     "Jump -",
     "END",
     true},
    {"SelectingAnotherLineWritesThePendingEdit",
     {},
     false,
     [](FormTest &t) {
         t.clickLine(1);
         t.choose(t.form.ValueBox, 9);
         t.clickLine(3);
     },
     withLine(kInitial, 1, "01  29  Wait 1 s"),
     3,
     "Wait",
     "500 ms",
     true},
    {"ReturnHasABlankValueDigit",
     {},
     false,
     [](FormTest &t) {
         // Return has the one-digit code e. The place of the value digit holds a blank and the
         // text ends with a space, so the expected line must keep both.
         t.clickLine(4);
         t.choose(t.form.CommandBox, kReturn);
         t.form.Replace1->trigger();
         t.clickLine(4);
     },
     withLine(kInitial, 4, "04  e   Return "),
     4,
     "Return",
     "",
     true},
    {"MoveDownCarriesThePendingEdit",
     {},
     false,
     [](FormTest &t) {
         // The new value is written before the line moves, so 15 and not 13 arrives in row 1.
         // Addresses belong to the rows and not to the commands, so both rows are numbered anew.
         t.clickLine(0);
         t.choose(t.form.ValueBox, 5);
         t.click(t.form.DownBtn);
     },
     {"00  28  Wait 500 ms", "01  15  Port 5", "02  1c  Port 12", "03  28  Wait 500 ms",
      "04  34  Jump -4"},
     1,
     "Port",
     "5",
     true},
    {"MoveUp",
     {},
     false,
     [](FormTest &t) {
         t.clickLine(2);
         t.click(t.form.UpBtn);
     },
     {"00  13  Port 3", "01  1c  Port 12", "02  28  Wait 500 ms", "03  28  Wait 500 ms",
      "04  34  Jump -4"},
     1,
     "Port",
     "12",
     true},
    {"RemovingTheLastLineSelectsTheNewLast",
     {},
     false,
     [](FormTest &t) {
         t.clickLine(4);
         t.click(t.form.RemoveBtn);
     },
     std::vector<std::string>(kInitial.begin(), kInitial.end() - 1),
     3,
     "Wait",
     "500 ms",
     true},
    {"RemovingTheOnlyLine",
     {"00  13  Port 3"},
     false,
     [](FormTest &t) { t.click(t.form.RemoveBtn); },
     {},
     -1,
     "Port",
     "3",
     true},
    {"UpperCaseDigitsReadBack",
     {"00  1C  Port 12"},
     false,
     [](FormTest &) {},
     {"00  1C  Port 12"},
     0,
     "Port",
     "12",
     false},
    {"CommandZeroShowsNoCommand",
     {"00  05  x"},
     false,
     [](FormTest &) {},
     {"00  05  x"},
     0,
     "",
     "",
     false},
    {"ReplaceFromAddress64On", ports(101), false,
     [](FormTest &t) {
         // No line is clicked first: the replacement is expected in row 100, so the last line must
         // be the selected one after the load.
         t.choose(t.form.CommandBox, kWait);
         t.choose(t.form.ValueBox, 0);
         t.click(t.form.ReplaceBtn);
     },
     renumberedPortsWith100("64  20  Wait 1 ms"), 100, "Wait", "1 ms", true},
};

INSTANTIATE_TEST_SUITE_P(LineEditor, Editing, ::testing::ValuesIn(kEditCases), CaseName());

using LineEditor = FormTest;

TEST_F(LineEditor, EnablingFollowsTheSelection)
{
    struct Expect
    {
        int row; // -1: nothing selected (after New)
        // Each of these flags covers a button and its menu action. Add needs a flag for the action
        // alone, since the button stays enabled with nothing selected while Add1 does not.
        bool remove, up, down, add1;
    };
    // With five lines, row 0 cannot go up and row 4 cannot go down. The -1 entry must stay last,
    // because it empties the listing and leaves no row to click.
    const Expect cases[] = {
        {0, true, false, true, true},
        {2, true, true, true, true},
        {4, true, true, false, true},
        {-1, false, false, false, false},
    };
    for (const Expect &e : cases) {
        SCOPED_TRACE(e.row);
        if (e.row < 0)
            form.NewBtnClick();
        else
            clickLine(e.row);
        EXPECT_EQ(form.RemoveBtn->isEnabled(), e.remove);
        EXPECT_EQ(form.Remove1->isEnabled(), e.remove);
        EXPECT_EQ(form.UpBtn->isEnabled(), e.up);
        EXPECT_EQ(form.Up1->isEnabled(), e.up);
        EXPECT_EQ(form.DownBtn->isEnabled(), e.down);
        EXPECT_EQ(form.Down1->isEnabled(), e.down);
        EXPECT_EQ(form.Add1->isEnabled(), e.add1);
        EXPECT_TRUE(form.AddBtn->isEnabled());
        EXPECT_FALSE(form.ReplaceBtn->isEnabled());
        EXPECT_FALSE(form.Replace1->isEnabled());
    }
    EXPECT_EQ(form.LRowInfo->text(), "Current row: Line \"F\" of Page No: \"-1\"");
}

TEST_F(LineEditor, TheSelectionNeverMovesPastTheEditor)
{
    clickLine(1);
    ListingView *view = form.ListBox1;
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(view->viewport(), button, {},
                          view->rowRect(3).center());
        EXPECT_EQ(form.selectedLine(), 1);
        EXPECT_EQ(form.currentLine(), 1);
    }

    // A drag from below the rows onto a line picks that line.
    const QPoint below(10, view->viewport()->height() - 4);
    // The drag has to start where there is no row; otherwise the press alone would pick a line and
    // the move would prove nothing.
    ASSERT_FALSE(view->indexAt(below).isValid());
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, below);
    // The event is built by hand to carry the held left button: a move has no button that caused
    // it, so NoButton comes first and LeftButton is the state during the move.
    QMouseEvent move(QEvent::MouseMove, view->rowRect(3).center(),
                     view->viewport()->mapToGlobal(view->rowRect(3).center()),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {},
                        view->rowRect(3).center());
    EXPECT_EQ(form.currentLine(), form.selectedLine());
}

TEST_F(LineEditor, BitBoxesShowThePortValueAndSetIt)
{
    clickLine(0);
    // 10 is 8 + 2, so just CB2 and CB4 are checked. Clicking CB1 below adds 1 and gives 11.
    choose(form.ValueBox, 10);
    EXPECT_FALSE(form.CB1->isChecked());
    EXPECT_TRUE(form.CB2->isChecked());
    EXPECT_FALSE(form.CB3->isChecked());
    EXPECT_TRUE(form.CB4->isChecked());

    click(form.CB1);
    EXPECT_EQ(valueText(), "11");
    EXPECT_TRUE(form.ReplaceBtn->isEnabled());
    EXPECT_TRUE(form.Replace1->isEnabled());

    // Usable only while the command is Port.
    choose(form.CommandBox, kWait);
    EXPECT_FALSE(form.CB1->isVisible());
    EXPECT_EQ(form.ValueBox->width(), 118);
    choose(form.CommandBox, kPort);
    EXPECT_TRUE(form.CB1->isVisible());
    // CB4 was set while the value was 11, so finding it clear shows that the old value does not
    // return with the Port command.
    EXPECT_FALSE(form.CB4->isChecked());
    EXPECT_EQ(form.ValueBox->width(), 49);

    // New leaves no command chosen.
    form.NewBtnClick();
    EXPECT_FALSE(form.CB1->isVisible());
    EXPECT_EQ(form.ValueBox->width(), 118);
}

TEST_F(LineEditor, AFullListingTakesNoMoreLines)
{
    loadLines(ports(kMaxLines));
    EXPECT_FALSE(form.AddBtn->isEnabled());
    EXPECT_FALSE(form.Add1->isEnabled());

    // Choosing a command must not bring the Add button back while the listing is full.
    choose(form.CommandBox, kWait);
    EXPECT_FALSE(form.AddBtn->isEnabled());
    // Called directly because a disabled button passes no click on; the handler itself has to
    // refuse the line.
    form.AddBtnClick();
    EXPECT_EQ(form.lines().size(), static_cast<std::size_t>(kMaxLines));

    click(form.RemoveBtn);
    EXPECT_TRUE(form.AddBtn->isEnabled());
}

TEST_F(LineEditor, WritingWithNoLineSelectedStopsAtAFullListing)
{
    form.NewBtnClick();
    choose(form.CommandBox, kPort);
    // Runs once more than the listing has room for. The click on CB1 changes the value each time,
    // which gives Replace something to write; the last round must add nothing.
    for (int i = 0; i <= kMaxLines; ++i) {
        click(form.CB1);
        click(form.ReplaceBtn);
    }
    EXPECT_EQ(form.lines().size(), static_cast<std::size_t>(kMaxLines));
    EXPECT_EQ(form.selectedLine(), -1);
}

TEST_F(LineEditor, ABadLineLeavesNothingToWriteAndBindsTheEditorToIt)
{
    loadLines({"00  13  Port 3", "01  1g  Port", "02  28  Wait 500 ms"});
    clickLine(0);
    choose(form.ValueBox, 5);

    clickLine(1);

    EXPECT_EQ(form.lines()[0], "00  15  Port 5");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "'g' is not a valid integer value.");
    EXPECT_EQ(dialogs.messages[0].caption, kAppTitle);
    EXPECT_EQ(dialogs.messages[0].kind, MsgKind::Error);
    EXPECT_EQ(form.CommandBox->currentIndex(), -1);
    EXPECT_EQ(form.ValueBox->currentIndex(), -1);
    EXPECT_FALSE(form.ReplaceBtn->isEnabled());
    EXPECT_EQ(form.currentLine(), 1);

    clickLine(2);
    EXPECT_EQ(form.lines()[0], "00  15  Port 5");
    EXPECT_EQ(form.lines()[1], "01  1g  Port");

    // Editing after the error mends the line the user sees selected.
    clickLine(1);
    choose(form.CommandBox, kPage);
    choose(form.ValueBox, 2);
    click(form.ReplaceBtn);
    EXPECT_EQ(form.lines()[1], "01  82  Page 2");
    EXPECT_EQ(form.lines()[0], "00  15  Port 5");
}

TEST_F(LineEditor, HelpTextAndTableFollowTheCommand)
{
    int selects = 0;
    form.setDoSelectHook([&selects] { ++selects; });

    choose(form.CommandBox, kPage);
    // The help text number is the selector index plus 2: kPage is 7 and shows text 9, kWait is 1
    // and shows text 3.
    EXPECT_EQ(form.Memo1->toPlainText(), QString::fromStdString(LoadResourceText(9)));
    EXPECT_EQ(selects, 1);
    choose(form.ValueBox, 1);
    EXPECT_EQ(selects, 2);

    // The command table already shows its own choice.
    form.CommandBox->setCurrentIndex(kWait);
    // With Table as the origin the handler still updates the help text but must not call the hook,
    // so the count stays at 2.
    form.CommandBoxChange(ChangeOrigin::Table);
    form.ValueBox->setCurrentIndex(3);
    form.ValueBoxChange(ChangeOrigin::Table);
    EXPECT_EQ(selects, 2);
    EXPECT_EQ(form.Memo1->toPlainText(), QString::fromStdString(LoadResourceText(3)));
}

TEST_F(LineEditor, PendingEditIsOfferedBeforeARun)
{
    for (int answer : {kResultNo, kResultYes}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(form.loadDocument(writeFile("start.qeb", kInitial)));
        dialogs.clear();
        clickLine(1);
        choose(form.ValueBox, 2);
        dialogs.answers = {answer};

        form.offerPendingEdit();

        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, "Apply changes of line \"01\" ?");
        EXPECT_EQ(dialogs.messages[0].buttons, MbYes | MbNo);
        EXPECT_EQ(form.lines()[1],
                  answer == kResultYes ? "01  22  Wait 5 ms" : "01  28  Wait 500 ms");
        // No writes nothing but keeps the edit pending, so Replace stays enabled; Yes writes it
        // and leaves nothing to replace.
        EXPECT_EQ(form.ReplaceBtn->isEnabled(), answer == kResultNo);
    }
}

TEST_F(LineEditor, KeyboardShortcutsRunTheEditCommands)
{
    form.activateWindow();
    // Shortcuts reach the form only while its window is active, so the test stops here if it does
    // not become so.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    clickLine(2);

    QTest::keyClick(&form, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(form.lines()[1], "01  1c  Port 12");
    // Works only if the selection followed the line up to row 1; the Delete below relies in the
    // same way on its being back in row 2.
    QTest::keyClick(&form, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(form.lines()[2], "02  1c  Port 12");
    QTest::keyClick(&form, Qt::Key_Delete);
    EXPECT_EQ(form.lines().size(), 4u);
    EXPECT_EQ(form.lines()[2], "02  28  Wait 500 ms");
}

} // namespace
} // namespace qeb::test
