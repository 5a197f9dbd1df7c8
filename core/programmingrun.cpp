/*
 * Carries out a programming run step by step: start() checks the listing and turns it into a plan,
 * and advance() works through it, returning to the event loop at each pause and resuming from a
 * scheduler callback. A run ends through finish() when the plan is done, or through cutShort()
 * when it is stopped, dismissed, fails or loses its port. Both set the state before they close the
 * port, so a closed() signal that follows finds no run to end.
 */
#include "core/programmingrun.h"

#include "logic/common.h"

#include <QCoreApplication>

#include <string>

namespace qeb {

QString runText(const char *text)
{
    return QCoreApplication::translate("qeb::ProgrammingRun", text);
}

ProgrammingRun::ProgrammingRun(PortLines &port, Scheduler &scheduler)
    : m_port(port), m_scheduler(scheduler)
{
}

ProgrammingRun::~ProgrammingRun()
{
    // Whoever watched may be gone already.
    m_observer = nullptr;
    if (m_state == RunState::Running)
        cutShort(RunState::Idle);
    stopWatchingPort();
}

StartResult ProgrammingRun::start(const Lines &lines, int speedIndex)
{
    using Status = StartResult::Status;
    // A finished run keeps its panel until dismiss(), so Completed, Failed and EndedEarly refuse a
    // new start too.
    if (m_state != RunState::Idle)
        return {
            Status::Busy,
            QCoreApplication::translate("qeb::ProgrammingRun", "A programming run is still shown"),
            -1};
    if (!m_port.isOpen())
        return {Status::PortNotStarted, runText(kPortNotStartedMessage), -1};
    if (lines.size() > static_cast<std::size_t>(kMaxLines)) {
        return {
            Status::InvalidListing,
            QCoreApplication::translate(
                "qeb::ProgrammingRun", "The program has %1 lines; the controller holds at most %2.")
                .arg(lines.size())
                .arg(kMaxLines),
            -1};
    }
    std::vector<LineCode> codes;
    codes.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        LineCode code = decodeLine(lines[i]);
        if (!code.ok()) {
            return {Status::InvalidListing, QString::fromStdString(withFullStop(code.error)),
                    static_cast<int>(i)};
        }
        codes.push_back(code);
    }

    m_plan = runPlan(codes, speedFactor(speedIndex));
    m_next = 0;
    m_lastChange = m_scheduler.nowNs();
    // Lets an advance() still on the stack from an earlier run see that it no longer owns the
    // plan.
    ++m_runId;
    m_portOpen = true;
    m_portWatch = QObject::connect(&m_port, &PortLines::closed,
                                   [this](const QString &reason) { onPortClosed(reason); });
    m_state = RunState::Running;
    m_view = ProgressView();
    m_view.state = m_state;
    m_view.visible = true;
    m_view.lineCount = static_cast<int>(codes.size());
    m_view.maximum = 2 * m_view.lineCount + 1;
    m_view.buttonCaption = runText(kCancelCaption);
    notify();
    // The panel is drawn before the first press.
    m_scheduler.callAt(m_scheduler.now(), [this] { advance(); });
    return {};
}

