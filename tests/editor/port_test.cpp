// The port controls and the programming run in the main window, on a recording port and a
// virtual clock: opening and closing, the buttons pressed by hand, the run with its panel,
// Cancel, early ends and failures, and the controls the run switches off.

#include "tests/editor/form_fixture.h"
#include "tests/link/testcontroller.h"

#include "editor/portselector.h"
#include "model/settingsstore.h"
#include "link/portdevicewatch.h"
#include "link/programmingrun.h"
#include "link/recordingportlines.h"
#include "model/common.h"
#include "model/timing.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>

#include <pty.h>
#include <unistd.h>

namespace qeb::test {
namespace {

// In the checks below red marks the active part of the panel, grey an idle label, blue an open
// port or a completed run, and silver the text of the listing during a run.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGrey(128, 128, 128);
const QColor kSilver(192, 192, 192);

const std::vector<std::string> kExample = {"00  13  Port 3", "01  28  Wait 500 ms",
                                           "02  1c  Port 12", "03  28  Wait 500 ms",
                                           "04  34  Jump -4"};
// S1 presses for the example: digit + 1 per nibble.
constexpr int kExamplePresses = (2 + 4) + (3 + 9) + (2 + 13) + (3 + 9) + (4 + 5);
// What the recording port logs when it is opened, and again when a button held by hand is let go:
// each line is switched off, whichever was on.
const std::vector<std::string> kReleaseAll = {"Reset off", "S1 off", "S2 off"};
const QString kManualLockedTip =
    QStringLiteral("Locked while programming: a press by hand would change the program being "
                   "transferred. Free again after OK or Cancel on the progress panel.");

// Times of the first code line "00  13  Port 3" at "modern PC", in milliseconds from the click:
// programming mode is entered at 955, the wait before the command nibble lasts until 2305, S1
// is held from 2305 to 2330 and from 2380 to 2405, S2 steps from 2455 to 2480, and the value
// nibble starts at 2630.
constexpr Millis kInWait = 1500;
// Inside the first S1 press, which lasts from 2305 to 2330, so a run stopped here has a line held
// down.
constexpr Millis kInCommandPress = 2315;
// Inside the second press, 2380 to 2405. The first one has been released, so the panel already
// shows the digit 0.
constexpr Millis kInSecondCommandPress = 2390;
// After S2 is released at 2480 and before the value nibble starts at 2630, so no line is being
// pressed.
constexpr Millis kBetweenNibbles = 2550;
// Presses start 75 ms apart, as 2305 and 2380 do. The value nibble's first press is therefore over
// by 2655 and its second starts at 2705, just before this moment.
constexpr Millis kAfterFirstValuePress = 2710;

// The role has to match the widget: WindowText suits labels, ButtonText the buttons and Text the
// listing.
QColor textColour(const QWidget *widget, QPalette::ColorRole role = QPalette::WindowText)
{
    return widget->palette().color(role);
}

// The port and clock are made before the window and outlive it.
struct PortRig
{
    // Must stay ahead of the port, which is built from it; members are initialised in declaration
    // order.
    VirtualScheduler clock;
    RecordingPortLines port{clock};
};

// PortRig is the first base so that it is built before the window in FormTest and destroyed after
// it.
class PortTest : public PortRig, public FormTest
{
public:
    PortTest() { form.setPortForTesting(&port, &clock); }

    // Opening logs the release of all lines. The mark at the end leaves those events out of later
    // checks, and clearing the dialogs does the same for messages. A failed assertion leaves this
    // helper but not the test that called it.
    void openPort()
    {
        click(form.StartBtn);
        ASSERT_TRUE(port.isOpen());
        dialogs.clear();
        mark();
    }

    // Starts a run of lines on an open port, the clock at 0 when the button is clicked.
    void startRun(const std::vector<std::string> &lines)
    {
        loadLines(lines);
        openPort();
        click(form.ProgBtn);
        ASSERT_TRUE(form.Panel1->isVisible());
    }

    // Remembers a position in the port's log instead of emptying it, so a test can still replay
    // the whole log from the beginning.
    void mark() { m_mark = port.events().size(); }
    std::size_t marked() const { return m_mark; }
    // What the port saw since the last mark.
    std::vector<std::string> eventsSinceMark() const
    {
        std::vector<std::string> texts;
        for (std::size_t i = m_mark; i < port.events().size(); ++i)
            texts.push_back(portEventText(port.events()[i]).toStdString());
        return texts;
    }
    // Compares whole event texts, so "S1 on" does not count "S1 off".
    long count(const std::string &text) const
    {
        const auto texts = eventsSinceMark();
        return std::count(texts.begin(), texts.end(), text);
    }

    void expectOnlyMessage(const QString &text, MsgKind kind)
    {
        // An assertion and not an expectation, because the lines below read the first message and
        // need it to exist.
        ASSERT_EQ(dialogs.messages.size(), 1u) << dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(dialogs.messages[0].text, text);
        EXPECT_EQ(dialogs.messages[0].caption, QString::fromLatin1(kAppTitle));
        EXPECT_EQ(dialogs.messages[0].kind, kind);
        EXPECT_EQ(dialogs.messages[0].buttons, int(MbOK));
    }
    void expectPortNotStarted()
    {
        expectOnlyMessage(QString::fromLatin1(kPortNotStartedMessage), MsgKind::Information);
    }

    // The closed button is compared with the colour it had when the fixture was built, so no
    // colour of the desktop's theme is assumed.
    void expectStartButton(bool open)
    {
        EXPECT_EQ(form.StartBtn->text(), open ? "Stop" : "Start");
        if (open)
            EXPECT_EQ(textColour(form.StartBtn, QPalette::ButtonText), kBlue);
        else
            EXPECT_EQ(textColour(form.StartBtn, QPalette::ButtonText), m_normalButtonText);
    }

