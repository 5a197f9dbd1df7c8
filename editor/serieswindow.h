#pragma once

// The series window: programs one controller after another with the same program and says,
// loud enough to be noticed across a room, when each one is done.

#include "link/programseries.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace qeb {

struct ProgressView;

// Shows a ProgramSeries and forwards the user's Start and Cancel; what starts a transfer and
// what cancels one is the main window's. Shown modally without blocking.
class TFormSeries final : public QDialog
{
    Q_OBJECT
public:
    TFormSeries(ProgramSeries &series, QWidget *mainWindow);

    // Whether to start as soon as the adapter is seen again after a re-plug.
    bool startsOnReplug() const;
    // The transfer's progress, as the main window's panel shows it.
    void showProgress(const ProgressView &view);

    QSpinBox *SeriesCount;
    QCheckBox *SeriesReplug;
    QLabel *SeriesHeadline;
    QLabel *SeriesStatus;
    QProgressBar *SeriesProgress;
    QTableWidget *SeriesList;
    QPushButton *SeriesStartBtn;
    QPushButton *SeriesSaveBtn;
    QPushButton *SeriesCloseBtn;

signals:
    // Start (Enter, Space or a click): begin the series or program the connected controller.
    void startRequested();
    // Cancel during the series (also the window's close box): the caller cuts a run short.
    void cancelRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void showState();
    void showRows();
    void controllerDone(int number, Millis duration);
    void saveList();

    ProgramSeries &m_series;
};

// The end signal a person notices from across the room: the system sound and the window's
// alert in the task bar.
void signalAttention(QWidget *window);

} // namespace qeb
