// `qeb program` as a user runs it: fixture programs, options, output and exit status.

#include "tests/app/cli_support.h"
#include "tests/link/testcontroller.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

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

// Repeated dry runs: each controller's changes as a single dry run prints them, one line per
// controller on stderr, Enter between them; input that ends first ends the series.
TEST(QebProgram, RepeatDryRunsOneControllerAfterAnother)
{
    const QString wait = program("wait.qeb");
    const std::string single = qebProgram({wait, "--dry-run"}).out;
    const struct
    {
        QStringList repeat;
        QByteArray input;
        int status;
        int controllers;
        const char *lastLine;
    } cases[] = {
        {{"--repeat", "3"}, "\n\n", 0, 3, "3 controllers programmed."},
        // Lines typed ahead are kept, what they say does not matter.
        {{"--repeat", "2"}, "go\nmore\n", 0, 2, "2 controllers programmed."},
        {{"--repeat", "3"}, "\n", 1, 2, "Input ended before controller 3 of 3."},
        // Without a count the end of the input ends the series.
        {{"--repeat"}, "\n", 0, 2, "2 controllers programmed."},
        {{"--repeat"}, "", 0, 1, "1 controller programmed."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.repeat.join(' ').toStdString() + " input " + c.input.toStdString());
        QProcess process;
        process.start(QStringLiteral(QEB_CLI), QStringList{"program", wait, "--dry-run"} + c.repeat);
        process.write(c.input);
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), c.status);
        std::string expected;
        for (int i = 0; i < c.controllers; ++i)
            expected += single;
        EXPECT_EQ(process.readAllStandardOutput().toStdString(), expected);
        const QStringList err =
            QString::fromUtf8(process.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(err.isEmpty());
        EXPECT_EQ(err.last(), c.lastLine);
        const QString of = c.repeat.size() > 1 ? " of " + c.repeat[1] : QString();
        EXPECT_EQ(err.first(), "controller 1" + of + ": done in 2.9 s");
        EXPECT_EQ(err.filter("done in").size(), c.controllers);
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
        {{wait, "--port", "/dev/ttyUSB0", "--real-time"},
         2,
         "qeb program: --real-time goes with --dry-run (see 'qeb program --help')\n"},
        // The spelling of qeb sim's older option is taken too.
        {{wait, "--port", "/dev/ttyUSB0", "--realtime"},
         2,
         "qeb program: --real-time goes with --dry-run (see 'qeb program --help')\n"},
        {{wait, "--dry-run", "--fast"},
         2,
         "qeb program: unknown option '--fast' (see 'qeb program --help')\n"},
        {{wait, "--dry-run", "--repeat", "0"},
         2,
         "qeb program: --repeat takes a count from 1 to 9999 (see 'qeb program --help')\n"},
        {{wait, "--dry-run", "--repeat", "10000"},
         2,
         "qeb program: --repeat takes a count from 1 to 9999 (see 'qeb program --help')\n"},
        {{wait, "--dry-run", "--repeat", "--on-replug"},
         2,
         "qeb program: --on-replug goes with --repeat and --port (see 'qeb program --help')\n"},
        {{wait, "--port", "/dev/ttyUSB0", "--on-replug"},
         2,
         "qeb program: --on-replug goes with --repeat and --port (see 'qeb program --help')\n"},
        {{wait, "--dry-run", "--repeat", "2", "--repeat"},
         2,
         "qeb program: --repeat given twice (see 'qeb program --help')\n"},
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
             ": not a serial port; the terminal has no modem lines.\n"},
    };
    for (const auto &c : cases) {
        const Result run = qebProgram(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.join(' ').toStdString();
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    ::close(master);
}

// qeb started from a shell on a pseudo-terminal: stderr is the terminal (or a pipe of its own),
// stdout a pipe read as the lines come. The terminal is the session's controlling one, so
// Ctrl+C typed on it and its hanging up send the signals the kernel sends for them.
class TerminalSession
{
public:
    explicit TerminalSession(const std::vector<std::string> &args, bool stderrToPipe = false)
    {
        int out[2];
        int err[2] = {-1, -1};
        if (pipe(out) != 0 || (stderrToPipe && pipe(err) != 0))
            return;
        std::vector<std::string> all = {QEB_CLI};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (std::string &arg : all)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        m_pid = forkpty(&m_master, nullptr, nullptr, nullptr);
        if (m_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            if (stderrToPipe) {
                dup2(err[1], STDERR_FILENO);
                ::close(err[0]);
                ::close(err[1]);
            }
            execv(argv[0], argv.data());
            _exit(127);
        }
        ::close(out[1]);
        m_out = out[0];
        if (stderrToPipe) {
            ::close(err[1]);
            m_err = err[0];
        }
    }
    ~TerminalSession()
    {
        if (m_pid > 0 && m_status < 0) {
            ::kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        hangUp();
        closeOut();
        closeErr();
    }
    TerminalSession(const TerminalSession &) = delete;
    TerminalSession &operator=(const TerminalSession &) = delete;

    bool started() const { return m_pid > 0 && m_out >= 0; }
    pid_t pid() const { return m_pid; }

    // The next line on stdout, false at its end or after timeoutMs. The terminal is read
    // meanwhile, so the progress shown there never fills it up.
    bool readLine(std::string &line, int timeoutMs = 10000)
    {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const auto end = m_stdout.find('\n');
            if (end != std::string::npos) {
                line = m_stdout.substr(0, end);
                m_stdout.erase(0, end + 1);
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !pump(static_cast<int>(left.count())))
                return false;
        }
    }
    // Types on the terminal.
    void type(const char *text) { ASSERT_GT(::write(m_master, text, strlen(text)), 0); }
    // Closes the terminal as a closed window or a lost connection does.
    void hangUp()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }
    // Goes away as a reader of stdout or of stderr does: the next write there fails.
    void closeOut()
    {
        if (m_out >= 0)
            ::close(m_out);
        m_out = -1;
    }
    void closeErr()
    {
        if (m_err >= 0)
            ::close(m_err);
        m_err = -1;
    }
    // Waits for the end; the rest of stdout and the terminal are read meanwhile.
    int finish(std::string &rest)
    {
        while (pump(10000)) {
        }
        rest = m_stdout;
        waitpid(m_pid, &m_status, 0);
        return m_status;
    }
    const std::string &terminal() const { return m_terminal; }

private:
    // Reads what is there; false once stdout has ended or nothing came in time.
    bool pump(int timeoutMs)
    {
        // A closed descriptor is negative, which poll() passes over.
        pollfd fds[2] = {{m_out, POLLIN, 0}, {m_master, POLLIN, 0}};
        if (poll(fds, 2, timeoutMs) <= 0)
            return false;
        char buffer[4096];
        if (m_master >= 0 && (fds[1].revents & (POLLIN | POLLHUP))) {
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0)
                m_terminal.append(buffer, static_cast<std::size_t>(n));
        }
        if (m_out < 0) {
            // Without stdout the end shows as the terminal's.
            return m_master >= 0 && !(fds[1].revents & (POLLHUP | POLLERR)) &&
                   (fds[1].revents & POLLIN);
        }
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            const ssize_t n = ::read(m_out, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            m_stdout.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }

    pid_t m_pid = -1;
    int m_master = -1;
    int m_out = -1;
    int m_err = -1;
    int m_status = -1;
    std::string m_stdout;
    std::string m_terminal;
};

