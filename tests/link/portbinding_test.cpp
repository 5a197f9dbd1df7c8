// The port entries' binding to adapters on made-up device lists: plug sequences step by step,
// restarts through the settings store, and the user's own changes.

#include "core/settingsstore.h"
#include "core/portbinding.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace qeb {
namespace {

// The adapters of the sequences, by letter; the letter is also the description, so an entry
// shows which adapter it stands for. E and F are clones that report the same serial number;
// C and D are identical adapters without one.
SerialDevice adapter(char letter)
{
    SerialDevice device;
    device.description = QString(QChar::fromLatin1(letter));
    switch (letter) {
    case 'A':
        device.serialNumber = "A50285BI";
        device.vendorId = 0x0403;
        device.productId = 0x6001;
        break;
    case 'B':
        device.serialNumber = "0001";
        device.vendorId = 0x10c4;
        device.productId = 0xea60;
        break;
    case 'C':
    case 'D':
        device.vendorId = 0x1a86;
        device.productId = 0x7523;
        break;
    case 'E':
    case 'F':
        device.serialNumber = "FT0000";
        device.vendorId = 0x0403;
        device.productId = 0x6001;
        break;
    case 'S': // a built-in port: neither ids nor socket
        break;
    }
    return device;
}

// "A:ttyUSB0@1-1 C:ttyUSB1@1-4": the adapters present, the tty and USB socket of each.
std::vector<SerialDevice> present(const char *text)
{
    std::vector<SerialDevice> devices;
    for (const QString &item : QString::fromLatin1(text).split(' ', Qt::SkipEmptyParts)) {
        SerialDevice device = adapter(item[0].toLatin1());
        const QStringList place = item.mid(2).split('@');
        device.name = place[0];
        device.path = "/dev/" + place[0];
        device.location = place.value(1);
        devices.push_back(device);
    }
    return devices;
}

// "COM1=A COM2=(B)": every bound entry with the letter of its adapter, in brackets while the
// adapter is unplugged.
std::string entries(const PortBinding &binding)
{
    QStringList shown;
    for (int i = 0; i < kPortEntryCount; ++i) {
        const PortEntry entry = binding.entry(i);
        if (entry.state == EntryState::Free)
            continue;
        const QString letter = entry.device.description;
        shown << portEntryName(i) + '=' +
                     (entry.state == EntryState::Present ? letter : '(' + letter + ')');
        if (entry.state == EntryState::Present)
            EXPECT_EQ(entry.target, entry.device.path);
        else
            EXPECT_TRUE(entry.target.isEmpty());
    }
    return shown.join(' ').toStdString();
}

class StoredBinding : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        setSettingsFile(m_dir.filePath("settings.ini"));
    }
    void TearDown() override { setSettingsFile(QString()); }

    QTemporaryDir m_dir;
};

struct Step
{
    const char *devices;
    const char *expected;
    bool restart = false; // the program starts anew before this step
};

struct Sequence
{
    const char *name;
    std::vector<Step> steps;
};

class PlugSequence : public StoredBinding, public ::testing::WithParamInterface<Sequence>
{
};

