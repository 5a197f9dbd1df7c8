/*
 * Replays a recorded series of line changes against a model of the controller and logs what that
 * model understood. replay hands the events one by one to a Controller, whose phase moves from Off
 * through the entry sequence to Programming and stops at Ended. S1 presses build up a nibble, S2
 * closes it, and two nibbles make a byte. Short timings and unexpected changes become text in the
 * log and do not stop the replay. Durations are differences between event times, so the events
 * must come in time order. cutMoments stands apart and turns the times of a finished run into
 * moments for cutting it.
 */
#include "tests/link/testcontroller.h"

#include <optional>
#include <sstream>

namespace qeb::test {

namespace {

// Passed through in this order. An unexpected change during entry is reported but leaves the phase
// where it was.
enum class Phase { Off, ResetHeld, Entering, ModeS2Held, Programming, Ended };

class Controller
{
public:
    explicit Controller(const ControllerTimes &needs) : m_needs(needs) {}

    void feed(const PortEvent &event)
    {
        // This has to run before the early returns below: it counts refused events too, which
        // keeps m_fed equal to the event's index in the replayed vector.
        watchModeEntry(event);
        if (m_log.closed) {
            violation(event, "event after the port was closed");
            return;
        }
        if (event.kind == PortEvent::Kind::Close) {
            m_log.closed = true;
            return;
        }
        if (m_phase == Phase::Ended) {
            violation(event, "line change after the end");
            return;
        }
        const int index = static_cast<int>(event.line);
        // A repeated state leaves m_on and both time records alone, so the next duration still
        // runs from the real change.
        if (m_on[index] == event.on) {
            violation(event, "line switched to the state it had");
            return;
        }
        if (m_phase == Phase::Programming) {
            // Taken before m_lastChange is overwritten, because program() needs the time since the
            // previous change of this same line.
            const Millis since = event.at - m_lastChange[index];
            m_on[index] = event.on;
            m_lastChange[index] = event.at;
            // m_lastEvent still holds the previous event's time here; afterRelease() measures the
            // pause from it.
            program(event, since);
        } else {
            // enter() reads m_lastChange itself, so the new time is stored only after it returns.
            enter(event);
            m_on[index] = event.on;
            m_lastChange[index] = event.at;
        }
        m_lastEvent = event.at;
    }

    ControllerLog finish() { return m_log; }

private:
    // Independent of the phase: the controller's own start-up looks at S2 whenever Reset goes.
    void watchModeEntry(const PortEvent &event)
    {
        if (event.kind == PortEvent::Kind::Switch && !m_log.closed) {
            const int index = static_cast<int>(event.line);
            // Only a real release counts: Reset must have been on, and S2 on at that moment.
            // m_lines follows changes that the phase logic refuses as well, so the check does not
            // depend on a correct entry.
            if (event.line == ButtonLine::Reset && !event.on && m_lines[index] &&
                m_lines[int(ButtonLine::S2)])
                m_log.modeEntries.push_back(m_fed);
            m_lines[index] = event.on;
        }
        ++m_fed;
    }

    void enter(const PortEvent &event)
    {
        const ButtonLine line = event.line;
        const Millis sinceReset = event.at - m_lastChange[int(ButtonLine::Reset)];
        const Millis sinceS2 = event.at - m_lastChange[int(ButtonLine::S2)];
        if (m_phase == Phase::Off && line == ButtonLine::Reset && event.on) {
            m_phase = Phase::ResetHeld;
        } else if (m_phase == Phase::ResetHeld && line == ButtonLine::S2 && event.on) {
            need(event, sinceReset, m_needs.resetBeforeS2, "Reset held before S2");
            m_phase = Phase::Entering;
        } else if (m_phase == Phase::Entering && line == ButtonLine::Reset && !event.on) {
            need(event, sinceS2, m_needs.resetWithS2, "S2 and Reset held together");
            m_phase = Phase::ModeS2Held;
        } else if (m_phase == Phase::ModeS2Held && line == ButtonLine::S2 && !event.on) {
            need(event, sinceReset, m_needs.s2AfterReset, "S2 held after Reset");
            m_phase = Phase::Programming;
            startByte(event.at);
        } else {
            violation(event, "unexpected line change while entering programming mode");
        }
    }

