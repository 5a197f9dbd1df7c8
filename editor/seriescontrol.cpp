/*
 * Moves a series of programming runs from one controller to the next, linking the series, its
 * window and the hooks into the main window. The series starts a transfer through the
 * startTransfer hook; the run's end arrives in progressChanged, and transferEnded hands the
 * outcome back to the series. Cancel, failure and re-plug are remembered in fields that start
 * clears for each transfer.
 */
#include "editor/seriescontrol.h"

#include "editor/serieswindow.h"
#include "link/portdevicewatch.h"

#include <QSpinBox>
#include <QTimer>

namespace qeb {

// The callback reads m_hooks, which is declared after m_series and so not yet built when m_series
// takes it: it may only be called once construction is over.
SeriesControl::SeriesControl(const Scheduler &clock, PortDeviceWatch &watch, Hooks hooks,
                             QWidget *mainWindow)
    : QObject(mainWindow), m_series(clock, [this] { return m_hooks.startTransfer(); }),
      m_hooks(std::move(hooks)), m_window(new TFormSeries(m_series, mainWindow))
{
    connect(m_window, &TFormSeries::startRequested, this, &SeriesControl::start);
    connect(m_window, &TFormSeries::cancelRequested, this, &SeriesControl::cancel);
    connect(&watch, &PortDeviceWatch::changed, this, &SeriesControl::devicesChanged);
}

SeriesControl::~SeriesControl() = default;

void SeriesControl::open()
{
    // A new series each time the window opens; the last one's list can be saved before.
    m_series.reset();
    m_window->setWindowModality(Qt::ApplicationModal);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void SeriesControl::start()
{
    m_cancelled = false;
    m_failure.clear();
    m_adapterWasGone = false;
    if (!m_series.active())
        m_series.begin(m_window->SeriesCount->value());
    m_series.next();
}

void SeriesControl::cancel()
{
    if (transferring()) {
        m_cancelled = true;
        m_hooks.cutShort();
        return;
    }
    m_series.cancel(tr("Cancelled before controller %1.").arg(m_series.current()));
}

void SeriesControl::progressChanged(const ProgressView &view)
{
    m_window->showProgress(view);
    // m_endQueued lets only the first end state through until transferEnded has run, so one
    // transfer is not reported to the series twice.
    if (!transferring() || m_endQueued)
        return;
    if (view.state != RunState::Completed && view.state != RunState::Failed &&
        view.state != RunState::EndedEarly)
        return;
    // The run is still telling its observer: it is dismissed once that is over.
    m_endQueued = true;
    const RunState state = view.state;
    QTimer::singleShot(0, this, [this, state] { transferEnded(state); });
}

bool SeriesControl::takeFailure(const QString &message)
{
    if (!transferring())
        return false;
    m_failure = message;
    return true;
}

void SeriesControl::transferEnded(RunState state)
{
    m_endQueued = false;
    m_hooks.dismiss();
    // A cancel outranks a failure message taken during the same transfer.
    QString why = m_failure;
    if (m_cancelled)
        why = tr("Cancelled during the transfer; the controller was reset.");
    else if (why.isEmpty() && state != RunState::Completed)
        why = tr("The transfer ended early; the controller was reset.");
    m_series.runEnded(state == RunState::Completed, why);
}

void SeriesControl::devicesChanged()
{
    if (m_series.state() != ProgramSeries::State::Waiting || !m_hooks.adapterPresent)
        return;
    if (!m_hooks.adapterPresent()) {
        m_adapterWasGone = true;
        return;
    }
    // The first controller is always started by hand. From the second on, the adapter must have
    // been seen gone while waiting, and then present again.
    if (m_adapterWasGone && m_window->startsOnReplug() && m_series.current() > 1)
        start();
}

} // namespace qeb
