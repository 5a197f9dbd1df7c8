#pragma once

// The serial devices of this computer as the port selector, the desktop program's labels and
// `qeb ports` show them.

#include <QJsonObject>
#include <QString>

#include <vector>

namespace qeb {

// Entries of the port selector; its index is the stored port setting.
inline constexpr int kPortEntryCount = 9;

// "COM1" for index 0 up to "COM9".
QString portEntryName(int index);

// The index of "COM1".."COM9" (any letter case), -1 for any other text.
int portEntryIndex(const QString &name);

// "Cannot open COM10: the entries are COM1 to COM9" for a name of the entries' form beyond
// them where entries stand for bound devices; empty for any other name. On Windows COM10 is
// a device of its own.
QString portEntryRangeFailure(const QString &name);

// A serial device as the system reports it.
struct SerialDevice
{
    QString name{};         // "ttyUSB0", "COM3"
    QString path{};         // "/dev/ttyUSB0", "COM3": what is opened
    QString description{};  // "FT232R USB UART", may be empty
    QString manufacturer{}; // "FTDI", may be empty
    QString serialNumber{}; // "A50285BI", empty when the adapter has none
    int vendorId = -1;      // USB ids, -1 when unknown
    int productId = -1;
    QString location{}; // the USB socket ("1-2.3"), empty when unknown

    bool operator==(const SerialDevice &other) const;
    bool operator!=(const SerialDevice &other) const { return !(*this == other); }
};

// How an entry finds its device.
enum class PortNaming {
    ByName,    // the device named like the entry (Windows)
    ByBinding, // the device the stored binding gives the entry (Linux, macOS)
};

PortNaming platformPortNaming();

// USB adapters (ttyUSB, ttyACM) first, then the others, each group in name order with numbers
// compared by value (ttyS2 before ttyS10). New devices take entries in this order.
std::vector<SerialDevice> orderedDevices(std::vector<SerialDevice> devices);

// What an entry stands for.
enum class EntryState {
    Free,      // no device
    Present,   // its device is there
    Unplugged, // its device is gone and the entry waits for it
};

struct PortEntry
{
    EntryState state = EntryState::Free;
    // The present device, or the one last seen on an unplugged entry.
    SerialDevice device;
    // What opening the entry opens; empty when nothing may be opened for it. On Windows the
    // entry's own name, listed or not.
    QString target;
};

// "/dev/ttyUSB0 — FT232R USB UART, FTDI, serial A50285BI": the path and whatever the system
// tells about the device.
QString deviceText(const SerialDevice &device);

// Text of the grey label beside the selector: deviceText(), "(unplugged) " and the device
// last seen, or "no device".
QString portEntryLabel(const PortEntry &entry);

// Tooltip of an entry: "COM1: " and its label.
QString portEntryToolTip(int index, const PortEntry &entry);

// "Cannot open COM1: its device is unplugged (...)" for an entry that waits for its adapter,
// else empty: opening a free entry's empty target reports itself.
QString portEntryOpenFailure(int index, const PortEntry &entry);

// The serial devices present now, as Qt Serial Port lists them, with the USB socket of each
// from the system. When QEB_SERIAL_DEVICE_LIST names a file, its made-up list (the form
// serialDevicesFromJson reads) stands for the system's, so tests and demonstrations of the
// command-line tool can show any set of adapters. It is read as every file named from
// outside (readRegularFile); one that cannot be read gives no devices and a warning, once.
std::vector<SerialDevice> availableSerialDevices();

inline constexpr const char *kDeviceListVariable = "QEB_SERIAL_DEVICE_LIST";

// A JSON array of objects with "name", "path", "description", "manufacturer",
// "serialNumber", "vendorId", "productId" (numbers) and "location"; missing fields are empty
// or unknown. Anything that is not such an array gives no devices.
std::vector<SerialDevice> serialDevicesFromJson(const QByteArray &json);
// One device in that form; unknown ids are left out.
QJsonObject deviceJson(const SerialDevice &device);
SerialDevice deviceFromJson(const QJsonObject &object);

} // namespace qeb
