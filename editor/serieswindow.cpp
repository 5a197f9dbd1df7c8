/*
 * Shows a program series and turns the user's actions into requests. Everything but the transfer's
 * progress is drawn from the series: its changed signal leads to showState, which sets the texts,
 * the buttons and the list for the current state, while controllerDone and stopped also call for
 * attention. The window does not start or cancel anything itself; it emits startRequested and
 * cancelRequested and then follows what the series reports.
 */
#include "editor/serieswindow.h"

#include "link/programmingrun.h"
#include "model/listing.h"
#include "uicommon/documentfiles.h"
#include "uicommon/fontscale.h"
#include "uicommon/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qeb {

namespace {

// How many controllers a new series offers: a class set.
constexpr int kDefaultCount = 20;
// The headline is read from across the room.
constexpr qreal kHeadlineScale = 2.0;
// Only marked for translation here; saveList passes it through tr() when the dialog opens, by
// which time a translator can be installed.
constexpr const char *kListFilter = QT_TRANSLATE_NOOP("qeb::TFormSeries", "Text File|*.txt");

// One decimal, with a point whatever the locale: 12340 ms gives "12.3".
QString seconds(Millis ms)
{
    return QString::number(static_cast<double>(ms) / 1000.0, 'f', 1);
}

} // namespace

// The beep is for a user who is looking away; the alert marks the window in the task bar and does
// nothing while the window is already active.
void signalAttention(QWidget *window)
{
    QApplication::beep();
    QApplication::alert(window);
}

// The window keeps a reference to series and reads it on every update, so it has to be given one
// that stays alive while the window is in use. The widgets belong to the dialog as their parent.
TFormSeries::TFormSeries(ProgramSeries &series, QWidget *mainWindow)
    : QDialog(mainWindow), SeriesCount(new QSpinBox(this)),
      SeriesReplug(new QCheckBox(tr("Start as soon as the adapter is plugged in again"), this)),
      SeriesHeadline(new QLabel(this)), SeriesStatus(new QLabel(this)),
      SeriesProgress(new QProgressBar(this)), SeriesList(new QTableWidget(0, 4, this)),
      SeriesStartBtn(new QPushButton(tr("Start"), this)),
      SeriesSaveBtn(new QPushButton(tr("Save list..."), this)),
      SeriesCloseBtn(new QPushButton(tr("Cancel"), this)), m_series(series)
{
    setObjectName(QStringLiteral("FormSeries"));
    setWindowTitle(tr("Program series"));
    SeriesCount->setObjectName(QStringLiteral("SeriesCount"));
    SeriesReplug->setObjectName(QStringLiteral("SeriesReplug"));
    SeriesHeadline->setObjectName(QStringLiteral("SeriesHeadline"));
    SeriesStatus->setObjectName(QStringLiteral("SeriesStatus"));
    SeriesProgress->setObjectName(QStringLiteral("SeriesProgress"));
    SeriesList->setObjectName(QStringLiteral("SeriesList"));
    SeriesStartBtn->setObjectName(QStringLiteral("SeriesStartBtn"));
    SeriesSaveBtn->setObjectName(QStringLiteral("SeriesSaveBtn"));
    SeriesCloseBtn->setObjectName(QStringLiteral("SeriesCloseBtn"));

    // The range has to begin at 0, because a spin box shows its special text only at its minimum.
    SeriesCount->setRange(0, kMaxSeriesControllers);
    SeriesCount->setValue(kDefaultCount);
    // 0 is a series without an end: the user closes it after the last controller.
    SeriesCount->setSpecialValueText(tr("open-ended"));
    QFont large = SeriesHeadline->font();
    large.setPointSizeF(large.pointSizeF() * kHeadlineScale);
    large.setBold(true);
    SeriesHeadline->setFont(large);
    SeriesHeadline->setAlignment(Qt::AlignCenter);
    SeriesHeadline->setWordWrap(true);
    SeriesStatus->setAlignment(Qt::AlignCenter);
    SeriesStatus->setWordWrap(true);
    SeriesProgress->setTextVisible(false);
    SeriesList->setHorizontalHeaderLabels(
        {tr("Controller"), tr("Started"), tr("Seconds"), tr("Result")});
    SeriesList->horizontalHeader()->setStretchLastSection(true);
    SeriesList->verticalHeader()->hide();
    SeriesList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SeriesList->setSelectionMode(QAbstractItemView::NoSelection);
    SeriesList->setFocusPolicy(Qt::NoFocus);
    // Enter and Space start; nothing else in the window takes them away from Start.
    SeriesStartBtn->setDefault(true);
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // then be what Enter presses.
    SeriesSaveBtn->setAutoDefault(false);
    SeriesCloseBtn->setAutoDefault(false);

    auto *options = new QFormLayout;
    options->addRow(tr("Controllers:"), SeriesCount);
    options->addRow(SeriesReplug);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SeriesSaveBtn);
    buttons->addStretch();
    buttons->addWidget(SeriesStartBtn);
    buttons->addWidget(SeriesCloseBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(SeriesHeadline);
    layout->addWidget(SeriesStatus);
    layout->addWidget(SeriesProgress);
    layout->addWidget(SeriesList, 1);
    layout->addLayout(buttons);
    const FontScale scale(font());
    resize(scale.size(QSize(460, 420)));

    connect(SeriesStartBtn, &QPushButton::clicked, this, &TFormSeries::startRequested);
    connect(SeriesSaveBtn, &QPushButton::clicked, this, &TFormSeries::saveList);
    connect(SeriesCloseBtn, &QPushButton::clicked, this, &TFormSeries::reject);
    connect(&m_series, &ProgramSeries::changed, this, &TFormSeries::showState);
    connect(&m_series, &ProgramSeries::controllerDone, this, &TFormSeries::controllerDone);
    connect(&m_series, &ProgramSeries::stopped, this, [this] { signalAttention(this); });
    // No signal has come yet, so the first texts and button states are set by hand.
    showState();
}