void ProgrammingRun::advance()
{
    const std::uint64_t run = m_runId;
    // Checked again before each step, since a call to the port or the observer may have ended the
    // run meanwhile. The plan must end with Finish: running off its end would leave the state
    // Running with nothing scheduled.
    while (m_state == RunState::Running && m_runId == run && m_next < m_plan.size()) {
        const RunStep step = m_plan[m_next++];
        switch (step.kind) {
        case RunStep::Kind::Switch:
            if (!m_port.setLine(step.line, step.on)) {
                fail(m_port.errorText());
                return;
            }
            // Read once the change is surely made; what the panel does after it takes nothing
            // from the pause that follows, nor adds to it.
            m_lastChange = m_scheduler.nowNs();
            break;
        // A change made at 2000 ms with a 50 ms pause gives a deadline of 2050 ms, even if drawing
        // the panel took 10 ms in between.
        case RunStep::Kind::Pause:
            // An absolute deadline from the last change: a late wake-up lengthens this pause
            // alone, and the next one is measured from the change actually made.
            m_scheduler.callAtNs(m_lastChange + step.ms * kNanosPerMilli, [this] { advance(); });
            return;
        case RunStep::Kind::BeginLine:
            m_view.line = step.number;
            notify();
            break;
        case RunStep::Kind::Highlight:
            m_view.highlight = step.highlight;
            notify();
            break;
        case RunStep::Kind::Digit: {
            const QString digit =
                QString::fromStdString(DecimalToHexDigit(std::to_string(step.number)));
            (step.highlight == Highlight::Command ? m_view.commandDigit : m_view.valueDigit) =
                digit;
            notify();
            break;
        }
        case RunStep::Kind::Progress:
            ++m_view.position;
            notify();
            break;
        case RunStep::Kind::Finish:
            finish();
            return;
        }
    }
}

void ProgrammingRun::finish()
{
    // Pressed while the state is still Running, so a failure goes through fail() and the usual
    // reset.
    if (!m_port.press(ButtonLine::Reset)) {
        fail(m_port.errorText());
        return;
    }
    m_state = RunState::Completed;
    m_view.state = m_state;
    m_view.headline = runText(kCompletedHeadline);
    m_view.buttonCaption = runText(kOkCaption);
    m_view.commandDigit = QString::fromLatin1(kNoDigit);
    m_view.valueDigit = QString::fromLatin1(kNoDigit);
    m_view.highlight = Highlight::None;
    // Reset stays pressed: what the lines do once the port is closed is up to the driver.
    m_port.close();
    notify();
}

QString ProgrammingRun::cutShort(RunState end)
{
    // The pending callback goes first, so no later step can press a button after the reset.
    m_scheduler.cancel();
    m_state = end;
    m_view.state = m_state;
    m_view.highlight = Highlight::None;
    // m_portOpen is false when the port closed by itself; then there is nothing left to reset, and
    // an empty text comes back.
    if (m_portOpen && !m_port.resetAndClose())
        return m_port.errorText();
    return {};
}

void ProgrammingRun::fail(const QString &message)
{
    // What fails further on the way out adds nothing to the first cause.
    cutShort(RunState::Failed);
    notify();
    if (m_observer)
        m_observer->runFailed(message);
}

void ProgrammingRun::onPortClosed(const QString &reason)
{
    // Cleared first, so that cutShort() leaves the closed port alone.
    m_portOpen = false;
    if (m_state != RunState::Running)
        return;
    // A reason marks a failure to report; an empty one is an ordinary close, which ends the run
    // without an error.
    if (!reason.isEmpty()) {
        fail(reason);
        return;
    }
    cutShort(RunState::EndedEarly);
    notify();
}

void ProgrammingRun::stop()
{
    if (m_state != RunState::Running)
        return;
    const QString failure = cutShort(RunState::EndedEarly);
    notify();
    if (!failure.isEmpty() && m_observer)
        m_observer->runFailed(failure);
}

void ProgrammingRun::dismiss()
{
    if (m_state == RunState::Idle)
        return;
    QString failure;
    if (m_state == RunState::Running)
        failure = cutShort(RunState::Idle);
    m_state = RunState::Idle;
    // From here the port may be opened again for other uses without its closing reaching this run.
    stopWatchingPort();
    m_view.state = m_state;
    m_view.visible = false;
    m_view.position = 0;
    m_view.highlight = Highlight::None;
    notify();
    if (!failure.isEmpty() && m_observer)
        m_observer->runFailed(failure);
}

void ProgrammingRun::notify()
{
    if (m_observer)
        m_observer->progressChanged(m_view);
}

void ProgrammingRun::stopWatchingPort()
{
    QObject::disconnect(m_portWatch);
    m_portWatch = {};
    m_portOpen = false;
}

} // namespace qeb
