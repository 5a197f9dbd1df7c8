/*
 * Runs SerialPortLines against a pseudo-terminal, so opening, pressing, closing and losing a port
 * are tested on a real device file without hardware. The fixture creates the terminal first, and
 * its tests open it by path under the name COM1. Reset works there through the break state, while
 * S1 and S2 need DTR and RTS, which the terminal lacks. The last test opens nothing: it feeds
 * access facts to openFailureText and compares whole messages.
 */
#include "link/programmingrun.h"
#include "link/serialportlines.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <pty.h>
#include <unistd.h>

namespace qeb {
namespace {

// A pseudo-terminal: a serial device that has a break state but no modem lines (DTR, RTS).
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        char name[256] = {};
        int slave = -1;
        // openpty opens both ends, but the tests need the path alone, since SerialPortLines opens
        // the device itself. If it fails, m_master stays -1 and m_device stays empty, which SetUp
        // turns into a failure.
        if (openpty(&m_master, &slave, name, nullptr, nullptr) == 0) {
            ::close(slave);
            m_device = QString::fromLocal8Bit(name);
        }
    }
    ~PseudoTerminal() { hangUp(); }
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    const QString &device() const { return m_device; }
    // Closing the other side makes the device fail as an adapter pulled out does.
    void hangUp()
    {
        if (m_master >= 0)
            ::close(m_master);
        // The destructor calls this again after a test that hung up; -1 keeps it from closing a
        // descriptor number that may by then belong to something else.
        m_master = -1;
    }

private:
    int m_master = -1;
    QString m_device;
};

class SerialPortLinesTest : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test tries to open an empty
    // path.
    void SetUp() override { ASSERT_FALSE(pty.device().isEmpty()) << "openpty failed"; }

    QString port() const { return QStringLiteral("COM1 (%1)").arg(pty.device()); }

    // Declared before lines so that it is destroyed after it: the port is gone before the
    // terminal's other side closes.
    PseudoTerminal pty;
    SerialPortLines lines;
};

TEST_F(SerialPortLinesTest, OpensDrivesTheBreakStateAndCloses)
{
    QSignalSpy closed(&lines, &PortLines::closed);
    ASSERT_TRUE(lines.open(pty.device(), QStringLiteral("COM1")))
        << lines.errorText().toStdString();
    EXPECT_TRUE(lines.isOpen());
    EXPECT_TRUE(lines.press(ButtonLine::Reset));
    EXPECT_TRUE(lines.release(ButtonLine::Reset));
    lines.close();
    EXPECT_FALSE(lines.isOpen());
    ASSERT_EQ(closed.count(), 1);
    // A close that was asked for carries an empty text; a lost device sends its reason in the same
    // argument.
    EXPECT_EQ(closed.at(0).at(0).toString(), QString());
    EXPECT_FALSE(lines.press(ButtonLine::Reset));
}

TEST_F(SerialPortLinesTest, ModemLinesFailWithTheCauseAndThePortStaysOpen)
{
    ASSERT_TRUE(lines.open(pty.device(), QStringLiteral("COM1")));
    EXPECT_FALSE(lines.press(ButtonLine::S1));
    EXPECT_TRUE(lines.errorText().startsWith(QStringLiteral("Cannot press S1 (DTR) on ") + port() +
                                             QStringLiteral(": ")))
        << lines.errorText().toStdString();
    EXPECT_FALSE(lines.release(ButtonLine::S2));
    EXPECT_TRUE(lines.errorText().startsWith(QStringLiteral("Cannot release S2 (RTS) on ")));
    EXPECT_TRUE(lines.isOpen());
}

TEST_F(SerialPortLinesTest, OpeningWithTheLinesReleasedRefusesADeviceWithoutModemLines)
{
    // Unlike open, this call releases the button lines as part of opening, so the missing DTR
    // refuses the port at once. S1 is tried first, hence its name in the message.
    EXPECT_FALSE(lines.openReleased(pty.device(), QStringLiteral("COM1")));
    EXPECT_FALSE(lines.isOpen());
    EXPECT_EQ(lines.errorText(), "Cannot release S1 (DTR) on " + port() +
                                     ": not a serial port; the terminal has no modem lines");
}

TEST_F(SerialPortLinesTest, RunStopsAtTheFirstModemLineReleasesResetAndCloses)
{
    ASSERT_TRUE(lines.open(pty.device(), QStringLiteral("COM1")));
    VirtualScheduler clock;
    ProgrammingRun run(lines, clock);
    struct : ProgrammingRunObserver
    {
        void progressChanged(const ProgressView &) override {}
        void runFailed(const QString &message) override { failures.push_back(message); }
        std::vector<QString> failures;
    } observer;
    run.setObserver(&observer);
    // Starting succeeds although the run is bound to fail on this device: a failure in a later
    // step comes through runFailed and the state, not through the return value.
    ASSERT_TRUE(run.start({"00  13  Port 3"}, 0).started());
    clock.runUntil();
    EXPECT_EQ(run.state(), RunState::Failed);
    EXPECT_FALSE(lines.isOpen());
    ASSERT_EQ(observer.failures.size(), 1u);
    EXPECT_TRUE(observer.failures[0].startsWith(QStringLiteral("Cannot press S2 (RTS) on ")))
        << observer.failures[0].toStdString();
}

