#pragma once

// The command table: the fixed text of every command/value combination, the grid's cell
// geometry, the hint that explains each cell, and what a selection or a double click in the
// grid asks of the line editor. No widgets here, so all of it can be checked without a window.

#include <array>
#include <optional>
#include <string>

namespace qeb {

inline constexpr int kGridColumnCount = 16;
inline constexpr int kGridRowCount = 18;
// Rows 0 and 1 and column 0 are headers: drawn as such, never selected.
inline constexpr int kFixedRowCount = 2;
inline constexpr int kFixedColumnCount = 1;
// "Ret": Return takes no value, yet its "-" cells are selectable.
inline constexpr int kReturnColumn = 15;
// The text of a combination that is no instruction.
inline constexpr const char *kNoInstructionCell = "-";

// Row 0 is short, every other row has this height; each column and row is followed by a line.
inline constexpr int kFirstRowHeight = 15;
inline constexpr int kRowHeight = 24;
inline constexpr int kGridLineWidth = 1;

// The table's source text: line r holds the 16 cell texts of row r, separated by ';'.
// Some blanks are U+00A0 and some dashes U+2013; they belong to the texts.
extern const std::array<const char *, kGridRowCount> MSource;

// A grid cell: column k (0..15), row r (0..17).
struct GridCell
{
    int column = 0;
    int row = 0;
};

inline bool operator==(GridCell a, GridCell b)
{
    return a.column == b.column && a.row == b.row;
}
inline bool operator!=(GridCell a, GridCell b)
{
    return !(a == b);
}

// Field k of source line r; empty outside the grid.
std::string cellText(int column, int row);

bool isInsideGrid(int column, int row);
// Columns 1..15, rows 2..17: a command/value combination.
bool isValueCell(int column, int row);

// Column k goes with command selector index k - 2, row r with value selector index r - 2.
inline int commandIndexOfColumn(int column)
{
    return column - 2;
}
inline int columnOfCommandIndex(int commandIndex)
{
    return commandIndex + 2;
}
inline int valueIndexOfRow(int row)
{
    return row - 2;
}
inline int rowOfValueIndex(int valueIndex)
{
    return valueIndex + 2;
}

// Width of column k and height of row r in pixels, without the line that follows; 0 outside.
int columnWidth(int column);
int rowHeight(int row);
// Offset of the first pixel of column k / row r from the grid's content origin.
int columnLeft(int column);
int rowTop(int row);
// Size of all cells with their lines.
int gridContentWidth();
int gridContentHeight();

// The cell under a point of the grid's content area. A point on a line belongs to the cell
// before the line; a point left of, above, right of or below all cells is over no cell.
std::optional<GridCell> cellAt(int x, int y);

// The four bits of a value 0..15, least significant first: 6 gives "0-1-1-0".
std::string bitPattern(int value);
// The addresses of a page: "0" gives "0-F", "5" gives "50-5F".
std::string pageRange(const std::string &page);

// The tooltip text explaining cell (k, r); empty where a cell has none.
// "\r" (character 13) starts a second line.
std::string cellHint(int column, int row);

// What the line editor takes from a newly selected cell.
struct EditorChoice
{
    int commandIndex = -1;
    int valueIndex = -1;
};

// The editor's choice for a selection of (k, r). Nothing for a "-" cell outside the Return
// column: such a selection goes back to the editor's cell and leaves the editor as it is.
std::optional<EditorChoice> selectionChoice(int column, int row);

// The cell that shows the editor's command and value. A coordinate that would fall on a header
// (no value chosen) or outside the grid keeps the one of current, so the selection never rests
// on a header cell.
GridCell editorCell(int commandIndex, int valueIndex, GridCell current);

// Which line operations a double click runs, in this order: replace, then add.
struct DoubleClickWrites
{
    bool replace = false;
    bool add = false;
};

// An empty listing always takes the replace path; otherwise each chosen mode runs its operation.
DoubleClickWrites doubleClickWrites(int lineCount, bool updateLineChosen, bool addLineChosen);

} // namespace qeb
