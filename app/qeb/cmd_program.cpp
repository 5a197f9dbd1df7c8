#include "app/qeb/cli.h"
#include "link/deviceevents.h"
#include "link/portbinding.h"
#include "link/portdevicewatch.h"
#include "link/programmingrun.h"
#include "link/programseries.h"
#include "link/recordingportlines.h"
#include "link/serialportlines.h"
#include "link/stopsignals.h"
#include "model/common.h"
#include "model/terminaltext.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <thread>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace qeb::cli {

namespace {

constexpr int kExitRunFailed = 1;
// How often the event loop looks whether the output is still read.
constexpr int kStopPollMs = 20;
constexpr int kBarWidth = 30;
constexpr int kHighestSpeed = 3;

// A reader that went away (`qeb program ... | head -1`) would end the process at the next write
// with the controller held; StopSignals has the write fail instead and the run is cut short.
// The status is the one a shell shows for a process that SIGPIPE ended.
#ifdef SIGPIPE
constexpr int kExitOutputClosed = 128 + SIGPIPE;
#else
constexpr int kExitOutputClosed = 1;
#endif

// stdout or stderr could not be written to.
bool outputFailed()
{
    return std::cout.fail() || std::cerr.fail();
}

// The most controllers one --repeat programs, as the desktop program's series.
constexpr int kMaxRepeat = kMaxSeriesControllers;

struct Options
{
    std::string file;
    std::string device;
    bool dryRun = false;
    bool realTime = false;
    int speed = 0;
    // Controllers one after another: 0 as many as the user connects, -1 for a single run.
    int repeat = -1;
    // With repeat: the next starts as soon as the adapter is plugged in again.
    bool onReplug = false;
};

// What a run reports besides its exit status.
struct RunReport
{
    Millis duration = 0; // on the run's clock: real time on a port, planned time in a dry run
};

bool stderrIsTerminal()
{
#ifdef Q_OS_UNIX
    return isatty(STDERR_FILENO) == 1;
#else
    return false;
#endif
}

bool stdoutIsTerminal()
{
#ifdef Q_OS_UNIX
    return isatty(STDOUT_FILENO) == 1;
#else
    return false;
#endif
}

// Prints a run's progress on stderr: on a terminal one bar redrawn in place with the line being
// transferred, otherwise a plain line for every step worth a line.
class ProgressPrinter final : public ProgrammingRunObserver
{
public:
    ProgressPrinter(const Lines &lines, bool terminal) : m_lines(lines), m_terminal(terminal) {}

    void progressChanged(const ProgressView &view) override
    {
        if (m_terminal)
            drawBar(view);
        else
            printLines(view);
    }

    void runFailed(const QString &message) override
    {
        m_failed = true;
        endBar();
        std::cerr << terminalSafe(withFullStop(message.toStdString())) << "\n";
    }

    bool failed() const { return m_failed; }
    bool onTerminal() const { return m_terminal; }

    // Takes the bar off its line, so that a text printed on the same terminal gets the line
    // to itself; showBar() draws it again below that text.
    void hideBar()
    {
        if (m_barShown)
            std::cerr << "\r\x1b[K" << std::flush;
    }
    void showBar()
    {
        if (m_barShown)
            std::cerr << m_bar << "\x1b[K" << std::flush;
    }

    // Ends the bar's line so that later messages start on their own.
    void endBar()
    {
        if (m_barShown)
            std::cerr << "\n";
        m_barShown = false;
        m_bar.clear();
    }

private:
    std::string lineText(int index) const
    {
        return "line " + std::to_string(index + 1) + "/" + std::to_string(m_lines.size()) + ": " +
               terminalSafe(m_lines[static_cast<std::size_t>(index)]);
    }

    void drawBar(const ProgressView &view)
    {
        if (view.state == RunState::Idle)
            return;
        const int filled = view.maximum > 0 ? view.position * kBarWidth / view.maximum : 0;
        std::string text = "\r[" + std::string(static_cast<std::size_t>(filled), '#') +
                           std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] ";
        if (view.state == RunState::Completed)
            text += view.headline.toStdString();
        else if (view.line < 0)
            text += "entering programming mode";
        else
            text += lineText(view.line);
        if (text != m_bar) {
            std::cerr << text << "\x1b[K" << std::flush;
            m_bar = text;
        }
        m_barShown = true;
        if (view.state == RunState::Completed)
            endBar();
    }

