#include "editor/jumpgutter.h"

#include "editor/listingview.h"
#include "uicommon/owncolours.h"

#include <QAbstractItemModel>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace qeb {

namespace {

// Lanes run from the text outwards; deeper nesting than fits shares the outermost lane.
constexpr int kFirstLaneX = 6;
constexpr int kLaneGap = 4;
constexpr int kLastLane = 3;
constexpr int kArrowHead = 3;
constexpr int kWarningSize = 11;
const QColor kArrowColour(0x1f, 0x5f, 0xbf);
const QColor kWarningColour(0xd0, 0x80, 0x00);

int laneX(int lane)
{
    return kFirstLaneX + kLaneGap * std::min(lane, kLastLane);
}

} // namespace

JumpGutter::JumpGutter(ListingView *listing)
    : QWidget(listing), m_listing(listing), m_rows(listing->viewport()),
      m_rowTexts(listing->model())
{
    setObjectName(QStringLiteral("JumpGutter"));
    setAccessibleName(tr("Jump targets"));
    // A click here is no click on a line.
    setAttribute(Qt::WA_NoMousePropagation);
    listing->reserveRightMargin(kWidth);
    m_rows->installEventFilter(this);

    const QAbstractItemModel *model = m_rowTexts;
    connect(model, &QAbstractItemModel::rowsInserted, this, &JumpGutter::readRows);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &JumpGutter::readRows);
    connect(model, &QAbstractItemModel::rowsMoved, this, &JumpGutter::readRows);
    connect(model, &QAbstractItemModel::dataChanged, this, &JumpGutter::readRows);
    connect(model, &QAbstractItemModel::modelReset, this, &JumpGutter::readRows);
    connect(model, &QAbstractItemModel::layoutChanged, this, &JumpGutter::readRows);
    connect(listing->verticalScrollBar(), &QScrollBar::valueChanged, this,
            qOverload<>(&QWidget::update));
    readRows();
    place();
}

QString JumpGutter::warningAt(int row) const
{
    for (const JumpArrow &arrow : m_arrows) {
        if (arrow.from == row && arrow.outside())
            return QString::fromStdString(outsideJumpWarning(arrow));
    }
    return {};
}

void JumpGutter::readRows()
{
    // From the rows' model, which reports its last rows while the listing is destroyed.
    const QAbstractItemModel *model = m_rowTexts;
    Lines lines;
    lines.reserve(static_cast<std::size_t>(model->rowCount()));
    for (int row = 0; row < model->rowCount(); ++row)
        lines.push_back(model->index(row, 0).data().toString().toLatin1().toStdString());
    m_arrows = relativeJumps(lines);
    update();
}

void JumpGutter::place()
{
    const QRect rows = m_rows->geometry();
    setGeometry(rows.right() + 1, rows.top(), kWidth, rows.height());
}

bool JumpGutter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_rows && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        place();
    return QWidget::eventFilter(watched, event);
}

int JumpGutter::rowMiddle(int row) const
{
    if (row < 0 || row >= m_listing->count())
        return -1;
    return m_listing->visualItemRect(m_listing->item(row)).center().y();
}

int JumpGutter::rowAt(int y) const
{
    const QModelIndex index = m_listing->indexAt(QPoint(0, y));
    return index.isValid() ? index.row() : -1;
}

bool JumpGutter::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString warning = warningAt(rowAt(help->pos().y()));
        if (warning.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), warning, this);
        return true;
    }
    return QWidget::event(event);
}

void JumpGutter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor base = m_rows->palette().color(QPalette::Base);
    painter.fillRect(rect(), base);
    const QColor arrowColour = ownTextColour(kArrowColour, base, kShapeContrast);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const JumpArrow &arrow : m_arrows) {
        const int y = rowMiddle(arrow.from);
        if (arrow.outside()) {
            // A warning triangle with an exclamation mark.
            const QRectF box(kWidth - kWarningSize - 2, y - kWarningSize / 2.0, kWarningSize,
                             kWarningSize);
            QPainterPath triangle;
            triangle.moveTo(box.center().x(), box.top());
            triangle.lineTo(box.bottomRight());
            triangle.lineTo(box.bottomLeft());
            triangle.closeSubpath();
            painter.fillPath(triangle, kWarningColour);
            painter.setPen(QPen(Qt::white, 1.5));
            painter.drawLine(QPointF(box.center().x(), box.top() + 4),
                             QPointF(box.center().x(), box.bottom() - 4));
            painter.drawPoint(QPointF(box.center().x(), box.bottom() - 2));
            continue;
        }
        const int targetY = rowMiddle(arrow.target);
        const int x = laneX(arrow.lane);
        painter.setPen(QPen(arrowColour, 1.2));
        painter.drawPolyline(
            QPolygon({QPoint(0, y), QPoint(x, y), QPoint(x, targetY), QPoint(1, targetY)}));
        painter.setBrush(arrowColour);
        painter.drawPolygon(
            QPolygon({QPoint(0, targetY), QPoint(kArrowHead + 1, targetY - kArrowHead),
                      QPoint(kArrowHead + 1, targetY + kArrowHead)}));
    }
}

} // namespace qeb
