#pragma once

// The simulator window: lamps, variables and inputs of the simulated controller, and the
// buttons that start, step and stop a run of the main window's listing.

#include "model/timing.h"
#include "sim/machine.h"
#include "uicommon/fontscale.h"

#include <QDialog>
#include <QMargins>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTimer;
class QMoveEvent;
class QResizeEvent;

namespace qeb {

class ScreenRoom;
class SimRun;

// The main window's listing as a run sees it: its lines, and the highlight of the line being
// executed.
class SimListing : public ProgramLines
{
public:
    // Selects line index (0 <= index < count()) in the list without running the list's own
    // click handling, so the line editor stays as it is.
    virtual void highlight(int index) = 0;
    // Whether the run is to pause before line index.
    virtual bool isBreakpoint(int /*index*/) const { return false; }
    // Sets or clears the breakpoint at line index.
    virtual void toggleBreakpoint(int /*index*/) {}
    // Marks line index as the one a paused run executes next; -1 takes the mark away.
    virtual void markNextLine(int /*index*/) {}
};

// Setting beside the main window's twelve values: the speed selector's index.
inline constexpr const char *kSimSpeedSetting = "SimSpeed";
// Setting beside them: where the user last moved the window, "x,y" of its frame's top left.
inline constexpr const char *kSimPlaceSetting = "SimPlace";

class SimTimeline;

// A round lamp filled with one colour.
class Lamp final : public QWidget
{
    Q_OBJECT
public:
    explicit Lamp(QWidget *parent = nullptr);
    void setColour(const QColor &colour);
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
};

// The simulator window; created once at start and only shown and hidden, so the machine's
// state and the controls keep their values between showings.
class TFormSim final : public QDialog, private SimInputs
{
    Q_OBJECT
public:
    // listing must outlive the window. Without a scheduler the window runs in real time.
    TFormSim(QWidget *mainWindow, SimListing &listing, Scheduler *scheduler = nullptr);
    ~TFormSim() override;

    // Asked each time the window is shown: whether the main window stays on top.
    void setStayOnTopSource(std::function<bool()> stayOnTop);
    // Shows the window modally without blocking; finished() tells when it has closed.
    void showModal();

    void StartSimBtnClick();
    void StopBtnClick();
    void NextBtnClick();
    void CloseBtnClick();
    void In0Click();
    void BackBtnClick();
    void SpeedBoxChange(int index);
    // Opens or closes the output timeline below the controls; the window grows with it.
    void TimelineBtnClick(bool open);
    // Opens or closes the read-out of the hidden registers; the window grows with it.
    void HiddenBtnClick(bool open);
    // F5: starts a run, or lets a paused one run on without pausing after every line.
    void startOrContinue();
    // F10: executes one line and pauses, also where Next would run on; starts a run that is
    // not going on.
    void stepOneLine();
    // F9: sets or clears the breakpoint at the line the listing highlights.
    void toggleBreakpointShown();
    // The timeline's "Save as VCD…": asks for a file and writes the run into it.
    void SaveVcdClick();

    const SimMachine &machine() const { return m_machine; }
    const SimRun &run() const { return *m_run; }
    bool running() const;

    // Every way of closing (Close, Escape) ends a run first and leaves stay-on-top mode.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The window manager answers a resize a moment later, with the old size first: the
    // window is kept on its screen whenever its size changes.
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormShow();
    // Where the timeline and the status bar go, below the controls, timeline open or not.
    void placeBottom();
    void highlight(int index);
    // Puts the window where the user last moved it, or centred over the main window.
    void placeWindow();
    // Places the window again once the window manager's frame is known to differ from the
    // one it was placed with.
    void followFrame();
    // Whether the window has the size it set itself, not one on the way there.
    bool sizeSettled() const;
    // Moves the window back onto its screen where it grew past the edge.
    void keepWithinScreen();
    // Stores the window's place if the user moved it since the window last placed itself.
    void rememberUserPlace();
    // The pause mark in the listing and the status bar, as the run stands.
    void showPause();
    // An F10 step has ended: line-by-line mode is again as the box says.
    void endStep();
    void showMachine();
    void showRunning(bool running);
    void showNextArmed(bool armed);
    // Back, the simulated time and the timeline after any change of the run.
    void showProgress();

    bool inputLow(int k) const override;
    bool buttonPressed(int k) const override;
    int analogValue(int k) const override;

    SimListing &m_listing;
    SimMachine m_machine;
    std::unique_ptr<Scheduler> m_ownScheduler;
    SimRun *m_run;
    std::function<bool()> m_stayOnTop;

    Lamp *m_pwmOut;
    QLabel *m_pwmLabel;
    std::array<Lamp *, kOutputCount> m_outputs{};
    std::array<QLabel *, 4> m_vars{};
    std::array<QCheckBox *, kInputCount> m_inputs{};
    std::array<QCheckBox *, 2> m_buttons{};
    std::array<QSpinBox *, 2> m_analog{};
    QLabel *m_inValue;
    QPushButton *m_start;
    QPushButton *m_stop;
    QCheckBox *m_lineByLine;
    QPushButton *m_next;
    QPushButton *m_close;
    QStatusBar *m_statusBar;
    // The design geometry fitted to the window's font.
    FontScale m_scale{QFont()};
    QLabel *m_status;
    QLabel *m_paused;
    QPushButton *m_back;
    QComboBox *m_speed;
    QPushButton *m_timelineButton;
    QLabel *m_simTime;
    SimTimeline *m_timeline;
    // Scrolls the open timeline through a wait, and only then.
    QTimer *m_timelineTick;
    QPushButton *m_hiddenButton;
    QLabel *m_hidden;
    // The line the listing highlights, -1 for none.
    int m_highlighted = -1;
    // The room the screen leaves the window; the timeline gives way where it is short.
    ScreenRoom *m_room;
    // Where the window put its frame's top left last; a place anywhere else is the user's.
    QPoint m_placedAt;
    bool m_placing = false;
    // The frame the window was placed with: its own, or its owner's before it had one.
    QMargins m_placedFrame;
    bool m_handleWatched = false;
    // An F10 step is going on.
    bool m_stepping = false;
    // The line the listing marks as the next of a paused run, -1 for none.
    int m_markedNext = -1;
};

} // namespace qeb
