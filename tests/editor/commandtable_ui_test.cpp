// The command table and the help panel in the main window, driven through real mouse events on
// the cells: picks reach the line editor, double clicks and the context menu write lines, the
// selection follows the editor, hints explain cells, and both parts are shown and hidden.

#include "tests/editor/grid_fixture.h"

#include "editor/grid/commandgrid.h"
#include "model/commandtable.h"
#include "model/helptexts.h"
#include "uicommon/glyphs.h"

#include <QAction>
#include <QCheckBox>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QToolTip>

#include <functional>

namespace qeb {

// Sends mouse events to cells of the command table and checks that line editor, listing, hints and
// help text agree with them. Value cells start at (2, 2): the column is the command index plus 2
// and the row the value index plus 2, so Port 3 is cell (2, 5). A picked cell sets the command and
// value selectors, and the help text follows the command; double clicks and menu entries can also
// write to the listing. The toggle suites work on the plain form and check sizes, icons and menu
// ticks. The operator prints cells in failure messages.
std::ostream &operator<<(std::ostream &out, GridCell c)
{
    return out << "cell (" << c.column << ", " << c.row << ")";
}

namespace test {
namespace {

// Command selector indexes.
constexpr int kPort = 0, kAssignFromA = 4, kPage = 7, kReturn = 13;

// The second digit of a code is the value's index in hex: 1c is Port 12, and 28 is Wait with index
// 8. Rows 1 and 3 hold the same command, so the tests compare whole lists and not single texts.
const std::vector<std::string> kInitial = {"00  13  Port 3", "01  28  Wait 500 ms",
                                           "02  1c  Port 12", "03  28  Wait 500 ms",
                                           "04  34  Jump -4"};

// The window with the table built and shown, the listing's last line in the editor.
class CommandTableUi : public GridFormTest
{
public:
    CommandTableUi() { loadLines(kInitial); }

    // The editor on Port 3, which the table shows at (2, 5).
    void editPort3()
    {
        // The command has to come first, because choosing it rebuilds the value list from which
        // the next line picks.
        choose(form.CommandBox, kPort);
        choose(form.ValueBox, 3);
        ASSERT_EQ(grid()->selectedCell(), (GridCell{2, 5}));
    }

    // The double-click mode: one radio button or, with nullptr, neither.
    void chooseMode(QRadioButton *TForm1::*mode)
    {
        for (QRadioButton *button : {form.RBUpdateLine, form.RBAddLine}) {
            // An exclusive group refuses to clear its checked button.
            button->setAutoExclusive(false);
            // Works only between the two setAutoExclusive calls. Exclusiveness is restored
            // afterwards, so that a later click on one button clears the other as usual.
            button->setChecked(false);
            button->setAutoExclusive(true);
        }
        // The mode is a pointer to a member of TForm1, which lets static case tables name a button
        // before a form exists.
        if (mode)
            click(form.*mode);
    }