    void printLines(const ProgressView &view)
    {
        if (view.state == RunState::Running && !m_started) {
            m_started = true;
            std::cerr << "entering programming mode\n";
        }
        if (view.line >= 0 && view.line != m_printedLine) {
            m_printedLine = view.line;
            std::cerr << lineText(view.line) << "\n";
        }
        if (view.state == RunState::Completed && !m_completed) {
            m_completed = true;
            std::cerr << view.headline.toStdString() << "\n";
        }
    }

    const Lines &m_lines;
    bool m_terminal;
    bool m_failed = false;
    bool m_barShown = false;
    std::string m_bar; // what the bar shows now
    bool m_started = false;
    bool m_completed = false;
    int m_printedLine = -1;
};

// Parses the arguments; on a usage error returns the exit status.
std::optional<int> parse(const Args &args, Options &options)
{
    bool speedGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--port" || arg == "--speed") {
            if (i + 1 >= args.size())
                return usageError("program", "option '" + arg + "' needs a value");
            const std::string &value = args[++i];
            if (arg == "--port") {
                if (!options.device.empty())
                    return usageError("program", "--port given twice");
                if (value.empty())
                    return usageError("program", "--port needs a device");
                options.device = value;
            } else {
                const auto speed = parseInt(value);
                if (speedGiven || !speed || *speed < 0 || *speed > kHighestSpeed)
                    return usageError("program", "--speed takes one of 0, 1, 2, 3");
                speedGiven = true;
                options.speed = *speed;
            }
        } else if (arg == "--repeat") {
            if (options.repeat >= 0)
                return usageError("program", "--repeat given twice");
            options.repeat = 0;
            // The count is optional: a number right after it is one.
            if (i + 1 < args.size()) {
                if (const auto count = parseInt(args[i + 1])) {
                    if (*count < 1 || *count > kMaxRepeat)
                        return usageError("program", "--repeat takes a count from 1 to " +
                                                         std::to_string(kMaxRepeat));
                    options.repeat = *count;
                    ++i;
                }
            }
        } else if (arg == "--on-replug") {
            options.onReplug = true;
        } else if (arg == "--dry-run") {
            options.dryRun = true;
        } else if (arg == "--real-time" || arg == "--realtime") {
            options.realTime = true;
        } else if (const auto error = takeFileOperand("program", arg, options.file)) {
            return error;
        }
    }
    if (options.file.empty())
        return usageError("program", "missing FILE");
    if (options.dryRun == !options.device.empty())
        return usageError("program", "give either --port DEVICE or --dry-run");
    if (options.realTime && !options.dryRun)
        return usageError("program", "--real-time goes with --dry-run");
    if (options.onReplug && (options.repeat < 0 || options.dryRun))
        return usageError("program", "--on-replug goes with --repeat and --port");
    return std::nullopt;
}

// Reports a listing the run refuses to start with.
int refused(const Options &options, const StartResult &result)
{
    std::cerr << terminalSafe(options.file);
    if (result.line >= 0)
        std::cerr << ":" << result.line + 1;
    std::cerr << ": " << terminalSafe(result.message) << "\n";
    return kExitRunFailed;
}

