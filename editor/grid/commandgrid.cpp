#include "editor/grid/commandgrid.h"

#include "uicommon/owncolours.h"
#include "uicommon/fontscale.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace qeb {
namespace {

// How far the desktop's face may be narrowed to fit the cells, in percent: they were sized for
// Tahoma, narrower than most sans faces.
constexpr int kNarrowestStretch = 75;
// Text sits this far right of and below the cell's top-left corner.
constexpr int kTextMargin = 2;
// A sunken client edge around the cells.
constexpr int kBorderWidth = 2;

constexpr QPalette::ColorRole kHeaderBackground = QPalette::Button;
constexpr QPalette::ColorRole kValueBackground = QPalette::Base;
constexpr QPalette::ColorRole kSelectedBackground = QPalette::Highlight;
constexpr QPalette::ColorRole kTextColour = QPalette::WindowText;
constexpr QPalette::ColorRole kLineColour = QPalette::Mid;
// The grid looks the same while disabled or in an inactive window.
constexpr QPalette::ColorGroup kColourGroup = QPalette::Active;

std::size_t cellIndex(int column, int row)
{
    return static_cast<std::size_t>(row * kGridColumnCount + column);
}

bool isCommandName(int column, int row)
{
    return row == 1 && column >= kFixedColumnCount;
}

QFont boldened(QFont font)
{
    font.setBold(true);
    return font;
}

// The factor on the cells' design sizes that lets every text fit its cell, with one pixel spare
// for the last glyph's ink; the text margin scales with the cells.
double neededFactor(const QFont &font)
{
    const QFontMetrics plain(font);
    const QFontMetrics bold(boldened(font));
    double factor = 0;
    for (int row = 0; row < kGridRowCount; ++row) {
        for (int column = 0; column < kGridColumnCount; ++column) {
            const QString text = QString::fromStdString(cellText(column, row));
            const QFontMetrics &metrics = isCommandName(column, row) ? bold : plain;
            factor = std::max(factor, double(metrics.horizontalAdvance(text) + 1) /
                                          (columnWidth(column) - kTextMargin));
        }
    }
    return factor;
}

// The desktop's face, narrowed where the cells at the font's own factor are too narrow: the
// widest stretch, 1 % at a time, whose texts fit, or the narrowest allowed.
QFont gridFont(QFont font)
{
    const double wanted = FontScale(font).factor();
    const auto fits = [&font, wanted](int stretch) {
        font.setStretch(stretch);
        return neededFactor(font) <= wanted;
    };
    font.setStretch(QFont::Unstretched);
    const double unstretched = neededFactor(font);
    if (unstretched <= wanted)
        return font;
    // Every stretch is a face of its own to load, which takes long: start where the texts'
    // widths, which grow with the stretch, say the answer lies, and step from there.
    int stretch = std::clamp(int(QFont::Unstretched * wanted / unstretched), kNarrowestStretch,
                             QFont::Unstretched - 1);
    if (fits(stretch)) {
        while (stretch + 1 < QFont::Unstretched && fits(stretch + 1))
            ++stretch;
    } else {
        while (stretch > kNarrowestStretch && !fits(stretch - 1))
            --stretch;
        if (stretch > kNarrowestStretch)
            --stretch;
    }
    font.setStretch(stretch);
    return font;
}

// Tooltip labels break lines at '\n' only.
QString tooltipText(const std::string &hint)
{
    return QString::fromStdString(hint).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// What a screen reader says about the selected cell: its command, its value and its hint.
void describeSelection(QWidget *grid, GridCell cell)
{
    QString text = CommandGrid::tr("Command %1, value %2")
                       .arg(QString::fromStdString(cellText(cell.column, 1)).trimmed(),
                            QString::fromStdString(cellText(cell.column, cell.row)).trimmed());
    const QString hint = QString::fromStdString(cellHint(cell.column, cell.row))
                             .replace(QLatin1Char('\r'), QLatin1Char(' '));
    if (!hint.isEmpty())
        text += QStringLiteral(": ") + hint;
    grid->setAccessibleDescription(text);
}

} // namespace

CommandGrid::CommandGrid(QWidget *parent) : QFrame(parent), m_popupMenu(new QMenu(this))
{
    setObjectName(QStringLiteral("StringGrid1"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorderWidth);
    // The window is laid out for the cells before they are first drawn. Wider faces need more,
    // so what the cells need in the fitted face is what they need in the narrowest one, or no
    // more than the font's own factor where that one fits.
    m_desktopFont = font();
    QFont narrowest = m_desktopFont;
    narrowest.setStretch(kNarrowestStretch);
    m_neededScale = std::max(FontScale(m_desktopFont).factor(), neededFactor(narrowest));
    m_scale = m_neededScale;
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    describeSelection(this, m_selected);

    m_popupMenu->setObjectName(QStringLiteral("PopupMenuGrid"));
    QAction *replace = m_popupMenu->addAction(tr("Replace current Line"));
    replace->setObjectName(QStringLiteral("ReplacecurrentLine1"));
    connect(replace, &QAction::triggered, this, &CommandGrid::replaceLineRequested);
    QAction *add = m_popupMenu->addAction(tr("Add new Line"));
    add->setObjectName(QStringLiteral("AddnewLine1"));
    connect(add, &QAction::triggered, this, &CommandGrid::addLineRequested);
}

const QFont &CommandGrid::cellFont() const
{
    if (!m_cellFont) {
        m_cellFont = gridFont(m_desktopFont);
        m_boldFont = boldened(*m_cellFont);
    }
    return *m_cellFont;
}

void CommandGrid::buildCells()
{
    for (int row = 0; row < kGridRowCount; ++row) {
        for (int column = 0; column < kGridColumnCount; ++column)
            m_texts[cellIndex(column, row)] = QString::fromStdString(cellText(column, row));
    }
    update();
}

void CommandGrid::selectCellSilently(int column, int row)
{
    if (!isValueCell(column, row))
        return;
    m_selected = GridCell{column, row};
    describeSelection(this, m_selected);
    update();
    emit selectionMoved();
}

void CommandGrid::setHintsSuppressed(bool suppressed)
{
    m_hintsSuppressed = suppressed;
    if (suppressed)
        hideHint();
}

void CommandGrid::setScale(double factor)
{
    m_scale = std::max(factor, m_neededScale);
    updateGeometry();
    update();
}

int CommandGrid::scaled(int designPixels) const
{
    return int(std::lround(designPixels * m_scale));
}

QRect CommandGrid::cellRect(int column, int row) const
{
    // Edges scale, so neighbouring cells keep their grid line between them.
    const int left = scaled(columnLeft(column));
    const int top = scaled(rowTop(row));
    return QRect(contentsRect().topLeft() + QPoint(left, top),
                 QSize(scaled(columnLeft(column) + columnWidth(column)) - left,
                       scaled(rowTop(row) + rowHeight(row)) - top));
}

QSize CommandGrid::sizeHint() const
{
    return QSize(scaled(kOuterWidth), scaled(kOuterHeight));
}

void CommandGrid::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.setClipRect(area);
    painter.fillRect(area, palette().color(kColourGroup, kValueBackground));
    painter.fillRect(QRect(area.topLeft(),
                           QSize(scaled(gridContentWidth()), scaled(gridContentHeight()))),
                     palette().color(kColourGroup, kLineColour));
    for (int row = 0; row < kGridRowCount; ++row) {
        for (int column = 0; column < kGridColumnCount; ++column)
            StringGrid1DrawCell(painter, column, row);
    }
}

CommandGrid::CellColours CommandGrid::cellColours(int column, int row) const
{
    QPalette::ColorRole background = kValueBackground;
    if (!isValueCell(column, row))
        background = kHeaderBackground;
    else if (m_selected == GridCell{column, row})
        background = kSelectedBackground;
    // The text keeps the window-text colour everywhere; on a dark theme a background too close
    // to it (a light highlight under light text) gives way.
    const QColor text = palette().color(kColourGroup, kTextColour);
    return {readableBackground(palette().color(kColourGroup, background), text), text};
}

void CommandGrid::StringGrid1DrawCell(QPainter &painter, int column, int row)
{
    const QRect rect = cellRect(column, row);
    const CellColours colours = cellColours(column, row);

    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, colours.background);
    const QFont &plain = cellFont();
    painter.setFont(isCommandName(column, row) ? m_boldFont : plain);
    painter.setPen(colours.text);
    const int margin = scaled(kTextMargin);
    const int baseline = rect.top() + margin + painter.fontMetrics().ascent();
    painter.drawText(QPoint(rect.left() + margin, baseline), m_texts[cellIndex(column, row)]);
    painter.restore();
}

