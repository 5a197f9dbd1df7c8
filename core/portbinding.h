#pragma once

// Which serial device each entry "COM1".."COM9" of the port selector stands for, kept across
// replugs and restarts. On Windows an entry is the device of its own name. Elsewhere an entry
// is bound to one adapter, known again by its serial number, else by its USB ids and socket,
// else by its device path; a new adapter takes the lowest free entry, and an entry whose
// adapter is unplugged waits for it until the user frees it.

#include "core/portdevices.h"

#include <array>
#include <optional>
#include <vector>

namespace qeb {

// Sizes no real adapter reaches: a longer description, manufacturer, serial number or socket is
// taken as unknown, a device with a longer name or path is left out, a stored binding longer
// than this is refused whole, and past this many devices the rest are left out.
inline constexpr qsizetype kMaxDeviceTextLength = 256;
inline constexpr qsizetype kMaxDevicePathLength = 4096;
inline constexpr qsizetype kMaxBindingTextLength = 64 * 1024;
inline constexpr std::size_t kMaxSerialDevices = 1024;

// devices within those sizes, in their order.
std::vector<SerialDevice> boundedDevices(std::vector<SerialDevice> devices);

class PortBinding
{
public:
    explicit PortBinding(PortNaming naming = platformPortNaming());

    PortNaming naming() const { return m_naming; }

    // Takes the binding as text() gave it; text that cannot be read, or is longer than
    // kMaxBindingTextLength, binds nothing.
    void restore(const QString &text);
    // The bound entries and the device last seen on each; empty when none is bound.
    QString text() const;

    // Binds the devices present now. An entry takes the device of its adapter; when several
    // devices fit, the one in the socket (else at the path) where it was last seen, else the
    // first in device order. An unplugged adapter without a serial number that comes back in
    // another socket keeps its entry when it is the only one of its kind that is missing and
    // the only one of its kind that is new. Other new devices take the lowest free entries in
    // device order; past COM9 they have none. True when text() changed.
    bool update(const std::vector<SerialDevice> &devices);

    PortEntry entry(int index) const;
    // The entry of the present device at path, -1 for none.
    int entryOf(const QString &path) const;
    // The devices present at the last update, in device order.
    const std::vector<SerialDevice> &devices() const { return m_devices; }

    // Frees an unplugged entry for the next new device. True when text() changed.
    bool free(int index);
    // Gives the present device at path to the entry index: the entry it had becomes free,
    // and a present device that held index takes the lowest free entry. True when text()
    // changed.
    bool assign(int index, const QString &path);

private:
    PortNaming m_naming;
    // The adapter of each entry as last seen; empty for a free entry.
    std::array<std::optional<SerialDevice>, kPortEntryCount> m_bound;
    // Index into m_devices of each entry's present device, -1 for none.
    std::array<int, kPortEntryCount> m_present;
    std::vector<SerialDevice> m_devices;
};

// The binding kept in the settings store, brought up to date with devices and written back
// when it changed: the desktop program and `qeb` bind through this one place.
PortBinding storedPortBinding(const std::vector<SerialDevice> &devices);
void storePortBinding(const PortBinding &binding);

} // namespace qeb
