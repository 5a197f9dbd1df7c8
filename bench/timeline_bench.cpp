// Cost of one repaint of the simulator's timeline over a long run at the widest zoom: ten
// minutes of simulated time with a line every millisecond, the densest run the strip can be
// asked to show. A repaint must cost what the widget's width needs, not what the run holds.

#include "sim/simtimeline.h"
#include "logic/simtrace.h"

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <ctime>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr qeb::Millis kMinutes = 10 * 60 * 1000;
    qeb::SimTrace trace;
    qeb::TraceSample sample;
    for (qeb::Millis t = 0; t <= kMinutes; ++t) {
        sample.time = t;
        sample.pc = static_cast<int>(t % 5);
        sample.outputs = {t % 2 == 0, t % 3 == 0, t % 7 == 0, t % 11 == 0};
        sample.pwm = static_cast<int>(t % 16);
        sample.buttonsPressed[0] = t % 1000 < 500;
        trace.record(sample);
    }
    qeb::SimTimeline timeline;
    timeline.setTrace(&trace);
    timeline.resize(800, timeline.sizeHint().height());
    timeline.setSpan(kMinutes);
    timeline.setNow(kMinutes, true);
    QImage image(timeline.size(), QImage::Format_ARGB32_Premultiplied);
    constexpr int kPaints = 20;
    timeline.render(&image); // the first lays out fonts and caches
    // CPU time, so that other work on the machine does not count.
    const std::clock_t began = std::clock();
    for (int i = 0; i < kPaints; ++i)
        timeline.render(&image);
    const double ms =
        1000.0 * static_cast<double>(std::clock() - began) / CLOCKS_PER_SEC / kPaints;
    std::printf("FIGURE timeline repaint, 10 min at 1 line/ms, 800 px: %.2f ms CPU (goal <= 20)\n", ms);
    std::printf("FIGURE timeline repaint points: %d for 800 px (goal <= %d)\n",
                timeline.lastPaintPoints(), 4 * 11 * 800 + 11);
    return 0;
}