    QString helpText() const { return form.Memo1->toPlainText(); }
    // Text numbers are the command index plus 2, from 2 for Port to 15 for Return; text 1 is the
    // one shown when no command is chosen.
    static QString helpText(int number) { return QString::fromStdString(LoadResourceText(number)); }
};

// QIcon has no equality operator, so icons are compared as images drawn at one fixed size.
QImage glyphImage(const QIcon &icon)
{
    return icon.pixmap(QSize(16, 16)).toImage();
}

QImage glyphImage(const char *name)
{
    return glyphImage(glyphIcon(name));
}

TEST_F(CommandTableUi, ClickingACellSetsTheEditor)
{
    struct Case
    {
        GridCell cell;
        int command;
        int value;
        GridCell selected;
        int help;
    };
    // A value cell moves the editor to its command and value. Cells that offer nothing to pick
    // leave it on Port 3, and the selection returns to (2, 5). Return is the odd one: its value
    // index is -1, yet the clicked row 10 stays selected.
    const Case cases[] = {
        {{6, 3}, kAssignFromA, 1, {6, 3}, 6}, // "B=A"
        {{9, 7}, kPage, 5, {9, 7}, 9},
        {{6, 12}, kPort, 3, {2, 5}, 2},        // "-": back to the editor's cell
        {{15, 10}, kReturn, -1, {15, 10}, 15}, // Return takes no value
        {{0, 7}, kPort, 3, {2, 5}, 2},         // header column
        {{8, 1}, kPort, 3, {2, 5}, 2},         // command names
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cell);
        // Starts each case from Port 3, so an ignored click can be told from one that picked the
        // wrong cell.
        editPort3();
        clickCell(c.cell.column, c.cell.row);
        EXPECT_EQ(form.CommandBox->currentIndex(), c.command);
        EXPECT_EQ(form.ValueBox->currentIndex(), c.value);
        EXPECT_EQ(grid()->selectedCell(), c.selected);
        EXPECT_EQ(helpText(), helpText(c.help));
        // A single click only fills the editor; the listing must not change.
        EXPECT_EQ(form.lines(), kInitial);
    }
}

TEST_F(CommandTableUi, RightButtonSelectsOnlyAlone)
{
    struct Case
    {
        const char *name;
        Qt::KeyboardModifiers modifiers;
        bool leftHeld;
        GridCell selected;
        int command;
    };
    const Case cases[] = {
        {"alone", {}, false, {9, 4}, kPage},
        {"with ctrl", Qt::ControlModifier, false, {2, 5}, kPort},
        {"left held", {}, true, {2, 5}, kPort},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        editPort3();
        // The left button goes down on a header cell, which picks nothing, so the editor is still
        // on Port 3 when the right button follows.
        if (c.leftHeld)
            QTest::mousePress(window(), Qt::LeftButton, {}, at(0, 0));
        QTest::mousePress(window(), Qt::RightButton, c.modifiers, at(9, 4));
        // Checked between press and release, because the press alone must already have made or
        // refused the selection.
        EXPECT_EQ(grid()->selectedCell(), c.selected);
        EXPECT_EQ(form.CommandBox->currentIndex(), c.command);
        // An open menu would take the mouse events of the next case. Hiding a menu that did not
        // open does nothing.
        popupMenu()->hide();
        QTest::mouseRelease(window(), Qt::RightButton, c.modifiers, at(9, 4));
        if (c.leftHeld)
            QTest::mouseRelease(window(), Qt::LeftButton, {}, at(0, 0));
    }
}

struct WriteCase
{
    const char *name;
    bool empty;                  // start from a new, empty listing
    QRadioButton *TForm1::*mode; // the radio button chosen, if any
    std::vector<std::string> expected;
};

class DoubleClick : public CommandTableUi, public ::testing::WithParamInterface<WriteCase>
{
};

// Port 6 is double-clicked with line 01 selected.
TEST_P(DoubleClick, WritesByTheChosenMode)
{
    const WriteCase &c = GetParam();
    // Without this the listing still holds the five lines from the constructor. The other cases
    // select row 1, the line to be replaced or followed by the new one.
    if (c.empty)
        click(form.NewBtn);
    else
        clickLine(1);
    chooseMode(c.mode);

    // Row 8 less 2 gives value 6, so the cell stands for Port 6 with code 16.
    QTest::mouseDClick(window(), Qt::LeftButton, {}, at(2, 8));

    EXPECT_EQ(form.lines(), c.expected);
    // The editor takes over the cell in all modes, also where the listing stays as it was.
    EXPECT_EQ(commandText(), "Port");
    EXPECT_EQ(valueText(), "6");
}

INSTANTIATE_TEST_SUITE_P(
    CommandTable, DoubleClick,
    ::testing::Values(
        WriteCase{"NoModeWritesNothing", false, nullptr, kInitial},
        WriteCase{"UpdateReplacesTheLine",
                  false,
                  &TForm1::RBUpdateLine,
                  {"00  13  Port 3", "01  16  Port 6", "02  1c  Port 12", "03  28  Wait 500 ms",
                   "04  34  Jump -4"}},
        WriteCase{"AddInsertsAfterTheLine",
                  false,
                  &TForm1::RBAddLine,
                  {"00  13  Port 3", "01  28  Wait 500 ms", "02  16  Port 6", "03  1c  Port 12",
                   "04  28  Wait 500 ms", "05  34  Jump -4"}},
        WriteCase{"EmptyListingWithoutModeReplaces", true, nullptr, {"00  16  Port 6"}},
        WriteCase{"EmptyListingInAddModeReplaces", true, &TForm1::RBAddLine, {"00  16  Port 6"}}),
    CaseName());

TEST_F(CommandTableUi, ContextMenuEntriesReplaceAndAdd)
{
    struct Case
    {
        const char *entry;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"ReplacecurrentLine1",
         {"00  13  Port 3", "01  1a  Port 10", "02  1c  Port 12", "03  28  Wait 500 ms",
          "04  34  Jump -4"}},
        {"AddnewLine1",
         {"00  13  Port 3", "01  28  Wait 500 ms", "02  1a  Port 10", "03  1c  Port 12",
          "04  28  Wait 500 ms", "05  34  Jump -4"}},
    };
    // With neither radio button checked, whatever is written comes from the menu entry and not
    // from a double-click mode.
    chooseMode(nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        // Undoes the change of the previous case, since both entries are tried on the same window.
        loadLines(kInitial);
        clickLine(1);
        // The right click both picks Port 10 (row 12 less 2, code 1a) and opens the menu, so it
        // has to come before the entry is chosen.
        clickCell(2, 12, Qt::RightButton);
        chooseMenuEntry(c.entry);
        EXPECT_EQ(form.lines(), c.expected);
    }
}

TEST_F(CommandTableUi, SelectionFollowsTheLineEditor)
{
    struct Step
    {
        const char *name;
        std::function<void(CommandTableUi &)> act;
        GridCell selected;
    };
    // The constructor's listing leaves its last line in the editor: command index 2 and value
    // index 4 give cell (4, 6).
    ASSERT_EQ(grid()->selectedCell(), (GridCell{4, 6})); // Jump -4
    // The steps build on each other and their order matters. Page keeps row 6 from Jump -4, and
    // Return keeps row 10 from Wait 500 ms. The bit box turns the 12 taken from the listing into
    // 13 by setting output 0, which moves the selection from row 14 to 15.
    const Step steps[] = {
        // Moves before the value list is rebuilt: the row of the value chosen before.
        {"command selector", [](CommandTableUi &t) { t.choose(t.form.CommandBox, kPage); }, {9, 6}},
        {"value selector", [](CommandTableUi &t) { t.choose(t.form.ValueBox, 5); }, {9, 7}},
        {"listing", [](CommandTableUi &t) { t.clickLine(2); }, {2, 14}},
        {"bit box", [](CommandTableUi &t) { t.click(t.form.CB1); }, {2, 15}},
        {"listing again", [](CommandTableUi &t) { t.clickLine(1); }, {3, 10}}, // Wait 500 ms
        // Return has no value: the row stays.
        {"no value", [](CommandTableUi &t) { t.choose(t.form.CommandBox, kReturn); }, {15, 10}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        s.act(*this);
        EXPECT_EQ(grid()->selectedCell(), s.selected);
    }
}

TEST_F(CommandTableUi, HintsExplainTheCellsUnlessTurnedOff)
{
    // The wait hint has a non-breaking space between number and unit, and a plain space would not
    // compare equal.
    const QString nbsp(QChar(0x00A0));
    struct Step
    {
        GridCell cell;
        QString hint; // empty: no hint
    };
    // Port hints spell the value in binary, so row 8, value 6, reads 0-1-1-0. The cells without a
    // hint each follow one that has a hint, which shows that the old one is taken away.
    const Step steps[] = {
        {{2, 8}, QStringLiteral("Set output ports \"0-1-1-0\"")},
        {{2, 2}, QStringLiteral("Set output ports \"0-0-0-0\"")},
        {{10, 14},
         QStringLiteral("Jump to Line (address) 13 of defined page\nSee also Page command")},
        {{9, 7}, QStringLiteral("Define page 5 as jump target  - (address 50-5F)")},
        {{9, 12}, QString()},
        {{3, 6}, QStringLiteral("Program pause for 20") + nbsp + QStringLiteral("ms")},
        {{13, 3}, QStringLiteral("Skip next line if A>B.")},
        {{15, 13}, QStringLiteral("Return from subroutine\nsee also Call command")},
        {{4, 0}, QString()},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.cell);
        QTest::mouseMove(window(), at(s.cell.column, s.cell.row));
        if (s.hint.isEmpty()) {
            EXPECT_TRUE(grid()->toolTip().isEmpty());
            // Qt hides a tooltip after a short delay, so this polls instead of checking once.
            QTRY_VERIFY(!QToolTip::isVisible());
        } else {
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), s.hint);
        }
    }

    // The last cell had no hint, so nothing is showing now.
    click(form.CBHint);
    QTest::mouseMove(window(), at(2, 8));
    EXPECT_TRUE(grid()->toolTip().isEmpty());
    EXPECT_FALSE(QToolTip::isVisible());
    click(form.CBHint);
    // Goes to a different cell than before, so that the pointer really moves after hints were
    // turned on again.
    QTest::mouseMove(window(), at(2, 9));
    EXPECT_TRUE(QToolTip::isVisible());
}