// Enters lines through port in real time, showing the progress with printer; a stop signal
// cuts the run short. The port is open.
int runLive(const Options &options, const Lines &lines, PortLines &port, QtScheduler &clock,
            ProgressPrinter &printer, RunReport &report)
{
    ProgrammingRun run(port, clock);
    const Millis started = clock.now();
    run.setObserver(&printer);

    // Ctrl+C, kill, a terminal that hangs up and Ctrl+\: each cuts a run short as Cancel does.
    const StopSignals stopSignals;
    const StartResult result = run.start(lines, options.speed);
    if (!result.started()) {
        port.close();
        return refused(options, result);
    }
    int stoppedBy = 0;
    bool outputClosed = false;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, [&](int signal) {
        if (!run.isRunning())
            return;
        stoppedBy = signal;
        run.dismiss();
        QCoreApplication::exit();
    });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (run.isRunning() && outputFailed()) {
            outputClosed = true;
            run.dismiss();
        }
        if (!run.isRunning())
            QCoreApplication::exit();
    });
    watch.start(kStopPollMs);
    QCoreApplication::exec();
    report.duration = clock.now() - started;

    printer.endBar();
    const char *const cancelled =
        "Cancelled: S1 and S2 released, Reset pressed and released, port closed.\n";
    if (stoppedBy != 0) {
        if (!printer.failed())
            std::cerr << cancelled;
        return signalExitStatus(stoppedBy);
    }
    if (outputClosed) {
        // Where stdout was the one closed, stderr still tells.
        std::cerr << "Output closed. " << cancelled;
        return kExitOutputClosed;
    }
    switch (run.state()) {
    case RunState::Completed:
        return kExitOk;
    case RunState::EndedEarly:
        std::cerr << "The port was closed during the run.\n";
        return kExitRunFailed;
    default:
        return kExitRunFailed;
    }
}

// A recording port: the line changes go to stdout as they are made, on a virtual clock that
// runs the whole transfer at once, or in real time.
int dryRun(const Options &options, const Lines &lines, RunReport &report)
{
    VirtualScheduler virtualClock;
    QtScheduler realClock{nullptr, QtScheduler::Precision::SubMillisecond};
    const Scheduler &clock = options.realTime ? static_cast<const Scheduler &>(realClock)
                                              : static_cast<const Scheduler &>(virtualClock);
    RecordingPortLines port(clock);
    ProgressPrinter printer(lines, stderrIsTerminal());
    // With the bar and the changes on one terminal, each change gets a line of its own.
    const bool oneTerminal = options.realTime && printer.onTerminal() && stdoutIsTerminal();
    port.setListener([&printer, oneTerminal](const PortEvent &event) {
        if (oneTerminal)
            printer.hideBar();
        std::cout << event.at << "\t" << portEventText(event).toStdString() << "\n" << std::flush;
        if (oneTerminal)
            printer.showBar();
    });
    port.open(QString(), QString());
    if (options.realTime)
        return runLive(options, lines, port, realClock, printer, report);

    ProgrammingRun run(port, virtualClock);
    const StartResult result = run.start(lines, options.speed);
    if (!result.started())
        return refused(options, result);
    virtualClock.runUntil();
    report.duration = virtualClock.now();
    return run.state() == RunState::Completed ? kExitOk : kExitRunFailed;
}

int runOnPort(const Options &options, const Lines &lines, RunReport &report)
{
    QString device = QString::fromStdString(options.device);
    QString name = device;
    if (const QString failure = portEntryRangeFailure(device); !failure.isEmpty()) {
        std::cerr << withFullStop(failure.toStdString()) << "\n";
        return kExitUsage;
    }
    // COM1..COM9 is an entry of the desktop program's port selector, bound the same way; on
    // Windows it names the device itself.
    const int entryIndex = portEntryIndex(device);
    if (entryIndex >= 0 && platformPortNaming() == PortNaming::ByBinding) {
        const PortEntry entry = storedPortBinding(availableSerialDevices()).entry(entryIndex);
        if (entry.state == EntryState::Unplugged) {
            std::cerr << terminalSafe(withFullStop(
                             portEntryOpenFailure(entryIndex, entry).toStdString()))
                      << "\n";
            return kExitUsage;
        }
        name = portEntryName(entryIndex);
        device = entry.target;
    }
    SerialPortLines port;
    if (!port.openReleased(device, name)) {
        std::cerr << terminalSafe(withFullStop(port.errorText().toStdString())) << "\n";
        return kExitUsage;
    }
    QtScheduler clock{nullptr, QtScheduler::Precision::SubMillisecond};
    ProgressPrinter printer(lines, stderrIsTerminal());
    return runLive(options, lines, port, clock, printer, report);
}

int runOnce(const Options &options, const Lines &lines, RunReport &report)
{
    return options.dryRun ? dryRun(options, lines, report) : runOnPort(options, lines, report);
}

