#include "core/portbinding.h"

#include "core/settingsstore.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <utility>

namespace qeb {

namespace {

// How an adapter is known again, from the surest to the weakest.
enum class IdentityKind { Serial, Socket, Path };

IdentityKind identityKind(const SerialDevice &device)
{
    if (!device.serialNumber.isEmpty())
        return IdentityKind::Serial;
    if (device.vendorId >= 0 && device.productId >= 0 && !device.location.isEmpty())
        return IdentityKind::Socket;
    return IdentityKind::Path;
}

bool sameIds(const SerialDevice &a, const SerialDevice &b)
{
    return a.vendorId == b.vendorId && a.productId == b.productId;
}

bool sameIdentity(const SerialDevice &a, const SerialDevice &b)
{
    const IdentityKind kind = identityKind(a);
    if (kind != identityKind(b))
        return false;
    switch (kind) {
    case IdentityKind::Serial:
        return a.serialNumber == b.serialNumber && sameIds(a, b);
    case IdentityKind::Socket:
        return a.location == b.location && sameIds(a, b);
    case IdentityKind::Path:
        break;
    }
    return a.path == b.path;
}

// Where a device sits: its USB socket, or its path where the socket is unknown.
bool samePlace(const SerialDevice &a, const SerialDevice &b)
{
    if (!a.location.isEmpty() || !b.location.isEmpty())
        return a.location == b.location;
    return a.path == b.path;
}

QString key()
{
    return QString::fromLatin1(kSettingsKey);
}

// The device within the sizes kept: a text longer than any real adapter reports is dropped
// (left unknown), and a device whose name or path is that long is no device at all.
std::optional<SerialDevice> bounded(SerialDevice device)
{
    if (device.name.size() > kMaxDeviceTextLength || device.path.size() > kMaxDevicePathLength)
        return std::nullopt;
    for (QString *text : {&device.description, &device.manufacturer, &device.serialNumber,
                          &device.location}) {
        if (text->size() > kMaxDeviceTextLength)
            text->clear();
    }
    return device;
}

} // namespace

std::vector<SerialDevice> boundedDevices(std::vector<SerialDevice> devices)
{
    std::vector<SerialDevice> kept;
    for (SerialDevice &device : devices) {
        if (auto fit = bounded(std::move(device)))
            kept.push_back(std::move(*fit));
        if (kept.size() == kMaxSerialDevices)
            break;
    }
    return kept;
}

PortBinding::PortBinding(PortNaming naming) : m_naming(naming)
{
    m_present.fill(-1);
}

void PortBinding::restore(const QString &text)
{
    m_bound = {};
    m_present.fill(-1);
    if (text.size() > kMaxBindingTextLength)
        return;
    const QJsonObject entries = QJsonDocument::fromJson(text.toUtf8()).object();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const int index = portEntryIndex(it.key());
        const auto device = bounded(deviceFromJson(it.value().toObject()));
        if (index >= 0 && device && !device->path.isEmpty())
            m_bound[static_cast<std::size_t>(index)] = *device;
    }
}

QString PortBinding::text() const
{
    QJsonObject entries;
    for (int i = 0; i < kPortEntryCount; ++i) {
        if (const auto &bound = m_bound[static_cast<std::size_t>(i)])
            entries.insert(portEntryName(i), deviceJson(*bound));
    }
    if (entries.isEmpty())
        return {};
    return QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact));
}

