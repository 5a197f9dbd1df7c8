/*
 * Polls a device source through a scheduler, turns the result into port entries, and emits
 * changed() only when the entries or the device list differ from the last snapshot. use(),
 * setWatching(true) and tick() all go through refresh(), and each scheduled call fires once, so
 * tick() must schedule its successor.
 */
#include "link/portdevicewatch.h"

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

PortDeviceWatch::PortDeviceWatch(DeviceSource source, Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_source(std::move(source)), m_scheduler(&scheduler)
{
}

PortDeviceWatch::~PortDeviceWatch()
{
    m_scheduler->cancel();
}

void PortDeviceWatch::use(DeviceSource source, Scheduler &scheduler)
{
    // Cancelled while m_scheduler still points to the old scheduler, where the pending tick was
    // booked.
    m_scheduler->cancel();
    m_source = std::move(source);
    m_scheduler = &scheduler;
    refresh();
    if (m_watching)
        schedule();
}

void PortDeviceWatch::refresh()
{
    // The store is read afresh: `qeb` may have bound a device meanwhile.
    m_binding = storedPortBinding(m_source());
    std::vector<PortEntry> entries;
    for (int i = 0; i < kPortEntryCount; ++i)
        entries.push_back(m_binding.entry(i));
    if (sameEntries(entries, m_shown) && m_binding.devices() == m_shownDevices)
        return;
    // Updated before the signal, so a slot that calls refresh() finds nothing new and does not
    // emit again.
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
    // Must come before refresh(), which replaces m_binding with what the store holds; otherwise
    // the change would be lost.
    storePortBinding(m_binding);
    refresh();
}

void PortDeviceWatch::schedule()
{
    m_scheduler->callAt(m_scheduler->now() + kDeviceRefreshMs, [this] { tick(); });
}

void PortDeviceWatch::tick()
{
    refresh();
    // Checked after refresh() because a changed() slot may have turned watching off.
    if (m_watching)
        schedule();
}

} // namespace qeb