std::optional<GridCell> CommandGrid::cellUnder(const QPoint &pos) const
{
    const QPoint inside = pos - contentsRect().topLeft();
    if (!contentsRect().contains(pos))
        return std::nullopt;
    // Each cell owns its pixels and the line after them, at the scaled edges.
    int column = 0;
    while (column < kGridColumnCount && inside.x() >= scaled(columnLeft(column + 1)))
        ++column;
    int row = 0;
    while (row < kGridRowCount && inside.y() >= scaled(rowTop(row + 1)))
        ++row;
    if (column == kGridColumnCount || row == kGridRowCount)
        return std::nullopt;
    return GridCell{column, row};
}

void CommandGrid::selectByUser(GridCell cell)
{
    m_selected = cell;
    describeSelection(this, m_selected);
    update();
    emit selectionMoved();
    StringGrid1Click();
}

void CommandGrid::StringGrid1Click()
{
    emit cellSelected(m_selected.column, m_selected.row);
}

void CommandGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        const auto cell = cellUnder(pos);
        if (cell && isValueCell(cell->column, cell->row))
            selectByUser(*cell);
    }
    StringGrid1MouseDown(event->buttons(), event->modifiers(), pos);
}

void CommandGrid::StringGrid1MouseDown(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                                       const QPoint &pos)
{
    if (buttons == Qt::RightButton && modifiers == Qt::NoModifier) {
        const auto cell = cellUnder(pos);
        if (cell && isValueCell(cell->column, cell->row)) {
            m_selected.row = cell->row;
            m_selected.column = cell->column;
            update();
            StringGrid1Click();
        }
    }
    // Whatever the button: a "-" cell does not stay selected.
    if (cellText(m_selected.column, m_selected.row) == kNoInstructionCell)
        emit editorCellRequested();
}

void CommandGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The first press of the double click has already selected the cell.
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        StringGrid1DblClick(pos);
    StringGrid1MouseDown(event->buttons(), event->modifiers(), pos);
}

void CommandGrid::StringGrid1DblClick(const QPoint &pos)
{
    // Over a header or past the cells the first press selected nothing, so nothing is written.
    const auto cell = cellUnder(pos);
    if (cell && isValueCell(cell->column, cell->row))
        emit cellDoubleClicked();
}

void CommandGrid::mouseMoveEvent(QMouseEvent *event)
{
    StringGrid1MouseMove(event->position().toPoint(), event->globalPosition().toPoint());
}

void CommandGrid::StringGrid1MouseMove(const QPoint &pos, const QPoint &globalPos)
{
    const auto cell = cellUnder(pos);
    const QString hint =
        cell && !m_hintsSuppressed ? tooltipText(cellHint(cell->column, cell->row)) : QString();
    if (hint.isEmpty()) {
        hideHint();
        return;
    }
    setToolTip(hint);
    // Shown at once, also when the pointer passes straight from one hinted cell to another.
    if (!QToolTip::isVisible() || QToolTip::text() != hint)
        QToolTip::showText(globalPos, hint, this);
}

void CommandGrid::enterEvent(QEnterEvent *event)
{
    if (isEnabled())
        StringGrid1MouseEnter(event->position().toPoint(), event->globalPosition().toPoint());
    QFrame::enterEvent(event);
}

void CommandGrid::StringGrid1MouseEnter(const QPoint &pos, const QPoint &globalPos)
{
    // Inside the grid a hint needs no waiting.
    StringGrid1MouseMove(pos, globalPos);
}

void CommandGrid::leaveEvent(QEvent *event)
{
    StringGrid1MouseLeave();
    QFrame::leaveEvent(event);
}

void CommandGrid::StringGrid1MouseLeave()
{
    // Other controls keep the platform's usual tooltip delay.
    hideHint();
}

void CommandGrid::hideHint()
{
    // Leave a tooltip alone that some other control shows.
    const bool ours =
        !toolTip().isEmpty() && QToolTip::isVisible() && QToolTip::text() == toolTip();
    setToolTip(QString());
    if (ours)
        QToolTip::hideText();
}

void CommandGrid::keyPressEvent(QKeyEvent *event)
{
    GridCell next = m_selected;
    switch (event->key()) {
    case Qt::Key_Left:
        --next.column;
        break;
    case Qt::Key_Right:
        ++next.column;
        break;
    case Qt::Key_Up:
        --next.row;
        break;
    case Qt::Key_Down:
        ++next.row;
        break;
    default:
        QFrame::keyPressEvent(event);
        return;
    }
    if (isValueCell(next.column, next.row))
        selectByUser(next);
    event->accept();
}

void CommandGrid::contextMenuEvent(QContextMenuEvent *event)
{
    const QPoint at = event->reason() == QContextMenuEvent::Mouse
                          ? event->globalPos()
                          : mapToGlobal(cellRect(m_selected.column, m_selected.row).center());
    m_popupMenu->popup(at);
    event->accept();
}

void CommandGrid::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        hideHint();
    QFrame::changeEvent(event);
}

} // namespace qeb
