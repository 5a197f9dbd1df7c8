// `qeb ports` and `qeb program --port COMn` on made-up device lists, with the settings of a
// user of their own, as a user who may not open every device.

#include "tests/app/cli_support.h"
#include "tests/support/run_as_user.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <grp.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using Result = qeb::test::CliResult;

std::string groupOf(const QString &path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    const group *entry = getgrgid(info.st_gid);
    return entry ? entry->gr_name : std::to_string(info.st_gid);
}

// A home of settings and a made-up device list for the tool.
class PortsCli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Others must reach the files when the tool runs as another user.
        ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("config"));
        ASSERT_EQ(::chmod(QFile::encodeName(m_dir.filePath("config")).constData(), 0777), 0);
    }

    QString path(const char *name) const { return m_dir.filePath(name); }

    // A device file: one anybody may open, or one only the owner and its group may.
    QString deviceFile(const char *name, bool open)
    {
        const QString file = path(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        const QByteArray local = QFile::encodeName(file);
        if (open) {
            EXPECT_EQ(::chmod(local.constData(), 0666), 0);
        } else if (geteuid() == 0) {
            // Root opens anything; the tool runs as nobody, outside the device's group.
            if (const group *dialout = getgrnam("dialout")) {
                EXPECT_EQ(::chown(local.constData(), 0, dialout->gr_gid), 0);
            }
            EXPECT_EQ(::chmod(local.constData(), 0660), 0);
        } else {
            EXPECT_EQ(::chmod(local.constData(), 0), 0);
        }
        return file;
    }

    void listDevices(const QJsonArray &devices)
    {
        QFile list(path("devices.json"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
        list.write(QJsonDocument(devices).toJson());
        list.close();
        ASSERT_EQ(::chmod(QFile::encodeName(list.fileName()).constData(), 0644), 0);
    }

    // A program file where the tool's user may read it: the source tree may be closed to it.
    QString waitProgram()
    {
        const QString wait = path("wait.qeb");
        if (!QFileInfo::exists(wait)) {
            EXPECT_TRUE(QFile::copy(qeb::test::testFile("program_fixtures", "wait.qeb"), wait));
            EXPECT_EQ(::chmod(QFile::encodeName(wait).constData(), 0644), 0);
        }
        return wait;
    }

    // Runs qeb as a user that is not root, so that permissions hold.
    Result qeb(const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QEB_SERIAL_DEVICE_LIST", path("devices.json"));
        env.insert("XDG_CONFIG_HOME", path("config"));
        const qeb::test::UserRun run =
            qeb::test::runAsUser(QStringLiteral(QEB_CLI), args, env);
        return {run.status, run.out, run.err};
    }

    QTemporaryDir m_dir;
};

QJsonObject device(const QString &path, const QString &description, const QString &maker,
                   const QString &serial, const QString &location)
{
    return {{"name", QFileInfo(path).fileName()}, {"path", path},
            {"description", description},        {"manufacturer", maker},
            {"serialNumber", serial},            {"vendorId", 0x0403},
            {"productId", 0x6001},               {"location", location}};
}

TEST_F(PortsCli, ListsEntriesDevicesAndAccessAsTextAndJson)
{
    const QString ftdi = deviceFile("ttyUSB0", true);
    const QString locked = deviceFile("ttyUSB1", false);
    const std::string group = groupOf(locked);
    listDevices({device(ftdi, "FT232R USB UART", "FTDI", "A50285BI", "1-1"),
                 device(locked, "USB Serial", "", "", "1-2")});

    const std::string header = "entry\tdevice\tdescription\tmanufacturer\tserial\taccess\n";
    const std::string first = "COM1\t" + ftdi.toStdString() + "\tFT232R USB UART\tFTDI\tA50285BI\t";
    const std::string second =
        "COM2\t" + locked.toStdString() + "\tUSB Serial\t\t\tno (group " + group + ")\n";
    Result run = qeb({"ports"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, header + first + "yes\n" + second);
    // What lets the user in follows on stderr (every kind of it: PermissionAdvice below).
    EXPECT_EQ(run.err.rfind("Cannot open COM2 (" + locked.toStdString() + "): permission denied; ",
                            0),
              0u)
        << run.err;

    // Unplugged, the first keeps its entry; a newcomer takes the next free one.
    const QString other = deviceFile("ttyACM0", true);
    listDevices({device(locked, "USB Serial", "", "", "1-2"),
                 device(other, "Arduino Uno", "Arduino", "7573", "1-3")});
    run = qeb({"ports"});
    EXPECT_EQ(run.out, header + first + "unplugged\n" + second + "COM3\t" + other.toStdString() +
                           "\tArduino Uno\tArduino\t7573\tyes\n");

    run = qeb({"ports", "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).array();
    ASSERT_EQ(rows.size(), 3) << run.out;
    const struct
    {
        const char *entry;
        const char *state;
        QString path;
        bool mayOpen;
        const char *serial;
    } expected[] = {{"COM1", "unplugged", ftdi, false, "A50285BI"},
                    {"COM2", "present", locked, false, ""},
                    {"COM3", "present", other, true, "7573"}};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject row = rows[i].toObject();
        EXPECT_EQ(row["entry"].toString(), expected[i].entry);
        EXPECT_EQ(row["state"].toString(), expected[i].state);
        EXPECT_EQ(row["path"].toString(), expected[i].path);
        EXPECT_EQ(row["mayOpen"].toBool(), expected[i].mayOpen) << i;
        EXPECT_EQ(row["serialNumber"].toString(), expected[i].serial);
        EXPECT_EQ(row["vendorId"].toInt(), 0x0403);
    }
    EXPECT_EQ(rows[1].toObject()["group"].toString().toStdString(), group);

    run = qeb({"ports", "--all"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "qeb ports: unknown option '--all' (see 'qeb ports --help')\n");
}

// Device nodes of every kind of owner and mode, opened by an unprivileged user (nobody, in the
// group nogroup and no other): `qeb ports` and `qeb program` tell who may open the device and
// what lets the user in, in the same words.
TEST_F(PortsCli, PermissionAdviceNamesWhoMayOpenTheDevice)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making device nodes of other owners needs root";
    const std::string joinDialout =
        "sudo usermod -aG dialout nobody (log in again after being added)";
    const auto inGroup = [&](const std::string &group) {
        return "permission denied; the user must be in the group \"" + group +
               "\" that owns the device: sudo usermod -aG " + group +
               " nobody (log in again after being added)";
    };
    const QString node = path("ttyUSB0");
    const auto onlyOne = [&](const std::string &who) {
        return "permission denied; " + who +
               ", no group may. A udev rule gives the device to the group \"dialout\": put "
               "SUBSYSTEM==\"tty\", KERNEL==\"ttyUSB0\", GROUP=\"dialout\", MODE=\"0660\" in "
               "/etc/udev/rules.d/70-qeb-serial.rules and apply it with sudo udevadm control "
               "--reload && sudo udevadm trigger --name-match=" +
               node.toStdString() +
               " (a USB adapter may be plugged in again instead); the user must be in that "
               "group: " +
               joinDialout;
    };
    const std::string onlyRoot = onlyOne("only root may open the device");
    const struct
    {
        uid_t owner;
        gid_t group;
        mode_t mode;
        const char *access; // the column of `qeb ports`
        std::string advice; // empty when the user may open the device
    } cases[] = {
        {0, 0, 0600, "no (only root)", onlyRoot},
        {0, 20, 0660, "no (group dialout)", inGroup("dialout")},
        {0, 10, 0660, "no (group uucp)", inGroup("uucp")},
        {0, 20, 0600, "no (only root)", onlyRoot},
        {0, 20, 0640, "no (only root)", onlyRoot},
        {0, 20, 0620, "no (only root)", onlyRoot},
        {1, 1, 0600, "no (only user daemon)",
         onlyOne("only the user \"daemon\" who owns the device may open it")},
        {0, qeb::test::kNobodyGid, 0660, "yes", ""},
        {qeb::test::kNobodyUid, 0, 0600, "yes", ""},
        {0, 0, 0666, "yes", ""},
    };
    const QByteArray local = QFile::encodeName(node);
    listDevices({device(node, "USB Serial", "", "", "1-1")});
    const QString wait = waitProgram();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.access + std::string(" ") + std::to_string(c.owner) + ":" +
                     std::to_string(c.group) + " " + std::to_string(c.mode));
        ::unlink(local.constData());
        // The null device's numbers: nothing happens should a case open it. The advice ends
        // in a parenthesis, which the message rule leaves without a full stop.
        ASSERT_EQ(::mknod(local.constData(), S_IFCHR | 0600, makedev(1, 3)), 0);
        ASSERT_EQ(::chown(local.constData(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(local.constData(), c.mode), 0);

        const std::string port = "COM1 (" + node.toStdString() + ")";
        const Result ports = qeb({"ports"});
        EXPECT_EQ(ports.status, 0);
        EXPECT_EQ(ports.out, "entry\tdevice\tdescription\tmanufacturer\tserial\taccess\nCOM1\t" +
                                 node.toStdString() + "\tUSB Serial\t\t\t" + c.access + "\n");
        if (c.advice.empty()) {
            EXPECT_EQ(ports.err, "");
            continue;
        }
        const std::string advice = "Cannot open " + port + ": " + c.advice + "\n";
        EXPECT_EQ(ports.err, advice);
        const Result program = qeb({"program", wait, "--port", "COM1"});
        EXPECT_EQ(program.status, 2);
        EXPECT_EQ(program.err, advice);
    }
}

TEST_F(PortsCli, ProgramResolvesAComEntryThroughTheBinding)
{
    // A pseudo-terminal has no DTR: a run on it fails at its first line change, naming the
    // entry and the device it was resolved to.
    char ptyName[256] = {};
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, ptyName, nullptr, nullptr), 0);
    ::close(slave);
    ::chmod(ptyName, 0666);
    const QString pty = QString::fromLocal8Bit(ptyName);
    const QString plain = deviceFile("ttyS0", true);
    listDevices({device(pty, "FT232R USB UART", "FTDI", "A1", "1-1"),
                 QJsonObject{{"name", "ttyS0"}, {"path", plain}}});
    const QString wait = waitProgram();

    const struct
    {
        const char *port;
        std::string err;
    } cases[] = {
        {"COM1", "Cannot release S1 (DTR) on COM1 (" + pty.toStdString() +
                     "): not a serial port; the terminal has no modem lines.\n"},
        {"com1", "Cannot release S1 (DTR) on COM1 (" + pty.toStdString() +
                     "): not a serial port; the terminal has no modem lines.\n"},
        {"COM3", "Cannot open COM3: no serial device stands for it.\n"},
        {"COM10", "Cannot open COM10: the entries are COM1 to COM9.\n"},
        {"com0", "Cannot open COM0: the entries are COM1 to COM9.\n"},
    };
    for (const auto &c : cases) {
        const Result run = qeb({"program", wait, "--port", c.port});
        EXPECT_EQ(run.status, 2) << c.port;
        EXPECT_EQ(run.err, c.err);
    }

    // Its adapter gone, COM1 is not given to the device that is left.
    listDevices({QJsonObject{{"name", "ttyS0"}, {"path", plain}}});
    const Result run = qeb({"program", wait, "--port", "COM1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "Cannot open COM1: its device is unplugged (" + pty.toStdString() +
                           " \u2014 FT232R USB UART, FTDI, serial A1)\n");
    ::close(master);
}

// A device may name itself with anything; what reaches the terminal is never an escape
// sequence, a line break or a C1 control, in the list and in the messages that name it.
TEST_F(PortsCli, ControlCharactersADeviceReportsAreShownAsEscapes)
{
    const QString plain = deviceFile("ttyUSB0", true);
    const struct
    {
        QString description;
        std::string shown;
    } cases[] = {
        {"\x1b]0;owned\x07UART", "\\x1b]0;owned\\x07UART"},
        {"\x1b[2J\x1b[31mred", "\\x1b[2J\\x1b[31mred"},
        {"two\nlines\tand tab", "two\\x0alines\\x09and tab"},
        {QString::fromUtf8("\xc2\x9b" "2J \xc3\xbc"), "\\u009b2J \xc3\xbc"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        listDevices({device(plain, c.description, "\x1b[5mFTDI", "A\r1", "1-1")});
        Result run = qeb({"ports"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "entry\tdevice\tdescription\tmanufacturer\tserial\taccess\nCOM1\t" +
                               plain.toStdString() + "\t" + c.shown +
                               "\t\\x1b[5mFTDI\tA\\x0d1\tyes\n");

        // Unplugged, the entry's message names the device the same way.
        listDevices({});
        run = qeb({"program", waitProgram(), "--port", "COM1"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "Cannot open COM1: its device is unplugged (" + plain.toStdString() +
                               " \u2014 " + c.shown + ", \\x1b[5mFTDI, serial A\\x0d1)\n");
    }
}

} // namespace
