// One start of the desktop program's windows (qeb_startup_probe) or of a bare Qt window
// (qeb_bare_window_probe, built from this file with QEB_BARE_WINDOW and Qt Widgets alone) that
// prints the processor time the process took until its first frame was on the screen and until
// it was idle:
//     FRAME_MS IDLE_MS
// The windows are made as the desktop program makes them; bench/startup.fig.sh runs both many
// times, each in a fresh process with settings of its own, and compares them.

#ifndef QEB_BARE_WINDOW
#include "editor/mainwindow.h"
#include "extras/aboutwindow.h"
#include "extras/pushlistwindow.h"
#include "link/stopsignals.h"
#include "model/common.h"
#include "sim/simwindow.h"
#include "uicommon/interfacelanguage.h"
#endif

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// How long the loop runs: the program is idle well before.
constexpr int kRunMs = 1500;
// Idle: less than this much processor time in the following half second.
constexpr double kQuietMs = 1.0;
constexpr double kQuietSpanMs = 500;
// The loop sleeps a few hundred times at most in a start; more are not kept.
constexpr std::size_t kMostSleeps = 100000;

double nowMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Sleep
{
    double wallMs;
    double cpuMs;
};

#ifndef QEB_BARE_WINDOW
// The desktop program's windows, as its main() makes them.
struct Program
{
    qeb::TForm1 form1;
    qeb::TFormAbout about{&form1};
    qeb::TFormPushList pushList{&form1};
    std::unique_ptr<qeb::TFormSim> sim;
    const qeb::StopSignals stopSignals;
    Program()
    {
        form1.setAboutWindow(&about);
        form1.setPushListWindow(&pushList);
        sim = std::make_unique<qeb::TFormSim>(&form1, form1.simListing());
        form1.setSimWindow(sim.get());
    }
};
#endif

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
#ifdef QEB_BARE_WINDOW
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(327, 540);
    QWidget *shown = &window;
#else
    qeb::installInterfaceLanguage(app);
    Program program;
    QApplication::setApplicationName(QString::fromLatin1(qeb::kAppTitle));
    QWidget *shown = &program.form1;
#endif

    // The first frame is on the screen when the loop first sleeps after the window was
    // exposed: exposing paints and flushes at once.
    bool exposed = false;
    struct ExposeWatch : QObject
    {
        bool *seen;
        explicit ExposeWatch(bool *s) : seen(s) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Expose)
                *seen = true;
            return false;
        }
    } watch(&exposed);
    double frameMs = -1;
    std::size_t frameSleep = 0;
    std::vector<Sleep> sleeps;
    sleeps.reserve(1024);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     [&] {
                         const double cpu = nowMs(CLOCK_PROCESS_CPUTIME_ID);
                         if (exposed && frameMs < 0) {
                             frameMs = cpu;
                             frameSleep = sleeps.size();
                         }
                         if (sleeps.size() < kMostSleeps)
                             sleeps.push_back({nowMs(CLOCK_MONOTONIC), cpu});
                     });
    shown->show();
    if (QWindow *native = shown->windowHandle())
        native->installEventFilter(&watch);
    // Only the loop ends: quitting would close the windows, and shutting down is no part of
    // the start. The loop's end closes the last quiet span.
    QTimer::singleShot(kRunMs, &app, [&] {
        sleeps.push_back({nowMs(CLOCK_MONOTONIC), nowMs(CLOCK_PROCESS_CPUTIME_ID)});
        QCoreApplication::exit(0);
    });
    QApplication::exec();

    // Idle from the first sleep after the first frame after which the process stayed quiet for
    // a while.
    double idleMs = -1;
    for (std::size_t i = frameSleep; frameMs >= 0 && i + 1 < sleeps.size() && idleMs < 0; ++i) {
        std::size_t j = i;
        while (j + 1 < sleeps.size() && sleeps[j + 1].wallMs - sleeps[i].wallMs < kQuietSpanMs)
            ++j;
        const bool spanSeen = sleeps.back().wallMs - sleeps[i].wallMs >= kQuietSpanMs;
        if (spanSeen && sleeps[j].cpuMs - sleeps[i].cpuMs < kQuietMs)
            idleMs = sleeps[i].cpuMs;
    }
    std::printf("%.2f %.2f\n", frameMs, idleMs);
    return frameMs < 0 || idleMs < 0 ? 1 : 0;
}
