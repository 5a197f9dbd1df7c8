// The main window's command table and help panel: the grid's picks reach the line editor, the
// editor's choice moves the grid's selection, and both parts are shown and hidden.

#include "editor/grid/commandgrid.h"
#include "editor/mainwindow.h"
#include "model/commandtable.h"
#include "uicommon/glyphs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

namespace qeb {

namespace {


} // namespace

void TForm1::setupCommandTable()
{
    CommandGrid *grid = commandGrid();
    connect(grid, &CommandGrid::cellSelected, this, &TForm1::StringGrid1Click);
    connect(grid, &CommandGrid::editorCellRequested, this, &TForm1::DoSelect);
    connect(grid, &CommandGrid::cellDoubleClicked, this, &TForm1::StringGrid1DblClick);
    connect(grid, &CommandGrid::replaceLineRequested, this, &TForm1::ReplaceBtnClick);
    connect(grid, &CommandGrid::addLineRequested, this, &TForm1::AddBtnClick);
    connect(CBHint, &QCheckBox::toggled, grid, &CommandGrid::setHintsSuppressed);

    setDoSelectHook([this] {
        CommandGrid *table = commandGrid();
        const GridCell cell =
            editorCell(CommandBox->currentIndex(), ValueBox->currentIndex(), table->selectedCell());
        table->selectCellSilently(cell.column, cell.row);
    });

    connect(CommandGridBtn, &QToolButton::clicked, this, &TForm1::CommandGridBtnClick);
    connect(Showcommandtable1, &QAction::triggered, this, &TForm1::CommandGridBtnClick);
    connect(ComInfoBtn, &QToolButton::clicked, this, &TForm1::ComInfoBtnClick);
    // The menu has already flipped its mark, which is the panel's state: put it back first.
    connect(Info1, &QAction::triggered, this, [this](bool checked) {
        Info1->setChecked(!checked);
        ComInfoBtnClick();
    });
}

CommandGrid *TForm1::commandGrid() const
{
    return static_cast<CommandGrid *>(StringGrid1);
}

void TForm1::buildCommandTable()
{
    commandGrid()->buildCells();
}

void TForm1::StringGrid1Click(int column, int row)
{
    const auto choice = selectionChoice(column, row);
    if (!choice) {
        DoSelect();
        return;
    }
    // The command first: its change rebuilds the value list the value is chosen from.
    CommandBox->setCurrentIndex(choice->commandIndex);
    CommandBoxChange(ChangeOrigin::Table);
    ValueBox->setCurrentIndex(choice->valueIndex);
    ValueBoxChange(ChangeOrigin::Table);
}

void TForm1::StringGrid1DblClick()
{
    const DoubleClickWrites writes = doubleClickWrites(
        static_cast<int>(lines().size()), RBUpdateLine->isChecked(), RBAddLine->isChecked());
    if (writes.replace)
        ReplaceBtnClick();
    if (writes.add)
        AddBtnClick();
}

void TForm1::CommandGridBtnClick()
{
    m_commandTableShown = !m_commandTableShown;
    CommandGridBtn->setIcon(glyphIcon(m_commandTableShown ? "grid_crossed" : "grid"));
    Showcommandtable1->setChecked(m_commandTableShown);
    // The grid stays visible: the narrow window simply ends left of it.
    applyWindowWidth(m_commandTableShown);
}

bool TForm1::commandInfoShown() const
{
    return Info1->isChecked();
}

void TForm1::ComInfoBtnClick()
{
    const bool show = !commandInfoShown();
    Memo1->setVisible(show);
    Info1->setChecked(show);
    ComInfoBtn->setIcon(glyphIcon(show ? "help_crossed" : "help"));
    // Each change re-lays out the window, so the row label and this button follow the
    // listing's bottom edge.
    if (show) {
        const int before = height();
        changeListingHeight(-m_scale.px(kHelpPanelHeight));
        // A window too short for the shorter listing has grown; hiding gives that back.
        m_heightBeforeHelp = height() != before ? before : -1;
    } else {
        const bool grown = m_heightBeforeHelp >= 0 && height() == minimumHeight();
        changeListingHeight(m_scale.px(kHelpPanelHeight));
        if (grown)
            resize(width(), m_heightBeforeHelp);
        m_heightBeforeHelp = -1;
    }
}

} // namespace qeb