    // The controls a run switches off; the ones it never touches stay on throughout.
    void expectRunControls(bool enabled)
    {
        TForm1 &f = form;
        // The list's type is spelled out because the controls are of different classes, from which
        // no common element type can be deduced.
        for (QWidget *w : std::initializer_list<QWidget *>{
                 f.ProgBtn, f.ExitBtn, f.TextBtn, f.StringGrid1, f.CBCOMPort, f.CBTransSpeed,
                 f.CommandBox, f.ValueBox, f.CB1, f.CB2, f.CB3, f.CB4, f.AddBtn, f.LoadBtn,
                 f.NewBtn, f.SaveAsBtn})
            EXPECT_EQ(w->isEnabled(), enabled) << w->objectName().toStdString();
        for (QAction *a : {f.Open1, f.New1, f.Saveas1})
            EXPECT_EQ(a->isEnabled(), enabled) << a->objectName().toStdString();
        // Off during the run; afterwards the editor's refresh decides with no line selected.
        for (QWidget *w :
             std::initializer_list<QWidget *>{f.ReplaceBtn, f.RemoveBtn, f.UpBtn, f.DownBtn})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        for (QAction *a : {f.Add1, f.Replace1, f.Remove1, f.Up1, f.Down1})
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        // Save is checked here for the run alone. Afterwards it depends on whether the document is
        // modified, so the tests that know this check it themselves.
        if (!enabled) {
            EXPECT_FALSE(f.SaveBtn->isEnabled());
            EXPECT_FALSE(f.Save1->isEnabled());
        }
        // The buttons pressed by hand take no press while the panel is shown, and say why.
        for (QPushButton *w : {f.ResetBtn, f.S1Btn, f.S2Btn}) {
            EXPECT_EQ(w->isEnabled(), enabled) << w->objectName().toStdString();
            EXPECT_EQ(w->toolTip(), enabled ? QString() : kManualLockedTip);
        }
        for (QWidget *w : std::initializer_list<QWidget *>{f.StartBtn, f.SimBtn, f.ComInfoBtn,
                                                           f.CommandGridBtn, f.StayOnTopBtn,
                                                           f.CBHint, f.RBUpdateLine, f.RBAddLine})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    }

    // Everything the panel changed has to be back: progress at 0, the listing no longer silver, no
    // current line and no active run.
    void expectPanelDismissed()
    {
        EXPECT_FALSE(form.Panel1->isVisible());
        EXPECT_FALSE(form.isProgrammingRunActive());
        EXPECT_EQ(form.ProgressBar->value(), 0);
        EXPECT_NE(textColour(form.ListBox1, QPalette::Text), kSilver);
        EXPECT_EQ(form.currentLine(), -1);
    }

