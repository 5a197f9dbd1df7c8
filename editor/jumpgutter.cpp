/*
 * Mirrors the model's rows as one jump code each and paints the arrows worked out from them. The
 * model's signals keep m_codes in step with the rows, and each handler ends in changed(), which
 * marks the arrows stale and asks for a repaint. Painting and tooltips both fetch the arrows
 * through arrows(), which recomputes them only when stale. The handlers use model row numbers as
 * indexes, so m_codes must stay as long as the model.
 */
#include "editor/jumpgutter.h"

#include "editor/listingmodel.h"
#include "editor/listingview.h"
#include "logic/instructionset.h"
#include "uicommon/owncolours.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <set>
#include <tuple>

namespace qeb {

namespace {

// Lanes run from the text outwards; deeper nesting than fits shares the outermost lane.
constexpr int kFirstLaneX = 6;
constexpr int kLaneGap = 4;
constexpr int kLastLane = kJumpLanes - 1;
constexpr int kArrowHead = 3;
constexpr int kWarningSize = 11;
const QColor kArrowColour(0x1f, 0x5f, 0xbf);
const QColor kWarningColour(0xd0, 0x80, 0x00);

int laneX(int lane)
{
    // Lane 0 lies at x = 6 and each further lane 4 pixels to the right, up to kLastLane.
    return kFirstLaneX + kLaneGap * std::min(lane, kLastLane);
}

} // namespace

JumpGutter::JumpGutter(ListingView *listing) : ListingStrip(listing)
{
    setObjectName(QStringLiteral("JumpGutter"));
    setAccessibleName(tr("Jump targets"));
    // A click here is no click on a line.
    setAttribute(Qt::WA_NoMousePropagation);
    listing->reserveRightMargin(kWidth);
    showsRowTips();

    const ListingModel *rows = model();
    connect(rows, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { insertRows(first, last); });
    connect(rows, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int last) {
                // The model gives an inclusive last row while erase wants the end behind it, hence
                // the + 1.
                m_codes.erase(m_codes.begin() + first, m_codes.begin() + last + 1);
                changed();
            });
    connect(rows, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &, int first, int last, const QModelIndex &, int to) {
                const auto begin = m_codes.begin();
                // The codes move with their rows, so none is read again. Qt gives the target as
                // the row before which the block lands, counted before the move: moving row 3 to 1
                // turns a b c d e into a d b c e, and moving row 1 to 4 turns it into a c d b e.
                if (to < first)
                    std::rotate(begin + to, begin + first, begin + last + 1);
                else
                    std::rotate(begin + first, begin + last + 1, begin + to);
                changed();
            });
    // Renumbering leaves the code bytes where they are: nothing to read.
    connect(rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight,
                   const QList<int> &roles) {
                // In Qt an empty role list means that any role may have changed.
                if (roles.isEmpty() || roles.contains(ListingModel::JumpCodeRole))
                    readRows(topLeft.row(), bottomRight.row());
            });
    // A reset or a new layout does not tell which row went where, so everything is read again.
    connect(rows, &QAbstractItemModel::modelReset, this, &JumpGutter::readAllRows);
    connect(rows, &QAbstractItemModel::layoutChanged, this, &JumpGutter::readAllRows);
    readAllRows();
    replace();
}

const std::vector<JumpArrow> &JumpGutter::arrows() const
{
    if (m_stale) {
        m_arrows = jumpArrows(m_codes);
        m_stale = false;
        ++m_placements;
    }
    return m_arrows;
}

QString JumpGutter::warningAt(int row) const
{
    // The arrows stand in line order.
    const std::vector<JumpArrow> &all = arrows();
    // The search finds the first arrow starting at or after the row. A row without a jump
    // therefore lands on a later row's arrow, which the comparison with from sorts out.
    const auto at = std::lower_bound(all.begin(), all.end(), row,
                                     [](const JumpArrow &arrow, int r) { return arrow.from < r; });
    if (at != all.end() && at->from == row && at->outside)
        return QString::fromStdString(outsideJumpWarning(*at));
    return {};
}

