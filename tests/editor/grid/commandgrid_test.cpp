/*
 * Drives a CommandGrid with mouse and key events and checks its selection, colours, text fit,
 * context menu and hints. The fixture plays the line editor: a selected cell reaches
 * applySelection, which stores a command and value index, and doSelect sends the editor's pair
 * back to the grid as a cell. Both sides start at editor 0/3, which is cell (2, 5), and log
 * records the signals in the order they arrive. Mouse events enter through the host window, so Qt
 * finds the widget under the point itself.
 */
#include "editor/grid/commandgrid.h"
#include "model/commandtable.h"
#include "model/instructionset.h"
#include "uicommon/fontscale.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qeb {

// Found by argument-dependent lookup, so it lives beside GridCell.
std::ostream &operator<<(std::ostream &out, GridCell c)
{
    // Column comes before row, as in cellRect(column, row), so a trace of "cell (6, 3)" can be
    // compared directly with the case tables.
    return out << "cell (" << c.column << ", " << c.row << ")";
}

namespace {

// The line editor's two selector indexes, -1 for none.
struct Editor
{
    // Selector indexes trail grid coordinates by two: column 6, row 3 is command 4, value 1,
    // because the headers and the "emty" column have no place in the selectors.
    int command = -1;
    int value = -1;
};

// EXPECT_EQ on two Editors needs this, and both indexes have to match.
bool operator==(Editor a, Editor b)
{
    return a.command == b.command && a.value == b.value;
}

// Lets a failed comparison print as "editor 4/1" instead of raw bytes.
std::ostream &operator<<(std::ostream &out, Editor e)
{
    return out << "editor " << e.command << "/" << e.value;
}

// The grid in its place in a window, wired to a stand-in line editor the way the main window wires
// it.
class CommandGridTest : public ::testing::Test
{
protected:
    // The host has to be shown before a test sends mouse events, because windowHandle() is null
    // until the native window exists. The starting editor is set last, and silently, so log is
    // still empty when a test begins.
    void SetUp() override
    {
        QObject::connect(grid, &CommandGrid::cellSelected, [this](int column, int row) {
            log.push_back("select " + std::to_string(column) + "," + std::to_string(row));
            applySelection(column, row);
        });
        QObject::connect(grid, &CommandGrid::editorCellRequested, [this] { doSelect(); });
        // Records the editor's state at the moment of the double click, which proves whether the
        // first click's selection had been applied by then.
        QObject::connect(grid, &CommandGrid::cellDoubleClicked, [this] {
            log.push_back("double at " + std::to_string(editor.command) + "/" +
                          std::to_string(editor.value));
        });
        grid->setGeometry(QRect(kGridPlace, grid->sizeHint()));
        host.resize(kHostSize);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        setEditor({0, 3}); // Port 3
    }

