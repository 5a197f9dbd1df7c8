// `qeb program --repeat` on a port: a pseudo-terminal given modem lines by the preloaded
// ptymodem library. Every controller gets the whole transfer with the port opened and closed
// around it, the next one only after Enter; a stop signal while the series waits ends it with
// nothing pressed.

#include "tests/app/cli_support.h"

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The planned changes of one transfer of the fixture, as a dry run lists them.
std::vector<std::string> transfer()
{
    // The expected changes come from the program's own dry run, so a change to wait.qeb needs no
    // second list here.
    const qeb::test::CliResult dry = qeb::test::runQeb(
        {"program", qeb::test::testFile("program_fixtures", "wait.qeb"), "--dry-run"});
    // Opening the port releases every line first.
    std::vector<std::string> changes = {"Reset off", "S1 off", "S2 off"};
    // Only the part after the first tab is kept. A line without a tab stays whole, because npos +
    // 1 wraps round to 0.
    std::istringstream lines(dry.out);
    for (std::string line; std::getline(lines, line);)
        changes.push_back(line.substr(line.find('\t') + 1));
    return changes;
}

// qeb program --repeat on a pseudo-terminal of its own: its stdin and stderr are pipes of the
// test, the modem lines' log a third.
class RepeatSession
{
public:
    explicit RepeatSession(const std::vector<std::string> &repeat) { ok = start(repeat); }
    ~RepeatSession()
    {
        // m_pid is positive only while the child has not been waited for. finish() sets it to -1,
        // so a number the system may have given to another process is not killed here.
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        // A descriptor still at -1 was never stored, as when start() gave up early.
        for (int fd : {m_in, m_err, m_log, m_master})
            if (fd >= 0)
                ::close(fd);
    }

    bool started() const { return ok && m_pid > 0; }

    // The made-up device list the program watches: the pseudo-terminal as an adapter, or none.
    bool setPlugged(bool plugged)
    {
        // This must stay the path that start() passes in QEB_SERIAL_DEVICE_LIST.
        const QString list = m_home.filePath("devices.json");
        QFile file(list + ".new");
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(plugged ? "[{\"name\": \"" + QFileInfo(m_device).fileName().toUtf8() +
                                 "\", \"path\": \"" + m_device.toUtf8() +
                                 "\", \"description\": \"FT232R USB UART\"}]"
                           : "[]");
        file.close();
        // Whole at once: the program never reads half a list.
        return ::rename(QFile::encodeName(list + ".new").constData(),
                        QFile::encodeName(list).constData()) == 0;
    }

private:
    // Builds everything the child needs before the fork, so that between fork and execve the child
    // makes only plain system calls.
    bool start(const std::vector<std::string> &repeat)
    {
        char name[256] = {};
        int slave = -1;
        // Only the slave's name is needed, so its descriptor is closed again. The master stays
        // open for the whole session, which keeps the pseudo-terminal in existence for the program
        // to open and reopen.
        if (!m_home.isValid() || openpty(&m_master, &slave, name, nullptr, nullptr) != 0)
            return false;
        ::close(slave);
        m_device = QString::fromLocal8Bit(name);
        // The list has to be there before the program starts and looks for its adapter.
        if (!setPlugged(true))
            return false;
        int in[2], errPipe[2], log[2];
        if (pipe(in) != 0 || pipe(errPipe) != 0 || pipe(log) != 0)
            return false;
        std::vector<std::string> args = {
            QEB_CLI, "program", qeb::test::testFile("program_fixtures", "wait.qeb").toStdString(),
            "--port", name};
        args.insert(args.end(), repeat.begin(), repeat.end());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", m_home.path());
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        env.insert("QEB_TEST_PTY_MODEM", m_device);
        env.insert("QEB_SERIAL_DEVICE_LIST", m_home.filePath("devices.json"));
        // The library gets the log's write end as a bare descriptor number. That works because
        // pipe() sets no close-on-exec flag and the child closes log[0] but not log[1].
        env.insert("QEB_TEST_PTY_MODEM_LOG", QString::number(log[1]));
        env.insert("LD_PRELOAD", QEB_PTY_MODEM_LIBRARY);
        env.insert("ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0");
        std::vector<std::string> environment;
        for (const QString &entry : env.toStringList())
            environment.push_back(entry.toStdString());
        // These arrays point into the strings of args and environment, so neither vector may
        // change between here and execve.
        std::vector<char *> argv, envp;
        for (std::string &arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        for (std::string &entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        m_pid = fork();
        if (m_pid == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(errPipe[1], STDERR_FILENO);
            const int out = ::open("/dev/null", O_WRONLY);
            dup2(out, STDOUT_FILENO);
            ::close(in[1]);
            ::close(errPipe[0]);
            ::close(log[0]);
            // In a session of its own the child has no controlling terminal, so signals from the
            // test's terminal do not reach it.
            setsid();
            execve(argv[0], argv.data(), envp.data());
            // Reached only when execve fails. _exit skips the exit handlers and buffered output
            // that the child copied from the test process.
            _exit(127);
        }
        ::close(in[0]);
        ::close(errPipe[1]);
        ::close(log[1]);
        // The parent has just closed its copies of the child's ends. With a write end left open
        // here, stderr and the log would never reach their end and finish() would hang.
        m_in = in[1];
        m_err = errPipe[0];
        m_log = log[0];
        return m_pid > 0;
    }

public:
    // Reads stderr and the log until stderr has a line containing text; false on a time-out
    // or the end of stderr.
    bool waitFor(const std::string &text, int seconds = 60)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            // err is never emptied, so text that arrived before this call matches at once. Wait
            // for wording that has not appeared yet, such as a prompt with its controller number.
            if (err.find(text) != std::string::npos)
                return true;
            pollfd fds[2] = {{m_err, POLLIN, 0}, {m_log, POLLIN, 0}};
            // Nothing came within a second, or poll was interrupted: go round again and check the
            // deadline. A call can therefore overrun its time by about a second.
            if (poll(fds, 2, 1000) <= 0)
                continue;
            // A hang-up can still leave unread data in the pipe, so the end is taken from the read
            // and not from POLLHUP.
            if ((fds[0].revents & (POLLIN | POLLHUP)) && !readInto(m_err, err))
                return err.find(text) != std::string::npos;
            if (fds[1].revents & (POLLIN | POLLHUP))
                readLog();
        }
        return false;
    }

