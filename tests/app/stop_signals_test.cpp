// Both programs ended from outside in the middle of a programming run on a port: by a signal at
// a random moment and right after each of the run's line changes, and (the desktop program)
// by its X server going away. Every way ends with S1 and S2 released, Reset pressed and
// released and the port closed, then the exit; the port's hang-up-on-close is on while it is
// open (a process killed outright has the driver drop DTR and RTS) and as before afterwards.
//
// The port is a pseudo-terminal given modem lines by a preloaded library (ptymodem), which
// tells of every line change as it is made. The desktop program's run is started by a user
// of the test's own (the rundriver input plugin) clicking Start and Start Programing.

#include "tests/app/cli_support.h"
#include "tests/link/testcontroller.h"
#include "tests/support/x_desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

enum class Program { Desktop, Cli };

// The run's line changes in order, as the dry run of the same program lists them.
std::vector<std::string> plannedChanges()
{
    const qeb::test::CliResult dry = qeb::test::runQeb(
        {"program", qeb::test::testFile("program_fixtures", "wait.qeb"), "--dry-run"});
    std::vector<std::string> changes;
    std::istringstream lines(dry.out);
    for (std::string line; std::getline(lines, line);)
        changes.push_back(line.substr(line.find('\t') + 1));
    return changes;
}

// The clock the modem lines' log counts on.
long long monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool hangUpOnClose(int master)
{
    termios settings{};
    return ::tcgetattr(master, &settings) == 0 && (settings.c_cflag & HUPCL) != 0;
}

// What a program did with the port, and how it ended.
struct Outcome
{
    std::vector<std::string> changes; // the line changes and "close", in order
    std::vector<qeb::PortEvent> events;
    std::size_t runStart = 0;   // index of the run's first change
    std::size_t seenAtStop = 0; // changes read when the program was stopped
    bool stopped = false;       // the stop was made before the run ended
    bool hangUpDuring = false;  // hang-up-on-close while the port was open
    bool hangUpAfter = false;   // ... after the program ended
    int status = -1;
    std::string err;
    std::string failure; // the test's own trouble; empty when all went as planned
};

// One start of a program on a pseudo-terminal of its own with modem lines, stopped by stop()
// once `after` changes of the run were seen (0: at a random moment of the run).
class PortSession
{
public:
    PortSession(Program program, bool hangUpBefore, const QProcessEnvironment &base)
        : m_program(program), m_env(base)
    {
        char name[256] = {};
        int slave = -1;
        if (!m_home.isValid() || openpty(&m_master, &slave, name, nullptr, nullptr) != 0)
            return;
        termios settings{};
        ::tcgetattr(slave, &settings);
        settings.c_cflag = hangUpBefore ? (settings.c_cflag | HUPCL) : (settings.c_cflag & ~HUPCL);
        ::tcsetattr(slave, TCSANOW, &settings);
        ::close(slave);
        m_device = QString::fromLocal8Bit(name);
        m_ready = writeSettings();
    }
    ~PortSession()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_log >= 0)
            ::close(m_log);
        if (m_master >= 0)
            ::close(m_master);
    }
    PortSession(const PortSession &) = delete;
    PortSession &operator=(const PortSession &) = delete;

    Outcome run(std::size_t after, const std::function<void(pid_t)> &stop, unsigned seed)
    {
        Outcome outcome;
        if (!m_ready || !start()) {
            outcome.failure = "the program could not be started";
            return outcome;
        }
        // The port's opening releases Reset, S1 and S2; the run follows.
        outcome.runStart = 3;
        const auto begin = Clock::now();
        std::mt19937 random(seed);
        // Within the run, which lasts 2.88 s from its first change: counted from the moment
        // the change was made, so a test that reads late does not come after the run's end.
        const long long randomDelayMs = std::uniform_int_distribution<int>(0, 2000)(random);
        bool runSeen = false;
        while (!outcome.stopped) {
            const std::size_t runChanges = outcome.changes.size() > outcome.runStart
                                               ? outcome.changes.size() - outcome.runStart
                                               : 0;
            if (runChanges > 0 && !runSeen) {
                runSeen = true;
                // Seconds before the run's end, the port surely open.
                outcome.hangUpDuring = hangUpOnClose(m_master);
            }
            const bool due =
                after > 0 ? runChanges >= after
                          : runSeen && monotonicMs() >= m_times[outcome.runStart] + randomDelayMs;
            if (due) {
                outcome.seenAtStop = outcome.changes.size();
                stop(m_pid);
                outcome.stopped = true;
                break;
            }
            if (Clock::now() - begin > std::chrono::seconds(120)) {
                outcome.failure = "no run came";
                return outcome;
            }
            if (!readChanges(outcome, after > 0 ? 200 : 5))
                break; // the log ended: the program is gone
        }
        while (readChanges(outcome, 30000)) {
        }
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        outcome.status = status;
        outcome.hangUpAfter = hangUpOnClose(m_master);
        outcome.err = qeb::test::slurp(m_home.filePath("stderr"));
        for (const std::string &change : outcome.changes)
            outcome.events.push_back(parse(change));
        return outcome;
    }

