// The device watch: it lists the devices again when the system tells of a change (or polls
// where it cannot tell), and leaves the settings store alone while nothing changes, however
// large the values in it or in the device list.

#include "link/portdevicewatch.h"
#include "model/settingsstore.h"
#include "tests/support/tty_event_flood.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include <memory>

namespace qeb {
namespace {

constexpr qsizetype kTenMegabytes = 10 * 1024 * 1024;
// A stored binding far beyond any real one, in a store file still small enough to be read
// (a larger file is no store at all, which the store's own tests cover).
constexpr qsizetype kOverBindingLimit = setting::kMaxStoreBytes / 2;

SerialDevice adapter(const QString &tty, const QString &description)
{
    return {tty, "/dev/" + tty, description, "FTDI", "A1" + tty, 0x0403, 0x6001, "1-1"};
}

class WatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setSettingsFile(settingsPath());
    }
    void TearDown() override { setSettingsFile(QString()); }

    QString settingsPath() const { return dir.filePath(QStringLiteral("settings.ini")); }
    QString stored() const
    {
        return RegReadString(kSettingsKey, setting::kComPortBinding, QString());
    }

    QTemporaryDir dir;
    VirtualScheduler clock;
    std::vector<SerialDevice> devices;
    PortDeviceWatch::DeviceSource source = [this] { return devices; };
};

TEST_F(WatchTest, SystemEventsBringPluggedDevicesAtOnceAndNoTimerRunsMeanwhile)
{
    auto owned = std::make_unique<DeviceEvents>();
    DeviceEvents *events = owned.get();
    PortDeviceWatch watch(source, clock, std::move(owned));
    int changes = 0;
    QObject::connect(&watch, &PortDeviceWatch::changed, [&] { ++changes; });
    watch.setWatching(true);
    EXPECT_FALSE(watch.polling());
    EXPECT_FALSE(clock.pending());

    devices = {adapter("ttyUSB0", "First")};
    clock.advanceBy(60 * 60 * 1000);
    EXPECT_EQ(watch.entry(0).state, EntryState::Free);
    emit events->changed();
    EXPECT_EQ(watch.entry(0).state, EntryState::Present);
    EXPECT_EQ(watch.entry(0).device.description, "First");

    // An event that changed nothing in the list tells nobody.
    const int before = changes;
    emit events->changed();
    EXPECT_EQ(changes, before);

    // With the port open nothing changes under it; closing looks again.
    watch.setWatching(false);
    devices.clear();
    emit events->changed();
    EXPECT_EQ(watch.entry(0).state, EntryState::Present);
    watch.setWatching(true);
    EXPECT_EQ(watch.entry(0).state, EntryState::Unplugged);
    EXPECT_FALSE(clock.pending());
}

TEST_F(WatchTest, WithoutSystemEventsTheListIsPolledSlowly)
{
    PortDeviceWatch watch(source, clock);
    watch.setWatching(true);
    EXPECT_TRUE(watch.polling());
    EXPECT_EQ(clock.nextDeadline(), clock.now() + kDevicePollMs);
    devices = {adapter("ttyUSB0", "First")};
    clock.advanceBy(kDevicePollMs);
    EXPECT_EQ(watch.entry(0).state, EntryState::Present);
    watch.setWatching(false);
    EXPECT_FALSE(clock.pending());
}

#ifdef Q_OS_LINUX
// Counts every open, write and new file in the settings folder, as the kernel sees them.
class FolderActivity
{
public:
    explicit FolderActivity(const QString &folder) : m_fd(inotify_init1(IN_NONBLOCK))
    {
        inotify_add_watch(m_fd, folder.toLocal8Bit().constData(),
                          IN_OPEN | IN_MODIFY | IN_CREATE | IN_MOVED_TO);
    }
    ~FolderActivity() { ::close(m_fd); }
    FolderActivity(const FolderActivity &) = delete;
    FolderActivity &operator=(const FolderActivity &) = delete;

    bool valid() const { return m_fd >= 0; }
    // Events since the last call.
    int take()
    {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char *p = buffer; p < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(p);
                ++count;
                p += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    }

private:
    int m_fd;
};

struct HostileCase
{
    const char *name;
    QString stored;                // the binding in the store before the start
    QString presentDescription;    // what the present adapter tells of itself
};

class HostileValues : public WatchTest, public ::testing::WithParamInterface<HostileCase>
{
};