void JumpGutter::insertRows(int first, int last)
{
    // Room is made first, so the codes behind the new rows shift to their new indexes before
    // readRows fills the gap.
    m_codes.insert(m_codes.begin() + first, static_cast<std::size_t>(last - first + 1), 0);
    readRows(first, last);
}

void JumpGutter::readRows(int first, int last)
{
    // The clamping lets empty ranges through: with no rows last becomes -1, the loop does not run
    // and the count grows by 0.
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(m_codes.size()) - 1);
    for (int row = first; row <= last; ++row)
        m_codes[static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(
            model()->index(row).data(ListingModel::JumpCodeRole).toInt());
    m_rowsRead += std::max(0, last - first + 1);
    changed();
}

void JumpGutter::readAllRows()
{
    m_codes.assign(static_cast<std::size_t>(model()->rowCount()), 0);
    readRows(0, static_cast<int>(m_codes.size()) - 1);
}

void JumpGutter::changed()
{
    // Nothing is computed here, so several changes before the next use of the arrows cost a single
    // placement.
    m_stale = true;
    update();
}

QRect JumpGutter::place(const QRect &rows) const
{
    // QRect::right() is the last column inside the rectangle, so the strip starts one pixel
    // further.
    return QRect(rows.right() + 1, rows.top(), kWidth, rows.height());
}

void JumpGutter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor base = view()->viewport()->palette().color(QPalette::Base);
    painter.fillRect(rect(), base);
    const QColor arrowColour = ownTextColour(kArrowColour, base, kShapeContrast);
    painter.setRenderHint(QPainter::Antialiasing);
    if (view()->count() == 0)
        return;
    // The rows are of one height, so where a row lies follows from where the first one does.
    const QRect first = view()->rowRect(0);
    // With the first row's top at 0 and a height of 16, row 2 has its middle at 32 + 7 = 39.
    const int pitch = std::max(1, first.height());
    const auto rowMiddle = [&first, pitch](int row) {
        return first.top() + row * pitch + (pitch - 1) / 2;
    };
    // The key is the capped lane, the line style and both clamped ends. Two calls from far below
    // to one target in the same lane clamp to the same start, so the second is skipped.
    std::set<std::tuple<int, bool, int, int>> partlyShown;
    for (const JumpArrow &arrow : arrows()) {
        const int y = rowMiddle(arrow.from);
        const int targetY = arrow.outside ? y : rowMiddle(arrow.target);
        // Skipped only when both ends lie beyond the same edge. An arrow from above the strip to
        // below it stays, because its vertical line crosses the visible part.
        if (std::max(y, targetY) < -pitch || std::min(y, targetY) > height() + pitch)
            continue;
        if (arrow.outside) {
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
        const int x = laneX(arrow.lane);
        // Only the part in sight is drawn, so a long arrow costs no more than a short one.
        const int shownY = std::clamp(y, -pitch, height() + pitch);
        // The limits lie one row outside the strip, which keeps the horizontal part of a cut end
        // out of sight. With a height of 400 and a pitch of 16, an end at 5000 is drawn at 416.
        const int shownTargetY = std::clamp(targetY, -pitch, height() + pitch);
        // A call comes back; its line is dashed.
        const bool call = (arrow.code >> 4) == kCmdCall;
        // Arrows from or to rows out of sight may look alike (many calls of one
        // subroutine): each look is drawn once.
        if ((shownY != y || shownTargetY != targetY) &&
            !partlyShown.insert({std::min(arrow.lane, kLastLane), call, shownY, shownTargetY})
                 .second)
            continue;
        painter.setPen(QPen(arrowColour, 1.2, call ? Qt::DashLine : Qt::SolidLine));
        painter.drawPolyline(
            QPolygon({QPoint(0, shownY), QPoint(x, shownY), QPoint(x, shownTargetY),
                      QPoint(1, shownTargetY)}));
        // The pen is solid again for the head, or a call's dashes would break up its outline.
        painter.setPen(QPen(arrowColour, 1.2));
        painter.setBrush(arrowColour);
        painter.drawPolygon(
            QPolygon({QPoint(0, shownTargetY), QPoint(kArrowHead + 1, shownTargetY - kArrowHead),
                      QPoint(kArrowHead + 1, shownTargetY + kArrowHead)}));
    }
}

} // namespace qeb
