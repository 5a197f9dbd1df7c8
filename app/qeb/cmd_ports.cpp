/*
 * Lists the serial devices together with the COM entries they are bound to, as a table or as JSON.
 * runPorts() reads the devices and the stored binding once, rows() merges them into one list, and
 * the printing functions work from that list alone. The list goes to stdout and the advice on
 * devices the user may not open to stderr, so the output can be piped on in either form.
 */
#include "app/qeb/cli.h"
#include "core/portbinding.h"
#include "core/deviceaccess.h"
#include "core/portlines.h"
#include "logic/common.h"
#include "core/terminaltext.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <iostream>

namespace qeb::cli {

namespace {

// Every text the system or the settings gave is printed through terminalSafe(): a device may
// name itself with escape sequences. The JSON form escapes them by itself.

// One line of the list: a bound entry (present or unplugged) or a present device past them.
struct Row
{
    // -1 for a device that no entry holds: "-" in the table, null in the JSON.
    int entry = -1;
    EntryState state = EntryState::Present;
    SerialDevice device;
    // Looked up for present devices only, so state has to be tested before this is read.
    DeviceAccess access;
};

// Entries come first, in their own order and without the free ones, then the devices that no entry
// holds. With one entry present, one unplugged, the others free and one device besides, the list
// has three rows, the last with entry -1.
std::vector<Row> rows(const PortBinding &binding)
{
    std::vector<Row> list;
    for (int i = 0; i < kPortEntryCount; ++i) {
        const PortEntry entry = binding.entry(i);
        if (entry.state != EntryState::Free)
            list.push_back({i, entry.state, entry.device, {}});
    }
    for (const SerialDevice &device : binding.devices()) {
        // A device that has an entry is already in the list; without this test it would appear
        // twice.
        if (binding.entryOf(device.path) < 0)
            list.push_back({-1, EntryState::Present, device, {}});
    }
    // An unplugged entry has no device to ask about, so its access stays as constructed.
    for (Row &row : list) {
        if (row.state == EntryState::Present)
            row.access = deviceAccess(row.device.path);
    }
    return list;
}

// The state is tested first, because the access of an unplugged row was not looked up and would
// say nothing. A denied device gives, for example, "no (group dialout)".
std::string accessText(const Row &row)
{
    if (row.state == EntryState::Unplugged)
        return "unplugged";
    if (!row.access.denied)
        return "yes";
    return "no (" + terminalSafe(accessHolder(row.access)) + ")";
}

// What opening a device the user may not open would say, with what lets the user in.
QString deniedText(const Row &row)
{
    const QString name = row.entry >= 0 ? portEntryName(row.entry) : QString();
    return permissionDeniedText(portText(name, row.device.path), row.device.path, row.access);
}

// The advice for every device the user may not open, below the table on stderr so the
// table stays one device a line.
void printAdvice(const std::vector<Row> &list)
{
    for (const Row &row : list) {
        if (row.state == EntryState::Present && row.access.denied)
            std::cerr << terminalSafe(withFullStop(deniedText(row).toStdString())) << "\n";
    }
}

// The header is printed even when the list is empty. Its six names and the six fields of a row
// have to stay in the same order, and "-" keeps the first column filled for a device without an
// entry.
void printTable(const std::vector<Row> &list)
{
    std::cout << "entry\tdevice\tdescription\tmanufacturer\tserial\taccess\n";
    for (const Row &row : list) {
        const SerialDevice &d = row.device;
        std::cout << (row.entry >= 0 ? portEntryName(row.entry).toStdString() : "-") << "\t"
                  << terminalSafe(d.path) << "\t" << terminalSafe(d.description) << "\t"
                  << terminalSafe(d.manufacturer) << "\t" << terminalSafe(d.serialNumber)
                  << "\t" << accessText(row) << "\n";
    }
}

void printJson(const std::vector<Row> &list)
{
    QJsonArray array;
    for (const Row &row : list) {
        QJsonObject o = deviceJson(row.device);
        // A default QJsonValue is null, so the key is there for each device and a reader need not
        // test for it.
        o.insert(QLatin1String("entry"),
                 row.entry >= 0 ? QJsonValue(portEntryName(row.entry)) : QJsonValue());
        o.insert(QLatin1String("state"), row.state == EntryState::Unplugged
                                             ? QStringLiteral("unplugged")
                                             : QStringLiteral("present"));
        // Both conditions are needed: an unplugged entry cannot be opened, whatever its unasked
        // access holds.
        o.insert(QLatin1String("mayOpen"),
                 row.state == EntryState::Present && !row.access.denied);
        o.insert(QLatin1String("group"), row.access.group);
        // The same test as in printAdvice(), so a device has this key exactly when stderr has a
        // line for it.
        if (row.state == EntryState::Present && row.access.denied)
            o.insert(QLatin1String("advice"), deniedText(row));
        array.append(o);
    }
    std::cout << QJsonDocument(array).toJson(QJsonDocument::Indented).toStdString();
}

} // namespace

// Takes no operand, and the first argument other than --json ends it before any device is looked
// up. An empty argument is reported as unexpected, not as an option.
int runPorts(const Args &args)
{
    bool json = false;
    for (const auto &arg : args) {
        if (arg == "--json")
            json = true;
        else if (!arg.empty() && arg[0] == '-')
            return usageError("ports", "unknown option '" + arg + "'");
        else
            return usageError("ports", "unexpected argument '" + arg + "'");
    }
    // The binding comes from the same two calls that `qeb program --port` uses, so an entry shown
    // here names the device that command would open.
    const std::vector<Row> list = rows(storedPortBinding(availableSerialDevices()));
    if (json)
        printJson(list);
    else
        printTable(list);
    // Printed with --json too; being on stderr it leaves the array on stdout intact. std::cerr is
    // tied to std::cout, which is flushed first, so on a terminal the advice stands below the
    // list.
    printAdvice(list);
    return kExitOk;
}

// The help quotes the words of accessText() and the keys of printJson(), so a change to either has
// to be made here as well.
const Subcommand kPorts = {
    "ports", "ports [--json]", "list the serial devices and the COM entries they are bound to",
    "Lists the serial devices as QEB Programmer binds them to its entries COM1 to COM9, one\n"
    "device a line, tab-separated, after a header line: the entry (\"-\" for a device without\n"
    "one), the device path, its description, maker and serial number as the system reports\n"
    "them, and whether the current user may open it: \"yes\", \"no (group dialout)\" naming the\n"
    "group whose members may, \"no (only root)\" when no group may, or \"unplugged\" for an\n"
    "entry that waits for its adapter. For each device the user may not open, stderr tells\n"
    "what lets the user in, as `qeb program` does.\n\n"
    "An entry stays bound to its adapter across replugs and restarts; a new adapter takes the\n"
    "lowest free entry. `qeb program --port COM1` and the desktop program use the same binding.\n\n"
    "  --json   print a JSON array instead: per device \"entry\" (null when none), \"state\"\n"
    "           (\"present\" or \"unplugged\"), \"name\", \"path\", \"description\",\n"
    "           \"manufacturer\", \"serialNumber\", \"vendorId\" and \"productId\" (numbers, left\n"
    "           out when unknown), \"location\" (the USB socket), \"mayOpen\", \"group\"\n"
    "           and, for a device the user may not open, \"advice\"\n\n"
    "Exit status: 0 listed (also when there is no device), 2 usage error.\n",
    runPorts};

} // namespace qeb::cli
