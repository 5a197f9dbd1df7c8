// The simulator window driven like a user does, on a virtual clock, with a listing that
// records what the run highlights.

#include "model/settingsstore.h"
#include "model/common.h"
#include "model/programfile.h"
#include "sim/simrun.h"
#include "sim/simtimeline.h"
#include "sim/simwindow.h"
#include "uicommon/placement.h"
#include "tests/sim/test_program.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/vcd_reader.h"

#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <ostream>


// Places in failure messages as "x,y".
inline void PrintTo(const QPoint &point, std::ostream *out)
{
    *out << point.x() << "," << point.y();
}

namespace qeb {
namespace {

// The main window's listing: its lines, and every line the run highlighted.
class FakeListing final : public SimListing
{
public:
    int count() const override { return static_cast<int>(lines.size()); }
    std::string line(int index) const override { return lines[static_cast<std::size_t>(index)]; }
    void highlight(int index) override { highlighted.push_back(index); }
    bool isBreakpoint(int index) const override { return breakpoints.count(index) != 0; }
    void toggleBreakpoint(int index) override
    {
        if (!breakpoints.erase(index))
            breakpoints.insert(index);
    }
    void markNextLine(int index) override { markedNext = index; }

    // Replaces the program and forgets the highlights, so a following check sees only the new run.
    // Breakpoints stay, and a test that needs them sets them itself.
    void setProgram(const std::vector<std::string> &mnemonics)
    {
        lines = test::program(mnemonics);
        highlighted.clear();
    }

    Lines lines;
    std::vector<int> highlighted;
    std::set<int> breakpoints;
    int markedNext = -1;
};

class SimWindowTest : public ::testing::Test
{
protected:
    // showModal() returns while the window stays open, so each test body starts with the window
    // already shown.
    SimWindowTest() { window.showModal(); }

    template <typename T = QWidget> T *child(const char *name)
    {
        T *widget = window.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QString text(const char *label) { return child<QLabel>(label)->text(); }
    QString status() { return child<QStatusBar>("StatusBar1")->findChild<QLabel *>()->text(); }
    void click(const char *button)
    {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    }
    void check(const char *box, bool on) { child<QCheckBox>(box)->setChecked(on); }
    QString lamps()
    {
        QString bits;
        for (const char *name : {"Out3", "Out2", "Out1", "Out0"}) {
            const QColor colour = child<Lamp>(name)->colour();
            bits += colour == QColor::fromRgb(kLampOnColour)    ? '1'
                    : colour == QColor::fromRgb(kLampOffColour) ? '0'
                                                                : '?';
        }
        return bits;
    }
    void run(const std::vector<std::string> &program)
    {
        listing.setProgram(program);
        click("StartSimBtn");
        clock.runUntil();
    }
    // Keys as the user presses them in the active window.
    void key(QKeyCombination combination)
    {
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        QTest::keyClick(&window, combination.key(), combination.keyboardModifiers());
    }
    // The status bar's word on a pause, and the line the listing marks as the next.
    std::pair<QString, int> pause() { return {text("LPaused"), listing.markedNext}; }
    bool nextOffered()
    {
        auto *next = child<QPushButton>("NextBtn");
        EXPECT_EQ(next->isEnabled(), next->font().bold());
        return next->isEnabled();
    }

    // Members are built in this order and destroyed in reverse. The window holds on to the listing
    // and the clock, so it has to stay the last member to be gone before they are.
    test::ScriptedDialogs dialogs;
    FakeListing listing;
    VirtualScheduler clock;
    TFormSim window{nullptr, listing, &clock};
};

TEST_F(SimWindowTest, IdleWindow)
{
    EXPECT_EQ(window.windowTitle(), "Simulate - experimental, no error trapping!");
    EXPECT_EQ(window.size(), QSize(417, 173));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(child<QPushButton>("StartSimBtn")->text(), " Start");
    EXPECT_EQ(child<QPushButton>("StopBtn")->text(), " Stop");
    EXPECT_EQ(child<QPushButton>("CloseBtn")->text(), "  Close");
    EXPECT_EQ(child<QCheckBox>("CBLine")->text(), "Line by line");
    EXPECT_TRUE(child("StartSimBtn")->isEnabled());
    EXPECT_FALSE(child("StopBtn")->isEnabled());
    EXPECT_FALSE(nextOffered());
    EXPECT_EQ(status(), "");
    // An unchecked input counts as 1, so four unchecked boxes give 15. Checking one takes its bit
    // away: In2 gives 15 - 4 = 11.
    EXPECT_EQ(text("LInValue"), "15");
    EXPECT_EQ(text("LPWM"), "0");
    for (const char *name : {"LVarA", "LVarB", "LVarC", "LVarD"})
        EXPECT_EQ(text(name), "0");
    EXPECT_EQ(lamps(), "0000");
    EXPECT_EQ(child<Lamp>("PWMOut")->colour(), QColor(192, 192, 192));
    // The debugging controls wait unused: real time, no timeline, nothing to go back to.
    EXPECT_EQ(child<QComboBox>("SpeedBox")->currentText(), "Real time");
    EXPECT_FALSE(child<QPushButton>("TimelineBtn")->isChecked());
    EXPECT_FALSE(child("Timeline")->isVisible());
    EXPECT_FALSE(child("BackBtn")->isEnabled());
    EXPECT_EQ(text("LSimTime"), "");
    // The lamps stand in a row: Out3 on the left.
    EXPECT_LT(child("Out3")->x(), child("Out2")->x());
    EXPECT_LT(child("Out1")->x(), child("Out0")->x());
}

TEST_F(SimWindowTest, RunToTheEndHighlightsEveryExecutedLine)
{
    // A becomes 9 and B is still 0, so the skip passes over "Port 15" at index 5. "Jump END" ends
    // the run before "Port 1", so indexes 5 and 8 must be missing from the highlights.
    listing.setProgram({"Port 3", "Wait 500 ms", "A= 9", "...=A PWM=A", "Skip if A>B", "Port 15",
                        "Port 12", "Jump END", "Port 1"});
    click("StartSimBtn");
    EXPECT_EQ(status(), "Simulation is running...");
    EXPECT_FALSE(child("StartSimBtn")->isEnabled());
    EXPECT_TRUE(child("StopBtn")->isEnabled());
    // The first line runs within the click on Start, before the clock moves: it is highlighted and
    // its output is already on the lamps.
    EXPECT_EQ(listing.highlighted, std::vector<int>{0});
    EXPECT_EQ(lamps(), "0011");

    clock.runUntil();
    EXPECT_EQ(listing.highlighted, (std::vector<int>{0, 1, 2, 3, 4, 6, 7}));
    // Seven lines run, each followed by a pause of 50 ms on the clock, and the wait adds its 500
    // ms: 850 ms in all. The simulated time below counts 1 ms a line instead, so the two figures
    // differ.
    EXPECT_EQ(clock.now(), 7 * 50 + 500);
    EXPECT_EQ(status(), "End of programm");
    EXPECT_TRUE(child("StartSimBtn")->isEnabled());
    EXPECT_FALSE(child("StopBtn")->isEnabled());
    EXPECT_EQ(lamps(), "1100");
    EXPECT_EQ(text("LVarA"), "9");
    EXPECT_EQ(text("LPWM"), "9");
    EXPECT_EQ(child<Lamp>("PWMOut")->colour(), QColor(0, 191, 0));
    // Seven lines of 1 ms each and the wait.
    EXPECT_EQ(text("LSimTime"), "0.507 s simulated");
}

TEST_F(SimWindowTest, LineByLineWithNextReportsTheEndWithoutAnotherNext)
{
    listing.setProgram({"Port 1", "Port 2", "Port 3"});
    check("CBLine", true);
    click("StartSimBtn");
    EXPECT_EQ(listing.highlighted, std::vector<int>{0});
    EXPECT_TRUE(nextOffered());
    // However long the clock runs, no second line may start without Next.
    clock.advanceBy(5000);
    EXPECT_EQ(listing.highlighted.size(), 1u);

    click("NextBtn");
    EXPECT_EQ(listing.highlighted, (std::vector<int>{0, 1}));
    EXPECT_EQ(lamps(), "0010");
    clock.advanceBy(5000);
    click("NextBtn");
    EXPECT_EQ(listing.highlighted, (std::vector<int>{0, 1, 2}));
    // The last line has run, but the end is reported only after its pause has passed on the clock,
    // so the status changes after runUntil() and not with the click.
    EXPECT_EQ(status(), "Simulation is running...");
    clock.runUntil();
    EXPECT_EQ(status(), "End of programm");
    // Next stays offered after the end; clicking it then only takes the offer back.
    EXPECT_TRUE(nextOffered());
    click("NextBtn");
    EXPECT_FALSE(nextOffered());
    EXPECT_EQ(listing.highlighted.size(), 3u);
}

TEST_F(SimWindowTest, StopDuringAWaitEndsTheRunAtOnce)
{
    listing.setProgram({"Wait 60 s", "Port 1"});
    check("CBLine", true);
    click("StartSimBtn");
    clock.advanceBy(1000);
    click("StopBtn");
    EXPECT_EQ(status(), "Simulation aborted");
    EXPECT_FALSE(child("StopBtn")->isEnabled());
    EXPECT_TRUE(child("StartSimBtn")->isEnabled());
    EXPECT_FALSE(nextOffered());
    // Running the clock out after Stop shows that nothing of the old run is left on it: "Port 1"
    // is neither highlighted nor seen on the lamps.
    clock.runUntil();
    EXPECT_EQ(listing.highlighted, std::vector<int>{0});
    EXPECT_EQ(lamps(), "0000");
}

TEST_F(SimWindowTest, CloseDuringARunEndsItAndClosesTheWindow)
{
    // Counts the closings. Each click on Close must add exactly one, whether a run is going on or
    // not.
    QSignalSpy finished(&window, &QDialog::finished);
    listing.setProgram({"Wait 60 s", "Port 1"});
    click("StartSimBtn");
    clock.advanceBy(1000);
    click("CloseBtn");
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.running());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(status(), "Simulation aborted");
    // The rest of the 60 s wait must be gone from the clock, or the closed window would go on with
    // the program later.
    EXPECT_FALSE(clock.pending());

