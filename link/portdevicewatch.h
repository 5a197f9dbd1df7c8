#pragma once

// Keeps the port entries in step with the serial devices that come and go: lists them every
// second while watching, binds them through the stored binding, and tells when what an entry
// stands for changed.

#include "link/portbinding.h"
#include "model/timing.h"

#include <QObject>

#include <functional>
#include <vector>

namespace qeb {

// How often the devices are listed while the port is closed: a plugged adapter shows within
// about a second, and listing costs the system next to nothing.
inline constexpr Millis kDeviceRefreshMs = 1000;

class PortDeviceWatch final : public QObject
{
    Q_OBJECT
public:
    using DeviceSource = std::function<std::vector<SerialDevice>()>;

    // scheduler must outlive the watch or be replaced before it goes.
    PortDeviceWatch(DeviceSource source, Scheduler &scheduler, QObject *parent = nullptr);
    ~PortDeviceWatch() override;

    // Lists the devices from source on scheduler from now on, and refreshes at once.
    void use(DeviceSource source, Scheduler &scheduler);

    // Lists the devices now; emits changed() when an entry's device or state changed.
    void refresh();
    // While on, refreshes every kDeviceRefreshMs; a port being open turns it off, so nothing
    // changes under it. Turning it on refreshes at once.
    void setWatching(bool on);
    bool watching() const { return m_watching; }

    PortEntry entry(int index) const { return m_binding.entry(index); }
    const std::vector<SerialDevice> &devices() const { return m_binding.devices(); }
    int entryOf(const QString &path) const { return m_binding.entryOf(path); }
    // The user's own changes to the binding (see PortBinding), stored at once.
    void free(int index);
    void assign(int index, const QString &path);

signals:
    void changed();

private:
    void schedule();
    void tick();
    void store(bool changedBinding);

    DeviceSource m_source;
    Scheduler *m_scheduler;
    PortBinding m_binding;
    bool m_watching = false;
    // What the entries showed when changed() was last emitted.
    std::vector<PortEntry> m_shown;
    std::vector<SerialDevice> m_shownDevices;
};

} // namespace qeb
