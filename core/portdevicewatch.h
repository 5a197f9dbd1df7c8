#pragma once

// Keeps the port entries in step with the serial devices that come and go: lists them again
// when the system tells of a device plugged or pulled (polling slowly where it cannot tell),
// binds them through the stored binding, and tells when what an entry stands for changed.

#include "core/deviceevents.h"
#include "core/portbinding.h"
#include "logic/timing.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace qeb {

// How often the devices are listed while the port is closed where the system tells nothing of
// devices plugged or pulled; opening the port selector lists them at once anyway.
inline constexpr Millis kDevicePollMs = 5000;

class PortDeviceWatch final : public QObject
{
    Q_OBJECT
public:
    using DeviceSource = std::function<std::vector<SerialDevice>()>;

    // scheduler must outlive the watch or be replaced before it goes. Without events the
    // devices are polled.
    PortDeviceWatch(DeviceSource source, Scheduler &scheduler,
                    std::unique_ptr<DeviceEvents> events = nullptr, QObject *parent = nullptr);
    ~PortDeviceWatch() override;

    // Lists the devices from source from now on, when events tell of a change or else polled
    // on scheduler, and refreshes at once.
    void use(DeviceSource source, Scheduler &scheduler,
             std::unique_ptr<DeviceEvents> events = nullptr);

    // Lists the devices now and reads the stored binding afresh (`qeb` may have bound a device
    // meanwhile); emits changed() when an entry's device or state changed.
    void refresh();
    // While on, follows the devices; a port being open turns it off, so nothing changes under
    // it. Turning it on refreshes at once.
    void setWatching(bool on);
    bool watching() const { return m_watching; }
    bool polling() const { return !m_events; }

    PortEntry entry(int index) const { return m_binding.entry(index); }
    const std::vector<SerialDevice> &devices() const { return m_binding.devices(); }
    int entryOf(const QString &path) const { return m_binding.entryOf(path); }
    // The user's own changes to the binding (see PortBinding), stored at once.
    void free(int index);
    void assign(int index, const QString &path);

signals:
    void changed();

private:
    void listen();
    void schedule();
    void tick();
    // Lists the devices; the binding is read and updated only when they differ from the last
    // list, so an idle watch never touches the settings.
    void look();
    void rebind(const std::vector<SerialDevice> &devices);
    void store(bool changedBinding);

    DeviceSource m_source;
    Scheduler *m_scheduler;
    std::unique_ptr<DeviceEvents> m_events;
    PortBinding m_binding;
    bool m_watching = false;
    // The devices as the source last listed them, within the bounded sizes.
    std::vector<SerialDevice> m_listed;
    // What the entries showed when changed() was last emitted.
    std::vector<PortEntry> m_shown;
    std::vector<SerialDevice> m_shownDevices;
};

} // namespace qeb