TEST(CommandTableBuild, FillsTheEmptyCells)
{
    // Declared before the form, so it is still there when the form is destroyed.
    ScriptedDialogs dialogs;
    TForm1 fresh; // not shown: no start-up has built the table
    CommandGrid *table = fresh.commandGrid();
    // Makes the table part of the window without filling it. The handler is called directly
    // because the form is never shown.
    fresh.CommandGridBtnClick();
    // Ink in a value cell: pixels other than its background.
    const auto inked = [table] {
        const QImage image = table->grab().toImage();
        const QRect cell = table->cellRect(6, 3);
        // The corner pixel serves as background colour, which relies on the text not reaching the
        // cell's last pixel.
        const QColor background = image.pixelColor(cell.bottomRight());
        int count = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                count += image.pixelColor(x, y) != background ? 1 : 0;
        return count;
    };
    // Before the build the cell is one flat colour. Afterwards any count above 0 will do, since
    // the exact number depends on the font.
    EXPECT_EQ(inked(), 0);
    fresh.buildCommandTable();
    EXPECT_GT(inked(), 0);
}

struct ToggleCase
{
    const char *name;
    std::function<void(TForm1 &)> toggle;
};

class CommandTableToggle : public FormTest, public ::testing::WithParamInterface<ToggleCase>
{
};