// Lines of standard input, read on a thread of their own so that the event loop goes on
// taking stop signals while nobody types. Lives until the process ends: a read that blocks
// cannot be called back. Lines typed ahead are kept: a script may feed them all at once.
class InputLines final : public QObject
{
    Q_OBJECT
public:
    InputLines()
    {
        std::thread([this] {
            std::string line;
            while (std::getline(std::cin, line))
                QMetaObject::invokeMethod(this, [this] { arrived(false); }, Qt::QueuedConnection);
            QMetaObject::invokeMethod(this, [this] { arrived(true); }, Qt::QueuedConnection);
        }).detach();
    }

    // Takes one line that came; false when none is there yet.
    bool take()
    {
        if (m_lines == 0)
            return false;
        --m_lines;
        return true;
    }
    bool ended() const { return m_ended; }

signals:
    void changed();

private:
    void arrived(bool end)
    {
        if (end)
            m_ended = true;
        else
            ++m_lines;
        emit changed();
    }

    // Only counted: what the lines say does not matter.
    long m_lines = 0;
    bool m_ended = false;
};

enum class Wait { Go, InputEnded, Stopped };

// Whether the adapter named as --port names it (an entry COM1..COM9 or a device) is there.
bool adapterPresent(const PortDeviceWatch &watch, const std::string &port)
{
    const QString name = QString::fromStdString(port);
    const int entry = portEntryIndex(name);
    if (entry >= 0 && platformPortNaming() == PortNaming::ByBinding)
        return watch.entry(entry).state == EntryState::Present;
    for (const SerialDevice &device : watch.devices())
        if (device.path == name || device.name == name)
            return true;
    return false;
}

// Says prompt and waits for Enter, or with replugPort also for that adapter to be pulled out
// and plugged in again; a stop signal (no port is open meanwhile) ends the wait too.
Wait waitForEnter(InputLines &input, const std::string &prompt, int &signal,
                  const std::string *replugPort = nullptr)
{
    // Caught before the prompt asks for anything, so no signal falls between the two.
    const StopSignals stopSignals;
    QtScheduler deviceClock;
    std::optional<PortDeviceWatch> watch;
    bool adapterGone = false;
    if (replugPort) {
        watch.emplace(availableSerialDevices, deviceClock, systemDeviceEvents());
        watch->setWatching(true);
    }
    std::cerr << prompt << std::flush;
    QEventLoop loop;
    std::optional<Wait> outcome;
    if (watch) {
        QObject::connect(&*watch, &PortDeviceWatch::changed, &loop, [&] {
            if (outcome)
                return;
            if (!adapterPresent(*watch, *replugPort)) {
                adapterGone = true;
            } else if (adapterGone) {
                outcome = Wait::Go;
                loop.exit();
            }
        });
    }
    const auto look = [&] {
        if (outcome)
            return;
        if (input.take())
            outcome = Wait::Go;
        else if (input.ended())
            outcome = Wait::InputEnded;
        if (outcome)
            loop.exit();
    };
    QObject::connect(&input, &InputLines::changed, &loop, look);
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &loop, [&](int received) {
        if (outcome)
            return;
        signal = received;
        outcome = Wait::Stopped;
        loop.exit();
    });
    look();
    if (!outcome)
        loop.exec();
    return *outcome;
}

std::string programmed(int count)
{
    return std::to_string(count) + (count == 1 ? " controller" : " controllers") +
           " programmed.\n";
}

std::string seconds(Millis ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(ms) / 1000.0);
    return text;
}