private:
    bool writeSettings()
    {
        const QString config = m_home.filePath("config");
        if (!QDir().mkpath(config + "/QEBProgrammer"))
            return false;
        // COM1, which the binding gives the only device, for the desktop program.
        QFile settings(config + "/QEBProgrammer/QEBProgrammer.conf");
        if (!settings.open(QIODevice::WriteOnly))
            return false;
        settings.write("[General]\nCOMPort=0\n");
        settings.close();
        QFile list(m_home.filePath("devices.json"));
        if (!list.open(QIODevice::WriteOnly))
            return false;
        const QJsonObject device{{"name", QFileInfo(m_device).fileName()},
                                 {"path", m_device},
                                 {"description", "FT232R USB UART"},
                                 {"manufacturer", "FTDI"},
                                 {"serialNumber", "A1"},
                                 {"vendorId", 0x0403},
                                 {"productId", 0x6001},
                                 {"location", "1-1"}};
        list.write(QJsonDocument(QJsonArray{device}).toJson());
        return true;
    }

    bool start()
    {
        int log[2];
        if (pipe(log) != 0)
            return false;
        const QString wait = qeb::test::testFile("program_fixtures", "wait.qeb");
        std::vector<std::string> args;
        if (m_program == Program::Desktop)
            args = {QEB_DESKTOP, wait.toStdString()};
        else
            args = {QEB_CLI, "program", wait.toStdString(), "--port", m_device.toStdString()};

        QProcessEnvironment env = m_env;
        env.insert("HOME", m_home.path());
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        env.insert("QEB_SERIAL_DEVICE_LIST", m_home.filePath("devices.json"));
        env.insert("QEB_TEST_PTY_MODEM", m_device);
        env.insert("QEB_TEST_PTY_MODEM_LOG", QString::number(log[1]));
        env.insert("LD_PRELOAD", QEB_PTY_MODEM_LIBRARY);
        // The preloaded library comes before the sanitizer's runtime, which then must not
        // insist on being first.
        env.insert("ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0");
        env.insert("QT_PLUGIN_PATH", QEB_TEST_PLUGINS);
        env.insert("QT_QPA_GENERIC_PLUGINS", "qebrundriver");
        std::vector<std::string> environment;
        for (const QString &entry : env.toStringList())
            environment.push_back(entry.toStdString());
        std::vector<char *> argv;
        for (std::string &arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<char *> envp;
        for (std::string &entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        const std::string err = m_home.filePath("stderr").toStdString();

        m_pid = fork();
        if (m_pid == 0) {
            ::close(log[0]);
            const int out = ::open("/dev/null", O_WRONLY);
            const int errFile = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, STDOUT_FILENO);
            dup2(errFile, STDERR_FILENO);
            const int in = ::open("/dev/null", O_RDONLY);
            dup2(in, STDIN_FILENO);
            // A session of its own: no terminal of the test's sends it anything.
            setsid();
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        ::close(log[1]);
        m_log = log[0];
        return m_pid > 0;
    }

    // Reads the changes that came within timeoutMs; false once the log has ended.
    bool readChanges(Outcome &outcome, int timeoutMs)
    {
        pollfd fd = {m_log, POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) <= 0)
            return timeoutMs < 30000;
        char buffer[4096];
        const ssize_t n = ::read(m_log, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        m_pending.append(buffer, std::size_t(n));
        for (std::size_t end; (end = m_pending.find('\n')) != std::string::npos;) {
            const std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            outcome.changes.push_back(line.substr(line.find('\t') + 1));
            m_times.push_back(std::stoll(line.substr(0, line.find('\t'))));
        }
        return true;
    }

    qeb::PortEvent parse(const std::string &text) const
    {
        qeb::PortEvent event;
        if (text == "close") {
            event.kind = qeb::PortEvent::Kind::Close;
            return event;
        }
        const std::string name = text.substr(0, text.find(' '));
        event.line = name == "S1"   ? qeb::ButtonLine::S1
                     : name == "S2" ? qeb::ButtonLine::S2
                                    : qeb::ButtonLine::Reset;
        event.on = text.substr(text.find(' ') + 1) == "on";
        return event;
    }

    Program m_program;
    QProcessEnvironment m_env;
    QTemporaryDir m_home;
    int m_master = -1;
    QString m_device;
    bool m_ready = false;
    pid_t m_pid = -1;
    int m_log = -1;
    std::string m_pending;
    std::vector<long long> m_times;
};

// The changes of a run stopped from outside: the planned ones up to the stop, then the way out
// and nothing more; or, where the stop came after the run's end, the whole run.
void expectLeftReset(const Outcome &outcome, const std::vector<std::string> &planned,
                     const std::string &what)
{
    SCOPED_TRACE(what);
    ASSERT_EQ(outcome.failure, "") << outcome.err;
    ASSERT_TRUE(outcome.stopped) << outcome.err;
    EXPECT_TRUE(outcome.hangUpDuring) << "hang-up-on-close off while the port was open";
    const std::vector<std::string> &changes = outcome.changes;
    ASSERT_GE(changes.size(), outcome.runStart) << outcome.err;
    EXPECT_EQ(std::vector<std::string>(changes.begin(), changes.begin() + 3),
              (std::vector<std::string>{"Reset off", "S1 off", "S2 off"}));
    const std::vector<std::string> run(changes.begin() + std::ptrdiff_t(outcome.runStart),
                                       changes.end());
    if (run == planned) {
        // The run had ended (Reset pressed, the port closed) before the stop reached it.
        EXPECT_GE(outcome.seenAtStop, outcome.runStart + planned.size() - 2);
        return;
    }
    const std::vector<std::string> &tail = qeb::test::kCutShortTail;
    ASSERT_GE(run.size(), tail.size()) << outcome.err;
    const std::size_t cut = run.size() - tail.size();
    EXPECT_EQ(std::vector<std::string>(run.begin() + std::ptrdiff_t(cut), run.end()), tail)
        << outcome.err;
    ASSERT_LE(cut, planned.size());
    EXPECT_EQ(std::vector<std::string>(run.begin(), run.begin() + std::ptrdiff_t(cut)),
              std::vector<std::string>(planned.begin(), planned.begin() + std::ptrdiff_t(cut)));
    // What was seen before the stop was the run's own.
    EXPECT_GE(outcome.runStart + cut, outcome.seenAtStop);
    const std::vector<qeb::PortEvent> events(
        outcome.events.begin() + std::ptrdiff_t(outcome.runStart), outcome.events.end());
    for (std::size_t entry : qeb::test::replay(events, {0, 0, 0, 0, 0, 0, 0}).modeEntries)
        EXPECT_LT(entry, cut) << "programming mode entered after the stop";
}

struct SignalCase
{
    Program program;
    int signal;
    std::size_t after; // the run's changes seen before the signal; 0: a random moment
};

std::string describe(const SignalCase &c)
{
    return std::string(c.program == Program::Desktop ? "qeb-programmer" : "qeb program") +
           ", signal " + std::to_string(c.signal) +
           (c.after > 0 ? " after change " + std::to_string(c.after) : " at a random moment");
}

QProcessEnvironment offscreen()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "LD_PRELOAD"})
        env.remove(QString::fromLatin1(name));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