    // The negation before the void cast silences GCC's unused-result warning, which a cast alone
    // does not.
    void type(const char *text) { (void)!::write(m_in, text, std::strlen(text)); }
    // Only valid before finish(): with m_pid at -1, kill would address every process the test may
    // signal.
    void signal(int number) { ::kill(m_pid, number); }

    // Reads all that is left and the exit status.
    int finish()
    {
        // Both pipes are drained before waitpid, as a child blocked on a full pipe would never
        // exit. Its stdin is still open, so call this only after the last Enter or a signal, or a
        // waiting program keeps it blocked.
        while (readInto(m_err, err)) {
        }
        while (readLog()) {
        }
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return status;
    }

    std::string err;
    std::vector<std::string> changes;

private:
    static bool readInto(int fd, std::string &into)
    {
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // The end of the pipe and a read error are both reported as the end.
        if (n <= 0)
            return false;
        into.append(buffer, std::size_t(n));
        return true;
    }
    bool readLog()
    {
        if (!readInto(m_log, m_pending))
            return false;
        // A read may stop in the middle of a line. From "120\tS1 on\n135\tS1" this loop stores "S1
        // on" and leaves "135\tS1" in m_pending for the next read to complete.
        for (std::size_t end; (end = m_pending.find('\n')) != std::string::npos;) {
            const std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            changes.push_back(line.substr(line.find('\t') + 1));
        }
        return true;
    }

    QTemporaryDir m_home;
    QString m_device;
    bool ok = false;
    int m_master = -1;
    pid_t m_pid = -1;
    int m_in = -1, m_err = -1, m_log = -1;
    std::string m_pending;
};

std::vector<std::string> times(const std::vector<std::string> &changes, int count)
{
    std::vector<std::string> all;
    for (int i = 0; i < count; ++i)
        all.insert(all.end(), changes.begin(), changes.end());
    return all;
}

TEST(QebProgramRepeat, EachControllerGetsTheWholeTransferAndTheNextWaitsForEnter)
{
    const std::vector<std::string> one = transfer();
    RepeatSession session({"--repeat", "3"});
    ASSERT_TRUE(session.started());
    // At the prompt for controller 2 one transfer is expected in the log, at the prompt for 3 two.
    // The third is checked after finish().
    for (int next = 2; next <= 3; ++next) {
        const std::string prompt = "Connect controller " + std::to_string(next) + " of 3";
        ASSERT_TRUE(session.waitFor(prompt)) << session.err;
        // Nothing is pressed while the series waits: the port is closed after each.
        EXPECT_EQ(session.changes, times(one, next - 1)) << session.err;
        session.type("\n");
    }
    const int status = session.finish();
    ASSERT_TRUE(WIFEXITED(status)) << session.err;
    EXPECT_EQ(WEXITSTATUS(status), 0) << session.err;
    EXPECT_EQ(session.changes, times(one, 3));
    for (int n = 1; n <= 3; ++n)
        EXPECT_NE(session.err.find("controller " + std::to_string(n) + " of 3: done in "),
                  std::string::npos)
            << session.err;
    EXPECT_NE(session.err.find("3 controllers programmed."), std::string::npos);
}

TEST(QebProgramRepeat, AStopSignalWhileTheSeriesWaitsEndsItWithNothingPressed)
{
    const std::vector<std::string> one = transfer();
    // Each signal gets a fresh program. The expected statuses are 128 plus the number: 143 for
    // SIGTERM, 130 for SIGINT and 129 for SIGHUP.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        RepeatSession session({"--repeat"});
        ASSERT_TRUE(session.started());
        ASSERT_TRUE(session.waitFor("Connect controller 2 and press Enter")) << session.err;
        session.signal(signal);
        const int status = session.finish();
        ASSERT_TRUE(WIFEXITED(status)) << session.err;
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        EXPECT_EQ(session.changes, one) << "no line changes after the first transfer's close";
        EXPECT_NE(session.err.find("Stopped before controller 2."), std::string::npos)
            << session.err;
    }
}

TEST(QebProgramRepeat, WithOnReplugThePluggedInAdapterStartsTheNext)
{
    const std::vector<std::string> one = transfer();
    RepeatSession session({"--repeat", "2", "--on-replug"});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor("Connect controller 2 of 2 (unplug and plug in the adapter)"))
        << session.err;
    // Re-clipping to the next controller: the adapter goes, and nothing starts meanwhile.
    ASSERT_TRUE(session.setPlugged(false));
    // Passes only by using up the full 8 seconds. Meanwhile waitFor goes on reading the log, so
    // the next check would see a transfer that had started.
    EXPECT_FALSE(session.waitFor("controller 2 of 2: done", 8));
    EXPECT_EQ(session.changes, one);
    // No Enter is typed in this test; the adapter's return to the list is the only cue for the
    // second transfer.
    ASSERT_TRUE(session.setPlugged(true));
    ASSERT_TRUE(session.waitFor("2 controllers programmed.")) << session.err;
    const int status = session.finish();
    ASSERT_TRUE(WIFEXITED(status)) << session.err;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(session.changes, times(one, 2));
}

} // namespace
