// `qeb program` as a user runs it: fixture programs, options, output and exit status.

#include "tests/app/cli_support.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <pty.h>
#include <signal.h>
#include <unistd.h>

namespace {

using qeb::test::slurp;
using Result = qeb::test::CliResult;

QString program(const char *name) { return qeb::test::testFile("program_fixtures", name); }

Result qebProgram(QStringList args)
{
    args.prepend(QStringLiteral("program"));
    return qeb::test::runQeb(args, 30000);
}

TEST(QebProgram, DryRunPrintsTheLineChangesOnAVirtualClock)
{
    const struct
    {
        QStringList speed;
        const char *expected;
    } cases[] = {{{}, "wait_speed0.out"}, {{"--speed", "3"}, "wait_speed3.out"}};
    for (const auto &c : cases) {
        const Result run = qebProgram(QStringList{program("wait.qeb"), "--dry-run"} + c.speed);
        EXPECT_EQ(run.status, 0) << c.expected;
        EXPECT_EQ(run.out, slurp(program(c.expected)));
        EXPECT_EQ(run.err, "");
    }
}

TEST(QebProgram, ErrorsAndExitStatuses)
{
    // A pseudo-terminal has no DTR or RTS: opening it with all lines released fails.
    char ptyName[256] = {};
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, ptyName, nullptr, nullptr), 0);
    ::close(slave);

    const QString wait = program("wait.qeb");
    const struct
    {
        QStringList args;
        int status;
        std::string err;
    } cases[] = {
        {{"--dry-run"}, 2, "qeb program: missing FILE (see 'qeb program --help')\n"},
        {{wait},
         2,
         "qeb program: give either --port DEVICE or --dry-run (see 'qeb program --help')\n"},
        {{wait, "--dry-run", "--port", "/dev/ttyUSB0"},
         2,
         "qeb program: give either --port DEVICE or --dry-run (see 'qeb program --help')\n"},
        {{wait, "--dry-run", "--speed", "4"},
         2,
         "qeb program: --speed takes one of 0, 1, 2, 3 (see 'qeb program --help')\n"},
        {{wait, "--dry-run", "--fast"},
         2,
         "qeb program: unknown option '--fast' (see 'qeb program --help')\n"},
        {{program("missing.qeb"), "--dry-run"},
         2,
         "Cannot open file \"" + program("missing.qeb").toStdString() +
             "\". No such file or directory.\n"},
        {{program("bad_line.qeb"), "--dry-run"},
         1,
         program("bad_line.qeb").toStdString() + ":3: 'x' is not a valid integer value.\n"},
        {{wait, "--port", "/dev/qeb-no-such-device"},
         2,
         "Cannot open /dev/qeb-no-such-device: the device does not exist.\n"},
        {{wait, "--port", ptyName},
         2,
         "Cannot release S1 (DTR) on " + std::string(ptyName) +
             ": Inappropriate ioctl for device.\n"},
    };
    for (const auto &c : cases) {
        const Result run = qebProgram(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.join(' ').toStdString();
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    ::close(master);
}

// Needs a serial device whose DTR and RTS can be switched, named by QEB_TEST_SERIAL_PORT.
TEST(QebProgram, CtrlCPressesAndReleasesResetAndExitsWith130)
{
    const QString device = qEnvironmentVariable("QEB_TEST_SERIAL_PORT");
    if (device.isEmpty())
        GTEST_SKIP() << "QEB_TEST_SERIAL_PORT is not set";
    QProcess process;
    process.start(QStringLiteral(QEB_CLI),
                  {"program", program("wait.qeb"), "--port", device, "--speed", "3"});
    ASSERT_TRUE(process.waitForStarted());
    // Two seconds in, the run waits before the first command nibble.
    process.waitForFinished(2000);
    ASSERT_EQ(process.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_EQ(process.readAllStandardError().toStdString(),
              "entering programming mode\n"
              "line 1/1: 00  21  Wait 2 ms\n"
              "Cancelled: Reset pressed and released, port closed.\n");
}

} // namespace
