/*
 * Checks the command table as a grid of sixteen columns and eighteen rows: its texts, its pixel
 * geometry, its hints, and how a clicked cell and the editor's selection map to each other. Column
 * 0 and rows 0 and 1 are headers, so a value index is the row less two. The instruction set counts
 * commands from column 1, but the editor's list counts from column 2, because the "emty" column
 * has no entry there.
 */
#include "logic/commandtable.h"
#include "logic/common.h"
#include "logic/instructionset.h"

#include <gtest/gtest.h>

namespace qeb {
namespace {

std::string cellName(int column, int row)
{
    return "cell (" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

TEST(CommandTable, EverySourceLineHoldsSixteenFields)
{
    for (const char *line : MSource)
        EXPECT_EQ(CountSeparators(line, ';'), kGridColumnCount - 1) << line;
}

// The special characters look like blanks and hyphens on screen; check the bytes.
TEST(CommandTable, CellTextsKeepTheirExactBytes)
{
    struct Case
    {
        int column, row;
        const char *bytes;
    };
    // C2 A0 is a no-break space and E2 80 93 an en dash in UTF-8. Some literals are split because
    // a hex escape takes in all hex digits that follow: in one piece, \xA0A or \x931 would be read
    // as a single oversized escape. The last three positions lie outside the grid and give an
    // empty text.
    const Case cases[] = {
        {0, 0, "Bit ?"},
        {15, 0, "E"},
        {6, 1, "\xC2\xA0... =A"},
        {7, 1,
         "\xC2\xA0"
         "A= ..."},
        {8, 1, "\xC2\xA0 A= ..."},
        {13, 1, "Skip if ..."},
        {3, 3, "2 ms"},
        {3, 4, "5\xC2\xA0ms"},
        {3, 10, "500\xC2\xA0ms"},
        {3, 11, "1 s"},
        {8, 4,
         "A=A\xE2\x80\x93"
         "1"},
        {8, 6,
         "A=A\xE2\x80\x93"
         "B"},
        {8, 5, "A=A+B"},
        {7, 3, "A= B"},
        {6, 10, "Dout.3= A.0"},
        {4, 2, "END"},
        {0, 17, "F"},
        {16, 2, ""},
        {2, 18, ""},
        {-1, 2, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cellText(c.column, c.row), c.bytes) << cellName(c.column, c.row);
}

// The table is fixed text, yet it must mark exactly the pairs the instruction set lacks.
TEST(CommandTable, DashCellsAreTheUndefinedCombinations)
{
    for (int column = 1; column < kGridColumnCount; ++column) {
        for (int row = kFixedRowCount; row < kGridRowCount; ++row) {
            const bool dash = cellText(column, row) == kNoInstructionCell;
            // Compared both ways: a dash on a defined pair fails just as a missing dash on an
            // undefined one does. Cell (6, 12) asks for isDefined(5, 10), which must be false.
            EXPECT_EQ(dash, !isDefined(column - 1, row - 2)) << cellName(column, row);
        }
    }
}

TEST(CommandTable, GeometryFollowsTheColumnTable)
{
    // Columns and rows include the one-pixel line after them. At 25 per row, row 17 starts at 41 +
    // 15 * 25 = 416 and the content ends at 416 + 25 = 441.
    EXPECT_EQ(columnLeft(1), 33);
    EXPECT_EQ(columnLeft(6), 222);
    EXPECT_EQ(columnLeft(15), 629);
    EXPECT_EQ(rowTop(1), 16);
    EXPECT_EQ(rowTop(2), 41);
    EXPECT_EQ(rowTop(17), 416);
    EXPECT_EQ(gridContentWidth(), 658);
    EXPECT_EQ(gridContentHeight(), 441);
}

TEST(CommandTable, HitTestGivesLinesToTheCellBefore)
{
    struct Case
    {
        int x, y;
        std::optional<GridCell> cell;
    };
    // Cell (0, 0) covers x 0 to 31 and y 0 to 14; x 32 and y 15 are its lines, and column 1 starts
    // at 33. The content is 658 by 441, so x 657 and y 440 are the last that hit a cell.
    const Case cases[] = {
        {0, 0, GridCell{0, 0}},       {31, 14, GridCell{0, 0}},
        {32, 15, GridCell{0, 0}}, // on both lines after cell (0, 0)
        {33, 16, GridCell{1, 1}},     {221, 40, GridCell{5, 1}},
        {222, 41, GridCell{6, 2}},    {656, 439, GridCell{15, 17}},
        {657, 440, GridCell{15, 17}}, // the last lines
        {658, 100, std::nullopt},     // right of the last column
        {100, 441, std::nullopt},     // below the last row
        {-1, 5, std::nullopt},        {5, -1, std::nullopt},
    };
    for (const Case &c : cases) {
        const auto cell = cellAt(c.x, c.y);
        SCOPED_TRACE("point " + std::to_string(c.x) + ", " + std::to_string(c.y));
        ASSERT_EQ(cell.has_value(), c.cell.has_value());
        if (cell) {
            EXPECT_EQ(*cell, *c.cell) << cellName(cell->column, cell->row);
        }
    }
}

TEST(CommandTable, CellHints)
{
    struct Case
    {
        int column, row;
        const char *hint;
    };
    const Case cases[] = {
        {2, 2, "Set output ports \"0-0-0-0\""},
        {2, 3, "Set output ports \"1-0-0-0\""},
        {2, 8, "Set output ports \"0-1-1-0\""},
        {2, 14, "Set output ports \"0-0-1-1\""},
        {2, 17, "Set output ports \"1-1-1-1\""},
        {3, 2, "Program pause for 1 ms"},
        {3, 6, "Program pause for 20\xC2\xA0ms"},
        {4, 2, "Program end"},
        {4, 5, "Jump 3 Line/s (address) back"},
        {5, 12, "Set value \"10\" to variable A"},
        {9, 2, "Define page 0 as jump target  - (address 0-F)"},
        {9, 7, "Define page 5 as jump target  - (address 50-5F)"},
        {9, 9, "Define page 7 as jump target  - (address 70-7F)"},
        {9, 10, ""},
        {9, 17, ""},
        {10, 2, "Jump to Line (address) 1 of defined page\rSee also Page command"},
        {10, 14, "Jump to Line (address) 13 of defined page\rSee also Page command"},
        {11, 17,
         "Jump x-times to line 16 of defined page\rx = value of variable C. See also Page "
         "command"},
        {12, 3,
         "Jump x-times to line 2 of defined page\rx = value of variable D. See also Page "
         "command"},
        {13, 2, ""},
        {13, 3, "Skip next line if A>B."},
        {13, 17, "Skip next line if S2=1."},
        {14, 12, "Call subroutine at line 11 of defined page\rSee also Page and Return command"},
        {15, 2, "Return from subroutine\rsee also Call command"},
        {15, 17, "Return from subroutine\rsee also Call command"},
        {6, 3, "Write value of variable A into variable B"},
        {7, 3, "Write value of variable B into variable A"},
        {8, 4, "Subtract 1 from variable A"},
        {6, 10, "Single bit controll output Pin 4"},
        {7, 7, "Write status of input 0 into variable A - either \"1\" or \"0\""},
        {8, 9,
         "Logical connection of variable A and B (binary)\re.g. 10 (1010) AND 3 (0011) = 2 "
         "(0010)"},
        {7, 11,
         "Separat analog input AD1 does not exists on ATtiny44-QEB,\rplease use Din2 or Din3 "
         "as analog input instead"},
        {8, 12, "Negate variable A (binary)\re.g. NOT 10 (1010) = 5 (0101)"},
        {6, 2, ""},
        {6, 12, ""},
        {7, 13, ""},
        {8, 17, ""},
        {1, 5, ""},
        {0, 5, ""},
        {10, 0, ""},
        {10, 1, ""},
        {15, 1, ""},
        {16, 5, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cellHint(c.column, c.row), c.hint) << cellName(c.column, c.row);
}

TEST(CommandTable, SelectionSetsTheEditorOrReturnsToItsCell)
{
    struct Case
    {
        int column, row;
        std::optional<int> commandIndex, valueIndex;
    };
    // Both indexes are the cell's position less two: (6, 3) gives command 4 and value 1. Return
    // still gets value 8 from row 10, although it has no values to choose from.
    const Case cases[] = {
        {6, 3, 4, 1},              // "B=A": "...=A" with value 1
        {4, 2, 2, 0},              // "END"
        {15, 10, 13, 8},           // Return, whose value list is empty
        {6, 12, std::nullopt, {}}, // "-": back to the editor's cell
        {1, 5, std::nullopt, {}},  // "emty" holds only "-"
        {0, 5, std::nullopt, {}},  // headers never select
        {5, 1, std::nullopt, {}},
    };
    for (const Case &c : cases) {
        const auto choice = selectionChoice(c.column, c.row);
        SCOPED_TRACE(cellName(c.column, c.row));
        // Stops before *c.commandIndex could be read while empty; a case that sets commandIndex
        // must set valueIndex as well.
        ASSERT_EQ(choice.has_value(), c.commandIndex.has_value());
        if (choice) {
            EXPECT_EQ(choice->commandIndex, *c.commandIndex);
            EXPECT_EQ(choice->valueIndex, *c.valueIndex);
        }
    }
}

TEST(CommandTable, EditorCellNeverLandsOnAHeader)
{
    struct Case
    {
        int commandIndex, valueIndex;
        GridCell current, expected;
    };
    // The reverse mapping adds two: 4/1 gives cell (6, 3). An index of -1 means nothing is chosen,
    // and the two are handled apart: a missing command moves to column 1, a missing value keeps
    // the current row. Indexes past the table leave the current cell unchanged.
    const Case cases[] = {
        {4, 1, {2, 2}, {6, 3}},       {13, 15, {2, 2}, {15, 17}},
        {-1, 3, {6, 3}, {1, 5}},      // no command: the "emty" column
        {13, -1, {15, 10}, {15, 10}}, // Return without a value keeps its row
        {-1, -1, {6, 3}, {1, 3}},     {14, 16, {6, 3}, {6, 3}}, // beyond the table
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.commandIndex) + "/" + std::to_string(c.valueIndex));
        EXPECT_EQ(editorCell(c.commandIndex, c.valueIndex, c.current), c.expected);
    }
}

TEST(CommandTable, DoubleClickWrites)
{
    struct Case
    {
        int lineCount;
        bool update, add;
        bool replaces, adds;
    };
    // With lines in the listing, update replaces and add adds; with neither flag nothing is
    // written. An empty listing replaces even when add is the flag that is set.
    const Case cases[] = {
        {0, false, true, true, false}, // an empty listing always replaces
        {0, false, false, true, false}, {5, true, false, true, false},
        {5, false, true, false, true},  {5, false, false, false, false},
    };
    for (const Case &c : cases) {
        const DoubleClickWrites writes = doubleClickWrites(c.lineCount, c.update, c.add);
        SCOPED_TRACE(std::to_string(c.lineCount) + (c.update ? " update" : "") +
                     (c.add ? " add" : ""));
        EXPECT_EQ(writes.replace, c.replaces);
        EXPECT_EQ(writes.add, c.adds);
    }
}

} // namespace
} // namespace qeb