TEST_F(SerialPortLinesTest, DeviceThatGoesAwayIsClosedAndReportedOnce)
{
    QSignalSpy closed(&lines, &PortLines::closed);
    ASSERT_TRUE(lines.open(pty.device(), QStringLiteral("COM1")));
    pty.hangUp();
    // No call is made on lines after the hang-up, so the loss has to be noticed from the event
    // loop, which wait runs until the signal comes or five seconds pass.
    ASSERT_TRUE(closed.wait(5000));
    EXPECT_FALSE(lines.isOpen());
    EXPECT_EQ(closed.at(0).at(0).toString(),
              port() + " failed and was closed: the device was removed or stopped responding");
    // Keeps the event loop running a little longer, so that a second report of the same loss would
    // be counted.
    QTest::qWait(100);
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(SerialPortLinesTest, OpenFailuresNamePortDeviceAndCause)
{
    // Keeps the terminal open for the whole test, so the third case meets a device already in use,
    // even though the holder is in the same process.
    SerialPortLines holder;
    ASSERT_TRUE(holder.open(pty.device(), QStringLiteral("COM1")));
    const struct
    {
        QString device;
        QString name;
        QString message;
    } cases[] = {
        {"/dev/qeb-no-such-device", "COM2",
         "Cannot open COM2 (/dev/qeb-no-such-device): the device does not exist"},
        {"", "COM3", "Cannot open COM3: no serial device stands for it"},
        {pty.device(), "COM1",
         "Cannot open " + port() + ": the device is in use by another program"},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(lines.open(c.device, c.name));
        EXPECT_FALSE(lines.isOpen());
        EXPECT_EQ(lines.errorText(), c.message);
    }
}

TEST(OpenFailureText, PermissionProblemsSayWhoMayOpenTheDeviceAndWhatLetsTheUserIn)
{
    const QString port = QStringLiteral("COM1 (/dev/ttyUSB0)");
    // Shared by the cases in which no group may open the device. KERNEL takes the name without its
    // directory, ttyUSB0, while --name-match gets the full path.
    const QString rule =
        "A udev rule gives the device to the group \"dialout\": put SUBSYSTEM==\"tty\", "
        "KERNEL==\"ttyUSB0\", GROUP=\"dialout\", MODE=\"0660\" in "
        "/etc/udev/rules.d/70-qeb-serial.rules and apply it with sudo udevadm control --reload "
        "&& sudo udevadm trigger --name-match=/dev/ttyUSB0 (a USB adapter may be plugged in "
        "again instead)";
    const struct
    {
        // The first flag separates denied access from a busy device, the second tells whether the
        // group may open it, and the last leaves out the usermod advice when true. The strings are
        // the owning group, the owner and the user.
        DeviceAccess access;
        QString message;
    } cases[] = {
        {{true, "uucp", true, "root", "alice", false},
         "Cannot open COM1 (/dev/ttyUSB0): permission denied; the user must be in the group "
         "\"uucp\" that owns the device: sudo usermod -aG uucp alice (log in again after being "
         "added)"},
        // Nothing known of the device: the usual group, and the shell names the user.
        {{true, "", true, "", "", false},
         "Cannot open COM1 (/dev/ttyUSB0): permission denied; the user must be in the group "
         "\"dialout\" that owns the device: sudo usermod -aG dialout $USER (log in again after "
         "being added)"},
        {{true, "root", false, "root", "alice", false},
         "Cannot open COM1 (/dev/ttyUSB0): permission denied; only root may open the device, no "
         "group may. " +
             rule +
             "; the user must be in that group: sudo usermod -aG dialout alice (log in again "
             "after being added)"},
        {{true, "dialout", false, "root", "alice", true},
         "Cannot open COM1 (/dev/ttyUSB0): permission denied; only root may open the device, no "
         "group may. " +
             rule},
        {{true, "bob", false, "bob", "alice", true},
         "Cannot open COM1 (/dev/ttyUSB0): permission denied; only the user \"bob\" who owns "
         "the device may open it, no group may. " +
             rule},
        {{false, "dialout", true, "root", "alice", false},
         "Cannot open COM1 (/dev/ttyUSB0): the device is in use by another program"},
    };
    // Each call passes the same error code, so the access facts alone choose the message: the
    // sixth row turns a PermissionError into a device in use.
    for (const auto &c : cases) {
        EXPECT_EQ(openFailureText(port, "/dev/ttyUSB0", QSerialPort::PermissionError,
                                  "Permission denied", c.access),
                  c.message);
    }
    // A built-in port cannot be plugged in again: the rule is applied to it by name.
    EXPECT_EQ(openFailureText("COM1 (/dev/ttyS0)", "/dev/ttyS0", QSerialPort::PermissionError,
                              "Permission denied", {true, "root", false, "root", "alice", true}),
              "Cannot open COM1 (/dev/ttyS0): permission denied; only root may open the device, "
              "no group may. A udev rule gives the device to the group \"dialout\": put "
              "SUBSYSTEM==\"tty\", KERNEL==\"ttyS0\", GROUP=\"dialout\", MODE=\"0660\" in "
              "/etc/udev/rules.d/70-qeb-serial.rules and apply it with sudo udevadm control "
              "--reload && sudo udevadm trigger --name-match=/dev/ttyS0 (a USB adapter may be "
              "plugged in again instead)");
}

} // namespace
} // namespace qeb
