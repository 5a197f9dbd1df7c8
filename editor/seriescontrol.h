#pragma once

// The main window's series of programming runs: the series, its window and what ties them to
// the window's port and run. TForm1 creates it and forwards what its run shows.

#include "link/programmingrun.h"
#include "link/programseries.h"

#include <QObject>

#include <functional>

namespace qeb {

class PortDeviceWatch;
class TFormSeries;

class SeriesControl final : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        // Opens the chosen port if needed and starts the transfer; why not, empty once it runs.
        std::function<QString()> startTransfer;
        // Cuts the running transfer short (the controller is left reset).
        std::function<void()> cutShort;
        // Dismisses the run's panel after it ended, as OK or Cancel would.
        std::function<void()> dismiss;
        // The state of the port entry the series programs through.
        std::function<bool()> adapterPresent;
    };
    SeriesControl(const Scheduler &clock, PortDeviceWatch &watch, Hooks hooks, QWidget *mainWindow);
    ~SeriesControl() override;

    // Opens the window for a new series (or the last one, to read its list).
    void open();
    bool transferring() const { return m_series.state() == ProgramSeries::State::Running; }

    // What the window's run shows; true where the series took a failure message, which then
    // needs no error box of its own.
    void progressChanged(const ProgressView &view);
    bool takeFailure(const QString &message);

    ProgramSeries &series() { return m_series; }
    TFormSeries &window() { return *m_window; }

private:
    void start();
    void cancel();
    void transferEnded(RunState state);
    void devicesChanged();

    ProgramSeries m_series;
    Hooks m_hooks;
    TFormSeries *m_window;
    QString m_failure;
    bool m_cancelled = false;
    bool m_endQueued = false;
    // Whether the adapter was gone since the last transfer ended: a re-plug starts the next.
    bool m_adapterWasGone = false;
};

} // namespace qeb
