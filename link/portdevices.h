#pragma once

// Which serial device each entry "COM1".."COM9" of the port selector stands for. On Windows it
// is the device of that name; elsewhere entry n is the n-th serial device, USB adapters first.

#include <QString>

#include <vector>

namespace qeb {

// Entries of the port selector; its index is the stored port setting.
inline constexpr int kPortEntryCount = 9;

// "COM1" for index 0 up to "COM9".
QString portEntryName(int index);

// A serial device as the system reports it.
struct SerialDevice
{
    QString name;        // "ttyUSB0", "COM3"
    QString path;        // "/dev/ttyUSB0", "COM3": what is opened
    QString description; // "FT232R USB UART", may be empty
};

// How an entry finds its device.
enum class PortNaming {
    ByName,  // the device named like the entry (Windows)
    ByOrder, // the n-th device of orderedDevices()
};

PortNaming platformPortNaming();

// USB adapters (ttyUSB, ttyACM) first, then the others, each group in name order with numbers
// compared by value (ttyS2 before ttyS10).
std::vector<SerialDevice> orderedDevices(std::vector<SerialDevice> devices);

// The device behind one entry.
struct PortEntry
{
    QString device;       // what to open; empty when no device stands for the entry
    QString description;  // empty when unknown
    bool present = false; // the system reports the device
};

PortEntry portEntry(int index, const std::vector<SerialDevice> &devices, PortNaming naming);

// Text of the grey label beside the selector: "/dev/ttyUSB0 — FT232R USB UART", the device
// alone when it has no description, or "no device".
QString portEntryLabel(const PortEntry &entry);

// Tooltip of an entry: "COM1: /dev/ttyUSB0 — FT232R USB UART" or "COM3: no device".
QString portEntryToolTip(int index, const PortEntry &entry);

// The serial devices present now, as Qt Serial Port lists them.
std::vector<SerialDevice> availableSerialDevices();

} // namespace qeb
