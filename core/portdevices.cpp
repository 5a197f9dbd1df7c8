/*
 * Turns raw facts about serial ports into what a user sees: names and states of the selector's
 * entries, device descriptions, and messages for entries that cannot be opened.
 * availableSerialDevices() gathers the devices from Qt Serial Port, or from a JSON file when an
 * environment variable names one, and orderedDevices() sorts a list by kind and name. The text
 * functions build on one another, from deviceText() through portEntryLabel() to
 * portEntryToolTip(). Apart from the last warning kept in reportOnce() and two compiled patterns,
 * no state is held between calls, so callers keep lists and entries themselves.
 */
#include "core/portdevices.h"

#include "core/filenames.h"
#include "core/programfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QStringList>

#include <algorithm>

namespace qeb {

namespace {

constexpr const char *kNoDevice = QT_TRANSLATE_NOOP("qeb::PortDevices", "no device");
constexpr const char *kUnplugged = QT_TRANSLATE_NOOP("qeb::PortDevices", "(unplugged)");

// The texts the port selector shows, in the user's language where a catalogue is installed.
QString text(const char *english)
{
    return QCoreApplication::translate("qeb::PortDevices", english);
}

constexpr char16_t kEmDash = u'\u2014';

bool isUsbAdapter(const SerialDevice &device)
{
    return device.name.startsWith(QLatin1String("ttyUSB")) ||
           device.name.startsWith(QLatin1String("ttyACM"));
}

// Compares names piece by piece, runs of digits by their value.
bool nameLess(const QString &a, const QString &b)
{
    // i and j move separately because equal numbers may differ in length: after "ttyS02" and
    // "ttyS2" match by value, i stands at 6 and j at 5.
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
            const unsigned long long numberA = a.mid(i, endA - i).toULongLong();
            const unsigned long long numberB = b.mid(j, endB - j).toULongLong();
            if (numberA != numberB)
                return numberA < numberB;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // One name has run out, so the one with less left comes first: "ttyS" before "ttyS1". With
    // nothing left on either side the result is false, as a sort's comparison requires for equals.
    return a.size() - i < b.size() - j;
}

// The USB socket a tty hangs off, as the kernel names it ("1-2.3" is port 3 of the hub in
// port 2 of bus 1). Qt Serial Port does not report it.
QString usbLocation(const QString &name)
{
#ifdef Q_OS_LINUX
    // Anchored at both ends, so an interface directory such as "1-2.3:1.0" does not match.
    static const QRegularExpression usbPort(QStringLiteral("^\\d+-\\d+(\\.\\d+)*$"));
    const QString device =
        QFileInfo(QStringLiteral("/sys/class/tty/%1/device").arg(name)).canonicalFilePath();
    QString location;
    // Hubs come before what is plugged into them in the path, so the last match is the device's
    // own socket: "1-2" then "1-2.3" leaves "1-2.3". A name with no such link resolves to an empty
    // path, and location stays empty.
    for (const QString &part : device.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (usbPort.match(part).hasMatch())
            location = part;
    }
    return location;
#else
    Q_UNUSED(name)
    return {};
#endif
}

// A list that cannot be read is told once, not at every look for devices.
void reportOnce(const std::string &message)
{
    // Holds just the latest message, so a different failure is told at once, and the earlier one
    // is told again if it returns after that.
    static std::string reported;
    if (message == reported)
        return;
    reported = message;
    qWarning("%s", message.c_str());
}

} // namespace

bool SerialDevice::operator==(const SerialDevice &other) const
{
    // Every field counts, so the same adapter moved to another socket compares unequal, and a
    // watcher comparing lists notices it.
    return name == other.name && path == other.path && description == other.description &&
           manufacturer == other.manufacturer && serialNumber == other.serialNumber &&
           vendorId == other.vendorId && productId == other.productId &&
           location == other.location;
}

QString portEntryName(int index)
{
    return QStringLiteral("COM%1").arg(index + 1);
}

int portEntryIndex(const QString &name)
{
    // Compares with the generated names instead of parsing the number, so "COM01" and "COM0" give
    // -1 as "COM10" does.
    for (int i = 0; i < kPortEntryCount; ++i) {
        if (name.compare(portEntryName(i), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString portEntryRangeFailure(const QString &name)
{
    static const QRegularExpression entryForm(QStringLiteral("^COM\\d+$"),
                                              QRegularExpression::CaseInsensitiveOption);
    // "com12" passes all three tests and is reported as COM12; "COM0" is too, since it has the
    // form without being an entry. A path such as "/dev/ttyUSB0" gives an empty text.
    if (platformPortNaming() != PortNaming::ByBinding || portEntryIndex(name) >= 0 ||
        !entryForm.match(name).hasMatch())
        return {};
    return QCoreApplication::translate("qeb::PortDevices",
                                       "Cannot open %1: the entries are %2 to %3")
        .arg(name.toUpper(), portEntryName(0), portEntryName(kPortEntryCount - 1));
}

PortNaming platformPortNaming()
{
#ifdef Q_OS_WIN
    return PortNaming::ByName;
#else
    return PortNaming::ByBinding;
#endif
}

std::vector<SerialDevice> orderedDevices(std::vector<SerialDevice> devices)
{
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

QString deviceText(const SerialDevice &device)
{
    QStringList details;
    if (!device.description.isEmpty())
        details << device.description;
    if (!device.manufacturer.isEmpty() && device.manufacturer != device.description)
        details << device.manufacturer;
    if (!device.serialNumber.isEmpty())
        details << QCoreApplication::translate("qeb::PortDevices", "serial %1")
                       .arg(device.serialNumber);
    if (details.isEmpty())
        return device.path;
    return device.path + QLatin1Char(' ') + QChar(kEmDash) + QLatin1Char(' ') +
           details.join(QStringLiteral(", "));
}

QString portEntryLabel(const PortEntry &entry)
{
    switch (entry.state) {
    case EntryState::Present:
        return deviceText(entry.device);
    case EntryState::Unplugged:
        return text(kUnplugged) + QLatin1Char(' ') + deviceText(entry.device);
    case EntryState::Free:
        break;
    }
    return text(kNoDevice);
}

QString portEntryToolTip(int index, const PortEntry &entry)
{
    return portEntryName(index) + QStringLiteral(": ") + portEntryLabel(entry);
}

QString portEntryOpenFailure(int index, const PortEntry &entry)
{
    if (entry.state != EntryState::Unplugged)
        return {};
    // Both texts go into a single arg() call, which fills the places in one pass: a "%1" inside a
    // device's description stays as it is.
    return QCoreApplication::translate("qeb::PortDevices",
                                       "Cannot open %1: its device is unplugged (%2)")
        .arg(portEntryName(index), deviceText(entry.device));
}

QJsonObject deviceJson(const SerialDevice &device)
{
    QJsonObject o;
    o.insert(QLatin1String("name"), device.name);
    o.insert(QLatin1String("path"), device.path);
    o.insert(QLatin1String("description"), device.description);
    o.insert(QLatin1String("manufacturer"), device.manufacturer);
    o.insert(QLatin1String("serialNumber"), device.serialNumber);
    // 0 counts as a known id and is written; a negative one is left out, and deviceFromJson()
    // turns the missing field back into -1.
    if (device.vendorId >= 0)
        o.insert(QLatin1String("vendorId"), device.vendorId);
    if (device.productId >= 0)
        o.insert(QLatin1String("productId"), device.productId);
    o.insert(QLatin1String("location"), device.location);
    return o;
}

SerialDevice deviceFromJson(const QJsonObject &o)
{
    SerialDevice device;
    device.name = o.value(QLatin1String("name")).toString();
    device.path = o.value(QLatin1String("path")).toString();
    device.description = o.value(QLatin1String("description")).toString();
    device.manufacturer = o.value(QLatin1String("manufacturer")).toString();
    device.serialNumber = o.value(QLatin1String("serialNumber")).toString();
    device.vendorId = o.value(QLatin1String("vendorId")).toInt(-1);
    device.productId = o.value(QLatin1String("productId")).toInt(-1);
    device.location = o.value(QLatin1String("location")).toString();
    return device;
}

std::vector<SerialDevice> serialDevicesFromJson(const QByteArray &json)
{
    std::vector<SerialDevice> devices;
    // Text that does not parse yields a null document, whose array is empty; an element that is no
    // object becomes an empty object and is dropped below for want of a path.
    for (const QJsonValue &value : QJsonDocument::fromJson(json).array()) {
        SerialDevice device = deviceFromJson(value.toObject());
        if (!device.path.isEmpty())
            devices.push_back(std::move(device));
    }
    return devices;
}

std::vector<SerialDevice> availableSerialDevices()
{
    // Variable and file are read anew at each call, so a list file edited while the program runs
    // shows up at the next look.
    const QString scripted = qEnvironmentVariable(kDeviceListVariable);
    if (!scripted.isEmpty()) {
        std::string json;
        if (const auto error = readRegularFile(encodeFileName(scripted), json)) {
            reportOnce(*error);
            return {};
        }
        return serialDevicesFromJson(QByteArray::fromStdString(json));
    }
    std::vector<SerialDevice> devices;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        SerialDevice device;
        device.name = info.portName();
        device.path = info.systemLocation();
        device.description = info.description();
        device.manufacturer = info.manufacturer();
        device.serialNumber = info.serialNumber();
        // An adapter without ids keeps the -1 defaults; the identifier calls would return 0 for
        // it.
        if (info.hasVendorIdentifier())
            device.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier())
            device.productId = info.productIdentifier();
        device.location = usbLocation(info.portName());
        devices.push_back(device);
    }
    return devices;
}

} // namespace qeb
