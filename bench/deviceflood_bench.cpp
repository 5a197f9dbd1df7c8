// A flood of device events (the kernel's tty events, some hundred thousand a second, for as
// long as it lasts) must not stop the event loop: the longest time the loop did not come round
// while the flood went on, and how many refreshes one burst waiting in the socket gives.
// Needs root (the events are made by writing to a terminal's uevent file).

#include "link/deviceevents.h"
#include "tests/support/tty_event_flood.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace qeb;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    test::TtyEventFlood flood;
    std::unique_ptr<DeviceEvents> events = systemDeviceEvents();
    if (!flood.valid() || !events || QFileInfo::exists(QStringLiteral("/run/udev/control"))) {
        std::printf("device flood: skipped (needs root, udev's monitor and no udev daemon)\n");
        return 0;
    }
    int refreshes = 0;
    QObject::connect(events.get(), &DeviceEvents::changed, [&] { ++refreshes; });
    auto spin = [](qint64 ms) {
        QElapsedTimer time;
        time.start();
        while (time.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };

    constexpr int kBurst = 20000;
    flood.burst(kBurst);
    spin(1000);
    const int burstRefreshes = refreshes;

    QTimer tick;
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QObject::connect(&tick, &QTimer::timeout,
                     [&] { longest = std::max(longest, sinceTick.restart()); });
    sinceTick.start();
    tick.start(1);
    constexpr int kFloodMs = 2000;
    flood.start(kFloodMs);
    while (!flood.done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    flood.stop();
    longest = std::max(longest, sinceTick.elapsed());
    const double rate = double(flood.written()) * 1000.0 / kFloodMs;

    std::printf("FIGURE device flood of %.0f events/s for %d s, longest event-loop stall: %lld ms "
                "(goal < 50 ms)\n",
                rate, kFloodMs / 1000, static_cast<long long>(longest));
    std::printf("FIGURE device events, refreshes for one burst of %d: %d (goal 1)\n", kBurst,
                burstRefreshes);
    return 0;
}
