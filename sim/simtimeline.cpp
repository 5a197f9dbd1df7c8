#include "sim/simtimeline.h"

#include "uicommon/owncolours.h"
#include "sim/simrun.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <functional>

namespace qeb {
namespace {

constexpr Millis kDefaultSpan = 10000;
// A run without waits takes a millisecond a line: fitted, a few lines fill the strip.
constexpr Millis kMinSpan = 10;
// The history kept is ten minutes: the strip never shows more than that at once.
constexpr Millis kMaxSpan = 600000;
constexpr int kLabelWidth = 34;
constexpr int kRowHeight = 14;
constexpr int kPwmRowHeight = 2 * kRowHeight;
constexpr int kAxisHeight = 16;
constexpr int kMargin = 4;
constexpr int kMinTickGap = 56;
// Room for a tick's time under the axis, centred on the tick.
constexpr int kTickTextWidth = 60;

constexpr QColor kBackground(255, 255, 255);
constexpr QColor kGrid(224, 224, 224);
constexpr QColor kLabelColour(96, 96, 96);
constexpr QColor kOutputColour(220, 0, 0);
constexpr QColor kPwmColour(0, 160, 0);
constexpr QColor kInputColour(0, 80, 200);
constexpr QColor kNowColour(128, 128, 128);
constexpr QColor kPauseColour(255, 140, 0);
constexpr QColor kHoverColour(0, 0, 0);

// One drawn row: its label, height, colour and which value it draws: a bit of levelBits(),
// or the PWM level for kPwmRow. The buttons' and inputs' rows are high while pressed or
// checked, though a program reads them as 0 then: their labels say so.
constexpr int kPwmRow = -1;
struct Row
{
    const char *label;
    int height;
    QColor colour;
    int bit;
};

const std::vector<Row> &rows()
{
    static const std::vector<Row> all = [] {
        std::vector<Row> r;
        const char *outputs[] = {"Out3", "Out2", "Out1", "Out0"};
        for (int k = kOutputCount - 1; k >= 0; --k)
            r.push_back({outputs[kOutputCount - 1 - k], kRowHeight, kOutputColour, k});
        r.push_back({"PWM", kPwmRowHeight, kPwmColour, kPwmRow});
        r.push_back({QT_TRANSLATE_NOOP("qeb::SimTimeline", "S1 pressed"), kRowHeight,
                     kInputColour, kButtonBit});
        r.push_back({QT_TRANSLATE_NOOP("qeb::SimTimeline", "S2 pressed"), kRowHeight,
                     kInputColour, kButtonBit + 1});
        const char *inputs[] = {QT_TRANSLATE_NOOP("qeb::SimTimeline", "In0 checked"),
                                QT_TRANSLATE_NOOP("qeb::SimTimeline", "In1 checked"),
                                QT_TRANSLATE_NOOP("qeb::SimTimeline", "In2 checked"),
                                QT_TRANSLATE_NOOP("qeb::SimTimeline", "In3 checked")};
        for (int k = 0; k < kInputCount; ++k)
            r.push_back({inputs[k], kRowHeight, kInputColour, kInputBit + k});
        return r;
    }();
    return all;
}

QString labelOf(const Row &row)
{
    return SimTimeline::tr(row.label);
}

// A row's level for a sample, 0..1.
double levelOf(int bit, const TraceSample &sample)
{
    if (bit == kPwmRow)
        return std::clamp(sample.pwm, 0, kMaxLevel) / double(kMaxLevel);
    return (levelBits(sample) >> bit) & 1u ? 1.0 : 0.0;
}

// The lowest and highest level of a row over a summary.
std::pair<double, double> levelRange(int bit, const TraceSummary &summary)
{
    if (bit == kPwmRow)
        return {std::clamp(summary.pwmMin, 0, kMaxLevel) / double(kMaxLevel),
                std::clamp(summary.pwmMax, 0, kMaxLevel) / double(kMaxLevel)};
    // A bit set in every sample survives in allBits and makes the lowest level 1; a bit set in at
    // least one is in anyBits and makes the highest 1. A row that changed gives {0, 1}.
    return {(summary.allBits >> bit) & 1u ? 1.0 : 0.0,
            (summary.anyBits >> bit) & 1u ? 1.0 : 0.0};
}

int rowsHeight(const FontScale &scale)
{
    int height = 0;
    for (const Row &row : rows())
        height += scale.px(row.height);
    return height;
}

QString secondsText(Millis ms)
{
    return secondsNumber(ms) + QStringLiteral(" s");
}

QString bits(const bool *first, std::size_t count, bool highFirst)
{
    QString text;
    for (std::size_t i = 0; i < count; ++i)
        text += first[highFirst ? count - 1 - i : i] ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

} // namespace

SimTimeline::SimTimeline(QWidget *parent)
    : QWidget(parent), m_span(kDefaultSpan), m_userSpan(kDefaultSpan)
{
    setObjectName(QStringLiteral("Timeline"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The context menu is the strip's actions.
    auto *save = new QAction(tr(kSaveVcdText), this);
    save->setObjectName(QStringLiteral("SaveVcdAction"));
    connect(save, &QAction::triggered, this, &SimTimeline::saveAsVcd);
    addAction(save);
    auto *fit = new QAction(tr(kZoomToFitText), this);
    fit->setObjectName(QStringLiteral("ZoomToFitAction"));
    connect(fit, &QAction::triggered, this, &SimTimeline::zoomToFit);
    addAction(fit);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    m_labelFont = FontScale::smaller(font());
    const QFontMetrics metrics(m_labelFont);
    m_labelWidth = m_scale.px(kLabelWidth);
    for (const Row &row : rows())
        m_labelWidth = std::max(m_labelWidth, metrics.horizontalAdvance(labelOf(row)) + 2);
}

QStringList SimTimeline::rowLabels()
{
    QStringList labels;
    for (const Row &row : rows())
        labels << labelOf(row);
    return labels;
}

QSize SimTimeline::sizeHint() const
{
    return QSize(m_scale.px(400), 2 * m_scale.px(kMargin) + rowsHeight(m_scale) +
                                      m_scale.px(kAxisHeight));
}

void SimTimeline::setTrace(const SimTrace *trace)
{
    m_trace = trace;
    update();
}

void SimTimeline::setNow(Millis now, bool paused)
{
    if (now == m_now && paused == m_paused)
        return;
    m_now = now;
    m_paused = paused;
    update();
}

void SimTimeline::setSpan(Millis span)
{
    applySpan(span);
    m_userSpan = m_span;
}

void SimTimeline::applySpan(Millis span)
{
    m_span = std::clamp(span, kMinSpan, kMaxSpan);
    update();
}

Millis SimTimeline::fittedSpan() const
{
    const Millis first = m_trace && !m_trace->empty() ? m_trace->front().time : 0;
    return m_now - first;
}

void SimTimeline::zoomToFit()
{
    setSpan(fittedSpan());
}

void SimTimeline::runStarted()
{
    applySpan(m_userSpan);
}

void SimTimeline::runEnded(Millis now)
{
    m_now = now;
    m_paused = false;
    if (fittedSpan() < m_span)
        applySpan(fittedSpan());
    update();
}

QRect SimTimeline::plotArea() const
{
    // A strip lower than its rows need (a short screen) draws them lower.
    const int margin = m_scale.px(kMargin);
    const int room = height() - 2 * margin - m_scale.px(kAxisHeight);
    return QRect(margin + m_labelWidth, margin, std::max(1, width() - 2 * margin - m_labelWidth),
                 std::clamp(room, int(rows().size()), rowsHeight(m_scale)));
}

Millis SimTimeline::leftTime() const
{
    // The strip fills from the left until the run is as long as the strip, then scrolls.
    const Millis first = m_trace && !m_trace->empty() ? m_trace->front().time : 0;
    // With the first sample at 0 and a span of 10000, now = 4000 gives 0 and now = 15000 gives
    // 5000.
    return std::max(first, m_now - m_span);
}

Millis SimTimeline::timeAt(int x) const
{
    const QRect plot = plotArea();
    // Multiplied before dividing to keep the fraction: with 500 pixels over 10000 ms, pixel 50
    // lies 1000 ms after the left edge.
    return leftTime() + (Millis(x - plot.left()) * m_span) / plot.width();
}

int SimTimeline::xOf(Millis t) const
{
    const QRect plot = plotArea();
    // Rounds down to the column: with 300 pixels over 10000 ms, 50 ms falls in column 1, which
    // timeAt() begins at 33 ms. The two are therefore not exact inverses.
    return plot.left() + int(((t - leftTime()) * plot.width()) / m_span);
}

const TraceSample *SimTimeline::sampleAt(Millis t) const
{
    if (!m_trace)
        return nullptr;
    // upperBound() counts the samples up to t, so the one before that index is in force: for
    // samples at 0, 50 and 100, t = 70 gives 2 and the sample at 50. The pointer leads into the
    // trace and should not be kept across changes to it.
    const std::size_t after = m_trace->upperBound(t);
    return after == 0 ? nullptr : &(*m_trace)[after - 1];
}

QString SimTimeline::describeAt(int x) const
{
    const QRect plot = plotArea();
    if (x < plot.left() || x > plot.right())
        return QString();
    const Millis t = timeAt(x);
    // Past the run's end the last sample would still be found, so times after m_now are turned
    // away first.
    const TraceSample *sample = t <= m_now ? sampleAt(t) : nullptr;
    if (!sample)
        return QString();
    const auto pressed = [](bool down) { return down ? tr("pressed") : tr("released"); };
    QStringList checked;
    for (int k = 0; k < kInputCount; ++k)
        checked << tr("In%1 %2").arg(k).arg(sample->inputsLow[std::size_t(k)] ? tr("checked")
                                                                              : tr("unchecked"));
    return QStringLiteral("%1\nOut3..0 = %2   PWM = %3\nS1 %4   S2 %5\n%6\n%7")
        .arg(secondsText(t), bits(sample->outputs.data(), kOutputCount, true))
        .arg(sample->pwm)
        .arg(pressed(sample->buttonsPressed[0]), pressed(sample->buttonsPressed[1]),
             checked.join(QStringLiteral("   ")))
        .arg(hiddenStateText(sample->cLoop, sample->dLoop, sample->page, sample->returnIndex));
}

void SimTimeline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A white chart; on a dark theme a black one, its lines and texts made to stand out.
    const QColor background = ownBackground(kBackground, palette().color(QPalette::WindowText));
    const auto shape = [&background](const QColor &light) {
        return ownTextColour(light, background, kShapeContrast);
    };
    const QColor gridColour = ownBackground(kGrid, background, 1.0);
    const QColor labelColour = ownTextColour(kLabelColour, background);
    painter.fillRect(rect(), background);
    const QRect plot = plotArea();
    painter.setFont(m_labelFont);

    // Time axis: ticks at a round step at least kMinTickGap pixels apart.
    const Millis steps[] = {1,    2,    5,     10,    20,    50,     100,   200,
                            500,  1000, 2000,  5000,  10000, 30000,  60000, 120000,
                            300000};
    Millis step = steps[std::size(steps) - 1];
    for (Millis candidate : steps) {
        if (candidate * plot.width() / m_span >= m_scale.px(kMinTickGap)) {
            step = candidate;
            break;
        }
    }
    const Millis left = leftTime();
    const int axisTop = plot.bottom() + 1;
    m_tickTexts.clear();
    const QFontMetrics metrics(m_labelFont);
    for (Millis t = (left + step - 1) / step * step; t <= left + m_span; t += step) {
        const int x = xOf(t);
        painter.setPen(gridColour);
        painter.drawLine(x, plot.top(), x, axisTop + 3);
        painter.setPen(labelColour);
        // Centred on its tick, but never past the strip's edges: the last one would be cut.
        const QString text = secondsText(t);
        const int textWidth = std::max(m_scale.px(kTickTextWidth), metrics.horizontalAdvance(text));
        const int textLeft = std::clamp(x - textWidth / 2, 0, std::max(0, width() - textWidth));
        QRect drawn;
        painter.drawText(QRect(textLeft, axisTop + 3, textWidth, m_scale.px(kAxisHeight) - 3),
                         Qt::AlignCenter, text, &drawn);
        m_tickTexts << drawn;
    }

    // The rows share the plot's height as their design heights do.
    const int designHeight = rowsHeight(m_scale);
    int designTop = 0;
    const Millis right = std::min(m_now, left + m_span);
    m_paintPoints = 0;
    for (const Row &design : rows()) {
        Row row = design;
        const int top = plot.top() + designTop * plot.height() / designHeight;
        designTop += m_scale.px(design.height);
        row.height = plot.top() + designTop * plot.height() / designHeight - top;
        painter.setPen(gridColour);
        painter.drawLine(plot.left(), top + row.height - 1, plot.right(), top + row.height - 1);
        painter.setPen(labelColour);
        painter.drawText(QRect(m_scale.px(kMargin), top, m_labelWidth - 2, row.height),
                         Qt::AlignVCenter, labelOf(row));
        if (m_trace && !m_trace->empty()) {
            const QPolygon line = rowLine(row.bit, row.height, top, left, right);
            m_paintPoints += line.size();
            // One pixel wide: a wider pen is stroked as a path, which costs a run of many
            // changes far more than its few columns.
            painter.setPen(QPen(shape(row.colour), 1));
            painter.drawPolyline(line);
        }
    }

    if (m_now >= left && m_now <= left + m_span) {
        painter.setPen(QPen(shape(m_paused ? kPauseColour : kNowColour), m_paused ? 2 : 1));
        painter.drawLine(xOf(m_now), plot.top(), xOf(m_now), plot.bottom());
    }
    if (m_hoverX >= plot.left() && m_hoverX <= plot.right()) {
        painter.setPen(QPen(shape(kHoverColour), 1, Qt::DashLine));
        painter.drawLine(m_hoverX, plot.top(), m_hoverX, plot.bottom());
    }
}

// The trace must be set and hold a sample, which paintEvent() checks before calling.
QPolygon SimTimeline::rowLine(int bit, int height, int top, Millis left, Millis right) const
{
    // One pixel column at a time: the level in force where it begins, the lowest and highest
    // level of the lines run within it, and the level where it ends. A few points a column,
    // however many lines the column holds.
    const auto yOf = [&](double level) {
        // Three pixels stay free above and below: in a row 14 high, level 1 lies 3 pixels below
        // top and level 0 lies 11.
        return top + height - 3 - int(level * (height - 6));
    };
    const SimTrace &trace = *m_trace;
    QPolygon line;
    const int first = xOf(std::max(left, trace.front().time));
    const int last = xOf(right);
    // Index of the first sample at or after the first column's start; of those before it, only the
    // last matters, as the level in force.
    std::size_t begin = trace.upperBound(timeAt(first) - 1);
    for (int x = first; x <= last; ++x) {
        // Columns are half-open, and the last one ends at right + 1 so that a sample exactly at
        // right is still drawn.
        const Millis columnEnd = x == last ? right + 1 : timeAt(x + 1);
        const std::size_t end = std::max(begin, trace.upperBound(columnEnd - 1));
        TraceSummary summary = trace.summary(begin, end);
        int startY = 0;
        if (begin > 0) {
            const TraceSample &inForce = trace[begin - 1];
            // Counting the level in force as well makes the vertical stroke reach from the old
            // level to the new one.
            summary.add(inForce);
            startY = yOf(levelOf(bit, inForce));
        } else if (end > begin) {
            startY = yOf(levelOf(bit, trace[begin]));
        } else {
            continue;
        }
        const int endY = end > begin ? yOf(levelOf(bit, trace[end - 1])) : startY;
        const auto [low, high] = levelRange(bit, summary);
        line << QPoint(x, startY);
        // A pulse within one column, from 0 to 1 and back, gives start, low, high and end, four
        // points; a column without change gives one.
        if (low != high)
            line << QPoint(x, yOf(low)) << QPoint(x, yOf(high));
        if (endY != startY || low != high)
            line << QPoint(x, endY);
        begin = end;
    }
    if (!line.isEmpty())
        line << QPoint(last, line.last().y());
    return line;
}

void SimTimeline::mouseMoveEvent(QMouseEvent *event)
{
    m_hoverX = event->position().toPoint().x();
    QString text = describeAt(m_hoverX);
    if (m_hoverX < plotArea().left())
        text = tr("A row is high while its output is on or its button or input is pressed or "
                  "checked; a program reads a pressed button or a checked input as 0.\n"
                  "Mouse wheel: zoom. Right-click: zoom to fit, save as VCD.");
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPosition().toPoint(), text, this);
    update();
}

void SimTimeline::leaveEvent(QEvent *)
{
    m_hoverX = -1;
    update();
}

void SimTimeline::wheelEvent(QWheelEvent *event)
{
    // setSpan() limits the result, so zooming in and out need not return to the same span: 1250
    // halves to 1000 and then doubles to 2000. A delta of 0 changes nothing.
    const int delta = event->angleDelta().y();
    if (delta > 0)
        setSpan(m_span / 2);
    else if (delta < 0)
        setSpan(m_span * 2);
    event->accept();
}


} // namespace qeb
