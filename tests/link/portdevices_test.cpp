/*
 * Holds the functions around a serial device to fixed expectations: the order of a device list,
 * the wording of a port entry, the reading of a list from JSON, and the index behind an entry
 * name. Entries and devices are built by hand, so no real port is needed. One parameterized test
 * puts each entry through the label, the tooltip and the open failure together, which keeps the
 * three texts consistent.
 */
#include "core/portdevices.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qeb {
namespace {

TEST(PortDevices, UsbAdaptersComeFirstThenTheOthersEachInNameOrder)
{
    // Two cases a plain text sort would get wrong: ttyS2 has to come before ttyS10, so the number
    // counts as a number, and ttyACM0 belongs with the USB adapters while rfcomm0 does not.
    const std::vector<SerialDevice> devices = orderedDevices({
        {"ttyS10", "/dev/ttyS10", ""},
        {"ttyUSB1", "/dev/ttyUSB1", ""},
        {"ttyS2", "/dev/ttyS2", ""},
        {"ttyACM0", "/dev/ttyACM0", ""},
        {"ttyUSB0", "/dev/ttyUSB0", ""},
        {"rfcomm0", "/dev/rfcomm0", ""},
    });
    QStringList names;
    for (const SerialDevice &device : devices)
        names << device.name;
    EXPECT_EQ(names.join(' '), "ttyACM0 ttyUSB0 ttyUSB1 rfcomm0 ttyS2 ttyS10");
}

struct LabelCase
{
    const char *name;
    PortEntry entry;
    QString label;
    QString openFailure;
};

class PortEntryLabel : public ::testing::TestWithParam<LabelCase>
{
};

TEST_P(PortEntryLabel, NamesTheDeviceWithWhatTheSystemTellsAboutIt)
{
    const LabelCase &c = GetParam();
    EXPECT_EQ(portEntryLabel(c.entry), c.label);
    // Entry indexes count from 0, so index 2 is spoken of as COM3.
    EXPECT_EQ(portEntryToolTip(2, c.entry), "COM3: " + c.label);
    EXPECT_EQ(portEntryOpenFailure(2, c.entry), c.openFailure);
}

const SerialDevice kFtdi{"ttyUSB0", "/dev/ttyUSB0", "FT232R USB UART", "FTDI", "A50285BI",
                         0x0403,    0x6001,         "1-2"};

// The target "x" in the second case shows that the label takes its path from the device, not from
// the entry's target.
INSTANTIATE_TEST_SUITE_P(
    Entries, PortEntryLabel,
    ::testing::Values(
        LabelCase{"Present",
                  {EntryState::Present, kFtdi, "/dev/ttyUSB0"},
                  QString::fromUtf8("/dev/ttyUSB0 \u2014 FT232R USB UART, FTDI, serial A50285BI"),
                  ""},
        // A maker that only repeats the description is said once.
        LabelCase{"MakerAsDescription",
                  {EntryState::Present, {"ttyACM0", "/dev/ttyACM0", "Arduino", "Arduino"}, "x"},
                  QString::fromUtf8("/dev/ttyACM0 \u2014 Arduino"),
                  ""},
        LabelCase{"NothingKnown",
                  {EntryState::Present, {"ttyS2", "/dev/ttyS2", ""}, "/dev/ttyS2"},
                  "/dev/ttyS2",
                  ""},
        LabelCase{"Unplugged",
                  {EntryState::Unplugged, kFtdi, ""},
                  QString::fromUtf8(
                      "(unplugged) /dev/ttyUSB0 \u2014 FT232R USB UART, FTDI, serial A50285BI"),
                  QString::fromUtf8("Cannot open COM3: its device is unplugged (/dev/ttyUSB0 "
                                    "\u2014 FT232R USB UART, FTDI, serial A50285BI)")},
        LabelCase{"Free", {}, "no device", ""},
        // Windows opens the entry's own name even when the system does not list it.
        LabelCase{"WindowsNameNotListed",
                  {EntryState::Free, {"COM3", "COM3"}, "COM3"},
                  "no device",
                  ""}),
    [](const ::testing::TestParamInfo<LabelCase> &param) { return std::string(param.param.name); });

TEST(PortDevices, AMadeUpListReadsBackAsWritten)
{
    const SerialDevice bare{"ttyS0", "/dev/ttyS0", ""};
    // The third object has no path and is dropped without spoiling its neighbours, hence two
    // devices from three objects.
    const QJsonDocument list(QJsonArray{deviceJson(kFtdi), deviceJson(bare),
                                        QJsonObject{{"name", "no path"}}});
    const std::vector<SerialDevice> devices = serialDevicesFromJson(list.toJson());
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0], kFtdi);
    EXPECT_EQ(devices[1], bare);
    EXPECT_EQ(devices[1].vendorId, -1);
    // A lone object outside an array counts as no list, even though it has a path.
    EXPECT_TRUE(serialDevicesFromJson("{\"path\": \"/dev/ttyS0\"}").empty());
}

TEST(PortDevices, EntryNamesInAnyLetterCase)
{
    EXPECT_EQ(portEntryIndex("COM1"), 0);
    EXPECT_EQ(portEntryIndex("com9"), 8);
    // Indexes run from 0 to 8, so both neighbours of the range, a device path and an empty name
    // give -1.
    for (const char *other : {"COM0", "COM10", "/dev/ttyUSB0", ""})
        EXPECT_EQ(portEntryIndex(other), -1) << other;
}

} // namespace
} // namespace qeb
