#pragma once

// The programming run: enters a listing into the controller by pressing its buttons through the
// port lines in a fixed rhythm. The controller takes programming mode when S2 is held while
// Reset is released; each code byte goes in as two nibbles, command digit then value digit,
// each as (digit + 1) presses of S1; S2 steps from nibble to nibble and from byte to byte; after
// the last byte S2 is pressed once more and then Reset.

#include "core/portlines.h"
#include "logic/listing.h"
#include "logic/programmingplan.h"

#include <QMetaObject>
#include <QString>

#include <cstdint>
#include <vector>

namespace qeb {

// Texts of the progress panel, in English; runText() gives them in the user's language.
inline constexpr const char *kRunningHeadline =
    QT_TRANSLATE_NOOP("qeb::ProgrammingRun", "Programing...");
inline constexpr const char *kCompletedHeadline =
    QT_TRANSLATE_NOOP("qeb::ProgrammingRun", "Programing completed");
inline constexpr const char *kCancelCaption = QT_TRANSLATE_NOOP("qeb::ProgrammingRun", "Cancel");
inline constexpr const char *kOkCaption = QT_TRANSLATE_NOOP("qeb::ProgrammingRun", "OK");
inline constexpr const char *kNoDigit = "-";
// Answer to a run (or a press by hand) while the port is closed.
inline constexpr const char *kPortNotStartedMessage =
    QT_TRANSLATE_NOOP("qeb::ProgrammingRun", "Please start COM-Port first!");
// One of the texts above as the windows show it: translated when a catalogue is installed.
QString runText(const char *text);

enum class RunState {
    Idle,       // no panel
    Running,    // the transfer is going on
    Completed,  // "Programing completed", the port closed, the button reads "OK"
    Failed,     // a line change or the device failed: the run was cut short, "Cancel"
    EndedEarly, // cut short by stop(), or the port closed by something else: "Cancel"
};

// Everything the progress panel shows.
struct ProgressView
{
    RunState state = RunState::Idle;
    bool visible = false;
    QString headline = runText(kRunningHeadline); // blue when Completed, else red
    int maximum = 0; // 2 n + 1: entering programming mode and every nibble
    int position = 0;
    Highlight highlight = Highlight::None;
    QString commandDigit = QString::fromLatin1(kNoDigit); // LC
    QString valueDigit = QString::fromLatin1(kNoDigit);   // LV
    QString buttonCaption = runText(kOkCaption);
    int line = -1;     // index of the code line being transferred, -1 before the first
    int lineCount = 0; // n
};

// Receives what a run shows while it goes on by itself (between scheduler callbacks). Calls
// come after the run's state is settled; they must not call back into the run.
class ProgrammingRunObserver
{
public:
    virtual ~ProgrammingRunObserver() = default;
    // The panel's contents changed.
    virtual void progressChanged(const ProgressView &view) = 0;
    // The run stopped on a failure of the port; message names the cause for an error box.
    virtual void runFailed(const QString &message) = 0;
};

// Outcome of ProgrammingRun::start.
struct StartResult
{
    enum class Status {
        Started,
        PortNotStarted, // information: kPortNotStartedMessage
        Busy,           // a run or its panel is still there
        InvalidListing, // error: the conversion message, or a listing too long for the memory
    };
    Status status = Status::Started;
    QString message;
    int line = -1; // the line that does not decode
    bool started() const { return status == Status::Started; }
};

// Runs the transfer as an event-driven sequence on a scheduler it uses alone. The listing is
// checked whole and copied at the start, so the controller gets exactly the program shown then
// and never half of one because a line deep in it does not decode.
class ProgrammingRun final
{
public:
    ProgrammingRun(PortLines &port, Scheduler &scheduler);
    ~ProgrammingRun();
    ProgrammingRun(const ProgrammingRun &) = delete;
    ProgrammingRun &operator=(const ProgrammingRun &) = delete;

    void setObserver(ProgrammingRunObserver *observer) { m_observer = observer; }

    // Checks the port and every line, shows the panel and starts; the first line change comes
    // after the event loop has had a turn. speedIndex is the selector's index, -1 for none.
    StartResult start(const Lines &lines, int speedIndex);
    // The panel's button: Cancel during a run (the run cut short), OK or Cancel after it; hides
    // the panel. A port opened since the run is not touched.
    void dismiss();
    // Stop and the closing of the window during a run: the run is cut short and the panel
    // stays with "Cancel". Nothing happens outside a run.
    //
    // Cutting short always leaves the controller reset, never in programming mode, whatever
    // the run was pressing: S1 and S2 are released, then Reset is pressed and released, then
    // the port is closed (PortLines::resetAndClose). A failure on the way is reported.
    void stop();

    RunState state() const { return m_state; }
    bool isRunning() const { return m_state == RunState::Running; }
    const ProgressView &view() const { return m_view; }

private:
    void advance();
    void finish();
    void fail(const QString &message);
    // Ends the run in `end` and lets go of the port; returns the first failure's text.
    QString cutShort(RunState end);
    void onPortClosed(const QString &reason);
    void notify();
    void stopWatchingPort();

    PortLines &m_port;
    Scheduler &m_scheduler;
    ProgrammingRunObserver *m_observer = nullptr;
    RunState m_state = RunState::Idle;
    ProgressView m_view;
    std::vector<RunStep> m_plan;
    std::size_t m_next = 0;
    Nanos m_lastChange = 0; // when the last line change was made
    std::uint64_t m_runId = 0;
    bool m_portOpen = false; // the port the run started with is still open
    QMetaObject::Connection m_portWatch;
};

} // namespace qeb
