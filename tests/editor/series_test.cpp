// A series of programming runs from the main window, on a recording port and a virtual clock:
// the same transfer into every controller, a row each, the end signal, Cancel and failures
// that stop the series with the controller reset, open-ended series and the start on re-plug.

#include "tests/editor/form_fixture.h"
#include "tests/link/testcontroller.h"

#include "editor/seriescontrol.h"
#include "editor/serieswindow.h"
#include "link/portdevicewatch.h"
#include "link/recordingportlines.h"
#include "model/timing.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace qeb::test {
namespace {

const std::vector<std::string> kExample = {"00  13  Port 3", "01  28  Wait 500 ms",
                                           "02  1c  Port 12", "03  28  Wait 500 ms",
                                           "04  34  Jump -4"};

// One transfer as the port saw it: each change with its time from the transfer's first one.
using Trace = std::vector<std::pair<Millis, std::string>>;

// The port, the clocks and the made-up devices are made before the window and outlive it.
struct SeriesRig
{
    VirtualScheduler clock;
    RecordingPortLines port{clock};
    VirtualScheduler deviceClock;
    std::vector<SerialDevice> devices = {adapter()};

    static SerialDevice adapter()
    {
        return {"ttyUSB0", "/dev/ttyUSB0", "FT232R USB UART", "FTDI", "A1", 0x0403, 0x6001, "1-1"};
    }
};

class Series : public SeriesRig, public FormTest
{
public:
    Series()
    {
        form.setPortForTesting(&port, &clock);
        form.setSerialDevicesForTesting([this] { return devices; }, &deviceClock);
        deviceClock.advanceBy(kDevicePollMs);
        choose(form.CBCOMPort, 0);
        loadLines(kExample);
    }

    TFormSeries &window() { return form.seriesControl()->window(); }
    ProgramSeries &series() { return form.seriesControl()->series(); }

    void openSeries(int count)
    {
        auto *item = form.menuBar()->findChild<QAction *>("ProgramSeries1");
        ASSERT_TRUE(item);
        item->trigger();
        ASSERT_TRUE(window().isVisible());
        window().SeriesCount->setValue(count);
    }

    // Enter on the window starts the next controller; its transfer runs to the end.
    void programNext()
    {
        const std::size_t before = port.events().size();
        QTest::keyClick(&window(), Qt::Key_Return);
        clock.runUntil();
        QCoreApplication::processEvents();
        m_traces.push_back(traceFrom(before));
        m_transfers.emplace_back(port.events().begin() + static_cast<std::ptrdiff_t>(before),
                                 port.events().end());
    }

    Trace traceFrom(std::size_t first) const
    {
        Trace trace;
        const auto &events = port.events();
        for (std::size_t i = first; i < events.size(); ++i)
            trace.emplace_back(events[i].at - events[first].at,
                               portEventText(events[i]).toStdString());
        return trace;
    }

    QStringList column(int which)
    {
        QStringList cells;
        for (int row = 0; row < window().SeriesList->rowCount(); ++row)
            cells << window().SeriesList->item(row, which)->text();
        return cells;
    }

    std::vector<Trace> m_traces;
    std::vector<std::vector<PortEvent>> m_transfers;
};

TEST_F(Series, FiveControllersGetTheSameTransferEachWithARow)
{
    openSeries(5);
    EXPECT_EQ(window().SeriesHeadline->text(), "Connect the first controller");
    for (int n = 1; n <= 5; ++n) {
        programNext();
        if (n < 5) {
            EXPECT_EQ(window().SeriesHeadline->text(), QStringLiteral("Controller %1 done").arg(n));
            EXPECT_TRUE(window().SeriesStatus->text().startsWith(
                QStringLiteral("Controller %1 done in ").arg(n)));
            EXPECT_EQ(series().state(), ProgramSeries::State::Waiting);
            EXPECT_EQ(series().current(), n + 1);
        }
        // Each transfer closes the port and leaves the window as a single run's OK does.
        EXPECT_FALSE(port.isOpen());
        EXPECT_FALSE(form.isProgrammingRunActive());
        EXPECT_FALSE(form.Panel1->isVisible());
    }
    ASSERT_EQ(m_traces.size(), 5u);
    for (const Trace &trace : m_traces)
        EXPECT_EQ(trace, m_traces.front());
    // And every controller took the whole program, in time, and was reset at the end.
    for (const std::vector<PortEvent> &transfer : m_transfers) {
        // The series opens the port as Start does: every line released first.
        ASSERT_GT(transfer.size(), 3u);
        EXPECT_EQ(portEventText(transfer[0]) + portEventText(transfer[1]) +
                      portEventText(transfer[2]),
                  "Reset offS1 offS2 off");
        const ControllerLog log =
            replay({transfer.begin() + 3, transfer.end()}, {80, 125, 750, 25, 50, 150, 1350});
        EXPECT_EQ(log.bytes,
                  (std::vector<std::pair<int, int>>{{1, 3}, {2, 8}, {1, 12}, {2, 8}, {3, 4}}));
        EXPECT_TRUE(log.violations.empty())
            << (log.violations.empty() ? "" : log.violations.front());
        EXPECT_TRUE(log.ended);
    }
    // Open, release all, programming mode ... Reset pressed at the end, then the close.
    EXPECT_EQ(m_traces.front().back().second, "close");
    EXPECT_EQ(series().state(), ProgramSeries::State::Finished);
    EXPECT_EQ(window().SeriesHeadline->text(), "All 5 controllers done");
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(column(3), (QStringList{"OK", "OK", "OK", "OK", "OK"}));
    EXPECT_EQ(window().SeriesCloseBtn->text(), "Close");
    EXPECT_TRUE(dialogs.messages.empty());

    const QString list = dir.filePath("series.txt");
    dialogs.fileNames = {list};
    click(window().SeriesSaveBtn);
    const std::string saved = readBytes(list);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 6) << saved;
    EXPECT_EQ(saved.rfind("Controller\tStarted\tSeconds\tResult\r\n1\t", 0), 0u) << saved;
}

