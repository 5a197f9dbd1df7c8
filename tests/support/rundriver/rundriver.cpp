// A user who starts a programming run at once, loaded into the desktop program under test as a
// Qt input plugin (QT_QPA_GENERIC_PLUGINS=qebrundriver, with this folder's parent on
// QT_PLUGIN_PATH): once the main window is shown it clicks Start, and once the port is open,
// Start Programing. A message box the program shows instead is written to stderr.
//
// With QEB_TEST_RUNDRIVER_SERIES=N the user programs a series of N controllers instead: opens
// Program series, starts each controller as soon as the window waits for it, and, with
// QEB_TEST_RUNDRIVER_CANCEL_AT=K, presses Cancel a while into controller K's transfer. Once the
// series is over the headline and the list go to stderr and the program quits.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGenericPlugin>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class RunDriver final : public QObject
{
public:
    RunDriver()
    {
        connect(&m_look, &QTimer::timeout, this, &RunDriver::look);
        m_look.start(50);
    }

private:
    template <typename T> T *find(const char *name) const
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            if (auto *found = top->findChild<T *>(QLatin1String(name)))
                return found;
        }
        return nullptr;
    }

    void look()
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible()) {
                std::fprintf(stderr, "rundriver: message: %s\n", qPrintable(box->text()));
                m_look.stop();
                return;
            }
        }
        if (m_series > 0) {
            driveSeries();
            return;
        }
        QAbstractButton *start = find<QAbstractButton>("StartBtn");
        QAbstractButton *program = find<QAbstractButton>("ProgBtn");
        if (!start || !program)
            return;
        if (!m_startClicked) {
            m_startClicked = true;
            start->click();
            return;
        }
        if (program->isEnabled()) {
            program->click();
            std::fprintf(stderr, "rundriver: run started\n");
            m_look.stop();
        }
    }

    void driveSeries()
    {
        if (!m_seriesOpened) {
            if (auto *item = find<QAction>("ProgramSeries1")) {
                m_seriesOpened = true;
                item->trigger();
            }
            return;
        }
        auto *count = find<QSpinBox>("SeriesCount");
        auto *start = find<QAbstractButton>("SeriesStartBtn");
        auto *cancel = find<QAbstractButton>("SeriesCloseBtn");
        auto *headline = find<QLabel>("SeriesHeadline");
        auto *list = find<QTableWidget>("SeriesList");
        if (!count || !start || !cancel || !headline || !list)
            return;
        if (count->isEnabled() && m_started == 0)
            count->setValue(m_series);
        const QString text = headline->text();
        if (text.startsWith(QLatin1String("All ")) || text.startsWith(QLatin1String("Series "))) {
            std::fprintf(stderr, "rundriver: series: %s\n", qPrintable(text));
            for (int row = 0; row < list->rowCount(); ++row)
                std::fprintf(stderr, "rundriver: row: %s %s\n",
                             qPrintable(list->item(row, 0)->text()),
                             qPrintable(list->item(row, 3)->text()));
            m_look.stop();
            QApplication::quit();
            return;
        }
        if (start->isEnabled()) {
            start->click();
            ++m_started;
            m_since.start();
            std::fprintf(stderr, "rundriver: controller %d started\n", m_started);
            return;
        }
        // A while into the transfer: programming mode entered, the first nibble under way.
        if (m_started == m_cancelAt && !m_cancelled && m_since.elapsed() > 1500) {
            m_cancelled = true;
            cancel->click();
        }
    }

    QTimer m_look;
    bool m_startClicked = false;
    const int m_series = qEnvironmentVariableIntValue("QEB_TEST_RUNDRIVER_SERIES");
    const int m_cancelAt = qEnvironmentVariableIntValue("QEB_TEST_RUNDRIVER_CANCEL_AT");
    bool m_seriesOpened = false;
    int m_started = 0;
    bool m_cancelled = false;
    QElapsedTimer m_since;
};

class RunDriverPlugin final : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "rundriver.json")
public:
    QObject *create(const QString &, const QString &) override { return new RunDriver; }
};

} // namespace

#include "rundriver.moc"