TEST(StopFromOutside, EverySignalLeavesTheControllerResetAndThePortClosed)
{
    const std::vector<std::string> planned = plannedChanges();
    ASSERT_EQ(planned.size(), 20u); // 19 line changes and the close

    // Each of the run's line changes followed by a signal, the four taking turns; every signal
    // at a random moment of the run, in both programs.
    std::vector<SignalCase> cases;
    for (std::size_t after = 1; after < planned.size(); ++after)
        cases.push_back({Program::Desktop, kSignals[after % std::size(kSignals)], after});
    for (int signal : kSignals) {
        cases.push_back({Program::Desktop, signal, 0});
        cases.push_back({Program::Cli, signal, 0});
    }
    cases.push_back({Program::Cli, SIGTERM, 2});
    cases.push_back({Program::Cli, SIGHUP, 5});

    const unsigned seed = std::random_device{}();
    std::cout << "random moments from seed " << seed << "\n";
    // A few at a time: the machine is shared, and each waits through a run of seconds.
    constexpr std::size_t kAtOnce = 4;
    for (std::size_t first = 0; first < cases.size(); first += kAtOnce) {
        std::vector<std::future<Outcome>> running;
        std::vector<bool> hangUpBefore;
        for (std::size_t i = first; i < std::min(cases.size(), first + kAtOnce); ++i) {
            const SignalCase c = cases[i];
            hangUpBefore.push_back(i % 2 == 0);
            running.push_back(std::async(std::launch::async, [c, i, seed] {
                PortSession session(c.program, i % 2 == 0, offscreen());
                return session.run(
                    c.after, [&c](pid_t pid) { ::kill(pid, c.signal); }, seed + unsigned(i));
            }));
        }
        for (std::size_t k = 0; k < running.size(); ++k) {
            const SignalCase &c = cases[first + k];
            const Outcome outcome = running[k].get();
            expectLeftReset(outcome, planned, describe(c));
            EXPECT_TRUE(WIFEXITED(outcome.status)) << describe(c) << "\n" << outcome.err;
            EXPECT_EQ(WEXITSTATUS(outcome.status), 128 + c.signal) << describe(c) << "\n"
                                                                   << outcome.err;
            EXPECT_EQ(outcome.hangUpAfter, hangUpBefore[k]) << describe(c);
        }
    }
}