    void program(const PortEvent &event, Millis since)
    {
        if (event.line == ButtonLine::Reset) {
            if (event.on)
                m_log.ended = true;
            else
                violation(event, "Reset released in programming mode");
            m_phase = Phase::Ended;
            return;
        }
        // Reset has returned above, so the line is S1 or S2 and the other one is its counterpart.
        const int other = event.line == ButtonLine::S1 ? int(ButtonLine::S2) : int(ButtonLine::S1);
        if (event.on && m_on[other])
            violation(event, "S1 and S2 held together");
        // A press only settles the pause before it; counting and nibble handling wait for the
        // release.
        if (event.on) {
            afterRelease(event);
            if (!m_firstAction)
                m_firstAction = event.at;
            return;
        }
        // Only releases get here, so since is how long this line was held.
        need(event, since, m_needs.press, "press held");
        if (event.line == ButtonLine::S1) {
            ++m_presses;
            m_pendingPause = {m_needs.afterS1, "S1 released after a press"};
            return;
        }
        // S2 closes the nibble being entered.
        if (!m_command) {
            // The value is one less than the number of presses: four S1 presses give 3, and S2
            // without any S1 press gives -1.
            m_command = m_presses - 1;
            m_pendingPause = {m_needs.betweenNibbles, "pause after S2 between the nibbles"};
        } else {
            // The pause before a byte is judged only when its second nibble closes, so a violation
            // carries the time of that S2 release rather than of the first press.
            if (m_firstAction)
                need(event, *m_firstAction - m_byteStart, m_needs.beforeCommand,
                     "pause before the command nibble");
            m_log.bytes.emplace_back(*m_command, m_presses - 1);
            startByte(event.at);
        }
        m_presses = 0;
    }

    // Runs on entry into programming and after each completed byte, with the time of the S2
    // release. Clearing the pending pause leaves the gap between two bytes to the beforeCommand
    // check alone.
    void startByte(Millis at)
    {
        m_command.reset();
        m_presses = 0;
        m_byteStart = at;
        m_firstAction.reset();
        m_pendingPause = {0, ""};
    }

    // The pause the previous release asked for, measured to this press.
    void afterRelease(const PortEvent &event)
    {
        if (m_pendingPause.first > 0)
            need(event, event.at - m_lastEvent, m_pendingPause.first, m_pendingPause.second);
        m_pendingPause = {0, ""};
    }

    void need(const PortEvent &event, Millis lasted, Millis needed, const char *what)
    {
        // Meeting the limit exactly is enough: 20 ms passes a need of 20, 19 ms is reported.
        if (lasted < needed) {
            std::ostringstream text;
            text << what << " lasted " << lasted << " ms, needs " << needed;
            violation(event, text.str());
        }
    }

    void violation(const PortEvent &event, const std::string &text)
    {
        std::ostringstream out;
        out << event.at << " ms, " << portEventText(event).toStdString() << ": " << text;
        m_log.violations.push_back(out.str());
    }

    ControllerTimes m_needs;
    ControllerLog m_log;
    bool m_lines[3] = {false, false, false}; // as switched, right or wrong
    std::size_t m_fed = 0;
    Phase m_phase = Phase::Off;
    bool m_on[3] = {false, false, false};
    Millis m_lastChange[3] = {0, 0, 0};
    Millis m_lastEvent = 0;
    int m_presses = 0;
    // Empty while the command nibble is being entered, set while the value nibble is.
    std::optional<int> m_command;
    Millis m_byteStart = 0;
    std::optional<Millis> m_firstAction;
    std::pair<Millis, const char *> m_pendingPause{0, ""};
};

} // namespace

ControllerLog replay(const std::vector<PortEvent> &events, const ControllerTimes &needs)
{
    Controller controller(needs);
    for (const PortEvent &event : events)
        controller.feed(event);
    return controller.finish();
}

// Events at 0, 100, 100 and 300 give the instants 0, 100 and 300, and from them the moments -1, 0,
// 50, 100 and 200. An empty record, or one with a single instant, gives only -1.
std::vector<Millis> cutMoments(const std::vector<PortEvent> &completeRun)
{
    std::vector<Millis> instants;
    for (const PortEvent &event : completeRun) {
        // Compares with the latest instant only, so equal times are merged only when they stand
        // next to each other.
        if (instants.empty() || instants.back() != event.at)
            instants.push_back(event.at);
    }
    std::vector<Millis> moments = {-1};
    // The last instant is the run's own end.
    for (std::size_t i = 0; i + 1 < instants.size(); ++i) {
        moments.push_back(instants[i]);
        moments.push_back((instants[i] + instants[i + 1]) / 2);
    }
    return moments;
}

} // namespace qeb::test
