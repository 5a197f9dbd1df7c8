// The Simulate button of the main window: the pending edit offered first, the simulator shown
// modally over the main window, the run highlighting the main listing, and the listing's
// selection given back when the simulator closes.

#include "editor/mainwindow.h"
#include "logic/common.h"
#include "logic/timing.h"
#include "sim/simwindow.h"
#include "tests/editor/form_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolButton>

namespace qeb {
namespace {

const std::vector<std::string> kProgram = {
    "00  13  Port 3",  "01  45  A= 5",    "02  59  ...=A PWM=A", "03  c1  Skip if A>B",
    "04  1f  Port 15", "05  1c  Port 12", "06  30  Jump - END",  "07  11  Port 1",
};

class Simulate : public test::FormTest
{
protected:
    // Gives the form the simulator that runs on the virtual clock, so SimBtn opens the very window
    // the tests inspect.
    Simulate() { form.setSimWindow(&sim); }

    QPushButton *simButton(const char *name)
    {
        auto *button = sim.findChild<QPushButton *>(QString::fromLatin1(name));
        EXPECT_NE(button, nullptr) << name;
        return button;
    }
    QString status() { return sim.findChild<QStatusBar *>()->findChild<QLabel *>()->text(); }

    // A click that reaches the main window the way the user's does, through its native
    // window, so a modal window in front can refuse it.
    void clickThroughWindow(QWidget *control)
    {
        // A native window takes positions in its own coordinates, hence the control's centre is
        // mapped to the form.
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                          control->mapTo(&form, control->rect().center()));
    }