TEST_F(Series, CancelDuringTheThirdLeavesItResetAndStopsTheSeries)
{
    openSeries(5);
    programNext();
    programNext();
    // Space on Start, which holds the focus while the series waits.
    ASSERT_EQ(window().focusWidget(), window().SeriesStartBtn);
    QTest::keyClick(window().SeriesStartBtn, Qt::Key_Space);
    clock.advanceBy(4000);
    ASSERT_TRUE(form.isProgrammingRunActive());
    const std::size_t before = port.events().size();
    click(window().SeriesCloseBtn);
    QCoreApplication::processEvents();

    std::vector<std::string> after;
    for (const auto &[at, text] : traceFrom(before))
        after.push_back(text);
    EXPECT_EQ(after,
              (std::vector<std::string>{"S1 off", "S2 off", "Reset on", "Reset off", "close"}));
    EXPECT_EQ(series().state(), ProgramSeries::State::Stopped);
    EXPECT_EQ(window().SeriesHeadline->text(), "Series stopped at controller 3");
    EXPECT_EQ(column(3).last(), "Cancelled during the transfer; the controller was reset.");
    EXPECT_EQ(column(0).size(), 3);
    EXPECT_FALSE(form.isProgrammingRunActive());
    EXPECT_TRUE(window().isVisible()) << "the window stays to say why the series stopped";
    EXPECT_FALSE(window().SeriesStartBtn->isEnabled());
    // Now Close closes.
    click(window().SeriesCloseBtn);
    EXPECT_FALSE(window().isVisible());
}

TEST_F(Series, AFailedTransferStopsTheSeriesAndSaysWhichControllerAndWhy)
{
    openSeries(0);
    programNext();
    EXPECT_EQ(window().SeriesHeadline->text(), "Controller 1 done");
    EXPECT_EQ(series().current(), 2);
    port.failLine(ButtonLine::S1, "Cannot set DTR: Input/output error");
    programNext();
    EXPECT_EQ(series().state(), ProgramSeries::State::Stopped);
    EXPECT_EQ(window().SeriesHeadline->text(), "Series stopped at controller 2");
    EXPECT_EQ(window().SeriesStatus->text(), "Cannot set DTR: Input/output error");
    EXPECT_EQ(column(3), (QStringList{"OK", "Cannot set DTR: Input/output error"}));
    // Said once, in the series window, not again in a box of its own.
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(port.isOpen());
}

TEST_F(Series, AnUnpluggedAdapterStopsTheSeriesBeforeAnyPress)
{
    openSeries(3);
    devices.clear();
    deviceClock.advanceBy(kDevicePollMs);
    const std::size_t before = port.events().size();
    programNext();
    EXPECT_EQ(port.events().size(), before);
    EXPECT_EQ(series().state(), ProgramSeries::State::Stopped);
    EXPECT_TRUE(window().SeriesStatus->text().contains("unplugged"))
        << window().SeriesStatus->text().toStdString();
}

TEST_F(Series, TheNextStartsAsSoonAsTheAdapterIsPluggedInAgain)
{
    openSeries(3);
    window().SeriesReplug->setChecked(true);
    programNext();
    ASSERT_EQ(series().current(), 2);
    ASSERT_FALSE(form.isProgrammingRunActive());

    // Re-clipping the wiring to the next controller: the adapter goes and comes back.
    devices.clear();
    deviceClock.advanceBy(kDevicePollMs);
    EXPECT_FALSE(form.isProgrammingRunActive());
    devices = {adapter()};
    deviceClock.advanceBy(kDevicePollMs);
    EXPECT_TRUE(form.isProgrammingRunActive());
    clock.runUntil();
    QCoreApplication::processEvents();
    EXPECT_EQ(series().current(), 3);
    EXPECT_EQ(column(3), (QStringList{"OK", "OK"}));

    // Without the option a re-plug waits for Start.
    window().SeriesReplug->setChecked(false);
    devices.clear();
    deviceClock.advanceBy(kDevicePollMs);
    devices = {adapter()};
    deviceClock.advanceBy(kDevicePollMs);
    EXPECT_FALSE(form.isProgrammingRunActive());
}

} // namespace
} // namespace qeb::test