bool PortBinding::update(const std::vector<SerialDevice> &devices)
{
    m_devices = orderedDevices(boundedDevices(devices));
    m_present.fill(-1);
    if (m_naming == PortNaming::ByName)
        return false;

    const QString before = text();
    std::vector<bool> claimed(m_devices.size(), false);
    const auto claim = [&](std::size_t entry, std::size_t device) {
        claimed[device] = true;
        m_present[entry] = static_cast<int>(device);
    };
    const auto unclaimed = [&](const auto &fits) -> int {
        for (std::size_t d = 0; d < m_devices.size(); ++d) {
            if (!claimed[d] && fits(m_devices[d]))
                return static_cast<int>(d);
        }
        return -1;
    };
    const auto waiting = [&](std::size_t entry) {
        return m_bound[entry] && m_present[entry] < 0;
    };

    // The adapter where it was last seen first, so that two adapters that report the same
    // identity each stay with their entry; then the adapter anywhere.
    for (const bool inPlace : {true, false}) {
        for (std::size_t e = 0; e < m_bound.size(); ++e) {
            if (!waiting(e))
                continue;
            const SerialDevice &bound = *m_bound[e];
            const int found = unclaimed([&](const SerialDevice &device) {
                return sameIdentity(bound, device) && (!inPlace || samePlace(bound, device));
            });
            if (found >= 0)
                claim(e, static_cast<std::size_t>(found));
        }
    }

    // An adapter without a serial number is known by its socket; moved to another socket it
    // looks new. When exactly one of its kind is missing and exactly one of its kind is new,
    // it is taken for the same adapter.
    std::map<std::pair<int, int>, std::vector<std::size_t>> missingByIds;
    std::map<std::pair<int, int>, std::vector<std::size_t>> newByIds;
    for (std::size_t e = 0; e < m_bound.size(); ++e) {
        if (waiting(e) && identityKind(*m_bound[e]) == IdentityKind::Socket)
            missingByIds[{m_bound[e]->vendorId, m_bound[e]->productId}].push_back(e);
    }
    for (std::size_t d = 0; d < m_devices.size(); ++d) {
        if (!claimed[d] && identityKind(m_devices[d]) == IdentityKind::Socket)
            newByIds[{m_devices[d].vendorId, m_devices[d].productId}].push_back(d);
    }
    for (const auto &[ids, entries] : missingByIds) {
        const auto found = newByIds.find(ids);
        if (entries.size() == 1 && found != newByIds.end() && found->second.size() == 1)
            claim(entries.front(), found->second.front());
    }

    // The device last seen is what an unplugged entry shows and where it is looked for first.
    for (std::size_t e = 0; e < m_bound.size(); ++e) {
        if (m_present[e] >= 0)
            m_bound[e] = m_devices[static_cast<std::size_t>(m_present[e])];
    }

    std::size_t next = 0;
    for (std::size_t d = 0; d < m_devices.size(); ++d) {
        if (claimed[d])
            continue;
        while (next < m_bound.size() && m_bound[next])
            ++next;
        if (next == m_bound.size())
            break;
        m_bound[next] = m_devices[d];
        claim(next, d);
    }
    return text() != before;
}

PortEntry PortBinding::entry(int index) const
{
    PortEntry entry;
    if (index < 0 || index >= kPortEntryCount)
        return entry;
    const auto e = static_cast<std::size_t>(index);
    if (m_naming == PortNaming::ByName) {
        entry.target = portEntryName(index);
        entry.device = {entry.target, entry.target};
        for (const SerialDevice &device : m_devices) {
            if (device.name.compare(entry.target, Qt::CaseInsensitive) == 0) {
                entry.state = EntryState::Present;
                entry.device = device;
            }
        }
        return entry;
    }
    if (m_present[e] >= 0) {
        entry.state = EntryState::Present;
        entry.device = m_devices[static_cast<std::size_t>(m_present[e])];
        entry.target = entry.device.path;
    } else if (m_bound[e]) {
        entry.state = EntryState::Unplugged;
        entry.device = *m_bound[e];
    }
    return entry;
}

int PortBinding::entryOf(const QString &path) const
{
    for (int i = 0; i < kPortEntryCount; ++i) {
        const PortEntry e = entry(i);
        if (e.state == EntryState::Present && e.device.path == path)
            return i;
    }
    return -1;
}

bool PortBinding::free(int index)
{
    if (index < 0 || index >= kPortEntryCount || entry(index).state != EntryState::Unplugged)
        return false;
    m_bound[static_cast<std::size_t>(index)].reset();
    update(m_devices);
    return true;
}

bool PortBinding::assign(int index, const QString &path)
{
    if (m_naming == PortNaming::ByName || index < 0 || index >= kPortEntryCount)
        return false;
    const auto found = std::find_if(m_devices.begin(), m_devices.end(),
                                    [&](const SerialDevice &device) { return device.path == path; });
    if (found == m_devices.end())
        return false;
    const QString before = text();
    const int previous = entryOf(path);
    if (previous >= 0)
        m_bound[static_cast<std::size_t>(previous)].reset();
    m_bound[static_cast<std::size_t>(index)] = *found;
    update(m_devices);
    return text() != before;
}

PortBinding storedPortBinding(const std::vector<SerialDevice> &devices)
{
    PortBinding binding;
    if (binding.naming() == PortNaming::ByName) {
        binding.update(devices);
        return binding;
    }
    const QString stored = RegReadString(key(), setting::kComPortBinding, QString());
    binding.restore(stored);
    binding.update(devices);
    // A binding that changed, or a stored one that was refused, is written once: the store
    // then holds what is in use and is not read as too large again.
    if (binding.text() != stored)
        storePortBinding(binding);
    return binding;
}

void storePortBinding(const PortBinding &binding)
{
    if (platformPortNaming() == PortNaming::ByBinding)
        RegWriteString(key(), setting::kComPortBinding, binding.text());
}

} // namespace qeb