// A series in the desktop program on the port, its user pressing Start for each controller.
QProcessEnvironment seriesOf(int count, int cancelAt = 0)
{
    QProcessEnvironment env = offscreen();
    env.insert("QEB_TEST_RUNDRIVER_SERIES", QString::number(count));
    if (cancelAt > 0)
        env.insert("QEB_TEST_RUNDRIVER_CANCEL_AT", QString::number(cancelAt));
    return env;
}

// The changes of `count` whole transfers, each opened with every line released.
std::vector<std::string> wholeTransfers(const std::vector<std::string> &planned, int count)
{
    std::vector<std::string> all;
    for (int i = 0; i < count; ++i) {
        all.insert(all.end(), {"Reset off", "S1 off", "S2 off"});
        all.insert(all.end(), planned.begin(), planned.end());
    }
    return all;
}

constexpr std::size_t kNever = 100000;

TEST(SeriesOnAPort, FiveControllersEachGetTheWholeTransfer)
{
    const std::vector<std::string> planned = plannedChanges();
    PortSession session(Program::Desktop, false, seriesOf(5));
    const Outcome outcome = session.run(kNever, [](pid_t) {}, 0);
    ASSERT_EQ(outcome.failure, "") << outcome.err;
    EXPECT_EQ(outcome.changes, wholeTransfers(planned, 5)) << outcome.err;
    EXPECT_NE(outcome.err.find("rundriver: series: All 5 controllers done"), std::string::npos)
        << outcome.err;
    for (int n = 1; n <= 5; ++n)
        EXPECT_NE(outcome.err.find("rundriver: row: " + std::to_string(n) + " OK"),
                  std::string::npos)
            << outcome.err;
    EXPECT_TRUE(WIFEXITED(outcome.status));
    EXPECT_EQ(WEXITSTATUS(outcome.status), 0) << outcome.err;
}