    // Labels of the panel that are red now.
    std::vector<std::string> redLabels() const
    {
        // The names come in the order of the loop, so callers can compare the whole vector. A
        // label that is not red has to be grey, and any third colour fails the test.
        std::vector<std::string> red;
        for (const QLabel *label : {form.LWait, form.Label1, form.LC, form.Label2, form.LV}) {
            if (textColour(label) == kRed)
                red.push_back(label->objectName().toStdString());
            else
                EXPECT_EQ(textColour(label), kGrey) << label->objectName().toStdString();
        }
        return red;
    }

private:
    std::size_t m_mark = 0;
    // Initialised after the FormTest base, so the window exists, and while the port is still
    // closed, which makes this the colour of the Start state.
    const QColor m_normalButtonText = textColour(form.StartBtn, QPalette::ButtonText);
};

TEST_F(PortTest, StartOpensWithAllLinesOffAndStopClosesWithoutTouchingThem)
{
    expectStartButton(false);
    openPort();
    expectStartButton(true);
    EXPECT_FALSE(form.CBCOMPort->isEnabled());

    // A button held by hand when the port is closed.
    QTest::mousePress(form.S1Btn, Qt::LeftButton);
    // Closing with S1 held logs just "close" after the press: the lines are not released first.
    click(form.StartBtn);
    EXPECT_EQ(eventsSinceMark(), (std::vector<std::string>{"S1 on", "close"}));
    expectStartButton(false);
    EXPECT_TRUE(form.CBCOMPort->isEnabled());
    // Releasing the mouse after the port is closed must not bring up the message about a port that
    // is not started; the check at the end covers this.
    QTest::mouseRelease(form.S1Btn, Qt::LeftButton);

    mark();
    click(form.StartBtn);
    // The next opening switches all lines off, so a press left over from before cannot carry on.
    EXPECT_EQ(eventsSinceMark(), kReleaseAll);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PortTest, ChoosingAnotherPortClosesTheOpenOne)
{
    // With the port closed, choosing another entry changes nothing but the selection.
    choose(form.CBCOMPort, 4);
    expectStartButton(false);
    EXPECT_FALSE(port.isOpen());

    openPort();
    // The handler is called directly, because the selector is disabled while the port is open and
    // could not be operated by hand.
    form.CBCOMPortChange();
    EXPECT_FALSE(port.isOpen());
    expectStartButton(false);
    EXPECT_TRUE(form.CBCOMPort->isEnabled());
}

TEST_F(PortTest, ADeviceThatFailsOutsideARunIsClosedAndReportedOnce)
{
    openPort();
    const QString reason = QStringLiteral("COM2 (/dev/ttyUSB0) failed and was closed: the device "
                                          "was removed or stopped responding");
    // The port reports the failure by itself, with no button pressed. The window adds a full stop
    // to the reason and shows it in one box.
    port.breakDown(reason);
    expectOnlyMessage(reason + QLatin1Char('.'), MsgKind::Error);
    expectStartButton(false);
    EXPECT_TRUE(form.CBCOMPort->isEnabled());
}

// The button is looked up by its object name, and line is the start of the event text: "S1" gives
// the expected event "S1 on".
struct ManualCase
{
    const char *name;
    const char *button;
    Qt::MouseButton mouse;
    const char *line;
};

// PortTest is already a fixture, so the parameter comes from WithParamInterface. TestWithParam
// would bring in a second Test base.
class ManualPress : public PortTest, public ::testing::WithParamInterface<ManualCase>
{
};

TEST_P(ManualPress, HoldsTheLineWhileTheMouseButtonIsDownAndNeedsAnOpenPort)
{
    const ManualCase &c = GetParam();
    auto *button = form.findChild<QPushButton *>(QLatin1String(c.button));
    ASSERT_NE(button, nullptr);

    QTest::mousePress(button, c.mouse);
    QTest::mouseRelease(button, c.mouse);
    // Press and release together bring one message: the press reports the closed port and the
    // release stays silent.
    expectPortNotStarted();
    EXPECT_TRUE(port.events().empty());

    openPort();
    // openPort() cleared the earlier message, so the empty list at the end covers this press and
    // its release.
    QTest::mousePress(button, c.mouse);
    EXPECT_EQ(eventsSinceMark(), (std::vector<std::string>{std::string(c.line) + " on"}));
    mark();
    QTest::mouseRelease(button, c.mouse);
    // Letting go switches all three lines off, not just the one that was held.
    EXPECT_EQ(eventsSinceMark(), kReleaseAll);
    EXPECT_TRUE(dialogs.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ManualPress,
                         ::testing::Values(ManualCase{"Reset", "ResetBtn", Qt::LeftButton, "Reset"},
                                           ManualCase{"S1", "S1Btn", Qt::LeftButton, "S1"},
                                           ManualCase{"S2WithTheRightMouseButton", "S2Btn",
                                                      Qt::RightButton, "S2"}),
                         CaseName());

TEST_F(PortTest, APressTheDeviceRefusesIsReportedAndTheButtonStaysUp)
{
    openPort();
    port.failLine(ButtonLine::S1, QStringLiteral("Cannot press S1 (DTR) on COM2: not supported"));
    QTest::mousePress(form.S1Btn, Qt::LeftButton);
    expectOnlyMessage(QStringLiteral("Cannot press S1 (DTR) on COM2: not supported."),
                      MsgKind::Error);
    // The mouse button is still held at this point, so the window itself has raised the button
    // after the refusal.
    EXPECT_FALSE(form.S1Btn->isDown());
    QTest::mouseRelease(form.S1Btn, Qt::LeftButton);
}

// Opening with the real serial port: the error box names the port, its device and the cause,
// and the port stays closed.
class PortOpenFailure : public FormTest
{
};

TEST_F(PortOpenFailure, NamesPortDeviceAndCause)
{
    // Nothing creates this file in the test's folder, so opening it fails because the device does
    // not exist.
    const QString missing = dir.filePath(QStringLiteral("ttyUSB0"));
    // A pseudo-terminal: a terminal without modem lines.
    char ptyName[256] = {};
    int master = -1;
    int slave = -1;
    // The terminal's own descriptor is closed again at once, as the window opens it by its path.
    // The master stays open until the end of the test, since the path goes away with it.
    ASSERT_EQ(openpty(&master, &slave, ptyName, nullptr, nullptr), 0);
    ::close(slave);
    const QString pty = QString::fromLocal8Bit(ptyName);
    // Both paths are copied into the function, because the window calls it again after this
    // statement, whenever it lists the devices.
    form.setSerialDevicesForTesting([missing, pty] {
        return std::vector<SerialDevice>{{"ttyUSB0", missing, "FT232R USB UART"},
                                         {QFileInfo(pty).fileName(), pty, ""}};
    });
    const struct
    {
        // Index in the selector, so 0 is COM1. The cases take an absent file, a terminal that
        // opens but has no line to release, an entry without a device and an empty selection.
        int entry;
        QString message;
    } cases[] = {
        {0, QStringLiteral("Cannot open COM1 (%1): the device does not exist.").arg(missing)},
        {1, QStringLiteral("Cannot release S1 (DTR) on COM2 (%1): not a serial port; the "
                           "terminal has no modem lines.")
                .arg(pty)},
        {2, QStringLiteral("Cannot open COM3: no serial device stands for it.")},
        // A stored port outside the list leaves the selector empty.
        {-1, QStringLiteral("Cannot open the port: no port is chosen.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        dialogs.clear();
        choose(form.CBCOMPort, c.entry);
        click(form.StartBtn);
        // One box for each failed start. In the second case the device was opened before its line
        // refused, and the port still has to end up closed.
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_FALSE(form.isPortOpen());
        EXPECT_EQ(form.StartBtn->text(), "Start");
        EXPECT_TRUE(form.CBCOMPort->isEnabled());
    }
    ::close(master);
}

TEST_F(PortOpenFailure, TheOpenListShowsEachEntrysDeviceBesideItsName)
{
    form.setSerialDevicesForTesting([] {
        return std::vector<SerialDevice>{{"ttyUSB0", "/dev/ttyUSB0", "FT232R USB UART"}};
    });
    choose(form.CBCOMPort, 0);
    form.CBCOMPort->showPopup();
    QAbstractItemView *list = form.CBCOMPort->view();
    QTRY_VERIFY(list->isVisible());

    // Drawn as the name, a gap and the device, in a list wide enough for it.
    const int drawn = list->fontMetrics().horizontalAdvance(
        QString::fromUtf8("COM1   /dev/ttyUSB0 \u2014 FT232R USB UART"));
    // The hint has to cover the full text measured in the list's own font, and the visible part
    // must be as wide, so no entry is cut.
    EXPECT_GE(list->sizeHintForColumn(0), drawn);
    EXPECT_GE(list->viewport()->width(), drawn);
    // A screen reader reads the same of each entry.
    QAccessibleInterface *entries = QAccessible::queryAccessibleInterface(list);
    ASSERT_GE(entries->childCount(), 2);
    EXPECT_EQ(entries->child(0)->text(QAccessible::Name),
              QString::fromUtf8("COM1: /dev/ttyUSB0 \u2014 FT232R USB UART"));
    EXPECT_EQ(entries->child(1)->text(QAccessible::Name), "COM2: no device");

    form.CBCOMPort->hidePopup();
    EXPECT_EQ(form.CBCOMPort->currentText(), "COM1");
    // The device is drawn beside the name and read out by assistive tools, but it is not part of
    // the item's text, which stays the bare port name.
    EXPECT_EQ(form.CBCOMPort->itemText(0), "COM1");
}

TEST_F(PortOpenFailure, EveryEntryNamesItsDeviceListedAfreshWhenTheSelectorOpens)
{
    // ttyS0 is listed first, yet the checks expect the adapter ttyUSB0 on COM1 and ttyS0 on COM2.
    std::vector<SerialDevice> devices = {{"ttyS0", "/dev/ttyS0", ""},
                                         {"ttyUSB0", "/dev/ttyUSB0", "FT232R USB UART"}};
    // Captured by reference, so removing a device from the vector further down shows up at the
    // next listing.
    form.setSerialDevicesForTesting([&devices] { return devices; });
    const auto toolTip = [this](int entry) {
        return form.CBCOMPort->itemData(entry, Qt::ToolTipRole).toString();
    };
    EXPECT_EQ(toolTip(0), QStringLiteral("COM1: /dev/ttyUSB0 \u2014 FT232R USB UART"));
    EXPECT_EQ(toolTip(1), QStringLiteral("COM2: /dev/ttyS0"));
    EXPECT_EQ(toolTip(2), QStringLiteral("COM3: no device"));
    for (int entry = 0; entry < form.CBCOMPort->count(); ++entry)
        EXPECT_EQ(form.CBCOMPort->itemText(entry), portEntryName(entry));

    const auto *label = form.findChild<QLabel *>(QStringLiteral("LPortDevice"));
    ASSERT_NE(label, nullptr);
    choose(form.CBCOMPort, 0);
    // The tool tip carries the whole text while the label may show it cut to its width. The next
    // check therefore drops the label's last character before comparing it with the start of the
    // tool tip.
    EXPECT_EQ(label->toolTip(), QStringLiteral("/dev/ttyUSB0 \u2014 FT232R USB UART"));
    // The whole text or its start, as far as the label's room allows.
    EXPECT_TRUE(label->text() == label->toolTip() ||
                label->toolTip().startsWith(label->text().chopped(1)))
        << label->text().toStdString();
    EXPECT_LE(label->sizeHint().width(), label->width());
    EXPECT_EQ(textColour(label), kGrey);
    choose(form.CBCOMPort, 2);
    EXPECT_EQ(label->text(), QStringLiteral("no device"));

    // Removes ttyUSB0, the last in the list. Nothing is noticed until the selector is opened,
    // which lists the devices again.
    devices.pop_back();
    form.CBCOMPort->showPopup();
    form.CBCOMPort->hidePopup();
    // COM1 keeps its absent adapter and marks it as unplugged, and ttyS0 stays on COM2 instead of
    // moving up.
    EXPECT_EQ(toolTip(0), QStringLiteral("COM1: (unplugged) /dev/ttyUSB0 \u2014 FT232R USB UART"));
    EXPECT_EQ(toolTip(1), QStringLiteral("COM2: /dev/ttyS0"));
    choose(form.CBCOMPort, 0);
    EXPECT_EQ(label->toolTip(), QStringLiteral("(unplugged) /dev/ttyUSB0 \u2014 FT232R USB UART"));
    dialogs.clear();
    click(form.StartBtn);
    // A closing bracket sorts before the full stop: none is added.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Cannot open COM1: its device is "
                                                          "unplugged (/dev/ttyUSB0 \u2014 FT232R "
                                                          "USB UART)")});
    EXPECT_FALSE(form.isPortOpen());
}

// The watch's clock and list, made before the window and outliving it.
struct DeviceRig
{
    VirtualScheduler deviceClock;
    std::vector<SerialDevice> devices;
};

// Adapters plugged and pulled on a made-up list, the watch on a clock of its own.
class DeviceWatchTest : public DeviceRig, public PortTest
{
public:
    DeviceWatchTest()
    {
        // The function reads the member each time it is called, so a test changes the vector and
        // then moves deviceClock to the next poll. This clock is separate from the port's, and
        // moving it advances no programming run.
        form.setSerialDevicesForTesting([this] { return devices; }, &deviceClock);
    }