// A value far beyond any real binding or adapter is refused once: the store is read and
// written at the start, and never again while devices come and go without changing the entries
// or while nothing happens at all.
TEST_P(HostileValues, AreRefusedOnceAndTheStoreIsLeftAloneAfterwards)
{
    const HostileCase &c = GetParam();
    if (!c.stored.isEmpty()) {
        ASSERT_TRUE(RegWriteString(kSettingsKey, setting::kComPortBinding, c.stored));
    }
    devices = {adapter("ttyUSB0", c.presentDescription)};
    FolderActivity activity(dir.path());
    ASSERT_TRUE(activity.valid());

    auto owned = std::make_unique<DeviceEvents>();
    DeviceEvents *events = owned.get();
    PortDeviceWatch watch(source, clock, std::move(owned));
    watch.setWatching(true);
    EXPECT_GT(activity.take(), 0);
    const PortEntry entry = watch.entry(0);
    EXPECT_EQ(entry.state, EntryState::Present);
    EXPECT_EQ(entry.device.path, "/dev/ttyUSB0");
    EXPECT_LE(entry.device.description.size(), kMaxDeviceTextLength);
    EXPECT_LE(stored().size(), kMaxBindingTextLength);
    EXPECT_TRUE(stored().contains("ttyUSB0")) << stored().left(80).toStdString();

    for (int i = 0; i < 50; ++i) {
        emit events->changed();
        clock.advanceBy(kDevicePollMs);
    }
    EXPECT_EQ(activity.take(), 0);

    // Without system events the poll too leaves the store alone.
    watch.use(source, clock);
    activity.take();
    clock.advanceBy(50 * kDevicePollMs);
    EXPECT_EQ(activity.take(), 0);
}

QString oversizedDescriptionBinding()
{
    return QStringLiteral("{\"COM1\":{\"name\":\"ttyUSB0\",\"path\":\"/dev/ttyUSB0\","
                          "\"serialNumber\":\"A1ttyUSB0\",\"vendorId\":1027,\"productId\":24577,"
                          "\"description\":\"") +
           QString(kOverBindingLimit, QLatin1Char('d')) + QStringLiteral("\"}}");
}

INSTANTIATE_TEST_SUITE_P(
    Oversized, HostileValues,
    ::testing::Values(
        HostileCase{"StoredGarbage", QString(kOverBindingLimit, QLatin1Char('x')), "FT232R"},
        HostileCase{"StoredDescription", oversizedDescriptionBinding(), "FT232R"},
        HostileCase{"DeviceDescription", QString(), QString(kTenMegabytes, QLatin1Char('\x1b'))}),
    [](const ::testing::TestParamInfo<HostileCase> &param) { return std::string(param.param.name); });

// Where udev is there, the desktop program's watch takes its events and runs no timer.
TEST_F(WatchTest, TheSystemsEventsNeedNoTimer)
{
    std::unique_ptr<DeviceEvents> events = systemDeviceEvents();
    if (!events)
        GTEST_SKIP() << "no udev monitor on this system";
    PortDeviceWatch watch(source, clock, std::move(events));
    watch.setWatching(true);
    EXPECT_FALSE(watch.polling());
    EXPECT_FALSE(clock.pending());
}

TEST(DeviceEventFlood, TheEventLoopRunsThroughAFloodAndABurstRefreshesOnce)
{
    if (QFileInfo::exists(QStringLiteral("/run/udev/control")))
        GTEST_SKIP() << "udev's daemon runs here and passes the kernel's events on at its pace";
    test::TtyEventFlood flood;
    if (!flood.valid())
        GTEST_SKIP() << "the terminals' uevent files cannot be written (not root)";
    std::unique_ptr<DeviceEvents> events = systemDeviceEvents();
    if (!events)
        GTEST_SKIP() << "no udev monitor on this system";
    int changes = 0;
    QObject::connect(events.get(), &DeviceEvents::changed, [&] { ++changes; });

    // A burst waiting whole in the socket is told of once, after the last of it is taken, also
    // where its last batch took the last event.
    for (int burst : {20000, 1, kDeviceEventsPerWakeUp, 100 * kDeviceEventsPerWakeUp}) {
        changes = 0;
        ASSERT_TRUE(flood.burst(burst));
        QElapsedTimer time;
        time.start();
        while (changes == 0 && time.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        time.restart();
        while (time.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_EQ(changes, 1) << "a burst of " << burst;
    }

    // A flood that goes on while the window lives: its timers keep firing throughout.
    QTimer tick;
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QObject::connect(&tick, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    changes = 0;
    sinceTick.start();
    tick.start(5);
    flood.start(1500);
    while (!flood.done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    flood.stop();
    longestGap = std::max(longestGap, sinceTick.elapsed());
    QElapsedTimer time;
    time.start();
    while (changes == 0 && time.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    tick.stop();
    EXPECT_GT(flood.written(), 10000);
    EXPECT_LT(longestGap, 300) << flood.written() << " events";
    EXPECT_GE(changes, 1);
}
#endif

} // namespace
} // namespace qeb
