#include "link/deviceevents.h"

#include "link/portdevices.h"

#ifdef QEB_HAVE_LIBUDEV
#include <QFileInfo>
#include <QSocketNotifier>

#include <libudev.h>
#include <poll.h>
#endif

namespace qeb {

#ifdef QEB_HAVE_LIBUDEV

namespace {

// Where the device manager runs, its events come once the device node and its properties are
// in place; without it, the kernel's own events are all there is.
constexpr const char *kDeviceManagerControl = "/run/udev/control";
constexpr const char *kSubsystem = "tty";

class UdevEvents final : public DeviceEvents
{
public:
    UdevEvents(udev *context, udev_monitor *monitor)
        : m_context(context), m_monitor(monitor),
          m_notifier(udev_monitor_get_fd(monitor), QSocketNotifier::Read)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &UdevEvents::receive);
    }
    ~UdevEvents() override
    {
        udev_monitor_unref(m_monitor);
        udev_unref(m_context);
    }
    UdevEvents(const UdevEvents &) = delete;
    UdevEvents &operator=(const UdevEvents &) = delete;

private:
    // Takes one batch of the events waiting (the socket does not block). Where more wait, the
    // notifier wakes again on the next turn of the event loop; once the socket is empty, the
    // whole burst is told of once, after what else the event loop has to do.
    void receive()
    {
        int taken = 0;
        while (taken < kDeviceEventsPerWakeUp) {
            udev_device *device = udev_monitor_receive_device(m_monitor);
            if (!device)
                break;
            udev_device_unref(device);
            ++taken;
        }
        if (taken > 0)
            m_unreported = true;
        // A full batch may have taken the last event there was: then nothing wakes again.
        m_drained = taken < kDeviceEventsPerWakeUp || !waiting();
        if (!m_drained || !m_unreported || m_reportQueued)
            return;
        m_reportQueued = true;
        QMetaObject::invokeMethod(this, &UdevEvents::report, Qt::QueuedConnection);
    }

    // Whether an event waits in the socket.
    bool waiting() const
    {
        pollfd socket = {udev_monitor_get_fd(m_monitor), POLLIN, 0};
        return ::poll(&socket, 1, 0) > 0 && (socket.revents & POLLIN) != 0;
    }

    void report()
    {
        m_reportQueued = false;
        // Where the burst went on meanwhile, its last batch reports.
        if (!m_drained || !m_unreported)
            return;
        m_unreported = false;
        emit changed();
    }

    udev *m_context;
    udev_monitor *m_monitor;
    QSocketNotifier m_notifier;
    bool m_unreported = false;   // events taken and not told of yet
    bool m_drained = true;       // the last batch emptied the socket
    bool m_reportQueued = false; // report() waits in the event loop
};

} // namespace

std::unique_ptr<DeviceEvents> systemDeviceEvents()
{
    if (!qEnvironmentVariableIsEmpty(kDeviceListVariable))
        return nullptr;
    udev *context = udev_new();
    if (!context)
        return nullptr;
    const char *source =
        QFileInfo::exists(QLatin1String(kDeviceManagerControl)) ? "udev" : "kernel";
    udev_monitor *monitor = udev_monitor_new_from_netlink(context, source);
    if (monitor && udev_monitor_filter_add_match_subsystem_devtype(monitor, kSubsystem,
                                                                   nullptr) >= 0 &&
        udev_monitor_enable_receiving(monitor) >= 0 && udev_monitor_get_fd(monitor) >= 0)
        return std::make_unique<UdevEvents>(context, monitor);
    if (monitor)
        udev_monitor_unref(monitor);
    udev_unref(context);
    return nullptr;
}

#else

std::unique_ptr<DeviceEvents> systemDeviceEvents()
{
    return nullptr;
}

#endif

} // namespace qeb