    QString toolTip(int entry) const
    {
        return form.CBCOMPort->itemData(entry, Qt::ToolTipRole).toString();
    }
    // Taken from the tool tip because the label's visible text may be cut to fit.
    QString label() const { return form.LPortDevice->toolTip(); }

    // The maker, the two numbers and the position are the same for each adapter, so the tests tell
    // them apart by name, description and serial alone.
    static SerialDevice adapter(const QString &tty, const QString &description,
                                const QString &serial)
    {
        return {tty, "/dev/" + tty, description, "FTDI", serial, 0x0403, 0x6001, "1-1"};
    }
};

TEST_F(DeviceWatchTest, TheListFollowsPluggingWhileThePortIsClosedAndStaysStillWhileItIsOpen)
{
    choose(form.CBCOMPort, 0);
    EXPECT_EQ(label(), "no device");
    // A made-up list is polled: one timer at a time, seconds ahead, no busy loop.
    EXPECT_TRUE(deviceClock.pending());
    // The next poll is exactly one interval away, so advancing by kDevicePollMs below triggers it.
    EXPECT_EQ(deviceClock.nextDeadline(), deviceClock.now() + kDevicePollMs);

    devices = {adapter("ttyUSB0", "FT232R USB UART", "A1")};
    deviceClock.advanceBy(kDevicePollMs);
    const QString shown = QStringLiteral("/dev/ttyUSB0 \u2014 FT232R USB UART, FTDI, serial A1");
    EXPECT_EQ(label(), shown);
    EXPECT_EQ(toolTip(0), "COM1: " + shown);

    openPort();
    // Opening the port stops the polling altogether. The ten intervals that follow therefore
    // change nothing, although a second adapter has been added to the list.
    EXPECT_FALSE(deviceClock.pending());
    devices.push_back(adapter("ttyUSB1", "Other", "B2"));
    deviceClock.advanceBy(10 * kDevicePollMs);
    EXPECT_EQ(toolTip(1), "COM2: no device");
    EXPECT_EQ(label(), shown);

    // Closing looks again at once.
    click(form.StartBtn);
    EXPECT_EQ(toolTip(1), QStringLiteral("COM2: /dev/ttyUSB1 \u2014 Other, FTDI, serial B2"));
    devices.erase(devices.begin());
    deviceClock.advanceBy(kDevicePollMs);
    // The selected entry holds on to its pulled adapter and says so, and no message box appears.
    EXPECT_EQ(label(), "(unplugged) " + shown);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(DeviceWatchTest, TheContextMenuFreesAnEntryOrGivesItAPresentDevice)
{
    devices = {adapter("ttyUSB0", "First", "A1"), adapter("ttyUSB1", "Second", "B2")};
    // The first poll gives First to COM1 and Second to COM2. The next one, after First is removed,
    // leaves COM1 bound to an absent adapter, which is the entry that can be freed.
    deviceClock.advanceBy(kDevicePollMs);
    devices.erase(devices.begin());
    deviceClock.advanceBy(kDevicePollMs);
    auto *selector = static_cast<PortSelector *>(form.CBCOMPort);

    choose(form.CBCOMPort, 1);
    {
        // The menu has no parent, so the pointer owns it, and the block destroys it before another
        // is built for a different selection.
        const std::unique_ptr<QMenu> menu(selector->entryMenu(nullptr));
        ASSERT_NE(menu, nullptr);
        auto *free = menu->findChild<QAction *>("FreeEntryItem");
        ASSERT_NE(free, nullptr);
        // COM2's adapter is here: nothing to free.
        EXPECT_FALSE(free->isEnabled());
    }
    choose(form.CBCOMPort, 0);
    {
        const std::unique_ptr<QMenu> menu(selector->entryMenu(nullptr));
        auto *free = menu->findChild<QAction *>("FreeEntryItem");
        EXPECT_EQ(free->text(), "Free COM1 for another device");
        // COM1 can be freed because its adapter is absent; for COM2, whose adapter is present, the
        // same item was disabled.
        ASSERT_TRUE(free->isEnabled());
        free->trigger();
    }
    EXPECT_EQ(label(), "no device");
    devices.push_back(adapter("ttyUSB2", "Third", "C3"));
    deviceClock.advanceBy(kDevicePollMs);
    // The new adapter takes COM1, the entry that has just been freed. COM1 is still selected, so
    // the label shows it.
    EXPECT_TRUE(label().contains("Third")) << label().toStdString();

    // Second goes to COM5; COM2 is free after it.
    choose(form.CBCOMPort, 4);
    {
        const std::unique_ptr<QMenu> menu(selector->entryMenu(nullptr));
        QStringList uses;
        QAction *second = nullptr;
        // Only devices that are present are offered: Second and Third, but not First, which was
        // pulled.
        for (QAction *item : menu->findChildren<QAction *>("UseDeviceItem")) {
            uses << item->text();
            if (item->text().contains("Second"))
                second = item;
        }
        EXPECT_EQ(uses.size(), 2) << uses.join(" | ").toStdString();
        ASSERT_NE(second, nullptr);
        // A device that already belongs to an entry is marked with it, so the user sees that
        // choosing it moves it away from there.
        EXPECT_TRUE(second->text().endsWith("(now COM2)")) << second->text().toStdString();
        second->trigger();
    }
    EXPECT_TRUE(label().contains("Second"));
    EXPECT_EQ(toolTip(1), "COM2: no device");
    // The assignment is also written to the settings under the name of its new entry.
    EXPECT_TRUE(RegReadString(kSettingsKey, setting::kComPortBinding, {}).contains("COM5"));
}

// The system's device list, as a file of made-up devices, for as long as it lives.
class SystemDevices
{
public:
    // The old value is read before the body replaces it, and the destructor puts it back, so the
    // replacement ends with this object.
    explicit SystemDevices(const QByteArray &json) : m_before(qgetenv(kDeviceListVariable))
    {
        QFile file(m_folder.filePath(QStringLiteral("devices.json")));
        // Holds only if the file opened and every byte was taken. The local QFile closes at the
        // end of the constructor, before a window can read the list.
        m_written = file.open(QIODevice::WriteOnly) && file.write(json) == json.size();
        qputenv(kDeviceListVariable, QFile::encodeName(file.fileName()));
    }
    // Runs before the members are destroyed, so the variable stops naming the file before its
    // folder is removed.
    ~SystemDevices() { qputenv(kDeviceListVariable, m_before); }
    SystemDevices(const SystemDevices &) = delete;
    SystemDevices &operator=(const SystemDevices &) = delete;
    bool written() const { return m_written; }

private:
    QTemporaryDir m_folder;
    QByteArray m_before;
    bool m_written = false;
};

// Listing the devices waits until the window's first frame is on the screen; a key that reaches
// the selector sooner finds them listed, and so does Start.
TEST(PortDevicesAtStart, AreListedRightAfterTheFirstFrameOrBeforeTheFirstInput)
{
    const SystemDevices system(
        R"([{"name": "ttyUSB0", "path": "/dev/ttyUSB0", "description": "FT232R USB UART"}])");
    ASSERT_TRUE(system.written());
    const QString device = QStringLiteral("/dev/ttyUSB0 \u2014 FT232R USB UART");
    const auto toolTip = [](const TForm1 &form, int entry) {
        return form.CBCOMPort->itemData(entry, Qt::ToolTipRole).toString();
    };
    {
        TForm1 form;
        // Processing events without showing the window must not start the listing, so COM1 still
        // has no device and the label is empty.
        QCoreApplication::processEvents();
        EXPECT_EQ(toolTip(form, 0), "COM1: no device") << "listed before any frame";
        EXPECT_EQ(form.LPortDevice->text(), "");
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The listing comes some time after the first frame, so the check is repeated until it
        // holds or times out.
        QTRY_COMPARE(toolTip(form, 0), "COM1: " + device);
        form.CBCOMPort->setCurrentIndex(0);
        EXPECT_EQ(form.LPortDevice->toolTip(), device);
    }
    {
        TForm1 form;
        form.CBCOMPort->setCurrentIndex(1);
        EXPECT_EQ(form.LPortDevice->toolTip(), "");
        // This window is never shown, so no frame can have started the listing. The key moves the
        // selection from entry 1 to entry 0 and has the devices listed on the way.
        QTest::keyClick(form.CBCOMPort, Qt::Key_Up);
        ASSERT_EQ(form.CBCOMPort->currentIndex(), 0);
        EXPECT_EQ(form.LPortDevice->toolTip(), device);
    }
    {
        // The device cannot be opened: Start has looked it up to say so.
        TForm1 form;
        ScriptedDialogs dialogs;
        form.CBCOMPort->setCurrentIndex(0);
        // Called directly, as the window is not shown. The scripted dialogs take the error box
        // that the failed opening brings up.
        form.StartBtnClick();
        EXPECT_EQ(toolTip(form, 0), "COM1: " + device);
        EXPECT_FALSE(form.isPortOpen());
    }
}

TEST_F(PortTest, ProgrammingNeedsAStartedPortBeforeAnyQuestion)
{
    loadLines(kExample);
    // Leaves an unapplied change behind. If the question about it came before the port check, it
    // would appear as a second message, and an answer could change the line.
    choose(form.ValueBox, 5); // an edit pending on the last line
    dialogs.clear();
    click(form.ProgBtn);
    expectPortNotStarted();
    EXPECT_FALSE(form.Panel1->isVisible());
    EXPECT_TRUE(port.events().empty());
    // Replace is still enabled, so the pending edit has survived the refusal.
    EXPECT_TRUE(form.ReplaceBtn->isEnabled());
}

TEST_F(PortTest, AWholeRunEntersTheExampleAndOkRestoresTheWindow)
{
    startRun(kExample);
    EXPECT_EQ(form.Label3->text(), "Programing...");
    EXPECT_EQ(textColour(form.Label3), kRed);
    EXPECT_EQ(form.CompletedBtn->text(), "Cancel");
    // One step for entering programming mode and two nibbles for each of the five lines: 1 + 5 * 2
    // = 11.
    EXPECT_EQ(form.ProgressBar->maximum(), 11);
    EXPECT_EQ(textColour(form.ListBox1, QPalette::Text), kSilver);
    EXPECT_EQ(form.selectedLine(), -1);
    EXPECT_EQ(form.currentLine(), -1);
    EXPECT_EQ(form.CommandBox->currentIndex(), -1);
    EXPECT_EQ(form.ValueBox->currentIndex(), -1);
    expectRunControls(false);

    clock.runUntil(kInWait);
    EXPECT_EQ(redLabels(), std::vector<std::string>{"LWait"});
    EXPECT_EQ(form.ProgressBar->value(), 1);
    // The second press is held, but the panel counts finished presses: one press stands for digit
    // 0, so LC still shows "0".
    clock.runUntil(kInSecondCommandPress);
    EXPECT_EQ(redLabels(), (std::vector<std::string>{"Label1", "LC"}));
    EXPECT_EQ(form.LC->text(), "0");
    clock.runUntil(kAfterFirstValuePress);
    EXPECT_EQ(redLabels(), (std::vector<std::string>{"Label2", "LV"}));
    // The command nibble of "13" is 1, which took two presses, and the finished digit stays on the
    // panel while the value is entered.
    EXPECT_EQ(form.LC->text(), "1");
    EXPECT_EQ(form.LV->text(), "0");
    EXPECT_EQ(form.ProgressBar->value(), 2);

    clock.runUntil();
    EXPECT_EQ(form.Label3->text(), "Programing completed");
    EXPECT_EQ(textColour(form.Label3), kBlue);
    EXPECT_EQ(form.CompletedBtn->text(), "OK");
    EXPECT_EQ(form.LC->text(), "-");
    EXPECT_EQ(form.LV->text(), "-");
    EXPECT_TRUE(redLabels().empty());
    EXPECT_EQ(form.ProgressBar->value(), 11);
    // Presses of the five lines added up: 6 + 12 + 15 + 12 + 9 = 54.
    EXPECT_EQ(count("S1 on"), kExamplePresses);
    const auto events = eventsSinceMark();
    // The run ends by pressing Reset and closing the port, with no "Reset off" between them.
    EXPECT_EQ(std::vector<std::string>(events.end() - 4, events.end()),
              (std::vector<std::string>{"S2 on", "S2 off", "Reset on", "close"}));
    expectStartButton(false);
    // The port is closed by now, yet the selector stays locked until OK, because the panel is
    // still shown.
    EXPECT_FALSE(form.CBCOMPort->isEnabled());
    EXPECT_TRUE(dialogs.messages.empty());

    mark();
    click(form.CompletedBtn);
    // The run has already closed the port, so OK has no line left to switch and just restores the
    // window.
    EXPECT_TRUE(eventsSinceMark().empty());
    expectPanelDismissed();
    expectRunControls(true);
    // Programming does not modify the document, so Save stays off even though the run's lock is
    // gone.
    EXPECT_FALSE(form.SaveBtn->isEnabled());

    // The run closed the port, so another one needs Start first.
    click(form.ProgBtn);
    expectPortNotStarted();
}

struct PendingCase
{
    const char *name;
    int answer;
    // A nibble takes its digit plus one presses: 5 + 1 = 6 when the edit is applied, 3 + 1 = 4
    // when it is dropped.
    int valuePresses; // Port 5 written, Port 3 kept
};

class PendingEdit : public PortTest, public ::testing::WithParamInterface<PendingCase>
{
};

TEST_P(PendingEdit, YesTransfersTheEditNoDropsIt)
{
    const PendingCase &c = GetParam();
    loadLines({"00  13  Port 3"});
    choose(form.ValueBox, 5);
    openPort();
    dialogs.answers = {c.answer};
    click(form.ProgBtn);
    ASSERT_EQ(dialogs.texts(), QStringList{QStringLiteral("Apply changes of line \"00\" ?")});
    EXPECT_EQ(dialogs.messages[0].buttons, MbYes | MbNo);
    const bool yes = c.answer == kResultYes;
    EXPECT_EQ(shownLines()[0], yes ? "00  15  Port 5" : "00  13  Port 3");
    EXPECT_EQ(form.isModified(), yes);

    clock.runUntil();
    // The command nibble 1 adds two presses in both cases, so the totals are 2 + 6 = 8 for Yes and
    // 2 + 4 = 6 for No.
    EXPECT_EQ(count("S1 on"), 2 + c.valuePresses);
    click(form.CompletedBtn);
    // The edit was settled by the answer, so nothing is left to replace. Save depends on whether
    // that answer changed the document.
    EXPECT_FALSE(form.ReplaceBtn->isEnabled());
    EXPECT_EQ(form.SaveBtn->isEnabled(), yes);
    EXPECT_EQ(form.Save1->isEnabled(), yes);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, PendingEdit,
                         ::testing::Values(PendingCase{"Yes", kResultYes, 6},
                                           PendingCase{"No", kResultNo, 4}),
                         CaseName());

// How the window cuts a run short: Cancel on the panel, Stop, or closing the window.
enum class Cut { Cancel, Stop, CloseWindow };

// One way of cutting the run, under the name that appears in the test's name.
struct CutCase
{
    const char *name;
    Cut cut;
};

class CutShortRun : public PortTest, public ::testing::WithParamInterface<CutCase>
{
};

// At every moment of the one-line example: S1 and S2 released before Reset is pressed and
// released, then the port closed, and the controller never taken into programming mode by it.
TEST_P(CutShortRun, LeavesTheControllerResetAtEveryMoment)
{
    const std::vector<std::string> example = {"00  13  Port 3"};
    startRun(example);
    // A complete run is recorded first. Its events supply the moments at which the loop below cuts
    // a run of the same line.
    clock.runUntil();
    const std::vector<PortEvent> complete(port.events().begin() + static_cast<long>(marked()),
                                          port.events().end());
    click(form.CompletedBtn);

    // Each moment gets a run of its own on a port opened anew, so the passes do not depend on
    // where an earlier one stopped.
    for (const Millis at : cutMoments(complete)) {
        SCOPED_TRACE(at);
        openPort();
        const std::size_t begin = port.events().size();
        // The clock keeps counting from pass to pass, so each moment is measured from this click.
        // A negative one means cutting the run before the clock moves at all.
        const Millis start = clock.now();
        click(form.ProgBtn);
        if (at >= 0)
            clock.runUntil(start + at);
        // Everything from here on was caused by the cut, while begin still points to the start of
        // this pass's events.
        mark();
        switch (GetParam().cut) {
        case Cut::Cancel:
            click(form.CompletedBtn);
            break;
        case Cut::Stop:
            click(form.StartBtn);
            break;
        case Cut::CloseWindow:
            form.close();
            break;
        }
        // Runs whatever is still scheduled. A step of the run that the cut failed to remove would
        // add events after the expected tail.
        clock.runUntil();
        EXPECT_EQ(eventsSinceMark(), kCutShortTail);
        const std::vector<PortEvent> run(port.events().begin() + static_cast<long>(begin),
                                         port.events().end());
        // replay() counts from the start of this run, so begin turns its index into one of the
        // whole log. With begin 40 and entry 5, event 45 has to lie before the mark. The times fit
        // the table at the top: 80 + 125 + 750 = 955, and 1350 more gives 2305.
        for (std::size_t entry : replay(run, {80, 125, 750, 25, 50, 150, 1350}).modeEntries)
            EXPECT_LT(begin + entry, marked()) << "programming mode entered after the cut";
        expectStartButton(false);
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join(" | ").toStdString();

        if (GetParam().cut == Cut::Cancel) {
            expectPanelDismissed();
            expectRunControls(true);
            // Cancel has already dismissed the panel, so the checks of a waiting panel below do
            // not apply to it.
            continue;
        }
        // The panel waits with Cancel, which touches nothing more.
        if (!form.isVisible()) {
            // Closing hid the window, and the panel can be looked at and clicked only after it is
            // shown again.
            form.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        }
        EXPECT_TRUE(form.Panel1->isVisible());
        EXPECT_EQ(form.CompletedBtn->text(), "Cancel");
        EXPECT_FALSE(form.CBCOMPort->isEnabled());
        mark();
        click(form.CompletedBtn);
        EXPECT_TRUE(eventsSinceMark().empty());
        expectPanelDismissed();
    }
}

INSTANTIATE_TEST_SUITE_P(MainWindow, CutShortRun,
                         ::testing::Values(CutCase{"Cancel", Cut::Cancel},
                                           CutCase{"Stop", Cut::Stop},
                                           CutCase{"CloseWindow", Cut::CloseWindow}),
                         CaseName());

TEST_F(PortTest, APortOpenedAgainAfterStopIsLeftAloneByCancel)
{
    startRun(kExample);
    // The run is stopped in the middle of an S1 press. The first click on the button ends the run
    // and closes the port, and the second opens the port again.
    clock.runUntil(kInCommandPress);
    click(form.StartBtn);
    click(form.StartBtn);
    mark();
    click(form.CompletedBtn);
    // The reopened port no longer belongs to the stopped run, so Cancel takes the panel away
    // without releasing, resetting or closing anything.
    EXPECT_TRUE(eventsSinceMark().empty());
    EXPECT_TRUE(port.isOpen());
    expectStartButton(true);
    expectPanelDismissed();
    // Dismissing the panel normally frees the selector, but here the port is open, and that keeps
    // it locked.
    EXPECT_FALSE(form.CBCOMPort->isEnabled());
    EXPECT_TRUE(dialogs.messages.empty());
}

// Every mouse button and gesture on ResetBtn, S1Btn and S2Btn while the panel is shown: during
// the run, and after it until OK.
TEST_F(PortTest, HandPressesChangeNoLineUntilThePanelIsDismissed)
{
    // Each pass ends with a press that is not released, so several buttons are held together while
    // the next ones are tried. The second loop lets all of them go.
    const auto pressEverything = [this] {
        for (QPushButton *button : {form.ResetBtn, form.S1Btn, form.S2Btn}) {
            for (Qt::MouseButton mouse : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
                QTest::mousePress(button, mouse);
                QTest::mouseRelease(button, mouse);
                QTest::mouseDClick(button, mouse);
                QTest::mousePress(button, mouse);
            }
        }
        for (QPushButton *button : {form.ResetBtn, form.S1Btn, form.S2Btn}) {
            for (Qt::MouseButton mouse : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
                QTest::mouseRelease(button, mouse);
        }
    };
    startRun(kExample);
    // The moments rise, because the clock moves forward only. They cover the time before the first
    // step, the entry into programming mode, the wait, a held press and the pause between two
    // nibbles.
    for (const Millis at :
         {Millis(-1), Millis(100), Millis(500), kInWait, kInCommandPress, kBetweenNibbles}) {
        SCOPED_TRACE(at);
        clock.runUntil(at);
        // Set again for each moment, since the run itself adds events while the clock advances. No
        // time passes during the presses, so any event after the mark would come from them.
        mark();
        pressEverything();
        EXPECT_TRUE(eventsSinceMark().empty());
        EXPECT_TRUE(dialogs.messages.empty());
    }
    clock.runUntil();
    // The controller got the example as if nobody had touched the buttons.
    EXPECT_EQ(replay(port.events(), {80, 125, 750, 25, 50, 150, 1350}).bytes,
              (std::vector<std::pair<int, int>>{{1, 3}, {2, 8}, {1, 12}, {2, 8}, {3, 4}}));
    EXPECT_EQ(form.CompletedBtn->text(), "OK");

    // The port opened again: still nothing until the panel goes.
    openPort();
    // An open port is not enough: the buttons stay locked as long as the panel waits for OK.
    pressEverything();
    EXPECT_TRUE(eventsSinceMark().empty());
    click(form.CompletedBtn);
    for (QPushButton *button : {form.ResetBtn, form.S1Btn, form.S2Btn}) {
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(button->toolTip(), QString());
    }
    // With the panel gone, a press reaches the line again, and the middle mouse button works like
    // the others.
    QTest::mousePress(form.S2Btn, Qt::MiddleButton);
    EXPECT_EQ(eventsSinceMark(), std::vector<std::string>{"S2 on"});
    QTest::mouseRelease(form.S2Btn, Qt::MiddleButton);
}

// The message is given without its final full stop, which the window adds when it shows the text.
struct FailureCase
{
    const char *name;
    bool deviceGone; // pulled out, else one line refuses
    QString message;
};

class RunFailure : public PortTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(RunFailure, StopsAtOnceReportsOnceReleasesAndCloses)
{
    const FailureCase &c = GetParam();
    startRun(kExample);
    // Programming mode has been entered, but S1 is first pressed at 2305. The failure is therefore
    // met before any digit is entered, and no "S1 on" may appear.
    clock.runUntil(kInWait);
    if (c.deviceGone)
        port.breakDown(c.message);
    else
        port.failLine(ButtonLine::S1, c.message);
    clock.runUntil();

    EXPECT_EQ(dialogs.texts(), QStringList{c.message + QLatin1Char('.')});
    EXPECT_FALSE(port.isOpen());
    // S1 could not be released, so it may be held: Reset stays pressed rather than start the
    // controller with it.
    EXPECT_EQ(port.lineOn(ButtonLine::Reset), !c.deviceGone);
    for (ButtonLine line : {ButtonLine::S1, ButtonLine::S2})
        EXPECT_FALSE(port.lineOn(line));
    EXPECT_EQ(count("S1 on"), 0);
    expectStartButton(false);
    EXPECT_TRUE(form.Panel1->isVisible());
    // A failed run keeps the title and the Cancel button of a running one; the error box is what
    // tells the user that it stopped.
    EXPECT_EQ(form.CompletedBtn->text(), "Cancel");
    EXPECT_EQ(form.Label3->text(), "Programing...");

    mark();
    click(form.CompletedBtn);
    EXPECT_TRUE(eventsSinceMark().empty());
    expectPanelDismissed();
    // Dismissing the panel does not report the failure a second time.
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, RunFailure,
    ::testing::Values(
        FailureCase{"LineRefused", false,
                    QStringLiteral("Cannot press S1 (DTR) on COM2 (/dev/ttyUSB0): device gone")},
        FailureCase{"DevicePulledOut", true,
                    QStringLiteral("COM2 (/dev/ttyUSB0) failed and was closed: the device was "
                                   "removed or stopped responding")}),
    CaseName());

TEST_F(PortTest, ABadLineDeepInTheListingStopsTheRunBeforeAnyPress)
{
    std::vector<std::string> lines = kExample;
    // The sixth line carries g, which is no hexadecimal digit, behind five valid ones. Checking
    // each line only when its turn came would have entered those five first.
    lines.push_back("05  3g  Jump ?");
    loadLines(lines);
    openPort();
    click(form.ProgBtn);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("'g' is not a valid integer value.")});
    EXPECT_TRUE(eventsSinceMark().empty());
    EXPECT_FALSE(form.Panel1->isVisible());
    EXPECT_FALSE(form.isProgrammingRunActive());
    EXPECT_TRUE(form.ProgBtn->isEnabled());
    // Nothing is left on the clock, so no step of the refused run can start later.
    EXPECT_FALSE(clock.pending());
}

TEST_F(PortTest, TheListingCanNeitherBeSelectedNorEditedDuringARun)
{
    startRun(kExample);
    clock.runUntil(kInWait);
    // A click, a move, a deletion and Alt with an arrow key are tried in turn; selection and lines
    // have to stay as they are.
    clickLine(1);
    QTest::keyClick(form.ListBox1, Qt::Key_Down);
    QTest::keyClick(form.ListBox1, Qt::Key_Delete);
    QTest::keyClick(form.ListBox1, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(form.selectedLine(), -1);
    EXPECT_EQ(form.CommandBox->currentIndex(), -1);
    EXPECT_EQ(shownLines(), kExample);
    expectRunControls(false);

    clock.runUntil();
    // The number of presses is that of an undisturbed run, so the attempts did not reach the
    // transfer either.
    EXPECT_EQ(count("S1 on"), kExamplePresses);
    click(form.CompletedBtn);
    // The same click selects the line once the panel is gone, which shows that it was the run that
    // blocked it before.
    clickLine(1);
    EXPECT_EQ(form.selectedLine(), 1);
    EXPECT_EQ(form.currentLine(), 1);
}

} // namespace
} // namespace qeb::test
