#pragma once

// The command table's place in the wide window. Where the screen leaves the window less room
// than the table needs (a large desktop font on a small screen), the table scrolls inside the
// window; where it fits, the area is just the table, with no frame and no scroll bar.

#include <QScrollArea>

namespace qeb {

class CommandGrid;

class CommandTableArea final : public QScrollArea
{
    Q_OBJECT
public:
    // Takes grid in; the grid keeps its own size, the area shows what room allows of it.
    CommandTableArea(CommandGrid *grid, QWidget *parent);

    // Puts the area at topLeft, as large as the table and at most as large as room.
    void fit(const QPoint &topLeft, const QSize &room);

private:
    // Scrolls the selected cell into sight.
    void showSelected();

    CommandGrid *m_grid;
};

} // namespace qeb
