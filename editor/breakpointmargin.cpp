#include "editor/breakpointmargin.h"

#include "editor/listingview.h"
#include "sim/breakpoints.h"
#include "uicommon/owncolours.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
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
    : QWidget(view), m_view(view), m_breakpoints(breakpoints)
{
    setObjectName(QStringLiteral("BreakpointMargin"));
    setToolTip(tr("Click to set or clear a breakpoint (F9)"));
    m_view->setLeftMargin(kBreakpointMarginWidth);
    m_view->installEventFilter(this);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this,
            qOverload<>(&QWidget::update));
    connect(&m_breakpoints, &BreakpointSet::changed, this, qOverload<>(&QWidget::update));
    m_toggle = new QShortcut(QKeySequence(Qt::Key_F9), m_view->window());
    m_toggle->setContext(Qt::WindowShortcut);
    connect(m_toggle, &QShortcut::activated, this, &BreakpointMargin::toggleSelected);
    place();
    show();
}

void BreakpointMargin::toggleSelected()
{
    m_breakpoints.toggle(m_view->selectedRow());
}

void BreakpointMargin::setNextLine(int row)
{
    if (row == m_nextLine)
        return;
    m_nextLine = row;
    update();
}

std::optional<int> BreakpointMargin::middleOf(int row) const
{
    if (row < 0 || row >= m_view->count())
        return std::nullopt;
    const QRect rowRect = m_view->visualItemRect(m_view->item(row));
    if (rowRect.bottom() < 0 || rowRect.top() > height())
        return std::nullopt;
    return rowRect.center().y();
}

void BreakpointMargin::place()
{
    const QRect viewport = m_view->viewport()->geometry();
    setGeometry(viewport.left() - kBreakpointMarginWidth, viewport.top(), kBreakpointMarginWidth,
                viewport.height());
}

bool BreakpointMargin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        place();
    // F9 reaches the listing itself when its window is not the active one.
    if (watched == m_view && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F9 &&
        static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        toggleSelected();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void BreakpointMargin::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor margin = ownBackground(kMarginColour, m_view->palette().color(QPalette::Text));
    painter.fillRect(rect(), margin);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ownTextColour(kMarkColour, margin, kShapeContrast));
    for (int row : m_breakpoints.rows()) {
        const auto y = middleOf(row);
        if (!y)
            continue;
        painter.drawEllipse(QRectF((width() - kMarkSize) / 2.0, *y - kMarkSize / 2.0 + 0.5,
                                   kMarkSize, kMarkSize));
    }
    if (const auto y = middleOf(m_nextLine)) {
        const qreal left = (width() - kMarkSize) / 2.0;
        const qreal middle = *y + 0.5;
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
    const QModelIndex index = m_view->indexAt(QPoint(1, event->position().toPoint().y()));
    if (index.isValid())
        m_breakpoints.toggle(index.row());
}

} // namespace qeb
