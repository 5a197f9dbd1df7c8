#include "link/portdevices.h"

#include <gtest/gtest.h>

namespace qeb {
namespace {

const std::vector<SerialDevice> kLinuxDevices = {
    {"ttyS10", "/dev/ttyS10", ""},
    {"ttyUSB1", "/dev/ttyUSB1", "CP2102 USB to UART Bridge Controller"},
    {"ttyS2", "/dev/ttyS2", ""},
    {"ttyACM0", "/dev/ttyACM0", "Arduino Uno"},
    {"ttyUSB0", "/dev/ttyUSB0", "FT232R USB UART"},
    {"rfcomm0", "/dev/rfcomm0", ""},
};

TEST(PortDevices, EntriesTakeUsbAdaptersFirstThenTheOthersEachInNameOrder)
{
    const QString expected[kPortEntryCount] = {"/dev/ttyACM0",
                                               "/dev/ttyUSB0",
                                               "/dev/ttyUSB1",
                                               "/dev/rfcomm0",
                                               "/dev/ttyS2",
                                               "/dev/ttyS10",
                                               "",
                                               "",
                                               ""};
    for (int i = 0; i < kPortEntryCount; ++i) {
        const PortEntry entry = portEntry(i, kLinuxDevices, PortNaming::ByOrder);
        EXPECT_EQ(entry.device, expected[i]) << portEntryName(i).toStdString();
        EXPECT_EQ(entry.present, !expected[i].isEmpty());
    }
}

struct LabelCase
{
    const char *name;
    int index;
    PortNaming naming;
    QString device;
    QString label;
    QString toolTip;
};

class PortEntryLabel : public ::testing::TestWithParam<LabelCase>
{
};

TEST_P(PortEntryLabel, NamesTheDeviceAndItsDescription)
{
    const LabelCase &c = GetParam();
    const std::vector<SerialDevice> devices =
        c.naming == PortNaming::ByOrder
            ? kLinuxDevices
            : std::vector<SerialDevice>{{"COM3", "COM3", "USB Serial Port"}, {"COM1", "COM1", ""}};
    const PortEntry entry = portEntry(c.index, devices, c.naming);
    EXPECT_EQ(entry.device, c.device);
    EXPECT_EQ(portEntryLabel(entry), c.label);
    EXPECT_EQ(portEntryToolTip(c.index, entry), c.toolTip);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PortEntryLabel,
    ::testing::Values(LabelCase{"UsbAdapter", 1, PortNaming::ByOrder, "/dev/ttyUSB0",
                                QString::fromUtf8("/dev/ttyUSB0 \u2014 FT232R USB UART"),
                                QString::fromUtf8("COM2: /dev/ttyUSB0 \u2014 FT232R USB UART")},
                      LabelCase{"NoDescription", 4, PortNaming::ByOrder, "/dev/ttyS2", "/dev/ttyS2",
                                "COM5: /dev/ttyS2"},
                      LabelCase{"NoDevice", 8, PortNaming::ByOrder, "", "no device",
                                "COM9: no device"},
                      LabelCase{"WindowsName", 2, PortNaming::ByName, "COM3",
                                QString::fromUtf8("COM3 \u2014 USB Serial Port"),
                                QString::fromUtf8("COM3: COM3 \u2014 USB Serial Port")},
                      // Windows opens the name even when the system does not list it.
                      LabelCase{"WindowsNameNotListed", 4, PortNaming::ByName, "COM5", "no device",
                                "COM5: no device"}),
    [](const ::testing::TestParamInfo<LabelCase> &param) { return std::string(param.param.name); });

} // namespace
} // namespace qeb