bool TFormSeries::startsOnReplug() const
{
    return SeriesReplug->isChecked();
}

void TFormSeries::showProgress(const ProgressView &view)
{
    // The maximum goes first, since a progress bar ignores a value outside its range. It is kept
    // at 1 or more because a range of 0 to 0 would show the moving busy bar instead of an empty
    // one.
    SeriesProgress->setMaximum(std::max(view.maximum, 1));
    SeriesProgress->setValue(view.position);
}

// Safe to call at any time and as often as wanted: it reads the whole state afresh and keeps none
// of its own, apart from the texts that a state leaves standing on purpose.
void TFormSeries::showState()
{
    const int number = m_series.current();
    const int count = m_series.count();
    // A count of 0 means open-ended, so no total is named: controller 3 reads "Controller 3 of 20"
    // in a series of 20, but "Controller 3" in an open-ended one.
    const QString of = count > 0 ? tr("Controller %1 of %2").arg(number).arg(count)
                                 : tr("Controller %1").arg(number);
    const bool idle = m_series.state() == ProgramSeries::State::Idle;
    SeriesCount->setEnabled(idle);
    // Start serves both to begin a series and to go on with the next controller; it is off during
    // a transfer and once the series has stopped or finished.
    SeriesStartBtn->setEnabled(idle || m_series.state() == ProgramSeries::State::Waiting);
    // The list is offered for saving only when it has rows and the series is no longer active.
    SeriesSaveBtn->setEnabled(!m_series.rows().empty() && !m_series.active());
    SeriesCloseBtn->setText(m_series.active() ? tr("Cancel") : tr("Close"));
    switch (m_series.state()) {
    case ProgramSeries::State::Idle:
        SeriesHeadline->setText(tr("Connect the first controller"));
        SeriesStatus->setText(tr("Choose how many controllers, then Start."));
        break;
    case ProgramSeries::State::Waiting:
        SeriesHeadline->setText(count > 0 ? tr("Connect controller %1 of %2").arg(number).arg(count)
                                          : tr("Connect controller %1").arg(number));
        // The status keeps the last "done" line until the next transfer starts.
        if (number == 1)
            SeriesStatus->setText(tr("Press Enter, Space or Start when it is connected."));
        break;
    case ProgramSeries::State::Running:
        SeriesHeadline->setText(tr("Programming %1...").arg(of));
        SeriesStatus->clear();
        SeriesProgress->setValue(0);
        break;
    case ProgramSeries::State::Stopped:
        SeriesHeadline->setText(tr("Series stopped at controller %1").arg(number));
        SeriesStatus->setText(m_series.stopReason());
        break;
    case ProgramSeries::State::Finished:
        SeriesHeadline->setText(tr("All %1 controllers done").arg(count));
        break;
    }
    showRows();
    // Start was disabled during the transfer and a disabled button loses the focus, so it is given
    // back here; otherwise Space would not start the next controller.
    if (m_series.state() == ProgramSeries::State::Waiting)
        SeriesStartBtn->setFocus();
}

