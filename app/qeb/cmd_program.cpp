#include "app/qeb/cli.h"
#include "link/portbinding.h"
#include "link/programmingrun.h"
#include "link/recordingportlines.h"
#include "link/serialportlines.h"
#include "model/common.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace qeb::cli {

namespace {

constexpr int kExitRunFailed = 1;
// What a shell reports for a process ended by Ctrl+C.
constexpr int kExitInterrupted = 130;
// How often the event loop looks whether Ctrl+C was pressed.
constexpr int kInterruptPollMs = 20;
constexpr int kBarWidth = 30;
constexpr int kHighestSpeed = 3;

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void onInterrupt(int)
{
    g_interrupted = 1;
}

struct Options
{
    std::string file;
    std::string device;
    bool dryRun = false;
    int speed = 0;
};

bool stderrIsTerminal()
{
#ifdef Q_OS_UNIX
    return isatty(STDERR_FILENO) == 1;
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
        endBar();
        std::cerr << withFullStop(message.toStdString()) << "\n";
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
               m_lines[static_cast<std::size_t>(index)];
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
        } else if (arg == "--dry-run") {
            options.dryRun = true;
        } else if (const auto error = takeFileOperand("program", arg, options.file)) {
            return error;
        }
    }
    if (options.file.empty())
        return usageError("program", "missing FILE");
    if (options.dryRun == !options.device.empty())
        return usageError("program", "give either --port DEVICE or --dry-run");
    return std::nullopt;
}

// Reports a listing the run refuses to start with.
int refused(const Options &options, const StartResult &result)
{
    std::cerr << options.file;
    if (result.line >= 0)
        std::cerr << ":" << result.line + 1;
    std::cerr << ": " << result.message.toStdString() << "\n";
    return kExitRunFailed;
}

int dryRun(const Options &options, const Lines &lines)
{
    VirtualScheduler clock;
    RecordingPortLines port(clock);
    port.open(QString(), QString());
    ProgrammingRun run(port, clock);
    const StartResult result = run.start(lines, options.speed);
    if (!result.started())
        return refused(options, result);
    clock.runUntil();
    for (const PortEvent &event : port.events())
        std::cout << event.at << "\t" << portEventText(event).toStdString() << "\n";
    return run.state() == RunState::Completed ? kExitOk : kExitRunFailed;
}

int runOnPort(const Options &options, const Lines &lines)
{
    QString device = QString::fromStdString(options.device);
    QString name = device;
    // COM1..COM9 is an entry of the desktop program's port selector, bound the same way; on
    // Windows it names the device itself.
    const int entryIndex = portEntryIndex(device);
    if (entryIndex >= 0 && platformPortNaming() == PortNaming::ByBinding) {
        const PortEntry entry = storedPortBinding(availableSerialDevices()).entry(entryIndex);
        if (entry.state == EntryState::Unplugged) {
            std::cerr << withFullStop(portEntryOpenFailure(entryIndex, entry).toStdString())
                      << "\n";
            return kExitUsage;
        }
        name = portEntryName(entryIndex);
        device = entry.target;
    }
    SerialPortLines port;
    if (!port.openReleased(device, name)) {
        std::cerr << withFullStop(port.errorText().toStdString()) << "\n";
        return kExitUsage;
    }
    QtScheduler clock;
    ProgrammingRun run(port, clock);
    ProgressPrinter printer(lines, stderrIsTerminal());
    run.setObserver(&printer);

    g_interrupted = 0;
    const auto previousHandler = std::signal(SIGINT, onInterrupt);
    const StartResult result = run.start(lines, options.speed);
    if (!result.started()) {
        std::signal(SIGINT, previousHandler);
        port.close();
        return refused(options, result);
    }
    bool interrupted = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (g_interrupted && run.isRunning()) {
            interrupted = true;
            run.dismiss();
        }
        if (!run.isRunning())
            QCoreApplication::exit();
    });
    watch.start(kInterruptPollMs);
    QCoreApplication::exec();
    std::signal(SIGINT, previousHandler);

    printer.endBar();
    if (interrupted) {
        std::cerr << "Cancelled: Reset pressed and released, port closed.\n";
        return kExitInterrupted;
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

} // namespace

int runProgram(const Args &args)
{
    Options options;
    if (const auto status = parse(args, options))
        return *status;
    Lines lines;
    if (!readProgramOrReport(options.file, lines))
        return kExitUsage;
    return options.dryRun ? dryRun(options, lines) : runOnPort(options, lines);
}

const Subcommand kProgram = {
    "program", "program FILE (--port DEVICE | --dry-run) [--speed 0-3]",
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
    "  --speed N       transfer speed: 0 modern PC (default), 1 mid Pentium (or virtual PC),\n"
    "                  2 early Pentium, 3 486'er; each step makes the pauses longer\n\n"
    "Progress goes to stderr: a bar on a terminal, plain lines otherwise. Ctrl+C presses and\n"
    "releases Reset, closes the port and exits with status 130.\n\n"
    "Exit status: 0 done, 1 a run error (a line that does not decode, a line change that\n"
    "fails), 2 usage error, unreadable file or port that cannot be opened.\n",
    runProgram};

} // namespace qeb::cli
