#include "core/deviceevents.h"

#include "core/portdevices.h"

#ifdef QEB_HAVE_LIBUDEV
#include <QFileInfo>
#include <QSocketNotifier>

#include <libudev.h>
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
    // Takes every event waiting (the socket does not block) and tells of them once.
    void receive()
    {
        bool any = false;
        while (udev_device *device = udev_monitor_receive_device(m_monitor)) {
            udev_device_unref(device);
            any = true;
        }
        if (any)
            emit changed();
    }

    udev *m_context;
    udev_monitor *m_monitor;
    QSocketNotifier m_notifier;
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