// The same transfer into one controller after another, Enter between them; a line on stderr
// for each. Stops at the first run that does not complete.
int runSeries(const Options &options, const Lines &lines)
{
    // Made once: the thread it reads on outlives every wait.
    static InputLines *input = new InputLines;
    const auto name = [&](int number) {
        std::string text = "controller " + std::to_string(number);
        if (options.repeat > 0)
            text += " of " + std::to_string(options.repeat);
        return text;
    };
    for (int number = 1;; ++number) {
        if (number > 1) {
            const std::string prompt =
                "Connect " + name(number) +
                (options.onReplug ? " (unplug and plug in the adapter) or press Enter"
                                  : " and press Enter") +
                (options.repeat > 0 ? "" : " (end of input ends the series)") + ".\n";
            int signal = 0;
            switch (waitForEnter(*input, prompt, signal,
                                 options.onReplug ? &options.device : nullptr)) {
            case Wait::Go:
                break;
            case Wait::Stopped:
                std::cerr << "Stopped before " << name(number) << ".\n";
                return signalExitStatus(signal);
            case Wait::InputEnded:
                if (options.repeat > 0) {
                    std::cerr << "Input ended before " << name(number) << ".\n";
                    return kExitRunFailed;
                }
                std::cerr << programmed(number - 1);
                return kExitOk;
            }
        }
        RunReport report;
        const int status = runOnce(options, lines, report);
        std::cerr << name(number) << ": "
                  << (status == kExitOk ? "done in " + seconds(report.duration) + " s" : "failed")
                  << "\n"
                  << std::flush;
        if (status != kExitOk)
            return status;
        if (number == (options.repeat > 0 ? options.repeat : kMaxRepeat)) {
            std::cerr << programmed(number);
            return kExitOk;
        }
    }
}

} // namespace

int runProgram(const Args &args)
{
    Options options;
    if (const auto status = parse(args, options))
        return *status;
    Lines lines;
    if (!readProgramOrReport(options.file, lines))
        return kExitUsage;
    if (options.repeat >= 0)
        return runSeries(options, lines);
    RunReport report;
    return runOnce(options, lines, report);
}

const Subcommand kProgram = {
    "program",
    "program FILE (--port DEVICE | --dry-run [--real-time]) [--speed 0-3] [--repeat [N] "
    "[--on-replug]]",
    "transfer a program into the controller through a serial port",
    "Enters FILE into the controller by pressing its buttons through the lines of a serial\n"
    "port: Reset is the transmit line held in the break state, S1 is DTR, S2 is RTS. No data\n"
    "is sent. Every line is checked before the first press.\n\n"
    "  --port DEVICE   the serial device the buttons are wired to: an entry COM1 to COM9\n"
    "                  as the desktop program binds it (see qeb ports), or a system name or\n"
    "                  path (/dev/ttyUSB0)\n"
    "  --dry-run       open no port; print the line changes on a virtual clock, one per line:\n"
    "                  milliseconds from the start, a tab, and \"Reset on\", \"Reset off\",\n"
    "                  \"S1 on\", \"S1 off\", \"S2 on\" or \"S2 off\"; the last line is the time,\n"
    "                  a tab and \"close\"\n"
    "  --real-time     with --dry-run: take the pauses in real time and print each change as\n"
    "                  it is made, with progress and stopping as on a port\n"
    "  --speed N       transfer speed: 0 modern PC (default), 1 mid Pentium (or virtual PC),\n"
    "                  2 early Pentium, 3 486'er; each step makes the pauses longer\n"
    "  --repeat [N]    a class set: the same transfer into N controllers (without N, as many\n"
    "                  as you connect, up to 9999), one after another; after each one a line\n"
    "                  on stderr gives its time, and the next starts on Enter (the end of the\n"
    "                  input ends an open series). With --dry-run every controller's line\n"
    "                  changes are printed as a single dry run prints them. The first run\n"
    "                  that fails stops the series with its exit status\n"
    "  --on-replug     with --repeat and --port: the next controller also starts as soon as\n"
    "                  the adapter is pulled out and plugged in again\n\n"
    "Progress goes to stderr: a bar on a terminal, plain lines otherwise. Ctrl+C, SIGTERM,\n"
    "SIGHUP (the terminal closed), Ctrl+\\ (SIGQUIT) and an output that nobody reads any more\n"
    "(SIGPIPE, as in 'qeb program ... | head -1') stop a run so that the controller is left\n"
    "reset, never in programming mode: S1 and S2 are released, then Reset is pressed and\n"
    "released, then the port is closed; the exit status is 128 plus the signal's number (130\n"
    "for Ctrl+C, 141 for the closed output).\n\n"
    "Exit status: 0 done, 1 a run error (a line that does not decode, a line change that\n"
    "fails), 2 usage error, unreadable file or port that cannot be opened.\n",
    runProgram};

} // namespace qeb::cli

#include "cmd_program.moc"
