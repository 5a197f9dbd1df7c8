/*
 * Keeps a current picture of what each port entry stands for and emits changed() when that picture
 * differs from the last one emitted. Devices come from m_source through refresh() or look(), and
 * rebind() applies the stored binding to them. Device events call look(); without an events object
 * a scheduler callback does, booking itself again while watching is on. Construction lists
 * nothing: the first refresh(), use() or setWatching(true) does.
 */
#include "core/portdevicewatch.h"

#include <utility>

namespace qeb {

namespace {

bool sameEntries(const std::vector<PortEntry> &a, const std::vector<PortEntry> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const PortEntry &x, const PortEntry &y) {
                          return x.state == y.state && x.device == y.device &&
                                 x.target == y.target;
                      });
}

} // namespace

PortDeviceWatch::PortDeviceWatch(DeviceSource source, Scheduler &scheduler,
                                 std::unique_ptr<DeviceEvents> events, QObject *parent)
    : QObject(parent), m_source(std::move(source)), m_scheduler(&scheduler),
      m_events(std::move(events))
{
    listen();
}

PortDeviceWatch::~PortDeviceWatch()
{
    m_scheduler->cancel();
}

void PortDeviceWatch::use(DeviceSource source, Scheduler &scheduler,
                          std::unique_ptr<DeviceEvents> events)
{
    // The pending poll captures this object and sits on the old scheduler, so it is cancelled
    // before the pointer is replaced.
    m_scheduler->cancel();
    m_source = std::move(source);
    m_scheduler = &scheduler;
    m_events = std::move(events);
    listen();
    refresh();
    if (m_watching)
        schedule();
}

void PortDeviceWatch::listen()
{
    if (!m_events)
        return;
    connect(m_events.get(), &DeviceEvents::changed, this, [this] {
        if (m_watching)
            look();
    });
}

void PortDeviceWatch::refresh()
{
    m_listed = boundedDevices(m_source());
    rebind(m_listed);
}

void PortDeviceWatch::look()
{
    std::vector<SerialDevice> devices = boundedDevices(m_source());
    if (devices == m_listed)
        return;
    m_listed = std::move(devices);
    rebind(m_listed);
}

void PortDeviceWatch::rebind(const std::vector<SerialDevice> &devices)
{
    m_binding = storedPortBinding(devices);
    std::vector<PortEntry> entries;
    for (int i = 0; i < kPortEntryCount; ++i)
        entries.push_back(m_binding.entry(i));
    // m_shown starts empty and so differs from the nine entries, which makes the first pass emit
    // changed().
    if (sameEntries(entries, m_shown) && m_binding.devices() == m_shownDevices)
        return;
    // Remembered before emitting, so a slot that calls refresh() compares with the new state and
    // does not emit it again.
    m_shown = std::move(entries);
    m_shownDevices = m_binding.devices();
    emit changed();
}

void PortDeviceWatch::setWatching(bool on)
{
    if (on == m_watching)
        return;
    m_watching = on;
    if (!on) {
        m_scheduler->cancel();
        return;
    }
    refresh();
    schedule();
}

void PortDeviceWatch::free(int index)
{
    store(m_binding.free(index));
}

void PortDeviceWatch::assign(int index, const QString &path)
{
    store(m_binding.assign(index, path));
}

void PortDeviceWatch::store(bool changedBinding)
{
    if (!changedBinding)
        return;
    // Stored before refreshing: rebind() reads the binding back from storage and would otherwise
    // drop the change.
    storePortBinding(m_binding);
    refresh();
}

void PortDeviceWatch::schedule()
{
    if (polling())
        m_scheduler->callAt(m_scheduler->now() + kDevicePollMs, [this] { tick(); });
}

void PortDeviceWatch::tick()
{
    look();
    // A slot of changed() may have turned watching off during look().
    if (m_watching)
        schedule();
}

} // namespace qeb