    void TearDown() override
    {
        // The tooltip belongs to the whole application and hides with a delay, so it is waited for
        // here. Otherwise one test's hint could still be visible when the next one checks that
        // none is.
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // CommandBoxChange from the grid rebuilds the value list, so a value the new command
    // lacks leaves no value chosen.
    void applySelection(int column, int row)
    {
        // A "-" cell yields no choice. The editor then keeps its pair and the grid is sent back to
        // it: a click on (6, 12) with the editor at 0/3 ends on (2, 5).
        const auto choice = selectionChoice(column, row);
        if (!choice) {
            doSelect();
            return;
        }
        // valueItems counts commands one higher than the selector does, hence the + 1. A value
        // index past the end of the new list becomes -1, so a cell in the Return column ends as
        // 13/-1 whatever its row.
        const int items = static_cast<int>(valueItems(choice->commandIndex + 1).size());
        editor = {choice->commandIndex, choice->valueIndex < items ? choice->valueIndex : -1};
    }

    void doSelect()
    {
        // The current selection is passed along as well as the editor's pair. The result is set
        // silently because doSelect also runs inside the cellSelected handler, where another
        // signal would lead straight back into applySelection.
        const GridCell cell = editorCell(editor.command, editor.value, grid->selectedCell());
        grid->selectCellSilently(cell.column, cell.row);
    }

    void setEditor(Editor e)
    {
        // Changes the editor first, since doSelect reads it to find the cell.
        editor = e;
        doSelect();
    }

    QWindow *window() { return host.windowHandle(); }
    // Points in the host window's coordinates, where the mouse events arrive.
    QPoint inHost(const QPoint &gridPoint) const { return grid->mapTo(&host, gridPoint); }
    // The centre keeps the point well away from the grid lines, which have a hint case of their
    // own.
    QPoint at(int column, int row) const { return inHost(grid->cellRect(column, row).center()); }
    QPoint pastLastColumn(int row) const
    {
        // Starts at the left edge inside the grid's margins and adds the width of the content,
        // which gives a point right of the last column, at the height of the row's centre.
        return QPoint(inHost(grid->contentsRect().topLeft()).x() + gridContentWidth(),
                      at(0, row).y());
    }
    QMenu *popupMenu() const { return grid->findChild<QMenu *>(QStringLiteral("PopupMenuGrid")); }

    void closePopup()
    {
        // Hiding the menu by hand chooses no entry. An open popup takes the mouse events, so a
        // test must close it before sending more to the window.
        popupMenu()->hide();
        QTRY_VERIFY(!popupMenu()->isVisible());
    }

    // The grid's place in the main window.
    static constexpr QPoint kGridPlace{320, 2};
    static constexpr QSize kHostSize{995, 500};

    // Must stay declared before grid, whose initializer takes its address. The host is the grid's
    // parent and deletes it.
    QWidget host;
    CommandGrid *grid = new CommandGrid(&host);
    Editor editor;
    std::vector<std::string> log;
};

TEST_F(CommandGridTest, DrawsHeadersValuesAndTheSelection)
{
    // Column 7 of the same row is checked as well, so the highlight is shown to cover one cell and
    // not the row.
    grid->selectCellSilently(6, 3);
    const QImage image = grid->grab().toImage();
    struct Case
    {
        GridCell cell;
        QPalette::ColorRole background;
    };
    const Case cases[] = {
        {{0, 0}, QPalette::Button},    {{9, 1}, QPalette::Button}, {{0, 17}, QPalette::Button},
        {{6, 3}, QPalette::Highlight}, {{7, 3}, QPalette::Base},   {{15, 17}, QPalette::Base},
    };
    for (const Case &c : cases) {
        // The bottom-right corner of a cell is clear of its text.
        const QPoint corner = grid->cellRect(c.cell.column, c.cell.row).bottomRight();
        // The grabbed image is in device pixels while cellRect is in logical ones. At a ratio of 2
        // the corner (50, 20) is read at (100, 40).
        EXPECT_EQ(image.pixelColor(corner * image.devicePixelRatio()),
                  grid->palette().color(QPalette::Active, c.background))
            << c.cell;
    }
}

// The cells are sized for Tahoma; whatever font stands in, no text may be cut off.
TEST_F(CommandGridTest, EveryCellTextFitsItsCell)
{
    QFont bold = grid->cellFont();
    bold.setBold(true);
    for (int row = 0; row < kGridRowCount; ++row) {
        for (int column = 0; column < kGridColumnCount; ++column) {
            // Row 1 holds the command names, which are measured in bold. Column 0 of that row is
            // measured in the normal face.
            const QFontMetrics metrics(row == 1 && column > 0 ? bold : grid->cellFont());
            const QString text = QString::fromStdString(cellText(column, row));
            EXPECT_LE(2 + metrics.horizontalAdvance(text), columnWidth(column))
                << text.toStdString();
        }
    }
}

// The factor on the design sizes at which every text of the cells fits in font.
double factorFor(const QFont &font)
{
    QFont bold = font;
    bold.setBold(true);
    double factor = 0;
    for (int row = 0; row < kGridRowCount; ++row) {
        for (int column = 0; column < kGridColumnCount; ++column) {
            const QFontMetrics metrics(row == 1 && column > 0 ? bold : font);
            const QString text = QString::fromStdString(cellText(column, row));
            // The widest text relative to its column decides. A text 50 pixels wide in a column of
            // design width 42 needs (50 + 1) / (42 - 2) = 1.275, and a smaller result elsewhere
            // leaves that standing.
            factor = std::max(factor, double(metrics.horizontalAdvance(text) + 1) /
                                          (columnWidth(column) - 2));
        }
    }
    return factor;
}

// At every desktop font size the cells' face is narrowed only as far as their texts need (not at
// all where they fit, at most to three quarters), and the grid is laid out, before it is first
// drawn, for what its texts need in that face.
TEST(CommandGridFace, IsNarrowedOnlyAsFarAsTheCellsNeedAndLaidOutForIt)
{
    // The application font is changed for the whole process, so it is kept here and put back after
    // the loop. The checks inside are EXPECTs, which don't return early and skip that.
    const QFont desktop = QApplication::font();
    for (const int points : {7, 8, 9, 10, 11, 12, 14, 16, 20}) {
        SCOPED_TRACE(points);
        QFont font = desktop;
        font.setPointSize(points);
        QApplication::setFont(font);
        // Built only after setFont, because the face and the scale under test are those the grid
        // has before it is ever shown.
        CommandGrid grid;
        const double factor = grid.scale();
        QFont face = grid.cellFont();
        const double own = FontScale(font).factor();
        // QFont reports 0 when no stretch was set, which counts as the full 100.
        const int stretch = face.stretch() == 0 ? 100 : face.stretch();
        EXPECT_GE(stretch, 75);
        EXPECT_LE(stretch, 100);
        // At 75 the narrowing has reached its limit and the texts may still be too wide. Above it
        // they have to fit at the desktop font's own scale.
        if (stretch > 75) {
            EXPECT_LE(factorFor(face), own) << "stretch " << stretch;
        }
        if (stretch < 100) {
            // One percent wider must no longer fit, which proves that the face was narrowed no
            // further than necessary.
            face.setStretch(stretch + 1);
            EXPECT_GT(factorFor(face), own) << "stretch " << stretch + 1 << " fits too";
        }
        // Where even the narrowed face needs more room than the desktop scale gives, the grid
        // grows to that need instead.
        EXPECT_DOUBLE_EQ(factor, std::max(own, factorFor(grid.cellFont())));
    }
    QApplication::setFont(desktop);
}

TEST_F(CommandGridTest, LeftClickPicksTheCellsCommandAndValue)
{
    struct Case
    {
        QPoint point;
        Editor editor;
        GridCell selected;
        bool handled;
    };
    const Case cases[] = {
        {at(6, 3), {4, 1}, {6, 3}, true},       // "B=A"
        {at(6, 12), {0, 3}, {2, 5}, true},      // "-": back to the editor's cell
        {at(15, 10), {13, -1}, {15, 10}, true}, // Return has no value
        {at(4, 2), {2, 0}, {4, 2}, true},       // "END"
        {at(0, 7), {0, 3}, {2, 5}, false},      // header column
        {at(9, 1), {0, 3}, {2, 5}, false},      // command names
        {pastLastColumn(5), {0, 3}, {2, 5}, false},
    };
    for (const Case &c : cases) {
        // Puts editor and selection back to 0/3 and (2, 5), so a click that changes nothing can be
        // told from one that does. The log is cleared because it still holds the previous case's
        // entry.
        setEditor({0, 3});
        log.clear();
        QTest::mouseClick(window(), Qt::LeftButton, {}, c.point);
        SCOPED_TRACE(c.selected);
        EXPECT_EQ(editor, c.editor);
        EXPECT_EQ(grid->selectedCell(), c.selected);
        // The "-" cell counts as handled: the grid reports the selection, and only then does the
        // editor send it back. Headers and the space past the last column report nothing.
        EXPECT_EQ(log.size(), c.handled ? 1u : 0u);
    }
}

TEST_F(CommandGridTest, ArrowKeysMoveWithinTheValueCells)
{
    struct Step
    {
        Qt::Key key;
        GridCell selected;
        Editor editor;
    };
    // The steps build on each other from (2, 5) without a reset, so their order matters.
    const Step steps[] = {
        {Qt::Key_Up, {2, 4}, {0, 2}},    {Qt::Key_Up, {2, 3}, {0, 1}}, {Qt::Key_Up, {2, 2}, {0, 0}},
        {Qt::Key_Up, {2, 2}, {0, 0}},    // never onto the command names
        {Qt::Key_Left, {2, 2}, {0, 0}},  // "emty" holds "-": back again
        {Qt::Key_Right, {3, 2}, {1, 0}}, // Wait 1 ms
        {Qt::Key_Right, {4, 2}, {2, 0}},
    };
    grid->setFocus();
    for (const Step &s : steps) {
        QTest::keyClick(grid, s.key);
        SCOPED_TRACE(s.selected);
        EXPECT_EQ(grid->selectedCell(), s.selected);
        EXPECT_EQ(editor, s.editor);
    }
}

TEST_F(CommandGridTest, RightButtonSelectsOnlyWhenPressedAlone)
{
    struct Case
    {
        const char *name;
        Qt::KeyboardModifiers modifiers;
        bool leftHeld;
        GridCell cell;
        GridCell selected;
        Editor editor;
    };
    const Case cases[] = {
        {"alone", {}, false, {9, 4}, {9, 4}, {7, 2}},
        {"over a dash", {}, false, {7, 14}, {2, 5}, {0, 3}},
        {"over a header", {}, false, {5, 1}, {2, 5}, {0, 3}},
        {"with ctrl", Qt::ControlModifier, false, {9, 4}, {2, 5}, {0, 3}},
        {"with shift", Qt::ShiftModifier, false, {9, 4}, {2, 5}, {0, 3}},
        {"left held", {}, true, {9, 4}, {2, 5}, {0, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setEditor({0, 3});
        // The left button goes down over the header corner, where a press selects nothing, so only
        // the right press could move the selection.
        if (c.leftHeld)
            QTest::mousePress(window(), Qt::LeftButton, {}, at(0, 0));
        // Only the press is sent, since both the selection and the menu have to be there before
        // the release.
        QTest::mousePress(window(), Qt::RightButton, c.modifiers, at(c.cell.column, c.cell.row));
        EXPECT_EQ(grid->selectedCell(), c.selected);
        EXPECT_EQ(editor, c.editor);
        EXPECT_TRUE(popupMenu()->isVisible()) << "the context menu opens on every right press";
        closePopup();
        QTest::mouseRelease(window(), Qt::RightButton, c.modifiers, at(c.cell.column, c.cell.row));
        if (c.leftHeld)
            QTest::mouseRelease(window(), Qt::LeftButton, {}, at(0, 0));
    }
}

TEST_F(CommandGridTest, AnyPressLeavesNoDashCellSelected)
{
    struct Case
    {
        GridCell selected;
        GridCell after;
    };
    const Case cases[] = {
        {{7, 14}, {2, 5}}, // a "-" cell goes back to the editor's cell
        {{6, 3}, {6, 3}},
    };
    for (const Case &c : cases) {
        // Moves the grid alone; the editor stays at 0/3. That is how a "-" cell can be selected at
        // all, as a click on one is sent back at once.
        grid->selectCellSilently(c.selected.column, c.selected.row);
        QSignalSpy requests(grid, &CommandGrid::editorCellRequested);
        QTest::mouseClick(window(), Qt::MiddleButton, {}, at(3, 5));
        SCOPED_TRACE(c.selected);
        EXPECT_EQ(grid->selectedCell(), c.after);
        // The middle button doesn't select (3, 5), the cell it hits. It asks for the editor's cell
        // only if a "-" was selected; (6, 3) stays, although it differs from the editor's cell.
        EXPECT_EQ(requests.count(), c.after == c.selected ? 0 : 1);
        EXPECT_EQ(editor, (Editor{0, 3}));
    }
}

TEST_F(CommandGridTest, DoubleClickFollowsTheSelectionOfItsFirstClick)
{
    struct Case
    {
        GridCell cell;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {{3, 6}, {"select 3,6", "double at 1/4"}},
        {{15, 4}, {"select 15,4", "double at 13/-1"}},
        {{0, 6}, {}}, // over a header nothing was selected, nothing is written
    };
    for (const Case &c : cases) {
        log.clear();
        // Sends two full clicks. The log holds a single "select", so the second click doesn't
        // report the cell again.
        QTest::mouseDClick(window(), Qt::LeftButton, {}, at(c.cell.column, c.cell.row));
        EXPECT_EQ(log, c.log) << c.cell;
    }
}

TEST_F(CommandGridTest, ContextMenuEntriesAskForReplaceAndAdd)
{
    struct Case
    {
        const char *objectName;
        const char *text;
        void (CommandGrid::*signal)();
    };
    const Case cases[] = {
        {"ReplacecurrentLine1", "Replace current Line", &CommandGrid::replaceLineRequested},
        {"AddnewLine1", "Add new Line", &CommandGrid::addLineRequested},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.objectName);
        // Both signals are watched in each pass, so an entry that sends the wrong one, or both, is
        // noticed.
        QSignalSpy replaces(grid, &CommandGrid::replaceLineRequested);
        QSignalSpy adds(grid, &CommandGrid::addLineRequested);
        QTest::mouseClick(window(), Qt::RightButton, {}, at(5, 7));
        // The right click has already moved the editor to the cell under it, (5, 7) being 3/5,
        // before an entry is chosen.
        EXPECT_EQ(editor, (Editor{3, 5}));
        QMenu *menu = popupMenu();
        ASSERT_TRUE(menu->isVisible());
        auto *action = menu->findChild<QAction *>(QString::fromLatin1(c.objectName));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromLatin1(c.text));
        // The menu is a window of its own, so it gets the click directly, in its own coordinates.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        QTRY_VERIFY(!menu->isVisible());
        const bool replace = c.signal == &CommandGrid::replaceLineRequested;
        EXPECT_EQ(replaces.count(), replace ? 1 : 0);
        EXPECT_EQ(adds.count(), replace ? 0 : 1);
    }
}

// The pointer passes from cell to cell without pausing; a hint must show on arrival.
TEST_F(CommandGridTest, HintsShowAtOnceAndFollowThePointer)
{
    struct Step
    {
        QPoint point;
        GridCell cell;
        bool hinted;
    };
    const Step steps[] = {
        {at(2, 8), {2, 8}, true}, // Port 6
        {at(2, 2), {2, 2}, true}, // straight on to Port 0
        {at(10, 14), {10, 14}, true},
        {at(9, 7), {9, 7}, true},    // Page 5
        {at(9, 12), {9, 12}, false}, // no page 10
        {at(3, 6), {3, 6}, true},    // Wait 20 ms
        {at(13, 2), {13, 2}, false},
        {at(13, 3), {13, 3}, true},
        {at(15, 12), {15, 12}, true},
        {at(15, 13), {15, 13}, true},
        {at(0, 5), {0, 5}, false},
        {at(8, 1), {8, 1}, false},
        {inHost(grid->cellRect(7, 9).bottomRight() + QPoint(1, 1)), {7, 9}, true}, // on lines
        {pastLastColumn(9), {16, 9}, false},
    };
    for (const Step &s : steps) {
        // Visibility is checked straight after the move, without waiting, because the hint has to
        // be there at once. Only its disappearance is waited for.
        QTest::mouseMove(window(), s.point);
        SCOPED_TRACE(s.cell);
        if (s.hinted) {
            // cellHint separates lines with a carriage return, while the tooltip is expected to
            // carry line feeds.
            const QString expected = QString::fromStdString(cellHint(s.cell.column, s.cell.row))
                                         .replace(QLatin1Char('\r'), QLatin1Char('\n'));
            ASSERT_FALSE(expected.isEmpty());
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), expected);
            EXPECT_EQ(grid->toolTip(), expected);
        } else {
            EXPECT_TRUE(grid->toolTip().isEmpty());
            QTRY_VERIFY(!QToolTip::isVisible());
        }
    }
}