TEST_P(CommandTableToggle, TwiceReturnsToTheSameWindow)
{
    struct State
    {
        bool shown;
        int outerWidth;
        int minOuterHeight;
        const char *glyph;
    };
    // The first entry is the state at the start, the other two follow one toggle each. The third
    // equals the first, so nothing may be left over from showing the table.
    const State states[] = {
        {false, kNarrowOuterWidth, kNarrowMinOuterHeight, "grid"},
        {true, kWideOuterWidth, kWideMinOuterHeight, "grid_crossed"},
        {false, kNarrowOuterWidth, kNarrowMinOuterHeight, "grid"},
    };
    // If both names gave the same picture, the icon check in the loop could not fail.
    ASSERT_NE(glyphImage("grid"), glyphImage("grid_crossed"));
    for (std::size_t i = 0; i < std::size(states); ++i) {
        const State &s = states[i];
        SCOPED_TRACE(i);
        if (i > 0)
            GetParam().toggle(form);
        EXPECT_EQ(form.commandTableShown(), s.shown);
        EXPECT_EQ(form.Showcommandtable1->isChecked(), s.shown);
        EXPECT_EQ(glyphImage(form.CommandGridBtn->icon()), glyphImage(s.glyph));
        // The constants are outer sizes, whereas Qt's width() leaves out the frame, so one frame
        // width comes off on each side. The height below also loses the caption.
        EXPECT_EQ(form.width(), s.outerWidth - 2 * kFrameWidth);
        EXPECT_EQ(form.minimumWidth(), form.maximumWidth());
        EXPECT_EQ(form.minimumHeight(), s.minOuterHeight - 2 * kFrameWidth - kCaptionHeight);
        // The grid stays visible; only the window's width decides whether it is seen.
        EXPECT_TRUE(form.StringGrid1->isVisible());
        // Mapped into the central widget's coordinates, because the grid's own position is
        // relative to its parent.
        const QRect grid(form.StringGrid1->mapTo(form.centralWidget(), QPoint()),
                         form.StringGrid1->size());
        // True only if the whole grid fits inside; in the narrow window at least part of it lies
        // beyond the edge.
        EXPECT_EQ(form.centralWidget()->rect().contains(grid), s.shown);
    }
}

INSTANTIATE_TEST_SUITE_P(
    CommandTable, CommandTableToggle,
    ::testing::Values(ToggleCase{"Button",
                                 [](TForm1 &f) {
                                     QTest::mouseClick(f.CommandGridBtn, Qt::LeftButton);
                                 }},
                      ToggleCase{"ViewMenu", [](TForm1 &f) { f.Showcommandtable1->trigger(); }}),
    CaseName());

using HelpPanel = CommandTableUi;