// The running program keeps its binding and stores it when it changes; a restart reads it
// back from the settings store.
TEST_P(PlugSequence, EveryDeviceHasTheExpectedEntryAtEveryStep)
{
    PortBinding live;
    int number = 0;
    for (const Step &step : GetParam().steps) {
        SCOPED_TRACE(::testing::Message() << "step " << ++number << ": " << step.devices);
        if (step.restart) {
            live = storedPortBinding(present(step.devices));
        } else if (live.update(present(step.devices))) {
            storePortBinding(live);
        }
        EXPECT_EQ(entries(live), step.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Binding, PlugSequence,
    ::testing::Values(
        Sequence{"OneAdapter",
                 {{"", ""},
                  {"A:ttyUSB0@1-1", "COM1=A"},
                  {"", "COM1=(A)"},
                  {"A:ttyUSB0@1-2", "COM1=A"},
                  {"A:ttyUSB0@1-2", "COM1=A", true}}},
        Sequence{"TwoAdaptersTheFirstUnpluggedAndReplugged",
                 {{"A:ttyUSB0@1-1 B:ttyUSB1@1-2", "COM1=A COM2=B"},
                  {"B:ttyUSB1@1-2", "COM1=(A) COM2=B"},
                  // A newcomer does not take the entry of the adapter that is away.
                  {"B:ttyUSB1@1-2 C:ttyUSB0@1-3", "COM1=(A) COM2=B COM3=C"},
                  // A comes back under another name.
                  {"B:ttyUSB1@1-2 C:ttyUSB0@1-3 A:ttyUSB2@1-1", "COM1=A COM2=B COM3=C"},
                  {"A:ttyUSB0@1-1 B:ttyUSB1@1-2", "COM1=A COM2=B COM3=(C)", true}}},
        Sequence{"AnAdapterWithoutSerialNumberMovedToAnotherSocket",
                 {{"C:ttyUSB0@1-3", "COM1=C"},
                  {"", "COM1=(C)"},
                  {"C:ttyUSB0@1-4", "COM1=C"},
                  {"", "COM1=(C)", true},
                  {"C:ttyUSB0@3-1.2", "COM1=C"}}},
        Sequence{"TwoIdenticalAdaptersWithoutSerialNumbers",
                 {{"C:ttyUSB0@1-3 D:ttyUSB1@1-4", "COM1=C COM2=D"},
                  // Back in its socket: known again.
                  {"D:ttyUSB1@1-4", "COM1=(C) COM2=D"},
                  {"C:ttyUSB0@1-3 D:ttyUSB1@1-4", "COM1=C COM2=D"},
                  // Both away, one back in a new socket: which one cannot be told.
                  {"", "COM1=(C) COM2=(D)"},
                  {"C:ttyUSB0@1-5", "COM1=(C) COM2=(D) COM3=C"}}},
        Sequence{"ThreeAdaptersAndARestartInBetween",
                 {{"S:ttyS0 A:ttyUSB0@1-1 B:ttyUSB1@1-2 C:ttyUSB2@1-3",
                   "COM1=A COM2=B COM3=C COM4=S"},
                  // After the restart the system names them in another order.
                  {"S:ttyS0 C:ttyUSB0@1-3 A:ttyUSB1@1-1 B:ttyUSB2@1-2",
                   "COM1=A COM2=B COM3=C COM4=S", true},
                  {"S:ttyS0 C:ttyUSB0@1-3 A:ttyUSB1@1-1", "COM1=A COM2=(B) COM3=C COM4=S"},
                  {"S:ttyS0 A:ttyUSB0@1-1 C:ttyUSB1@1-3", "COM1=A COM2=(B) COM3=C COM4=S", true},
                  {"S:ttyS0 A:ttyUSB0@1-1 C:ttyUSB1@1-3 D:ttyUSB2@1-4",
                   "COM1=A COM2=(B) COM3=C COM4=S COM5=D"},
                  {"S:ttyS0 A:ttyUSB0@1-1 C:ttyUSB1@1-3 D:ttyUSB2@1-4 B:ttyUSB3@2-1",
                   "COM1=A COM2=B COM3=C COM4=S COM5=D"}}},
        // Clones that report the same serial number: each entry keeps the one in its socket.
        Sequence{"TwoAdaptersReportTheSameIdentity",
                 {{"E:ttyUSB0@1-1 F:ttyUSB1@1-2", "COM1=E COM2=F"},
                  {"F:ttyUSB0@1-2 E:ttyUSB1@1-1", "COM1=E COM2=F", true},
                  {"F:ttyUSB0@1-2", "COM1=(E) COM2=F"},
                  // Seen nowhere it was: the first entry takes it.
                  {"F:ttyUSB0@1-7", "COM1=F COM2=(F)"}}},
        Sequence{"NoEntryPastNine",
                 {{"A:ttyUSB0@1-1 B:ttyUSB1@1-2 C:ttyUSB2@1-3 D:ttyUSB3@1-4 S:ttyS0 S:ttyS1 "
                   "S:ttyS2 S:ttyS3 S:ttyS4 S:ttyS5",
                   "COM1=A COM2=B COM3=C COM4=D COM5=S COM6=S COM7=S COM8=S COM9=S"}}}),
    [](const ::testing::TestParamInfo<Sequence> &param) { return std::string(param.param.name); });

TEST_F(StoredBinding, TheUserFreesAnEntryOrGivesItAnotherDeviceAndARestartKeepsIt)
{
    PortBinding binding = storedPortBinding(present("A:ttyUSB0@1-1 B:ttyUSB1@1-2"));
    binding.update(present("B:ttyUSB1@1-2"));
    // Only an entry that waits for its adapter can be freed.
    EXPECT_FALSE(binding.free(1));
    EXPECT_FALSE(binding.free(2));
    ASSERT_TRUE(binding.free(0));
    EXPECT_EQ(entries(binding), "COM2=B");
    binding.update(present("B:ttyUSB1@1-2 C:ttyUSB0@1-3"));
    EXPECT_EQ(entries(binding), "COM1=C COM2=B");

    // B moves to COM5; its old entry is free for the next newcomer.
    ASSERT_TRUE(binding.assign(4, "/dev/ttyUSB1"));
    EXPECT_EQ(entries(binding), "COM1=C COM5=B");
    // C takes COM5 from B, which then takes the lowest free entry.
    ASSERT_TRUE(binding.assign(4, "/dev/ttyUSB0"));
    EXPECT_EQ(entries(binding), "COM1=B COM5=C");
    EXPECT_FALSE(binding.assign(4, "/dev/ttyUSB9"));
    storePortBinding(binding);

    const PortBinding restarted = storedPortBinding(present("C:ttyUSB0@1-3 B:ttyUSB1@1-2"));
    EXPECT_EQ(entries(restarted), "COM1=B COM5=C");
    EXPECT_EQ(restarted.text(), binding.text());
}

TEST_F(StoredBinding, AnUnreadableStoredValueBindsAfresh)
{
    RegWriteString(kSettingsKey, setting::kComPortBinding, "{\"COM1\": [1,");
    EXPECT_EQ(entries(storedPortBinding(present("B:ttyUSB0@1-2"))), "COM1=B");
    EXPECT_EQ(RegReadString(kSettingsKey, setting::kComPortBinding, {}).left(8), "{\"COM1\":");
}

TEST(PortBindingByName, EveryEntryIsTheDeviceOfItsNameListedOrNot)
{
    PortBinding binding(PortNaming::ByName);
    SerialDevice com3{"COM3", "COM3", "USB Serial Port"};
    EXPECT_FALSE(binding.update({com3}));
    EXPECT_EQ(binding.entry(2).state, EntryState::Present);
    EXPECT_EQ(binding.entry(2).device.description, "USB Serial Port");
    EXPECT_EQ(binding.entry(4).state, EntryState::Free);
    EXPECT_EQ(binding.entry(4).target, "COM5");
    EXPECT_TRUE(binding.text().isEmpty());
    EXPECT_FALSE(binding.assign(0, "COM3"));
}

} // namespace
} // namespace qeb
