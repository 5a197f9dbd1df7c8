/*
 * Fits the serial devices the system reports to a fixed row of COM entries and words their labels
 * and tool tips. availableSerialDevices reads the devices, portEntry picks the one for an index,
 * and the text functions describe the result. With ByName an entry stands for the port of that
 * very name; with ByOrder it stands for a place in the sorted device list, so the same device can
 * move to another entry when others come or go.
 */
#include "link/portdevices.h"

#include <QSerialPortInfo>

#include <algorithm>

namespace qeb {

namespace {

constexpr const char *kNoDevice = "no device";
constexpr char16_t kEmDash = u'\u2014';

bool isUsbAdapter(const SerialDevice &device)
{
    return device.name.startsWith(QLatin1String("ttyUSB")) ||
           device.name.startsWith(QLatin1String("ttyACM"));
}

// Compares names piece by piece, runs of digits by their value.
bool nameLess(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a[endA].isDigit())
                ++endA;
            while (endB < b.size() && b[endB].isDigit())
                ++endB;
            // By value ttyUSB2 comes before ttyUSB10; compared as text, the 1 would put ttyUSB10
            // first.
            const unsigned long long numberA = a.mid(i, endA - i).toULongLong();
            const unsigned long long numberB = b.mid(j, endB - j).toULongLong();
            if (numberA != numberB)
                return numberA < numberB;
            // Equal values may differ in length, as 1 and 01 do, so each side moves on by its own
            // run.
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // One name is used up: the one with nothing left comes first, so ttyS sorts before ttyS0.
    return a.size() - i < b.size() - j;
}

} // namespace

QString portEntryName(int index)
{
    return QStringLiteral("COM%1").arg(index + 1);
}

PortNaming platformPortNaming()
{
#ifdef Q_OS_WIN
    return PortNaming::ByName;
#else
    return PortNaming::ByOrder;
#endif
}

std::vector<SerialDevice> orderedDevices(std::vector<SerialDevice> devices)
{
    // USB adapters come before all other ports: ttyS0, ttyUSB10, ttyACM0, ttyUSB2 become ttyACM0,
    // ttyUSB2, ttyUSB10, ttyS0. Names that compare equal keep the order they came in.
    std::stable_sort(devices.begin(), devices.end(),
                     [](const SerialDevice &a, const SerialDevice &b) {
                         const bool usbA = isUsbAdapter(a);
                         const bool usbB = isUsbAdapter(b);
                         if (usbA != usbB)
                             return usbA;
                         return nameLess(a.name, b.name);
                     });
    return devices;
}

PortEntry portEntry(int index, const std::vector<SerialDevice> &devices, PortNaming naming)
{
    PortEntry entry;
    // An index outside the row gives an entry without a device.
    if (index < 0 || index >= kPortEntryCount)
        return entry;
    if (naming == PortNaming::ByName) {
        // Set before the search, so the entry names its port even while that port is absent.
        entry.device = portEntryName(index);
        const auto found =
            std::find_if(devices.begin(), devices.end(), [&](const SerialDevice &device) {
                return device.name.compare(entry.device, Qt::CaseInsensitive) == 0;
            });
        if (found != devices.end()) {
            entry.present = true;
            entry.description = found->description;
        }
        return entry;
    }
    // ttyS0 alone is entry 0; once ttyUSB0 is plugged in, that takes entry 0 and ttyS0 becomes
    // entry 1.
    const std::vector<SerialDevice> ordered = orderedDevices(devices);
    if (static_cast<std::size_t>(index) < ordered.size()) {
        const SerialDevice &device = ordered[static_cast<std::size_t>(index)];
        entry.device = device.path;
        entry.description = device.description;
        entry.present = true;
    }
    return entry;
}

QString portEntryLabel(const PortEntry &entry)
{
    if (!entry.present)
        return QString::fromLatin1(kNoDevice);
    if (entry.description.isEmpty())
        return entry.device;
    return entry.device + QLatin1Char(' ') + QChar(kEmDash) + QLatin1Char(' ') + entry.description;
}

QString portEntryToolTip(int index, const PortEntry &entry)
{
    // The COM name is put in front because a label may show only a device path or that there is no
    // device.
    return portEntryName(index) + QStringLiteral(": ") + portEntryLabel(entry);
}

std::vector<SerialDevice> availableSerialDevices()
{
    std::vector<SerialDevice> devices;
    // The values must stay in the order of SerialDevice's fields: name, path, description.
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        devices.push_back({info.portName(), info.systemLocation(), info.description()});
    return devices;
}

} // namespace qeb