TEST_F(HelpPanel, ShowsTheTextOfEveryCommand)
{
    struct Case
    {
        int command;
        int text;
        const char *fragment; // UTF-8, as the reader sees it
    };
    const Case cases[] = {
        {0, 2, "die 4 Ausgänge gesetzt"},
        {1, 3, "Programmpausen"},
        {2, 4, "zurückgesprungen"},
        {3, 5, "direkt ein Wert von 0-15"},
        {4, 6, "(inkl. PWM-Ausgang) übergeben"},
        {5, 7, "Analogeingang AD1 und AD2"},
        {6, 8, "mathematische und logische"},
        {7, 9, "Dieser Befehl gehört zum folgenden"},
        {8, 10, "absolutes Sprungziel"},
        {9, 11, "Wert von Variable C."},
        {10, 12, "Wert von Variable D."},
        {11, 13, "Wenn eine  Bedingung wahr ist"},
        {12, 14, "ruft ein Unterprogramm"},
        {13, 15, "veranlasst den Rücksprung"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        choose(form.CommandBox, c.command);
        // Expected and shown text both come from the same resource, so this proves the right
        // number was chosen but not that the text is readable. The fragment, with its umlauts,
        // checks the decoding.
        EXPECT_EQ(helpText(), helpText(c.text));
        EXPECT_TRUE(helpText().contains(QString::fromUtf8(c.fragment)));
    }

    // No command: a line with command number 0 has no selector item.
    loadLines({"00  05  x"});
    // The code 05 has 0 as its first digit, so no command matches and the selector is left without
    // a current item.
    EXPECT_EQ(form.CommandBox->currentIndex(), -1);
    EXPECT_EQ(helpText(), helpText(1));
    EXPECT_TRUE(helpText().startsWith(QString::fromUtf8("Es stehen 14 Befehle zur Verfügung.")));
}

// The text follows the command while the panel is hidden, whoever changes the command.
TEST_F(HelpPanel, FollowsTheCommandFromEveryOrigin)
{
    // Guards the premise that the panel is hidden. The three origins that follow, a table cell, a
    // listing line and the selector, lead to different texts, so one that failed to update would
    // show the previous text.
    ASSERT_FALSE(form.Memo1->isVisible());
    clickCell(9, 4);
    EXPECT_EQ(helpText(), helpText(9));
    clickLine(1);
    EXPECT_EQ(helpText(), helpText(3));
    choose(form.CommandBox, kReturn);
    EXPECT_EQ(helpText(), helpText(15));
}

struct PanelCase
{
    const char *name;
    std::function<void(TForm1 &)> toggle;
    bool smallest; // the narrow window at its smallest height
};

class HelpPanelToggle : public FormTest, public ::testing::WithParamInterface<PanelCase>
{
};

TEST_P(HelpPanelToggle, RestoresTheListingExactly)
{
    const PanelCase &c = GetParam();
    // Done before the heights are measured, since the shrunken window is what the second toggle
    // must restore.
    if (c.smallest)
        form.resize(form.width(), form.minimumHeight());
    const int windowHeight = form.height();
    const int listingHeight = form.ListBox1->height();
    struct State
    {
        bool shown;
        int listingHeight;
        const char *glyph;
    };
    // Showing the panel takes its height from the listing, and hiding it gives the same amount
    // back.
    const State states[] = {
        {true, listingHeight - kHelpPanelHeight, "help_crossed"},
        {false, listingHeight, "help"},
    };
    for (const State &s : states) {
        SCOPED_TRACE(s.glyph);
        c.toggle(form);
        EXPECT_EQ(form.commandInfoShown(), s.shown);
        EXPECT_EQ(form.Info1->isChecked(), s.shown);
        EXPECT_EQ(form.Memo1->isVisible(), s.shown);
        EXPECT_EQ(glyphImage(form.ComInfoBtn->icon()), glyphImage(s.glyph));
        const QRect list = form.ListBox1->geometry();
        // At the smallest height the window grows instead, keeping room for the side buttons.
        if (!(c.smallest && s.shown)) {
            EXPECT_EQ(list.height(), s.listingHeight);
        }
        // QRect's bottom() is the last pixel row inside the rectangle, so one more is the first
        // row below the listing.
        EXPECT_EQ(form.LRowInfo->y(), list.bottom() + 1);
        EXPECT_EQ(form.ComInfoBtn->geometry().bottom(), list.bottom() + 1);
    }
    // Also holds for the case that starts at the smallest height, where the window grew while the
    // panel was open.
    EXPECT_EQ(form.height(), windowHeight);
}

INSTANTIATE_TEST_SUITE_P(
    CommandInfo, HelpPanelToggle,
    ::testing::Values(PanelCase{"Button",
                                [](TForm1 &f) { QTest::mouseClick(f.ComInfoBtn, Qt::LeftButton); },
                                false},
                      PanelCase{"ViewMenu", [](TForm1 &f) { f.Info1->trigger(); }, false},
                      PanelCase{"ButtonAtTheSmallestHeight",
                                [](TForm1 &f) { QTest::mouseClick(f.ComInfoBtn, Qt::LeftButton); },
                                true}),
    CaseName());

} // namespace
} // namespace test
} // namespace qeb
