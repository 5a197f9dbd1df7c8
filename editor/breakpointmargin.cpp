/*
 * Draws the strip beside the listing and turns clicks and F9 into changes of the breakpoint set.
 * Painting does not read that set: it asks the listing model for each visible row's
 * BreakpointRole, then lays the next-line arrow over the marks. Row positions come from the view
 * and serve unchanged as the strip's own y coordinates, so the strip must start level with the
 * view's top.
 */
#include "editor/breakpointmargin.h"

#include "editor/listingmodel.h"
#include "editor/listingview.h"
#include "core/breakpoints.h"
#include "uicommon/owncolours.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

#include <iterator>

namespace qeb {
namespace {

constexpr QColor kMarginColour(240, 240, 240);
constexpr QColor kMarkColour(200, 0, 0);
constexpr int kMarkSize = 10;
// The next line's arrow: amber, as debuggers show it, outlined so that it stands out on a
// breakpoint's mark.
constexpr QColor kNextColour(255, 190, 0);
constexpr QColor kNextOutline(96, 64, 0);

} // namespace

BreakpointMargin::BreakpointMargin(ListingView *view, BreakpointSet &breakpoints)
    : ListingStrip(view), m_breakpoints(breakpoints)
{
    setObjectName(QStringLiteral("BreakpointMargin"));
    setToolTip(tr("Click to set or clear a breakpoint (F9)"));
    view->setLeftMargin(kBreakpointMarginWidth);
    paintsRole(ListingModel::BreakpointRole);
    // The shortcut belongs to the window the view is in at this moment, so the view must already
    // have been placed there.
    m_toggle = new QShortcut(QKeySequence(Qt::Key_F9), view->window());
    m_toggle->setContext(Qt::WindowShortcut);
    connect(m_toggle, &QShortcut::activated, this, &BreakpointMargin::toggleSelected);
    replace();
    show();
}

void BreakpointMargin::toggleSelected()
{
    m_breakpoints.toggle(view()->selectedRow());
}

void BreakpointMargin::setNextLine(int row)
{
    if (row == m_nextLine)
        return;
    m_nextLine = row;
    // Repaints the whole strip, which erases the old arrow as well as drawing the new one.
    update();
}

std::optional<int> BreakpointMargin::middleOf(int row) const
{
    // Covers -1, meaning no arrow, and a remembered row that lies past the end of a listing since
    // shortened.
    if (row < 0 || row >= view()->count())
        return std::nullopt;
    const QRect rowRect = view()->rowRect(row);
    // A row partly in sight still counts: with top -5 and bottom 8 its middle is 1.
    if (rowRect.bottom() < 0 || rowRect.top() > height())
        return std::nullopt;
    return rowRect.center().y();
}

QRect BreakpointMargin::place(const QRect &rows) const
{
    return QRect(rows.left() - kBreakpointMarginWidth, rows.top(), kBreakpointMarginWidth,
                 rows.height());
}

bool BreakpointMargin::eventFilter(QObject *watched, QEvent *event)
{
    // F9 reaches the listing itself when its window is not the active one.
    if (watched == view() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F9 &&
        static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        // In an active window the shortcut takes F9 before it becomes a key press here, so one
        // press toggles once.
        toggleSelected();
        return true;
    }
    return ListingStrip::eventFilter(watched, event);
}

void BreakpointMargin::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Computed first, because the mark and the arrow's outline are both fitted to this background.
    const QColor margin = ownBackground(kMarginColour, view()->palette().color(QPalette::Text));
    painter.fillRect(rect(), margin);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ownTextColour(kMarkColour, margin, kShapeContrast));
    // Only the rows in sight: a paint costs the margin's height, not the program's length.
    const auto [first, last] = rowsInSight();
    for (int row = first; row <= last; ++row) {
        if (!model()->index(row).data(ListingModel::BreakpointRole).toBool())
            continue;
        const int y = view()->rowRect(row).center().y();
        // The half pixel centres the circle on pixel row y: for y = 20 it spans 15.5 to 25.5.
        painter.drawEllipse(QRectF((width() - kMarkSize) / 2.0, y - kMarkSize / 2.0 + 0.5,
                                   kMarkSize, kMarkSize));
    }
    if (const auto y = middleOf(m_nextLine)) {
        const qreal left = (width() - kMarkSize) / 2.0;
        const qreal middle = *y + 0.5;
        // A triangle pointing right, towards the listing; in a strip 14 wide with y = 20 its
        // corners are (2, 15.5), (12, 20.5) and (2, 25.5).
        const QPointF arrow[] = {{left, middle - kMarkSize / 2.0},
                                 {left + kMarkSize, middle},
                                 {left, middle + kMarkSize / 2.0}};
        painter.setPen(QPen(ownTextColour(kNextOutline, margin, kShapeContrast), 1));
        painter.setBrush(kNextColour);
        painter.drawPolygon(arrow, int(std::size(arrow)));
    }
}

void BreakpointMargin::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A negative row means the click met no line, and the set is left alone.
    const int row = rowAt(event->position().toPoint().y());
    if (row >= 0)
        m_breakpoints.toggle(row);
}

} // namespace qeb
