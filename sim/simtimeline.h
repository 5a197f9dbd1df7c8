#pragma once

// The simulator's output timeline: Out3 to Out0 as logic traces, the PWM level as a step
// line and the inputs below them over simulated time, as a logic analyser shows them. The
// strip scrolls with the run; hovering tells the time and the values under the mouse.

#include "uicommon/fontscale.h"
#include "model/timing.h"
#include "sim/simtrace.h"

#include <QWidget>

namespace qeb {

inline constexpr const char *kSaveVcdText =
    QT_TRANSLATE_NOOP("qeb::SimTimeline", "Save as VCD\u2026");
inline constexpr const char *kZoomToFitText =
    QT_TRANSLATE_NOOP("qeb::SimTimeline", "Zoom to fit");

class SimTimeline final : public QWidget
{
    Q_OBJECT
public:
    explicit SimTimeline(QWidget *parent = nullptr);

    // trace must outlive the strip.
    void setTrace(const SimTrace *trace);
    // The simulated time the run has reached: the right end of the strip once the run is
    // longer than the strip. A pause marks it.
    void setNow(Millis now, bool paused);
    Millis now() const { return m_now; }
    // Simulated time the strip's width shows; the mouse wheel changes it.
    Millis span() const { return m_span; }
    void setSpan(Millis span);
    // The context menu's "Zoom to fit": the whole run fills the strip.
    void zoomToFit();
    // A run begins: the strip shows the span the user chose, not one a run's end fitted.
    void runStarted();
    // A run ended at now: one that never filled the strip is fitted to it, for this run only.
    void runEnded(Millis now);

    // Simulated time shown at x, and x of time t.
    Millis timeAt(int x) const;
    int xOf(Millis t) const;
    // The sample in force at t; nullptr before the first.
    const TraceSample *sampleAt(Millis t) const;
    // What hovering at x shows: the time and the values there; empty outside the traces.
    QString describeAt(int x) const;

    QSize sizeHint() const override;
    // Points the last repaint drew for the traces: a few per pixel column, however long the run.
    int lastPaintPoints() const { return m_paintPoints; }
    // Where the last repaint drew the time axis's texts.
    const QList<QRect> &lastTickTexts() const { return m_tickTexts; }
    // The rows' labels, top to bottom.
    static QStringList rowLabels();

signals:
    // The context menu's "Save as VCD…".
    void saveAsVcd();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // The trace of one row (a bit of levelBits() or the PWM level) between left and right.
    QPolygon rowLine(int bit, int height, int top, Millis left, Millis right) const;
    Millis leftTime() const;
    QRect plotArea() const;
    // The span that shows the whole trace up to now.
    Millis fittedSpan() const;
    void applySpan(Millis span);

    // Lengths fitted to the font; the row labels' column is as wide as they need.
    FontScale m_scale{QFont()};
    QFont m_labelFont;
    int m_labelWidth = 0;
    const SimTrace *m_trace = nullptr;
    Millis m_now = 0;
    bool m_paused = false;
    Millis m_span;
    // The span the user chose with the wheel or "Zoom to fit".
    Millis m_userSpan;
    QList<QRect> m_tickTexts;
    int m_hoverX = -1;
    int m_paintPoints = 0;
};

} // namespace qeb