// Brings the table up to the series' rows without rebuilding it. With 3 rows shown and 4 in the
// series, the loop begins at index 2, rewrites that row with its result, then inserts and fills
// index 3. With an empty table it begins at 0.
void TFormSeries::showRows()
{
    const std::vector<SeriesRow> &rows = m_series.rows();
    const int count = static_cast<int>(rows.size());
    if (SeriesList->rowCount() > count)
        SeriesList->setRowCount(0); // a new series
    // Only the last row shown can have changed (its result came); those after it are new, so
    // a long series costs a row per controller.
    for (int at = std::max(0, SeriesList->rowCount() - 1); at < count; ++at) {
        if (at == SeriesList->rowCount())
            SeriesList->insertRow(at);
        const SeriesRow &row = rows[static_cast<std::size_t>(at)];
        // The last row of a running series is the transfer under way, so its seconds and result
        // stay blank. Rows before it are over, and so is the last one in any other state.
        const bool over = m_series.state() != ProgramSeries::State::Running || at + 1 < count;
        const QStringList cells{
            QString::number(row.number), row.started.toString(QStringLiteral("HH:mm:ss")),
            over ? seconds(row.duration) : QString(), over ? row.result : QString()};
        // The table owns its items and deletes the one a new item replaces, so rewriting a row
        // leaks nothing.
        for (int column = 0; column < cells.size(); ++column)
            SeriesList->setItem(at, column, new QTableWidgetItem(cells[column]));
    }
    SeriesList->scrollToBottom();
}

void TFormSeries::controllerDone(int number, Millis duration)
{
    // The state is asked because the last controller of a counted series finishes it, and the
    // headline then has to speak of the whole series.
    SeriesHeadline->setText(m_series.state() == ProgramSeries::State::Finished
                                ? tr("All %1 controllers done").arg(m_series.count())
                                : tr("Controller %1 done").arg(number));
    SeriesStatus->setText(tr("Controller %1 done in %2 s. Connect the next one and press Start.")
                              .arg(number)
                              .arg(seconds(duration)));
    signalAttention(this);
}

void TFormSeries::saveList()
{
    // An empty name means no file was chosen, and nothing is written.
    const QString name = userDialogs().saveFileName(this, tr(kListFilter), QString());
    if (name.isEmpty())
        return;
    Lines lines;
    for (const QString &line : m_series.text())
        lines.push_back(line.toStdString());
    writeTextFileOrReport(name, lines);
}

// The Cancel/Close button and the Escape key both end up here. While the series is active they
// only ask for a cancel and the dialog stays open; once the series is no longer active, the same
// key or button closes it.
void TFormSeries::reject()
{
    if (m_series.active()) {
        emit cancelRequested();
        return;
    }
    QDialog::reject();
}

void TFormSeries::closeEvent(QCloseEvent *event)
{
    // The close box of a running series is Cancel: the window stays and says why it stopped.
    if (m_series.active()) {
        // The event has to be ignored as well, since a close event left accepted would hide the
        // window.
        emit cancelRequested();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace qeb
