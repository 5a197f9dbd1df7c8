#include "editor/commandtablearea.h"

#include "editor/grid/commandgrid.h"

#include <QScrollBar>

#include <algorithm>

namespace qeb {

CommandTableArea::CommandTableArea(CommandGrid *grid, QWidget *parent)
    : QScrollArea(parent), m_grid(grid)
{
    setObjectName(QStringLiteral("CommandTableArea"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    // The window's own background around the cells, as without the area.
    setBackgroundRole(QPalette::Window);
    viewport()->setBackgroundRole(QPalette::Window);
    // The grid takes the focus; the area only scrolls.
    setFocusPolicy(Qt::NoFocus);
    setWidget(grid);
    // A cell chosen by key or by the editor comes into sight.
    connect(grid, &CommandGrid::selectionMoved, this, &CommandTableArea::showSelected);
}

void CommandTableArea::showSelected()
{
    // The narrow window leaves the area without room: nothing to bring into sight then.
    if (viewport()->width() <= 0 || viewport()->height() <= 0)
        return;
    const GridCell selected = m_grid->selectedCell();
    const QRect cell = m_grid->cellRect(selected.column, selected.row);
    ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2 + 1,
                  cell.height() / 2 + 1);
}

void CommandTableArea::fit(const QPoint &topLeft, const QSize &room)
{
    const QSize table = m_grid->sizeHint();
    m_grid->resize(table);
    QSize shown(std::clamp(room.width(), 0, table.width()),
                std::clamp(room.height(), 0, table.height()));
    // A bar for one direction takes room from the other, which may then need its own.
    const int barWidth = verticalScrollBar()->sizeHint().width();
    const int barHeight = horizontalScrollBar()->sizeHint().height();
    const bool across = shown.width() < table.width();
    const bool down = shown.height() < table.height();
    if (across && !down)
        shown.setHeight(std::min(room.height(), table.height() + barHeight));
    if (down && !across)
        shown.setWidth(std::min(room.width(), table.width() + barWidth));
    const bool opened = width() <= 0 && shown.width() > 0;
    setGeometry(QRect(topLeft, shown));
    // Opened, the table starts at its first cells, scrolled only as far as the selected cell
    // asks.
    if (opened) {
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
        showSelected();
    }
}

} // namespace qeb