    // Declared before sim because sim is given its address: members are built in this order and
    // destroyed in reverse, so the clock outlives the simulator.
    VirtualScheduler clock;
    TFormSim sim{&form, form.simListing(), &clock};
};

struct PendingCase
{
    std::string name;
    bool edit;
    // Queued as the reply to the question; without an edit nothing is asked and it goes unused.
    int answer;
    std::string line10; // afterwards
    // Read from ReplaceBtn, which is enabled while an edit waits.
    bool stillPending;
    // GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw
    // bytes of the case.
    friend void PrintTo(const PendingCase &c, std::ostream *os) { *os << c.name; }
};

class PendingEditBeforeSimulating : public Simulate,
                                    public ::testing::WithParamInterface<PendingCase>
{
};

TEST_P(PendingEditBeforeSimulating, IsOfferedWithTheDecimalIndex)
{
    const PendingCase &c = GetParam();
    std::vector<std::string> lines;
    for (int i = 0; i < 12; ++i)
        lines.push_back(addressText(i) + "  13  Port 3");
    loadLines(lines);
    clickLine(10);
    // Turns Port 3 into Port 5 in the editor only; the listing keeps 13 until the edit is applied.
    if (c.edit)
        choose(form.ValueBox, 5);
    // Forgets messages from the setup, so the count below covers the click on SimBtn alone.
    dialogs.clear();
    dialogs.answers = {c.answer};

    click(form.SimBtn);

    if (c.edit) {
        // Fatal, because messages[0] is read next.
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const auto &question = dialogs.messages[0];
        EXPECT_EQ(question.text, "Apply changes of line \"10\" ?");
        EXPECT_EQ(question.caption, kAppTitle);
        EXPECT_EQ(question.kind, MsgKind::Information);
        EXPECT_EQ(question.buttons, MbYes | MbNo);
    } else {
        EXPECT_TRUE(dialogs.messages.empty());
    }
    EXPECT_EQ(form.lines()[10], c.line10);
    EXPECT_EQ(form.ReplaceBtn->isEnabled(), c.stillPending);
    // The simulator opens after either answer: the question decides about the edit, not about
    // simulating.
    EXPECT_TRUE(sim.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, PendingEditBeforeSimulating,
    ::testing::Values(PendingCase{"Yes", true, kResultYes, "0A  15  Port 5", false},
                      PendingCase{"No", true, kResultNo, "0A  13  Port 3", true},
                      PendingCase{"NoEdit", false, kResultYes, "0A  13  Port 3", false}),
    test::CaseName());

struct RunCase
{
    std::string name;
    std::vector<std::string> lines;
    // -1 stands for no selection, which must also come back after the run.
    int selectedBefore;
    // Rows in the order they became current, not just the set of rows visited.
    std::vector<int> highlighted;
    const char *status;
    friend void PrintTo(const RunCase &c, std::ostream *os) { *os << c.name; }
};

class RunFromTheMainWindow : public Simulate, public ::testing::WithParamInterface<RunCase>
{
};

TEST_P(RunFromTheMainWindow, HighlightsTheExecutedLinesAndGivesTheSelectionBack)
{
    const RunCase &c = GetParam();
    loadLines(c.lines);
    // The line editor holds line 2 with an edit the user keeps pending.
    clickLine(2);
    choose(form.CommandBox, 0);
    choose(form.ValueBox, 9);
    form.selectLine(c.selectedBefore);
    const std::string command = commandText();
    const std::string value = valueText();
    // No keeps the edit pending and the lines unchanged, so the run must leave both as they are.
    dialogs.answers = {kResultNo};
    click(form.SimBtn);
    ASSERT_TRUE(sim.isVisible());

    // Attached after the simulator has opened, so selection changes from the setup are not
    // counted.
    QSignalSpy rows(form.ListBox1->selectionModel(), &QItemSelectionModel::currentRowChanged);
    QTest::mouseClick(simButton("StartSimBtn"), Qt::LeftButton);
    clock.runUntil();
    std::vector<int> highlighted;
    // The signal's first argument is the new current index; the second would be the previous one.
    for (const QList<QVariant> &row : rows)
        highlighted.push_back(row.at(0).toModelIndex().row());
    EXPECT_EQ(highlighted, c.highlighted);
    EXPECT_EQ(form.selectedLine(), c.highlighted.back());
    EXPECT_EQ(status(), c.status);

    QTest::mouseClick(simButton("CloseBtn"), Qt::LeftButton);
    EXPECT_FALSE(sim.isVisible());
    EXPECT_EQ(form.selectedLine(), c.selectedBefore);
    EXPECT_EQ(form.currentLine(), 2);
    EXPECT_EQ(commandText(), command);
    EXPECT_EQ(valueText(), value);
    EXPECT_TRUE(form.ReplaceBtn->isEnabled());
    EXPECT_EQ(form.lines(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, RunFromTheMainWindow,
    ::testing::Values(RunCase{"ToTheEnd", kProgram, 2, {0, 1, 2, 3, 5, 6}, "End of programm"},
                      RunCase{
                          "FromNoSelection", kProgram, -1, {0, 1, 2, 3, 5, 6}, "End of programm"},
                      RunCase{"JumpOutOfTheListing",
                              {"00  13  Port 3", "01  1c  Port 12", "02  33  Jump -3"},
                              1,
                              {0, 1, 2},
                              "ERROR. Jump not possible!"}),
    test::CaseName());

TEST_F(Simulate, MainWindowTakesNoInputWhileTheSimulatorIsOpen)
{
    loadLines(kProgram);
    clickLine(1);
    const std::size_t before = form.lines().size();

    click(form.SimBtn);
    EXPECT_TRUE(sim.isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), &sim);
    clickThroughWindow(form.AddBtn);
    EXPECT_EQ(form.lines().size(), before);

    // The same click must add a line once the simulator is closed; this shows that the modal
    // window stopped it before, not a wrong position.
    QTest::mouseClick(simButton("CloseBtn"), Qt::LeftButton);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    clickThroughWindow(form.AddBtn);
    EXPECT_EQ(form.lines().size(), before + 1);
}

TEST_F(Simulate, StaysOnTopWhenTheMainWindowDoes)
{
    // The button toggles, so the first pass turns the setting on and the second off; the one
    // simulator window has to follow both ways each time it opens.
    for (bool onTop : {true, false}) {
        SCOPED_TRACE(onTop);
        click(form.StayOnTopBtn);
        ASSERT_EQ(form.stayOnTop(), onTop);
        click(form.SimBtn);
        EXPECT_EQ(sim.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        QTest::mouseClick(simButton("CloseBtn"), Qt::LeftButton);
    }
}

} // namespace
} // namespace qeb