    // Closing when idle closes at once, too. Unlike Stop, Close leaves Next as it was.
    check("CBLine", true);
    window.showModal();
    click("StartSimBtn");
    click("CloseBtn");
    EXPECT_EQ(finished.count(), 2);
    window.showModal();
    EXPECT_EQ(status(), "");
    EXPECT_TRUE(nextOffered());
    click("CloseBtn");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(finished.count(), 3);
}

TEST_F(SimWindowTest, EndsWithoutAProgram)
{
    struct Case
    {
        std::vector<std::string> program;
        const char *status;
        std::vector<int> highlighted;
        // The texts of the message boxes expected. A failed jump is told in the status bar alone,
        // while the other errors also open a box with the same text, without "ERROR. " and with a
        // full stop.
        QStringList errors;
    };
    const Case cases[] = {
        {{}, "ERROR. Jump not possible!", {}, {}},
        {{"Port 1", "Jump -2"}, "ERROR. Jump not possible!", {0, 1}, {}},
        {{"A= 5", "A=... A=A/B", "Port 1"},
         "ERROR. Division by zero",
         {0, 1},
         {"Division by zero."}},
        {{"A= 16", "...=A PWM=A"},
         "ERROR. PWM level 16 is out of range",
         {0, 1},
         {"PWM level 16 is out of range."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        // The dialogs are shared by the cases, so the messages of the case before have to go
        // first.
        dialogs.clear();
        run(c.program);
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(listing.highlighted, c.highlighted);
        EXPECT_EQ(dialogs.texts(), c.errors);
        for (const auto &message : dialogs.messages) {
            EXPECT_EQ(message.caption, kAppTitle);
            EXPECT_EQ(message.kind, MsgKind::Error);
        }
        EXPECT_TRUE(child("StartSimBtn")->isEnabled());
        EXPECT_FALSE(child("StopBtn")->isEnabled());
        EXPECT_FALSE(window.running());
    }
}

TEST_F(SimWindowTest, InputValueFollowsTheBoxesAndTheirButtons)
{
    struct Case
    {
        const char *name;
        std::vector<std::string> program; // run first, to link A or not
        const char *box;
        const char *checked;
        const char *unchecked;
        Qt::MouseButton button; // any mouse button holds the input
    };
    const Case cases[] = {
        {"A unlinked", {}, "In2", "11", "15", Qt::LeftButton},
        {"A linked to input 0, input 1", {"A=... A.0=Inp.0"}, "In1", "-2", "0", Qt::RightButton},
        {"A linked to input 0, input 0", {"A=... A.0=Inp.0"}, "In0", "-1", "0", Qt::MiddleButton},
        {"A linked to input 2", {"A=... A.0=Inp.2"}, "In3", "0", "0", Qt::LeftButton},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run(c.program);
        auto *box = child<QCheckBox>(c.box);
        // The button that holds an input is named after its box with "Btn" added, such as "In2Btn"
        // for "In2".
        auto *hold = child<QPushButton>((std::string(c.box) + "Btn").c_str());
        QTest::mousePress(hold, c.button);
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(text("LInValue"), c.checked);
        QTest::mouseRelease(hold, c.button);
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(text("LInValue"), c.unchecked);
        // A click on the box itself toggles it and keeps it.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(text("LInValue"), c.checked);
        // The box would keep its state for the following cases, whose expected numbers assume that
        // the other inputs are unchecked.
        box->setChecked(false);
    }
}

TEST_F(SimWindowTest, InputsChangedDuringAWaitAreReadByTheNextLine)
{
    // The wait comes first, so the inputs can change while the run is under way and before a line
    // reads them. B is written only if the skip is not taken, which makes it the witness for S2.
    listing.setProgram(
        {"Wait 10 s", "A=... A=Din", "Skip if S2=0", "...=A B=A", "A=... A=AD2", "Jump END"});
    child<QSpinBox>("AD2")->setValue(7);
    click("StartSimBtn");
    clock.advanceBy(5000);
    check("In1", true);
    // There is no matching release, so S2 stays pressed for the rest of the run.
    QTest::mousePress(child<QPushButton>("S2Btn"), Qt::LeftButton);
    EXPECT_TRUE(child<QCheckBox>("S2")->isChecked());
    clock.runUntil();
    EXPECT_EQ(text("LInValue"), "13");
    // A pressed S2 reads as 0, so the skip is taken and B keeps its 0. Had S2 been read as
    // released, B would hold the 13 read from the inputs.
    EXPECT_EQ(text("LVarB"), "0");
    EXPECT_EQ(text("LVarA"), "7");
    EXPECT_EQ(status(), "End of programm");
}

TEST_F(SimWindowTest, LampsAndPwmKeepTheirStatesAcrossRunsAndShowings)
{
    // Leaves a lamp pattern, PWM 12 and C = 3 behind, each a value that the second run does not
    // write itself.
    run({"Port 5", "A= 12", "...=A PWM=A", "A= 3", "...=A C=A"});
    EXPECT_EQ(lamps(), "0101");
    // A second run resets the variables, not the lamps.
    run({"A= 1"});
    EXPECT_EQ(lamps(), "0101");
    EXPECT_EQ(text("LPWM"), "12");
    EXPECT_EQ(text("LVarC"), "0");
    EXPECT_EQ(text("LVarA"), "1");

    // Showing again switches the output lamps off and clears the status; the PWM lamp, the
    // variables, the boxes and line-by-line mode keep their states.
    check("In3", true);
    check("CBLine", true);
    click("CloseBtn");
    window.showModal();
    EXPECT_EQ(lamps(), "0000");
    EXPECT_EQ(status(), "");
    EXPECT_EQ(text("LPWM"), "12");
    EXPECT_EQ(child<Lamp>("PWMOut")->colour(), QColor(0, 223, 0));
    EXPECT_EQ(text("LVarA"), "1");
    // In3 is still checked, so the input number is 15 - 8 = 7.
    EXPECT_EQ(text("LInValue"), "7");
    EXPECT_TRUE(child<QCheckBox>("In3")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("CBLine")->isChecked());
}

TEST_F(SimWindowTest, RestoringFromMinimizedIsNoNewShowing)
{
    listing.setProgram({"Port 5", "A= 2", "...=A C=A", "Wait 10 s", "C * 3", "Jump END"});
    click("StartSimBtn");
    // The first three lines take 150 ms, the first wait ends at 10200 and the jump back at 10250,
    // so 11000 lies well inside the second wait. The loop counter has gone from C = 2 to 1 by
    // then.
    clock.advanceBy(11000); // in the second wait, one jump taken
    window.setWindowState(Qt::WindowMinimized);
    window.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(status(), "Simulation is running...");
    EXPECT_EQ(lamps(), "0101");
    EXPECT_EQ(window.machine().cLoopCounter(), 1);
    clock.runUntil();
    // With C = 2 the loop jumps back twice, so the wait at index 3 runs three times. A counter
    // reset by the restoring would add passes.
    EXPECT_EQ(listing.highlighted, (std::vector<int>{0, 1, 2, 3, 4, 3, 4, 3, 4, 5}));
}

TEST_F(SimWindowTest, LoopCountersResetOnShowingOnly)
{
    // Stopped inside a C * loop, a new run continues with the counter; a new showing resets it.
    listing.setProgram({"A= 5", "...=A C=A", "C * 2", "Jump END"});
    click("StartSimBtn");
    // Lines run at 0, 50 and 100 ms, so the loop line, which jumps to itself, runs exactly once
    // before Stop: the counter goes from 5 to 4.
    clock.advanceBy(100);
    click("StopBtn");
    EXPECT_EQ(window.machine().cLoopCounter(), 4);
    click("StartSimBtn");
    clock.advanceBy(100);
    // The new run sets C to 5 again and reaches the loop line once. The result is 3 because the
    // counter goes on from 4; a counter started afresh would show 4 again.
    EXPECT_EQ(window.machine().cLoopCounter(), 3);
    click("CloseBtn");
    window.showModal();
    EXPECT_EQ(window.machine().cLoopCounter(), -1);
}

TEST_F(SimWindowTest, StaysOnTopWithTheMainWindowUntilClosed)
{
    // The fixture has already shown the window, and the source is to take effect on a new showing,
    // so the window is closed first.
    click("CloseBtn");
    bool mainOnTop = true;
    // The source is a callback holding a reference to the local variable, so changing the variable
    // below is seen at the next showing without setting the source again.
    window.setStayOnTopSource([&mainOnTop] { return mainOnTop; });
    window.showModal();
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isModal());
    click("CloseBtn");
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    mainOnTop = false;
    window.showModal();
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(SimWindowTest, SpeedIsKeptInTheSettingsAndScalesTheWaits)
{
    auto *speed = child<QComboBox>("SpeedBox");
    QStringList items;
    for (int i = 0; i < speed->count(); ++i)
        items << speed->itemText(i);
    EXPECT_EQ(items, QStringList({"Real time", "\u00d710", "\u00d7100", "No waits"}));
    speed->setCurrentIndex(2);
    // setCurrentIndex() does not emit activated(), which Qt sends only for a choice by the user,
    // so the signal is sent by hand.
    emit speed->activated(2);
    EXPECT_EQ(RegReadInteger(QString::fromLatin1(kSettingsKey),
                             QString::fromLatin1(kSimSpeedSetting), -1),
              2);

    listing.setProgram({"Wait 500 ms", "Wait 2 s", "Wait 5 ms", "Jump END"});
    const Millis began = clock.now();
    click("StartSimBtn");
    clock.runUntil();
    // At a hundredth, 500 ms become 5 and 2 s become 20. The 5 ms wait would vanish but still
    // takes 1 ms. The pauses after the four lines are not scaled, which makes 226 ms in all.
    EXPECT_EQ(clock.now() - began, 5 + 20 + 1 + 4 * 50);
    // Simulated time ignores the speed: 500 + 2000 + 5 ms of waits and 1 ms for each of the four
    // lines.
    EXPECT_EQ(text("LSimTime"), "2.509 s simulated");
    EXPECT_EQ(status(), "End of programm");
    // Showing the window again clears the time with the status.
    click("CloseBtn");
    window.showModal();
    EXPECT_EQ(text("LSimTime"), "");

    // A window made at the next start finds the choice again.
    FakeListing other;
    VirtualScheduler otherClock;
    TFormSim next(nullptr, other, &otherClock);
    EXPECT_EQ(next.findChild<QComboBox *>(QStringLiteral("SpeedBox"))->currentIndex(), 2);
    EXPECT_EQ(next.run().speed(), SimSpeed::Times100);
}

TEST_F(SimWindowTest, BackTakesLinesBackWhilePausedAndAfterTheEnd)
{
    listing.setProgram({"Port 3", "A= 7", "...=A PWM=A", "Port 12", "Jump END"});
    check("CBLine", true);
    click("StartSimBtn");
    EXPECT_TRUE(child("BackBtn")->isEnabled());
    // Lets the pause after the previous line pass before clicking, so each call runs one line
    // more. The effects of that line can be checked without moving the clock again.
    const auto next = [this] {
        clock.runUntil();
        click("NextBtn");
    };
    next();
    next();
    next();
    EXPECT_EQ(lamps(), "1100");
    EXPECT_EQ(text("LPWM"), "7");

    // The highlight returns to the line executed last then.
    click("BackBtn");
    EXPECT_EQ(lamps(), "0011");
    EXPECT_EQ(listing.highlighted.back(), 2);
    click("BackBtn");
    EXPECT_EQ(text("LPWM"), "0");
    EXPECT_EQ(text("LVarA"), "7");
    EXPECT_EQ(listing.highlighted.back(), 1);
    click("BackBtn");
    // The fourth step back undoes the very first line. Nothing is left to undo, so Back is
    // disabled, yet the run is still alive and waits for Next.
    click("BackBtn");
    EXPECT_EQ(text("LVarA"), "0");
    EXPECT_EQ(lamps(), "0000");
    EXPECT_EQ(listing.highlighted.back(), 0);
    EXPECT_FALSE(child("BackBtn")->isEnabled());
    EXPECT_TRUE(nextOffered());
    EXPECT_EQ(status(), "Simulation is running...");

    // Forward again from the start, and on to the end.
    for (int i = 0; i < 5; ++i)
        next();
    clock.runUntil();
    EXPECT_EQ(status(), "End of programm");
    EXPECT_EQ(lamps(), "1100");
    // After the end Back still goes back, and the run is paused there again.
    ASSERT_TRUE(child("BackBtn")->isEnabled());
    click("BackBtn");
    // The step taken back is "Jump END" itself, so the highlight falls on index 3 and the lamps
    // are as they were.
    EXPECT_EQ(listing.highlighted.back(), 3);
    click("BackBtn");
    EXPECT_EQ(lamps(), "0011");
    EXPECT_EQ(listing.highlighted.back(), 2);
    EXPECT_TRUE(nextOffered());
    EXPECT_TRUE(child("StopBtn")->isEnabled());
    click("StopBtn");
    EXPECT_EQ(status(), "Simulation aborted");
    // Stop ends the run but keeps its history, so it can still be stepped back until the window is
    // shown anew.
    EXPECT_TRUE(child("BackBtn")->isEnabled());
    // A new showing forgets the run.
    click("CloseBtn");
    window.showModal();
    EXPECT_FALSE(child("BackBtn")->isEnabled());
}

TEST_F(SimWindowTest, ABreakpointPausesTheRunAndNextGoesOn)
{
    listing.setProgram({"Port 1", "A= 2", "...=A C=A", "Port 2", "C * 3", "Jump END"});
    listing.breakpoints = {3};
    click("StartSimBtn");
    clock.runUntil();
    EXPECT_EQ(status(), "Breakpoint at line 03 reached");
    // The run highlights the breakpoint's line on reaching it, before executing it. So index 3 is
    // in the list while the lamps still show "Port 1".
    EXPECT_EQ(listing.highlighted, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(lamps(), "0001"); // line 3 has not run
    EXPECT_TRUE(nextOffered());
    EXPECT_TRUE(child("BackBtn")->isEnabled());
    int pauses = 1;
    while (nextOffered()) {
        click("NextBtn");
        EXPECT_EQ(status(), "Simulation is running...");
        clock.runUntil();
        pauses += nextOffered() ? 1 : 0;
    }
    EXPECT_EQ(pauses, 3);
    EXPECT_EQ(status(), "End of programm");
}

TEST_F(SimWindowTest, TimelineGrowsTheWindowAndFollowsTheRun)
{
    auto *timeline = child<SimTimeline>("Timeline");
    auto *statusBar = child<QStatusBar>("StatusBar1");
    click("TimelineBtn");
    EXPECT_TRUE(timeline->isVisible());
    EXPECT_EQ(window.width(), 417);
    EXPECT_GT(window.height(), 173 + 150);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    // QRect::bottom() is y + height - 1, so a bar flush with the lower edge of the window ends at
    // height - 1.
    EXPECT_EQ(statusBar->geometry().bottom(), window.height() - 1);
    EXPECT_LE(timeline->geometry().bottom(), statusBar->y());
    EXPECT_GE(timeline->y(), child("CloseBtn")->geometry().bottom());

    listing.setProgram({"Port 5", "Wait 2 s", "A= 9", "...=A PWM=A", "Port 0", "Wait 1 s",
                        "Jump END"});
    check("S1", true);
    click("StartSimBtn");
    clock.runUntil();
    // Seven lines of 1 ms each and waits of 2 s and 1 s.
    EXPECT_EQ(timeline->now(), 3007);
    // Hovering tells the time and the values there.
    const auto hover = [timeline](Millis t) {
        const QString text = timeline->describeAt(timeline->xOf(t));
        EXPECT_TRUE(text.section(QLatin1Char('\n'), 0, 0).endsWith(QLatin1String(" s"))) << t;
        EXPECT_LE(std::abs(timeline->timeAt(timeline->xOf(t)) - t), timeline->span() / 100);
        return text.section(QLatin1Char('\n'), 1);
    };
    const QString inputs =
        QStringLiteral("S1 pressed   S2 released\n"
                       "In0 unchecked   In1 unchecked   In2 unchecked   In3 unchecked\n");
    EXPECT_EQ(hover(1000), "Out3..0 = 0101   PWM = 0\n" + inputs + "C* -   D* -   Page 0   Return 00");
    // At 2500 the second wait is running: "Port 0" has switched the lamps off, while the PWM keeps
    // its 9.
    EXPECT_EQ(hover(2500), "Out3..0 = 0000   PWM = 9\n" + inputs + "C* -   D* -   Page 0   Return 00");
    EXPECT_EQ(timeline->describeAt(timeline->xOf(3007) + 20), ""); // beyond the run

    // Its context menu saves the run as a VCD.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.vcd"));
    // The scripted dialogs answer the question for a file name with this path, so it has to be set
    // before the action is triggered.
    dialogs.fileNames = {path};
    auto *save = timeline->findChild<QAction *>(QStringLiteral("SaveVcdAction"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), "Save as VCD\u2026");
    EXPECT_TRUE(timeline->actions().contains(save));
    save->trigger();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const test::Vcd vcd = test::readVcd(file.readAll().toStdString());
    EXPECT_EQ(vcd.error, "");
    // Port 5 is the first line: its change shows when its millisecond has passed.
    EXPECT_EQ(vcd.numberAt("out0", 0), 0u);
    EXPECT_EQ(vcd.numberAt("out0", 1), 1u);
    // The first line ends at 1, the wait at 2002, "A= 9" at 2003 and the PWM line at 2004, the
    // first time stamp with the new level.
    EXPECT_EQ(vcd.numberAt("pwm", 2004), 9u);
    EXPECT_EQ(vcd.numberAt("s1_pressed", 2000), 1u);

    // Closed, it is the window it was.
    click("TimelineBtn");
    EXPECT_FALSE(timeline->isVisible());
    EXPECT_EQ(window.size(), QSize(417, 173));
    EXPECT_EQ(statusBar->geometry().bottom(), 172);
}

// The window's VCD and qeb sim's are one record of one run: the same program gives the same
// bytes, loop counters and waits included.
TEST_F(SimWindowTest, SavedVcdEqualsTheCommandLineOne)
{
    const std::vector<std::string> program = {
        "Port 5",      "A= 2",        "...=A C=A",   "Wait 20 ms", "A=... A=A+1", "...=A Out=A",
        "C * 3",       "...=A PWM=A", "Call 10",     "Jump END",   "Port 9",      "Wait 1 s",
        "Return "};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = dir.filePath(QStringLiteral("run.qeb")).toStdString();
    // A false result means that the file was written.
    ASSERT_FALSE(writeTextFile(file, test::program(program)));

    click("TimelineBtn");
    run(program);
    ASSERT_EQ(status(), "End of programm");
    const QString fromWindow = dir.filePath(QStringLiteral("window.vcd"));
    dialogs.fileNames = {fromWindow};
    auto *save = child<SimTimeline>("Timeline")->findChild<QAction *>("SaveVcdAction");
    ASSERT_NE(save, nullptr);
    save->trigger();

    const QString fromTool = dir.filePath(QStringLiteral("tool.vcd"));
    QProcess tool;
    tool.start(QStringLiteral(QEB_CLI),
               {"sim", QString::fromStdString(file), "--quiet", "--vcd", fromTool});
    // Allows the tool 30 s of real time, since a separate process does not follow the virtual
    // clock.
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    QFile a(fromWindow);
    QFile b(fromTool);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    const QByteArray windowBytes = a.readAll();
    // Time stamps in a VCD start with '#'. Asking for more than ten makes sure that the comparison
    // below is not between two empty or nearly empty files.
    EXPECT_GT(windowBytes.count('#'), 10);
    EXPECT_EQ(windowBytes.toStdString(), b.readAll().toStdString());
}

TEST_F(SimWindowTest, NothingTicksWhilePaused)
{
    // Looks in both places where work can be waiting: the window's own QTimers, which run on the
    // real event loop, and the virtual clock. An active timer is reported with its name and
    // parent, so a failure tells which one it was.
    const auto ticking = [this] {
        for (const QTimer *timer : window.findChildren<QTimer *>()) {
            if (timer->isActive()) {
                ADD_FAILURE() << "ticking: " << timer->objectName().toStdString() << " of "
                              << timer->parent()->metaObject()->className();
                return true;
            }
        }
        return clock.pending();
    };
    click("TimelineBtn");
    listing.setProgram({"Port 1", "Wait 2 s", "Port 2", "Port 3", "Jump END"});
    listing.breakpoints = {3};
    click("StartSimBtn");
    clock.advanceBy(60); // into the wait: the strip follows the clock
    // The counterpart to the checks below: a timer does run while the simulation is under way, so
    // finding none active in a pause means something.
    EXPECT_TRUE(window.findChild<QTimer *>()->isActive());
    clock.runUntil();
    EXPECT_EQ(status(), "Breakpoint at line 03 reached");
    EXPECT_FALSE(ticking());
    // Line by line: paused after each line once its pause has passed.
    check("CBLine", true);
    click("NextBtn");
    clock.runUntil();
    EXPECT_TRUE(nextOffered());
    EXPECT_FALSE(ticking());
    click("BackBtn");
    EXPECT_FALSE(ticking());
}

TEST_F(SimWindowTest, TheRegistersReadOutGrowsTheWindowWhileShown)
{
    click("HiddenBtn");
    auto *readout = child<QLabel>("LHidden");
    EXPECT_TRUE(readout->isVisible());
    EXPECT_GT(window.height(), 173);
    EXPECT_GE(readout->y(), child("CloseBtn")->geometry().bottom());
    EXPECT_EQ(child("StatusBar1")->geometry().bottom(), window.height() - 1);

    listing.setProgram({"A= 2", "...=A C=A", "Page 0", "Call 5", "C * 3", "Return", "Jump END"});
    check("CBLine", true);
    click("StartSimBtn");
    const auto next = [this] {
        clock.runUntil();
        click("NextBtn");
    };
    // Start has run index 0. The five clicks run 1, 2, 3, 5 and 4, because the call leads to
    // "Return" at index 5 and back to the loop line at index 4.
    for (int i = 0; i < 5; ++i)
        next(); // ... Call 5, Return, C * 3: the loop counts
    // C was 2 and the first jump back leaves 1. The return entry shows 03, the line of the call,
    // and keeps it after the return. A dash stands for a loop that is not counting, as after the
    // step back below.
    EXPECT_EQ(readout->text(), "C* 1   D* -   Page 0   Return 03");
    click("BackBtn");
    EXPECT_EQ(readout->text(), "C* -   D* -   Page 0   Return 03");

    click("HiddenBtn");
    EXPECT_FALSE(readout->isVisible());
    EXPECT_EQ(window.size(), QSize(417, 173));
}

TEST_F(SimWindowTest, KeysDriveTheRunAndTheirTooltipsTellThem)
{
    EXPECT_TRUE(child("StartSimBtn")->toolTip().endsWith(QLatin1String("(F5)")));
    EXPECT_TRUE(child("NextBtn")->toolTip().endsWith(QLatin1String("(F10)")));
    EXPECT_TRUE(child("BackBtn")->toolTip().endsWith(QLatin1String("(Shift+F10)")));
    EXPECT_TRUE(child("StopBtn")->toolTip().endsWith(QLatin1String("(Shift+F5)")));
    window.activateWindow();
    // Qt delivers shortcuts only to the active window, so the window is made active before keys
    // are sent to it.
    QApplication::setActiveWindow(&window);
    const auto key = [this](QKeyCombination combination) {
        QTest::keyClick(&window, combination.key(), combination.keyboardModifiers());
    };
    listing.setProgram({"Port 1", "Port 2", "Port 3", "Port 4", "Jump END"});
    check("CBLine", true);
    key(Qt::Key_F5);
    EXPECT_EQ(listing.highlighted, std::vector<int>{0});
    clock.runUntil();
    key(Qt::Key_F10);
    clock.runUntil();
    key(Qt::Key_F10);
    clock.runUntil();
    EXPECT_EQ(lamps(), "0011");
    // F9 marks the line shown; F5 then runs on to it.
    key(Qt::Key_F9);
    EXPECT_EQ(listing.breakpoints, std::set<int>{2});
    key(Qt::SHIFT | Qt::Key_F10);
    key(Qt::SHIFT | Qt::Key_F10);
    EXPECT_EQ(lamps(), "0001");
    EXPECT_EQ(listing.highlighted.back(), 0);
    // Two steps back left only "Port 1" in effect. F5 goes on from there instead of starting anew
    // and switches line-by-line mode off, so the run passes index 1 and stops before the marked
    // index 2.
    key(Qt::Key_F5);
    clock.runUntil();
    EXPECT_FALSE(child<QCheckBox>("CBLine")->isChecked());
    EXPECT_EQ(status(), "Breakpoint at line 02 reached");
    key(Qt::SHIFT | Qt::Key_F5);
    EXPECT_EQ(status(), "Simulation aborted");
}

TEST_F(SimWindowTest, OpensWhereTheUserLastMovedIt)
{
    const QString key = QString::fromLatin1(kSettingsKey);
    const QString name = QString::fromLatin1(kSimPlaceSetting);
    // Showing alone stores nothing: nobody moved the window.
    EXPECT_EQ(RegReadString(key, name, QString()), QString());
    window.move(window.pos() + QPoint(37, 21));
    const QPoint moved = window.pos();
    click("CloseBtn");
    EXPECT_EQ(RegReadString(key, name, QString()),
              QStringLiteral("%1,%2").arg(moved.x()).arg(moved.y()));
    window.move(0, 0);
    window.showModal();
    EXPECT_EQ(window.pos(), moved);
    click("CloseBtn");
}

// The main window a simulator opens over, somewhere in the middle of the screen.
struct OverMainWindow
{
    OverMainWindow()
    {
        main.setGeometry(300, 200, 500, 400);
        main.show();
    }
    QPoint centred() const
    {
        return centredTopLeft(main.frameGeometry(), sim.frameGeometry().size());
    }
    QWidget main;
    FakeListing listing;
    VirtualScheduler clock;
    TFormSim sim{&main, listing, &clock};
};

// Stored places as a hand-edited or foreign store may hold them: each is used only where it
// is two whole numbers within reach, and the window always lies wholly on the screen.
TEST(SimWindowPlace, AStoredPlaceIsUsedOnlyWhereItIsOneAndKeepsTheWindowOnTheScreen)
{
    test::ScriptedDialogs dialogs;
    const QString key = QString::fromLatin1(kSettingsKey);
    const QString name = QString::fromLatin1(kSimPlaceSetting);
    OverMainWindow desktop;
    const QRect area = desktop.main.screen()->availableGeometry();
    struct Case
    {
        const char *stored;
        // Where the frame's top left goes; nothing for centred over the main window.
        std::optional<QPoint> at;
    };
    const std::optional<QPoint> centred;
    // Beyond the lower right corner: the whole frame is brought back, borders and title too.
    const auto corner = [&] { return QPoint(area.right() + 1, area.bottom() + 1); };
    const Case cases[] = {
        {"40,50", QPoint(40, 50)},
        {" 40 , 50 ", QPoint(40, 50)},
        {"-2147483648,5", centred},
        {"5,-2147483648", centred},
        {"2147483647,2147483647", centred},
        {"2147483648,5", centred},
        {"99999999,5", centred},
        {"-100001,5", centred},
        {"100000,100000", corner()},
        {"-100000,-100000", area.topLeft()},
        {"abc", centred},
        {"12", centred},
        {"12,", centred},
        {",34", centred},
        {"1,2,3", centred},
        {"0x10,5", centred},
        {"1e3,5", centred},
        {"+7,+8", QPoint(7, 8)},
        {"\u0661,\u0662", centred},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        RegWriteString(key, name, QString::fromUtf8(c.stored));
        desktop.sim.showModal();
        const QRect frame = desktop.sim.frameGeometry();
        EXPECT_TRUE(area.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        if (c.at == corner())
            EXPECT_EQ(frame.bottomRight(), area.bottomRight());
        else
            EXPECT_EQ(frame.topLeft(), c.at.value_or(desktop.centred()));
        // What was stored is left as it is: nobody moved the window.
        EXPECT_EQ(RegReadString(key, name, QString()), QString::fromUtf8(c.stored));
        desktop.sim.CloseBtnClick();
    }
}

// Without a stored place the simulator opens centred over the main window wherever that
// went; only the user's move gives it a place of its own, kept across restarts.
TEST(SimWindowPlace, CentredOverTheMainWindowUntilTheUserMovesIt)
{
    test::ScriptedDialogs dialogs;
    const QString key = QString::fromLatin1(kSettingsKey);
    const QString name = QString::fromLatin1(kSimPlaceSetting);
    QPoint left;
    {
        OverMainWindow desktop;
        for (const QPoint &mainAt : {QPoint(300, 200), QPoint(600, 100)}) {
            desktop.main.move(mainAt);
            desktop.sim.showModal();
            EXPECT_EQ(desktop.sim.frameGeometry().topLeft(), desktop.centred());
            EXPECT_EQ(RegReadString(key, name, QString()), QString());
            desktop.sim.CloseBtnClick();
        }
        desktop.sim.showModal();
        desktop.sim.move(desktop.sim.pos() + QPoint(-150, 90));
        left = desktop.sim.frameGeometry().topLeft();
        desktop.sim.CloseBtnClick();
        desktop.main.move(100, 150);
        desktop.sim.showModal();
        EXPECT_EQ(desktop.sim.frameGeometry().topLeft(), left);
        desktop.sim.CloseBtnClick();
    }
    OverMainWindow restarted;
    restarted.sim.showModal();
    EXPECT_EQ(restarted.sim.frameGeometry().topLeft(), left);
    EXPECT_EQ(RegReadString(key, name, QString()),
              QStringLiteral("%1,%2").arg(left.x()).arg(left.y()));
}

// F10 executes one line and pauses, wherever the run stands, and leaves "Line by line" as it
// is; Next keeps running on from a breakpoint. A pause says where it stands: the status bar
// and the listing's mark name the line that runs next.
TEST_F(SimWindowTest, F10ExecutesOneLineAndAPauseTellsTheLineThatRunsNext)
{
    using Pause = std::pair<QString, int>;
    listing.setProgram({"Port 1", "Port 2", "Port 3", "Wait 1 s", "Port 4", "Port 5", "Port 6",
                        "Jump END"});
    listing.breakpoints = {1};
    key(Qt::Key_F5);
    clock.runUntil();
    EXPECT_EQ(status(), "Breakpoint at line 01 reached");
    EXPECT_EQ(pause(), Pause("Paused at 01", 1));
    // Without "Line by line" F10 steps: line 01 runs, and the run pauses before 02.
    key(Qt::Key_F10);
    clock.runUntil();
    EXPECT_EQ(lamps(), "0010");
    EXPECT_EQ(status(), "Simulation is running...");
    EXPECT_EQ(pause(), Pause("Paused at 02", 2));
    EXPECT_TRUE(nextOffered());
    key(Qt::Key_F10);
    clock.runUntil();
    EXPECT_EQ(lamps(), "0011");
    EXPECT_EQ(pause(), Pause("Paused at 03", 3));
    // Next runs on; F10 during the run's wait pauses it after the line that follows.
    click("NextBtn");
    EXPECT_EQ(pause(), Pause("", -1));
    clock.advanceBy(500);
    key(Qt::Key_F10);
    clock.runUntil();
    EXPECT_EQ(lamps(), "0100");
    EXPECT_EQ(pause(), Pause("Paused at 05", 5));
    // Back goes on pausing at the line it took back.
    click("BackBtn");
    EXPECT_EQ(pause(), Pause("Paused at 04", 4));
    click("NextBtn");
    clock.runUntil();
    EXPECT_EQ(status(), "End of programm");
    EXPECT_EQ(pause(), Pause("", -1));
    EXPECT_FALSE(child<QCheckBox>("CBLine")->isChecked());

    // Idle, F10 starts a run that pauses after its first line; its breakpoint then holds it
    // no longer than a step.
    key(Qt::Key_F10);
    EXPECT_EQ(listing.highlighted.back(), 0);
    EXPECT_EQ(lamps(), "0001");
    EXPECT_EQ(pause(), Pause("Paused at 01", 1));
    clock.runUntil();
    key(Qt::Key_F10);
    clock.runUntil();
    EXPECT_EQ(lamps(), "0010");
    EXPECT_EQ(pause(), Pause("Paused at 02", 2));
    // In line-by-line mode the status keeps its running text; the pause is told beside it.
    check("CBLine", true);
    click("NextBtn");
    clock.runUntil();
    EXPECT_EQ(status(), "Simulation is running...");
    EXPECT_EQ(pause(), Pause("Paused at 03", 3));
    // Closing takes the mark away.
    click("CloseBtn");
    EXPECT_EQ(pause(), Pause("", -1));
}

// A run that ends before it fills the strip is fitted to it, and "Zoom to fit" fits any run;
// the next run starts with the span the user chose, and a run that filled the strip is left
// as the user had it.
TEST_F(SimWindowTest, TheTimelineFitsARunThatNeverFilledIt)
{
    auto *timeline = child<SimTimeline>("Timeline");
    click("TimelineBtn");
    const Millis chosen = timeline->span();
    run({"Port 1", "Port 2", "Port 3", "Port 4", "Port 5", "Port 6", "Port 7", "Port 8",
         "Port 9", "Port 10", "Port 11", "Port 12", "Jump END"});
    ASSERT_EQ(status(), "End of programm");
    EXPECT_EQ(timeline->now(), 13);
    EXPECT_EQ(timeline->span(), 13);
    // The whole run across the strip: its first change at the left, its end at the right.
    EXPECT_EQ(timeline->describeAt(timeline->xOf(1) + 2).section('\n', 1, 1),
              "Out3..0 = 0001   PWM = 0");
    EXPECT_EQ(timeline->describeAt(timeline->xOf(12) + 2).section('\n', 1, 1),
              "Out3..0 = 1100   PWM = 0");
    EXPECT_GE(timeline->xOf(13), timeline->width() * 3 / 4);

    listing.setProgram({"Port 1", "Wait 20 s", "Port 2", "Jump END"});
    click("StartSimBtn");
    EXPECT_EQ(timeline->span(), chosen);
    clock.runUntil();
    EXPECT_EQ(timeline->span(), chosen);

    auto *fit = timeline->findChild<QAction *>(QStringLiteral("ZoomToFitAction"));
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->text(), "Zoom to fit");
    EXPECT_TRUE(timeline->actions().contains(fit));
    fit->trigger();
    EXPECT_EQ(timeline->span(), 20004);
    // Fitted by the user, the span stays for the next run.
    click("StartSimBtn");
    EXPECT_EQ(timeline->span(), 20004);
}

// Alt+Up opens the speed selector's list as Alt+Down does, and neither changes the speed.
TEST_F(SimWindowTest, AltArrowsOpenTheSpeedList)
{
    auto *speed = child<QComboBox>("SpeedBox");
    speed->setFocus();
    for (const Qt::Key arrow : {Qt::Key_Up, Qt::Key_Down}) {
        SCOPED_TRACE(arrow == Qt::Key_Up ? "up" : "down");
        QTest::keyClick(speed, arrow, Qt::AltModifier);
        QWidget *list = speed->view()->window();
        QTRY_VERIFY(list->isVisible());
        speed->hidePopup();
        QTRY_VERIFY(!list->isVisible());
        EXPECT_EQ(speed->currentIndex(), 0);
    }
}

// Every tick's time under the axis is drawn whole, also the one at the strip's right edge.
TEST(SimTimelinePaint, EveryTickTextLiesInsideTheStrip)
{
    SimTrace trace;
    TraceSample sample;
    trace.record(sample);
    struct Case
    {
        int width;
        Millis span;
        Millis now;
    };
    for (const Case &c : {Case{417, 10000, 10000}, Case{417, 10000, 25000}, Case{600, 37, 37},
                          Case{300, 1000, 5000}, Case{417, 600000, 600000}}) {
        SCOPED_TRACE(QStringLiteral("%1 px, span %2, now %3").arg(c.width).arg(c.span).arg(c.now)
                         .toStdString());
        SimTimeline timeline;
        timeline.setTrace(&trace);
        timeline.resize(c.width, timeline.sizeHint().height());
        timeline.setSpan(c.span);
        timeline.setNow(c.now, false);
        QImage image(timeline.size(), QImage::Format_ARGB32_Premultiplied);
        timeline.render(&image);
        ASSERT_GE(timeline.lastTickTexts().size(), 2);
        for (const QRect &text : timeline.lastTickTexts())
            EXPECT_TRUE(timeline.rect().contains(text))
                << text.left() << ".." << text.right() << " of " << timeline.width();
    }
}

// The rows of the buttons and inputs are high while pressed or checked, which a program reads
// as 0: their labels say which way up they are.
TEST(SimTimelinePaint, RowLabelsSayWhatHighMeans)
{
    EXPECT_EQ(SimTimeline::rowLabels(),
              QStringList({"Out3", "Out2", "Out1", "Out0", "PWM", "S1 pressed", "S2 pressed",
                           "In0 checked", "In1 checked", "In2 checked", "In3 checked"}));
    // Over the labels, the tip tells how a program reads them.
    SimTimeline timeline;
    timeline.resize(417, timeline.sizeHint().height());
    timeline.show();
    QTest::mouseMove(&timeline, QPoint(3, timeline.height() / 2));
    EXPECT_TRUE(QToolTip::text().contains(QLatin1String("a program reads a pressed button or a "
                                                        "checked input as 0")))
        << QToolTip::text().toStdString();
}

// A repaint draws a few points per pixel column, however long the run it shows.
TEST(SimTimelinePaint, PointsDependOnTheWidthNotOnTheRun)
{
    std::vector<int> points;
    for (const Millis length : {Millis{2000}, Millis{600000}}) {
        SimTrace trace;
        TraceSample sample;
        // One sample for each millisecond, so the longer trace holds 600001 samples. The outputs
        // toggle at different rates, and one stays off throughout.
        for (Millis t = 0; t <= length; ++t) {
            sample.time = t;
            sample.outputs = {t % 2 == 0, t % 3 == 0, false, t % 7 == 0};
            sample.pwm = static_cast<int>(t % 16);
            trace.record(sample);
        }
        // Declared after the trace it points to, so it is destroyed first.
        SimTimeline timeline;
        timeline.setTrace(&trace);
        timeline.resize(600, timeline.sizeHint().height());
        // Both runs are drawn at the same scale, 600 s over at most 600 pixels. The short run
        // covers only a few columns and the long one fills the strip.
        timeline.setSpan(600000);
        timeline.setNow(length, true);
        QImage image(timeline.size(), QImage::Format_ARGB32_Premultiplied);
        // Rendering into an image triggers the paint without showing the widget.
        timeline.render(&image);
        points.push_back(timeline.lastPaintPoints());
        // The bound is 26411 points and depends on the width alone. Drawing each of the 600001
        // samples would go far beyond it.
        EXPECT_LE(timeline.lastPaintPoints(), 11 * (4 * 600 + 1)) << length;
        // The changes are there: a row that toggles every line reaches both levels.
        EXPECT_GT(timeline.lastPaintPoints(), 0);
    }
    EXPECT_GT(points[1], points[0]); // the longer run fills more columns, not more per column
}

// Pictures of the simulator with the timeline open during a run, for people to look at; they
// go into the build tree.
TEST_F(SimWindowTest, ScreenshotsOfTheTimelineDuringARun)
{
    const QString folder = QStringLiteral(QEB_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    // An endless loop: "Jump -6" at index 7 leads back to index 1, and A raises the PWM level by
    // one on each pass. At ten times the speed a pass takes 7 * 50 + 50 + 20 = 420 ms, so the 3800
    // ms before the first picture reach level 8, well below the 16 that would end the run with an
    // error.
    listing.setProgram({"A= 0", "...=A PWM=A", "Port 5", "Wait 500 ms", "Port 10", "Wait 200 ms",
                        "A=... A=A+1", "Jump -6"});
    click("TimelineBtn");
    auto *speed = child<QComboBox>("SpeedBox");
    speed->setCurrentIndex(1);
    emit speed->activated(1);
    click("StartSimBtn");
    clock.advanceBy(700);
    check("In1", true);
    clock.advanceBy(900);
    check("S2", true);
    clock.advanceBy(1200);
    check("In1", false);
    clock.advanceBy(1000);
    QCoreApplication::processEvents(); // the status bar lays out its grown time text
    const QString running = folder + QStringLiteral("/simulator-timeline-running.png");
    EXPECT_TRUE(window.grab().save(running));

    // Paused at a breakpoint, with the mouse over the strip.
    listing.breakpoints = {4};
    clock.runUntil();
    EXPECT_EQ(status(), "Breakpoint at line 04 reached");
    auto *timeline = child<SimTimeline>("Timeline");
    QTest::mouseMove(timeline, QPoint(timeline->width() * 2 / 3, timeline->height() / 2));
    const QString paused = folder + QStringLiteral("/simulator-timeline-paused.png");
    EXPECT_TRUE(window.grab().save(paused));
    for (const QString &path : {running, paused})
        EXPECT_GT(QFile(path).size(), 1000) << path.toStdString();
}

} // namespace
} // namespace qeb
