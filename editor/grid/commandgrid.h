#pragma once

#include "model/commandtable.h"

#include <QColor>
#include <QFont>
#include <QFrame>

#include <array>
#include <optional>

class QMenu;

namespace qeb {

// The command table: shows the text of every command/value combination, hands the main window
// the cell the user picks or double-clicks, and explains each cell in a tooltip.
class CommandGrid final : public QFrame
{
    Q_OBJECT

public:
    // Outer size with the border at the default font, as the main window places the grid.
    static constexpr int kOuterWidth = 663;
    static constexpr int kOuterHeight = 444;

    explicit CommandGrid(QWidget *parent = nullptr);

    // Fills every cell with its text from the table's source; until then the cells are empty.
    void buildCells();

    GridCell selectedCell() const { return m_selected; }
    // For DoSelect: moves the selection without running the selection handler. A header cell
    // or a cell outside the grid is refused, so the selection never rests on a header.
    void selectCellSilently(int column, int row);

    // The "Don't show hint" option.
    bool hintsSuppressed() const { return m_hintsSuppressed; }
    void setHintsSuppressed(bool suppressed);

    // Cell (column, row) in widget coordinates.
    QRect cellRect(int column, int row) const;
    // What cell (column, row) is painted with now.
    struct CellColours
    {
        QColor background;
        QColor text;
        bool operator==(const CellColours &other) const
        {
            return background == other.background && text == other.text;
        }
    };
    CellColours cellColours(int column, int row) const;

    QSize sizeHint() const override;

    // Factor on the cells' design sizes: at least what the font and the cell texts need.
    double scale() const { return m_scale; }
    // The face the cells' texts are drawn in (the command names in its bold).
    const QFont &cellFont() const;
    // The window's factor; the cells never shrink below what their texts need.
    void setScale(double factor);

signals:
    // The user made (column, row) the selected cell: by a left click, an arrow key or the
    // right button. The main window applies selectionChoice() to the line editor.
    void cellSelected(int column, int row);
    // The selection moved, by the user or the editor: a window showing only part of the grid
    // brings the cell into sight.
    void selectionMoved();
    // After a button press the selected cell holds "-": the main window runs DoSelect.
    void editorCellRequested();
    // A left double click on a value cell: the main window applies doubleClickWrites().
    void cellDoubleClicked();
    // The context menu entries.
    void replaceLineRequested();
    void addLineRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void StringGrid1DrawCell(QPainter &painter, int column, int row);
    void StringGrid1Click();
    void StringGrid1MouseDown(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                              const QPoint &pos);
    void StringGrid1DblClick(const QPoint &pos);
    void StringGrid1MouseMove(const QPoint &pos, const QPoint &globalPos);
    void StringGrid1MouseEnter(const QPoint &pos, const QPoint &globalPos);
    void StringGrid1MouseLeave();

    std::optional<GridCell> cellUnder(const QPoint &pos) const;
    void selectByUser(GridCell cell);
    void hideHint();

    std::array<QString, kGridColumnCount * kGridRowCount> m_texts;
    GridCell m_selected{kFixedColumnCount, kFixedRowCount};
    bool m_hintsSuppressed = false;
    int scaled(int designPixels) const;

    // The desktop's face when the grid was made, and the faces fitted to the cells from it,
    // found when first needed: each stretch tried is a face to load.
    QFont m_desktopFont;
    mutable std::optional<QFont> m_cellFont;
    mutable QFont m_boldFont;
    double m_neededScale = 1.0;
    double m_scale = 1.0;
    QMenu *m_popupMenu = nullptr;
};

} // namespace qeb
