/*
 * Answers questions about a fixed grid of command cells: the text of a cell, its place in pixels,
 * its tooltip, and how a selected cell maps to the line editor's two selector indexes and back.
 * The texts come from the strings in MSource, which cellText() splits on demand, and the hints and
 * selection rules work from those texts. isInsideGrid() and isValueCell() are the gates the text,
 * hint and selection lookups pass first. The functions keep no state, so they can be called in any
 * order.
 */
#include "logic/commandtable.h"

#include "logic/common.h"
#include "logic/translated.h"

namespace qeb {

// Each string needs 15 separators: one too few moves the cells after it a column to the left and
// leaves the last one empty. Columns 10 to 12 and 14 write their values in hexadecimal (A to F),
// columns 2, 4 and 5 in decimal, so only the former go through lineNumber() for their hints.
const std::array<const char *, kGridRowCount> MSource = {
    "Bit ?;0;1;2;3;4;5;6;7;8;9;A;B;C;D;E",
    "Bit ?;emty;Port=;Wait;Jump -;A=; ... =A; A= ...;  A= ...;Page;Jump;C*;D*;Skip if ...;Call;Ret",
    "0;-;0;1 ms;END;0;-;-;-;0;0;0;0;-;0;-",
    "1;-;1;2 ms;1;1;B=A;A= B;A=A+1;1;1;1;1;A>B;1;-",
    "2;-;2;5 ms;2;2;C=A;A=C;A=A–1;2;2;2;2;A<B;2;-",
    "3;-;3;10 ms;3;3;D=A;A=D;A=A+B;3;3;3;3;A=B;3;-",
    "4;-;4;20 ms;4;4;Dout=A;A=Din;A=A–B;4;4;4;4;Din.0=1;4;-",
    "5;-;5;50 ms;5;5;Dout.0=A.0;A=Din.0;A=A*B;5;5;5;5;Din.1=1;5;-",
    "6;-;6;100 ms;6;6;Dout.1=A.0;A=Din.1;A=A/B;6;6;6;6;Din.2=1;6;-",
    "7;-;7;200 ms;7;7;Dout.2=A.0;A=Din.2;A=A And B;7;7;7;7;Din.3=1;7;-",
    "8;-;8;500 ms;8;8;Dout.3= A.0;A=Din.3;A=A Or B;-;8;8;8;Din.0=0;8;-",
    "9;-;9;1 s;9;9;PWM=A;A=AD1;A= A Xor B;-;9;9;9;Din.1=0;9;-",
    "A;-;10;2 s;10;10;-;A =AD2;A=Not A;-;A;A;A;Din.2=0;A;-",
    "B;-;11;5 s;11;11;-;-;-;-;B;B;B;Din.3=0;B;-",
    "C;-;12;10 s;12;12;-;-;-;-;C;C;C;S1=0;C;-",
    "D;-;13;20 s;13;13;-;-;-;-;D;D;D;S2=0;D;-",
    "E;-;14;30 s;14;14;-;-;-;-;E;E;E;S1=1;E;-",
    "F;-;15;60 s;15;15;-;-;-;-;F;F;F;S2=1;F;-",
};

namespace {

// In pixels, without the line after each column. They add up to 642, and with 16 lines of one
// pixel gridContentWidth() gives 658.
constexpr std::array<int, kGridColumnCount> kColumnWidths = {32, 32, 36, 46, 42, 28, 72, 54,
                                                             62, 32, 32, 28, 28, 58, 32, 28};

// Last value row of the Page column: the controller has pages 0 to 7.
constexpr int kLastPageRow = 9;

// A hint for one single cell. The row comes first here, while the functions of this table take the
// column first. The hint is the English source text, translated only when cellHint() returns it.
struct CellRule
{
    int row;
    int column;
    const char *hint;
};

// Cells whose meaning the text alone does not tell.
constexpr CellRule kCellRules[] = {
    {2, 4, QT_TRANSLATE_NOOP("qeb::CommandTable", "Program end")},
    {3, 6, QT_TRANSLATE_NOOP("qeb::CommandTable", "Write value of variable A into variable B")},
    {3, 7, QT_TRANSLATE_NOOP("qeb::CommandTable", "Write value of variable B into variable A")},
    {3, 8, QT_TRANSLATE_NOOP("qeb::CommandTable", "Add 1 to variable A")},
    {4, 6, QT_TRANSLATE_NOOP("qeb::CommandTable", "Write value of variable A into variable C")},
    {4, 7, QT_TRANSLATE_NOOP("qeb::CommandTable", "Write value of variable C into variable A")},
    {4, 8, QT_TRANSLATE_NOOP("qeb::CommandTable", "Subtract 1 from variable A")},
    {5, 6, QT_TRANSLATE_NOOP("qeb::CommandTable", "Write value of variable A into variable D")},
    {5, 7, QT_TRANSLATE_NOOP("qeb::CommandTable", "Write value of variable D into variable A")},
    {5, 8, QT_TRANSLATE_NOOP("qeb::CommandTable", "Add variable B to variable A")},
    {6, 6,
     QT_TRANSLATE_NOOP("qeb::CommandTable", "Same as Port, but uses value of variable A (0-15)")},
    {6, 7,
     QT_TRANSLATE_NOOP("qeb::CommandTable",
                       "Writes decimal cross sum of all four inputs into variable A")},
    {6, 8, QT_TRANSLATE_NOOP("qeb::CommandTable", "Subtract variable B from variable A")},
    {7, 6, QT_TRANSLATE_NOOP("qeb::CommandTable", "Single bit controll output Pin 1")},
    {7, 7,
     QT_TRANSLATE_NOOP("qeb::CommandTable",
                       "Write status of input 0 into variable A - either \"1\" or \"0\"")},
    {7, 8, QT_TRANSLATE_NOOP("qeb::CommandTable", "Multiply variable A with variable B")},
    {8, 6, QT_TRANSLATE_NOOP("qeb::CommandTable", "Single bit controll output Pin 2")},
    {8, 7,
     QT_TRANSLATE_NOOP("qeb::CommandTable",
                       "Write status of input 1 into variable A - either \"1\" or \"0\"")},
    {8, 8, QT_TRANSLATE_NOOP("qeb::CommandTable", "Divide variable A by variable B")},
    {9, 6, QT_TRANSLATE_NOOP("qeb::CommandTable", "Single bit controll output Pin 3")},
    {9, 7,
     QT_TRANSLATE_NOOP("qeb::CommandTable",
                       "Write status of input 2 into variable A - either \"1\" or \"0\"")},
    {9, 8,
     QT_TRANSLATE_NOOP("qeb::CommandTable", "Logical connection of variable A and B (binary)\re.g. "
                                            "10 (1010) AND 3 (0011) = 2 (0010)")},
    {10, 6, QT_TRANSLATE_NOOP("qeb::CommandTable", "Single bit controll output Pin 4")},
    {10, 7,
     QT_TRANSLATE_NOOP("qeb::CommandTable",
                       "Write status of input 3 into variable A - either \"1\" or \"0\"")},
    {10, 8,
     QT_TRANSLATE_NOOP("qeb::CommandTable", "Logical connection of variable A and B (binary)\re.g. "
                                            "10 (1010) OR 3 (0011) = 11 (1011)")},
    {11, 6, QT_TRANSLATE_NOOP("qeb::CommandTable", "Value of variable A to PWM output (0-15)")},
    {11, 7,
     QT_TRANSLATE_NOOP("qeb::CommandTable", "Separat analog input AD1 does not exists on "
                                            "ATtiny44-QEB,\rplease use Din2 or Din3 as analog "
                                            "input instead")},
    {11, 8,
     QT_TRANSLATE_NOOP("qeb::CommandTable", "Logical connection of variable A and B (binary)\re.g. "
                                            "10 (1010) XOR 3 (0011) = 9 (1001)")},
    {12, 7,
     QT_TRANSLATE_NOOP("qeb::CommandTable", "Separat analog input AD2 does not exists on "
                                            "ATtiny44-QEB,\rplease use Din2 or Din3 as analog "
                                            "input instead")},
    {12, 8,
     QT_TRANSLATE_NOOP("qeb::CommandTable",
                       "Negate variable A (binary)\re.g. NOT 10 (1010) = 5 (0101)")},
};

// Line number of a jump target: the hexadecimal digit t plus one, in decimal.
std::string lineNumber(const std::string &t)
{
    // "A" becomes "10", is read as 10 and gives line "11"; "F" gives "16". The addresses in a page
    // count from 0, the lines from 1. A text that is no number, such as "-", gives an empty
    // string.
    const auto digit = parseInt(HexDigitToDecimal(t));
    return digit ? std::to_string(*digit + 1) : std::string();
}

// The hint a column gives every cell from its first hinted row on.
std::string columnHint(int column, int row, const std::string &t)
{
    // QT_TRANSLATE_NOOP only marks a literal for Qt's translation tools and leaves it as it is;
    // the lookup happens here. The context has to be the same in both places, since Qt finds a
    // text by context and source together.
    const auto hint = [](const char *english, std::initializer_list<std::string> args) {
        return translated("qeb::CommandTable", english, args);
    };
    switch (column) {
    case 2: {
        const auto value = parseInt(t);
        // The cell text is decimal: "6" gives the pattern "0-1-1-0", outputs listed from the
        // lowest bit up.
        return value ? hint(QT_TRANSLATE_NOOP("qeb::CommandTable", "Set output ports \"%1\""),
                            {bitPattern(*value)})
                     : std::string();
    }
    case 3:
        return hint(QT_TRANSLATE_NOOP("qeb::CommandTable", "Program pause for %1"), {t});
    case 4:
        // Row 2 of this column is "END", which has its own entry in kCellRules; the jump distances
        // start with "1" in row 3.
        return row >= 3
                   ? hint(QT_TRANSLATE_NOOP("qeb::CommandTable", "Jump %1 Line/s (address) back"),
                          {t})
                   : std::string();
    case 5:
        return hint(QT_TRANSLATE_NOOP("qeb::CommandTable", "Set value \"%1\" to variable A"), {t});
    case 9:
        // Rows 2 to 9 hold the pages 0 to 7, so row 7 reads "5" and names the addresses "50-5F".
        // The rows below hold "-" and get no hint.
        return row <= kLastPageRow
                   ? hint(QT_TRANSLATE_NOOP("qeb::CommandTable",
                                            "Define page %1 as jump target  - (address %2)"),
                          {t, pageRange(t)})
                   : std::string();
    case 10:
        return hint(QT_TRANSLATE_NOOP("qeb::CommandTable",
                                      "Jump to Line (address) %1 of defined page\r"
                                      "See also Page command"),
                    {lineNumber(t)});
    case 11:
        return hint(QT_TRANSLATE_NOOP("qeb::CommandTable",
                                      "Jump x-times to line %1 of defined page\r"
                                      "x = value of variable C. See also Page command"),
                    {lineNumber(t)});
    case 12:
        return hint(QT_TRANSLATE_NOOP("qeb::CommandTable",
                                      "Jump x-times to line %1 of defined page\r"
                                      "x = value of variable D. See also Page command"),
                    {lineNumber(t)});
    case 13:
        // Row 2 holds "-" here; the conditions start in row 3, where "A>B" completes the sentence.
        return row >= 3 ? hint(QT_TRANSLATE_NOOP("qeb::CommandTable", "Skip next line if %1."), {t})
                        : std::string();
    case 14:
        return hint(QT_TRANSLATE_NOOP("qeb::CommandTable",
                                      "Call subroutine at line %1 of defined page\r"
                                      "See also Page and Return command"),
                    {lineNumber(t)});
    // The hint takes no value, so it is the same for each "-" cell of this column.
    case kReturnColumn:
        return hint(
            QT_TRANSLATE_NOOP("qeb::CommandTable", "Return from subroutine\rsee also Call command"),
            {});
    // Columns 1, 6, 7 and 8 end up here. The instructions in 6 to 8 are explained one by one in
    // kCellRules, so what is left in these columns are "-" cells.
    default:
        return {};
    }
}

} // namespace

std::string cellText(int column, int row)
{
    // Has to come before the array access: a negative row cast to std::size_t would turn into a
    // huge index.
    if (!isInsideGrid(column, row))
        return {};
    return ExtractField(MSource[static_cast<std::size_t>(row)], ';', column);
}

bool isInsideGrid(int column, int row)
{
    return column >= 0 && column < kGridColumnCount && row >= 0 && row < kGridRowCount;
}

bool isValueCell(int column, int row)
{
    // The lower bounds cut off the headers, the upper ones come from isInsideGrid().
    return isInsideGrid(column, row) && column >= kFixedColumnCount && row >= kFixedRowCount;
}

int columnWidth(int column)
{
    if (column < 0 || column >= kGridColumnCount)
        return 0;
    return kColumnWidths[static_cast<std::size_t>(column)];
}

int rowHeight(int row)
{
    if (row < 0 || row >= kGridRowCount)
        return 0;
    return row == 0 ? kFirstRowHeight : kRowHeight;
}

int columnLeft(int column)
{
    // Adds up the columns to the left, each with its line: column 2 starts at 33 + 33 = 66. The
    // value kGridColumnCount is allowed and gives the full width, which gridContentWidth() and
    // cellAt() rely on; larger ones give the same, negative ones 0.
    int x = 0;
    for (int k = 0; k < column && k < kGridColumnCount; ++k)
        x += columnWidth(k) + kGridLineWidth;
    return x;
}

int rowTop(int row)
{
    // Works like columnLeft(): row 2 starts at 16 + 25 = 41, because row 0 is shorter than the
    // others.
    int y = 0;
    for (int r = 0; r < row && r < kGridRowCount; ++r)
        y += rowHeight(r) + kGridLineWidth;
    return y;
}

int gridContentWidth()
{
    return columnLeft(kGridColumnCount);
}

int gridContentHeight()
{
    return rowTop(kGridRowCount);
}

std::optional<GridCell> cellAt(int x, int y)
{
    // The loops below compare only with right and lower edges, so a negative point would otherwise
    // count as column 0 or row 0.
    if (x < 0 || y < 0)
        return std::nullopt;
    // Each cell owns its pixels and the line after them.
    int column = 0;
    // Moves on until the next column starts beyond x: x = 32 is the line after column 0 and still
    // belongs to it, x = 33 is column 1. From x = 658 on the loop runs out at kGridColumnCount,
    // which the check below turns into no cell.
    while (column < kGridColumnCount && x >= columnLeft(column + 1))
        ++column;
    int row = 0;
    while (row < kGridRowCount && y >= rowTop(row + 1))
        ++row;
    if (column == kGridColumnCount || row == kGridRowCount)
        return std::nullopt;
    return GridCell{column, row};
}

std::string bitPattern(int value)
{
    std::string pattern;
    for (int bit = 0; bit < 4; ++bit) {
        if (bit > 0)
            pattern += '-';
        // Only bits 0 to 3 are read, so higher ones are dropped: 18 gives the same pattern as 2,
        // "0-1-0-0".
        pattern += (value >> bit) & 1 ? '1' : '0';
    }
    return pattern;
}

std::string pageRange(const std::string &page)
{
    // Page 0 has no leading digit before the offsets.
    const std::string high = page == "0" ? std::string() : page;
    return high + "0-" + high + "F";
}

std::string cellHint(int column, int row)
{
    // Header cells are turned away here, so columnHint() sees only value cells and needs no check
    // for them.
    if (!isValueCell(column, row))
        return {};
    for (const CellRule &rule : kCellRules) {
        if (rule.row == row && rule.column == column)
            return translated("qeb::CommandTable", rule.hint);
    }
    return columnHint(column, row, cellText(column, row));
}

std::optional<EditorChoice> selectionChoice(int column, int row)
{
    if (!isValueCell(column, row))
        return std::nullopt;
    // Column 1 holds nothing but "-" in its value rows, so it never yields a choice and the
    // command index returned is 0 to 13. The Return column passes despite its "-": column 15, row
    // 4 gives command 13 and value 2.
    if (cellText(column, row) == kNoInstructionCell && column != kReturnColumn)
        return std::nullopt;
    return EditorChoice{commandIndexOfColumn(column), valueIndexOfRow(row)};
}

GridCell editorCell(int commandIndex, int valueIndex, GridCell current)
{
    const int column = columnOfCommandIndex(commandIndex);
    const int row = rowOfValueIndex(valueIndex);
    // Each coordinate is tested alone, paired with the first value row or column, so one can
    // follow the editor while the other stays. Command 3 without a value (-1) gives column 5 and
    // keeps current.row, since row 1 is a header. A command index of -1 gives column 1, which
    // counts as a value column and is therefore taken.
    return GridCell{isValueCell(column, kFixedRowCount) ? column : current.column,
                    isValueCell(kFixedColumnCount, row) ? row : current.row};
}

DoubleClickWrites doubleClickWrites(int lineCount, bool updateLineChosen, bool addLineChosen)
{
    // The chosen modes are not looked at here, so a double click on an empty listing runs one
    // operation even when both are chosen. With lines present both may run, or neither.
    if (lineCount == 0)
        return DoubleClickWrites{true, false};
    return DoubleClickWrites{updateLineChosen, addLineChosen};
}

} // namespace qeb