TEST_F(CommandGridTest, HintTextsBreakLinesForTheTooltip)
{
    // Spelled out in full, because the test above takes its expected text from cellHint and would
    // not notice a change there.
    QTest::mouseMove(window(), at(10, 14));
    EXPECT_EQ(QToolTip::text(),
              QStringLiteral("Jump to Line (address) 13 of defined page\nSee also Page command"));
    QTest::mouseMove(window(), at(3, 6));
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("Program pause for 20\u00A0ms"));
}

TEST_F(CommandGridTest, NoHintWhenSuppressedOrOutside)
{
    grid->setHintsSuppressed(true);
    QTest::mouseMove(window(), at(2, 8));
    EXPECT_TRUE(grid->toolTip().isEmpty());
    QTRY_VERIFY(!QToolTip::isVisible());

    grid->setHintsSuppressed(false);
    // Goes to another cell than the suppressed move did, so the pointer really moves and the grid
    // has a new hint to show.
    QTest::mouseMove(window(), at(2, 9));
    EXPECT_TRUE(QToolTip::isVisible());

    QTest::mouseMove(window(), QPoint(100, 100)); // left of the grid
    EXPECT_TRUE(grid->toolTip().isEmpty());
    QTRY_VERIFY(!QToolTip::isVisible());
}

TEST_F(CommandGridTest, DisabledGridTakesNoInput)
{
    grid->setFocus();
    grid->setEnabled(false);
    // Sends each kind of input once. The selection must still be the (2, 5) that SetUp left, and
    // no signal may have been logged.
    QTest::mouseClick(window(), Qt::LeftButton, {}, at(6, 3));
    QTest::mouseClick(window(), Qt::RightButton, {}, at(6, 3));
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::mouseMove(window(), at(2, 8));
    EXPECT_EQ(grid->selectedCell(), (GridCell{2, 5}));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(popupMenu()->isVisible());
    EXPECT_FALSE(QToolTip::isVisible());

    grid->setEnabled(true);
    // The same click works once the grid is enabled, which shows that the point was a good one and
    // the disabled state made the difference.
    QTest::mouseClick(window(), Qt::LeftButton, {}, at(6, 3));
    EXPECT_EQ(grid->selectedCell(), (GridCell{6, 3}));
}

} // namespace
} // namespace qeb