// "1570\tS2 off" as a port event.
qeb::PortEvent parseEvent(const std::string &line)
{
    qeb::PortEvent event;
    const auto tab = line.find('\t');
    event.at = std::stoll(line.substr(0, tab));
    const std::string text = line.substr(tab + 1);
    if (text == "close") {
        event.kind = qeb::PortEvent::Kind::Close;
        return event;
    }
    const auto blank = text.find(' ');
    const std::string name = text.substr(0, blank);
    event.line = name == "S1"   ? qeb::ButtonLine::S1
                 : name == "S2" ? qeb::ButtonLine::S2
                                : qeb::ButtonLine::Reset;
    event.on = text.substr(blank + 1) == "on";
    return event;
}

enum class Stop { CtrlC, Term, HangUp, Quit, StderrClosed, StdoutClosed };

struct SignalCase
{
    Stop stop;
    int signal;
    std::size_t after; // line changes seen before the signal
};

// The real-time dry run goes the way of a run on a port, with the line changes shown as they
// are made: a pseudo-terminal cannot switch DTR and RTS, so no device shows them.
TEST(QebProgram, StopSignalsLeaveTheControllerResetNeverInProgrammingMode)
{
    const std::string file = program("wait.qeb").toStdString();
    const Result dry = qebProgram({program("wait.qeb"), "--dry-run", "--speed", "3"});
    std::vector<std::string> planned;
    std::istringstream plan(dry.out);
    for (std::string line; std::getline(plan, line);)
        planned.push_back(line.substr(line.find('\t') + 1));

    // After 1: Reset held; 2: Reset and S2 held; 3: programming mode, S2 held; 4: the wait
    // before the first nibble; 5: S1 held. A reader that goes away is SIGPIPE's case: the
    // signal is ignored and the failed write stops the run (stderr is written at the next
    // line, stdout at the next change).
    const SignalCase cases[] = {
        {Stop::CtrlC, SIGINT, 1},         {Stop::CtrlC, SIGINT, 2},
        {Stop::CtrlC, SIGINT, 3},         {Stop::CtrlC, SIGINT, 4},
        {Stop::CtrlC, SIGINT, 5},         {Stop::Term, SIGTERM, 2},
        {Stop::Term, SIGTERM, 3},         {Stop::HangUp, SIGHUP, 3},
        {Stop::Quit, SIGQUIT, 2},         {Stop::Quit, SIGQUIT, 5},
        {Stop::StderrClosed, SIGPIPE, 3}, {Stop::StdoutClosed, SIGPIPE, 2},
    };
    for (const SignalCase &c : cases) {
        SCOPED_TRACE("signal " + std::to_string(c.signal) + " after " + std::to_string(c.after));
        TerminalSession session({"program", file, "--dry-run", "--real-time", "--speed", "3"},
                                c.stop == Stop::StderrClosed);
        ASSERT_TRUE(session.started());
        std::vector<qeb::PortEvent> events;
        std::string line;
        while (events.size() < c.after && session.readLine(line))
            events.push_back(parseEvent(line));
        ASSERT_EQ(events.size(), c.after);
        switch (c.stop) {
        case Stop::CtrlC:
            session.type("\x03");
            break;
        case Stop::Term:
            ::kill(session.pid(), SIGTERM);
            break;
        case Stop::HangUp:
            session.hangUp();
            break;
        case Stop::Quit:
            session.type("\x1c");
            break;
        case Stop::StderrClosed:
            session.closeErr();
            break;
        case Stop::StdoutClosed:
            session.closeOut();
            break;
        }
        std::string rest;
        const int status = session.finish(rest);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
        if (c.stop == Stop::StdoutClosed) {
            // The way out went to the closed stdout; the terminal tells.
            EXPECT_NE(session.terminal().find("Output closed. Cancelled: S1 and S2 released, "
                                              "Reset pressed and released, port closed."),
                      std::string::npos)
                << session.terminal();
            continue;
        }
        std::istringstream tail(rest);
        while (std::getline(tail, line))
            events.push_back(parseEvent(line));

        // The run's own changes up to the signal, then the way out and nothing more.
        const std::vector<std::string> &out = qeb::test::kCutShortTail;
        ASSERT_GE(events.size(), c.after + out.size());
        const std::size_t cut = events.size() - out.size();
        std::vector<std::string> texts;
        for (const qeb::PortEvent &event : events)
            texts.push_back(qeb::portEventText(event).toStdString());
        EXPECT_EQ(std::vector<std::string>(texts.begin() + cut, texts.end()), out);
        EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + cut),
                  std::vector<std::string>(planned.begin(), planned.begin() + cut));
        for (std::size_t entry :
             qeb::test::replay(events, {320, 500, 750, 100, 200, 600, 1800}).modeEntries)
            EXPECT_LT(entry, cut) << "programming mode entered after the signal";
        if (c.stop != Stop::HangUp && c.stop != Stop::StderrClosed) {
            EXPECT_NE(session.terminal().find("Cancelled: S1 and S2 released, Reset pressed and "
                                              "released, port closed."),
                      std::string::npos)
                << session.terminal();
        }
    }
}