TEST(SeriesOnAPort, CancelDuringTheThirdLeavesItResetAndStopsTheSeries)
{
    const std::vector<std::string> planned = plannedChanges();
    PortSession session(Program::Desktop, false, seriesOf(5, 3));
    const Outcome outcome = session.run(kNever, [](pid_t) {}, 0);
    ASSERT_EQ(outcome.failure, "") << outcome.err;
    const std::vector<std::string> two = wholeTransfers(planned, 2);
    ASSERT_GT(outcome.changes.size(), two.size() + 3) << outcome.err;
    EXPECT_EQ(std::vector<std::string>(outcome.changes.begin(),
                                       outcome.changes.begin() + std::ptrdiff_t(two.size())),
              two);
    // The third: cut short the one way every run is, and nothing after it.
    const std::vector<std::string> &tail = qeb::test::kCutShortTail;
    ASSERT_GE(outcome.changes.size(), two.size() + 3 + tail.size());
    EXPECT_EQ(std::vector<std::string>(outcome.changes.end() - std::ptrdiff_t(tail.size()),
                                       outcome.changes.end()),
              tail)
        << outcome.err;
    EXPECT_LT(outcome.changes.size(), wholeTransfers(planned, 3).size());
    EXPECT_NE(outcome.err.find("rundriver: series: Series stopped at controller 3"),
              std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find("rundriver: row: 3 Cancelled"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find("controller 4 started"), std::string::npos);
}

TEST(SeriesOnAPort, AStopSignalDuringASeriesLeavesTheControllerReset)
{
    const std::vector<std::string> planned = plannedChanges();
    // The fourth controller's sixth change: in programming mode, S1 pressed.
    const std::size_t perTransfer = planned.size() + 3;
    PortSession session(Program::Desktop, false, seriesOf(5));
    Outcome outcome = session.run(3 * perTransfer + 6, [](pid_t pid) { ::kill(pid, SIGTERM); }, 0);
    ASSERT_EQ(outcome.failure, "") << outcome.err;
    const std::vector<std::string> three = wholeTransfers(planned, 3);
    ASSERT_GT(outcome.changes.size(), three.size());
    EXPECT_EQ(std::vector<std::string>(outcome.changes.begin(),
                                       outcome.changes.begin() + std::ptrdiff_t(three.size())),
              three);
    // The fourth judged as a single run stopped from outside.
    outcome.changes.erase(outcome.changes.begin(),
                          outcome.changes.begin() + std::ptrdiff_t(three.size()));
    outcome.events.erase(outcome.events.begin(),
                         outcome.events.begin() + std::ptrdiff_t(three.size()));
    outcome.seenAtStop -= three.size();
    expectLeftReset(outcome, planned, "SIGTERM in the fourth controller of a series");
    EXPECT_TRUE(WIFEXITED(outcome.status));
    EXPECT_EQ(WEXITSTATUS(outcome.status), 128 + SIGTERM) << outcome.err;
}

TEST(StopFromOutside, TheXServerGoingAwayLeavesTheControllerResetAndThePortClosed)
{
    const std::vector<std::string> planned = plannedChanges();
    // In programming mode waiting for the first nibble, and with S1 held.
    for (std::size_t after : {std::size_t(4), std::size_t(5)}) {
        const auto desktop = qeb::test::XDesktop::start(QSize(1024, 768));
        if (!desktop)
            GTEST_SKIP() << qeb::test::XDesktop::why().toStdString();
        QProcessEnvironment env = desktop->env();
        env.remove("LD_PRELOAD");
        env.insert("QT_QPA_PLATFORM", "xcb");
        PortSession session(Program::Desktop, false, env);
        const Outcome outcome = session.run(
            after, [&desktop](pid_t) { desktop->killServer(); }, 0);
        expectLeftReset(outcome, planned, "X server gone after change " + std::to_string(after));
        EXPECT_NE(outcome.err.find("The X11 connection broke"), std::string::npos) << outcome.err;
        EXPECT_TRUE(WIFEXITED(outcome.status));
        EXPECT_EQ(WEXITSTATUS(outcome.status), 1);
        EXPECT_FALSE(outcome.hangUpAfter);
    }
}

} // namespace