// The lines a terminal shows for what was written to it: a carriage return goes back to the
// line's start, ESC [ K clears the rest of the line, other characters overwrite.
std::vector<std::string> screenLines(const std::string &written)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t cursor = 0;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const char c = written[i];
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
            cursor = 0;
        } else if (c == '\r') {
            cursor = 0;
        } else if (written.compare(i, 3, "\x1b[K") == 0) {
            line.resize(cursor);
            i += 2;
        } else {
            if (cursor < line.size())
                line[cursor] = c;
            else
                line.push_back(c);
            ++cursor;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Run from a terminal as it stands, with the changes and the bar on the one screen: every
// change gets a line of its own, the bar stays below them.
TEST(QebProgram, OnOneTerminalTheChangesAndTheBarKeepApart)
{
    const QString file = program("wait.qeb");
    const Result dry = qebProgram({file, "--dry-run"});
    ASSERT_EQ(dry.status, 0);
    std::vector<std::string> planned;
    std::istringstream plan(dry.out);
    for (std::string line; std::getline(plan, line);)
        planned.push_back(line.substr(line.find('\t') + 1));

    std::vector<std::string> all = {QEB_CLI, "program", file.toStdString(), "--dry-run",
                                    "--real-time"};
    std::vector<char *> argv;
    for (std::string &arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    std::string written;
    char buffer[4096];
    for (;;) {
        pollfd fd = {master, POLLIN, 0};
        if (poll(&fd, 1, 20000) <= 0)
            break;
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        written.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(master);
    int status = -1;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // "1570\tS2 off": the time, a tab and one of the texts a change has, nothing more.
    const auto isChange = [](const std::string &line) {
        const auto tab = line.find('\t');
        const std::string text = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        return tab > 0 && line.find_first_not_of("0123456789") == tab &&
               (text == "close" || text == "Reset on" || text == "Reset off" || text == "S1 on" ||
                text == "S1 off" || text == "S2 on" || text == "S2 off");
    };
    // "[#####.....] line 1/1: ...": the bar of thirty places, then what it tells.
    const auto isBar = [](const std::string &line) {
        return line.size() > 33 && line[0] == '[' && line.compare(31, 2, "] ") == 0 &&
               line.find_first_not_of("#.", 1) == 31 && line.find('\t') == std::string::npos;
    };
    std::vector<std::string> changes;
    bool barSeen = false;
    for (const std::string &line : screenLines(written)) {
        if (isChange(line))
            changes.push_back(line.substr(line.find('\t') + 1));
        else if (isBar(line))
            barSeen = true;
        else
            ADD_FAILURE() << "a line neither a change nor the bar: \"" << line << "\"";
    }
    EXPECT_TRUE(barSeen) << written;
    EXPECT_EQ(changes, planned);
}

// Needs a serial device whose DTR and RTS can be switched, named by QEB_TEST_SERIAL_PORT.
TEST(QebProgram, CtrlCLeavesTheControllerResetAndExitsWith130)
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
              "Cancelled: S1 and S2 released, Reset pressed and released, port closed.\n");
}

} // namespace
