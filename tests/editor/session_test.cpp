// The main window's start-up and shut-down against a settings file of the test's own, the
// stay-on-top option, and the push list and About windows opened from the main window.

#include "editor/mainwindow.h"
#include "core/settingsstore.h"
#include "extras/aboutwindow.h"
#include "extras/pushlistwindow.h"
#include "core/recordingportlines.h"
#include "core/filenames.h"
#include "logic/timing.h"
#include "tests/editor/form_fixture.h"
#include "tests/support/os_targets.h"
#include "uicommon/glyphs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <tuple>
#include <memory>

namespace qeb {
namespace {

using Stored = std::map<QString, QString>;

// Keys that a full close leaves in the store. Their order here has no meaning, because the port
// test sorts both this list and the stored names before it compares them.
const QStringList kAllNames = {
    "Height",          "Top",        "Left",    "StayOnTop",     "ShowCommandTable", "COMPort",
    "ShowCommandInfo", "UpdateLine", "AddLine", "TransferSpeed", "LoadedFile",       "Hint"};

// Icons have no equality of their own, so both are rendered at the same 24 by 24 size and compared
// as images. The null check keeps two empty images from passing as a match.
bool showsGlyph(const QAbstractButton *button, const char *name)
{
    const QSize size(24, 24);
    const QImage expected =
        glyphIcon(name).pixmap(size).toImage();
    return !expected.isNull() && button->icon().pixmap(size).toImage() == expected;
}

// QWidget::height() leaves out the decoration, so the border is added twice, for top and bottom,
// and the caption once. The stored Height is this outer figure, not the client height.
int outerHeight(const QWidget &window)
{
    return window.height() + 2 * kFrameWidth + kCaptionHeight;
}

// The same sum across: a border on each side and no caption.
int outerWidth(const QWidget &window)
{
    return window.width() + 2 * kFrameWidth;
}

// A main window started against settings seeded by the test, and what its close writes.
class Session : public ::testing::Test
{
protected:
    // The settings file is redirected here, before start() can make a window, so the window reads
    // and writes only inside the temporary folder. EXPECT is used because a constructor cannot
    // contain ASSERT, which returns.
    Session()
    {
        EXPECT_TRUE(m_dir.isValid());
        m_settings = m_dir.filePath("settings.ini");
        setSettingsFile(m_settings);
    }

    // Lines of the key as an INI file holds them, before the window starts.
    void seed(const QByteArray &lines)
    {
        // WriteOnly truncates, so a second call replaces the earlier lines instead of adding to
        // them. The text goes in raw, without QSettings, which lets a test store values that
        // QSettings itself would not write.
        QFile file(m_settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[" + QByteArray(kSettingsKey) + "]\n" + lines);
    }

    // Anything a test wants the window to read has to be seeded before this call. The fixture
    // keeps ownership, so the returned reference stays usable after closeForm(), which closes the
    // window without destroying it.
    TForm1 &start()
    {
        m_form = std::make_unique<TForm1>();
        m_form->show();
        // Position and frame are settled only once the window system has shown the window, so the
        // geometry checks depend on this wait.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
        return *m_form;
    }

    // close() returns false when the window refuses, which counts as a failure here. The test of a
    // cancelled close therefore calls form.close() itself.
    void closeForm() { ASSERT_TRUE(m_form->close()); }

    // Reads through a QSettings object of its own. Within one process, objects on the same file
    // share their pending values, so this sees what the window has set even before it reaches the
    // disk. Values come back as text, so expectations are written as "0" and "1".
    Stored stored() const
    {
        QSettings ini(m_settings, QSettings::IniFormat);
        ini.beginGroup(kSettingsKey);
        Stored values;
        for (const QString &name : ini.childKeys())
            values[name] = ini.value(name).toString();
        return values;
    }

    // Writes the rows with CR LF endings, as one file with a fixed name, so a second call in the
    // same test overwrites the first. The local QFile closes on return, which puts the content on
    // disk before the window loads it.
    QString program(const std::vector<std::string> &lines)
    {
        const QString path = m_dir.filePath("saved.qeb");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        for (const std::string &line : lines)
            file.write((line + "\r\n").c_str());
        return path;
    }

    // Takes the rows from the list box itself, so a test compares what the user would see and not
    // a model behind it.
    static std::vector<std::string> shown(const TForm1 &form)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < form.ListBox1->count(); ++i)
            rows.push_back(form.ListBox1->rowText(i).toStdString());
        return rows;
    }

    // Members are destroyed in reverse order. The window, declared last, goes first, while the
    // dialogs, the folder with its settings file, the clock and the port are still there for its
    // destructor.
    test::ScriptedDialogs m_dialogs;
    QTemporaryDir m_dir;
    QString m_settings;
    // Made before the window and outlive it.
    VirtualScheduler m_clock;
    // Takes the clock by reference, so it must stay declared after m_clock.
    RecordingPortLines m_port{m_clock};
    std::unique_ptr<TForm1> m_form;
};

TEST_F(Session, FirstRunStartsWithDefaultsAndCloseWritesAllTwelveValues)
{
    TForm1 &form = start();
    // Start-up by itself leaves just AddLine in the store. The other eleven keys checked further
    // down must therefore come from the close.
    EXPECT_EQ(stored(), (Stored{{"AddLine", "0"}}));

    EXPECT_EQ(form.windowTitle(), "RA QEB-Programmer   Old OS Version - out of update loop!");
    EXPECT_EQ(outerWidth(form), kNarrowOuterWidth);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(showsGlyph(form.StayOnTopBtn, "pin0"));
    // The second entry of the list, index 1, which is why the close is expected to write COMPort
    // as "1". The speed shown next is index 0 in the same way.
    EXPECT_EQ(form.CBCOMPort->currentText(), "COM2");
    EXPECT_EQ(form.CBTransSpeed->currentText(), "modern PC");
    EXPECT_TRUE(form.RBUpdateLine->isChecked());
    EXPECT_FALSE(form.RBAddLine->isChecked());
    EXPECT_FALSE(form.Memo1->isVisible());
    EXPECT_FALSE(form.Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(form.Memo1->isReadOnly());
    EXPECT_FALSE(form.CBHint->isChecked());
    // Rows count from 0, so 4 is the last of the five rows a start without a saved program shows.
    // That row is a jump, hence "Jump -" in the command box.
    EXPECT_EQ(form.selectedLine(), 4);
    EXPECT_EQ(form.currentLine(), 4);
    EXPECT_EQ(form.CommandBox->currentText(), "Jump -");
    EXPECT_EQ(form.LFileName->text(), "Unnamed");

    // Taken while the window is still on screen. The close has to store this frame corner, not the
    // corner of the client area that pos-like client coordinates would give.
    const QPoint place = form.frameGeometry().topLeft();
    closeForm();
    const Stored expected = {{"Height", QString::number(outerHeight(form))},
                             {"Top", QString::number(place.y())},
                             {"Left", QString::number(place.x())},
                             {"StayOnTop", "0"},
                             {"ShowCommandTable", "0"},
                             {"COMPort", "1"},
                             {"ShowCommandInfo", "0"},
                             {"UpdateLine", "1"},
                             {"AddLine", "0"},
                             {"TransferSpeed", "0"},
                             {"LoadedFile", "Unnamed"},
                             {"Hint", "0"}};
    EXPECT_EQ(stored(), expected);
    EXPECT_TRUE(m_dialogs.messages.empty());
}

// Seeded values the start-up has to apply, correct or read leniently; what the close writes
// back shows the state the start-up left.
struct Seeded
{
    // One seeded start and close. writtenBack names just the keys a case is about; the remaining
    // stored values go unchecked.
    const char *name;
    QByteArray seeded;
    Stored writtenBack;
};

class SeededSession : public Session, public ::testing::WithParamInterface<Seeded>
{
};

TEST_P(SeededSession, WritesBackWhatTheWindowShows)
{
    seed(GetParam().seeded);
    start();
    closeForm();
    const Stored all = stored();
    // at() throws for a key the close did not write, so a missing value fails the test and cannot
    // pass as an empty string.
    for (const auto &[name, value] : GetParam().writtenBack)
        EXPECT_EQ(all.at(name), value) << name.toStdString();
    EXPECT_TRUE(m_dialogs.messages.empty());
}

// The cases mark the edges of each range. Ports run from 0 to 8 with -1 for no selection, so 8 and
// -1 come back unchanged while 9 and -2 fall back to 1. Speeds run from 0 to 3, so 4 becomes 0. A
// number other than 0, such as 7, reads as a set boolean and is written back as 1. When both line
// modes are stored, AddLine wins.
INSTANTIATE_TEST_SUITE_P(
    Settings, SeededSession,
    ::testing::Values(
        Seeded{
            "BothLineModes", "UpdateLine=1\nAddLine=1\n", {{"UpdateLine", "0"}, {"AddLine", "1"}}},
        Seeded{"NeitherLineMode",
               "UpdateLine=0\nAddLine=0\n",
               {{"UpdateLine", "0"}, {"AddLine", "0"}}},
        Seeded{"HelpPanelShown", "ShowCommandInfo=1\n", {{"ShowCommandInfo", "1"}}},
        Seeded{"EmptyFileName", "LoadedFile=\n", {{"LoadedFile", "Unnamed"}}},
        Seeded{"BooleanSeven", "Hint=7\n", {{"Hint", "1"}}},
        Seeded{"NumberOfWrongType",
               "COMPort=abc\nTransferSpeed=@Rect(1 2 3 4)\n",
               {{"COMPort", "1"}, {"TransferSpeed", "0"}}},
        Seeded{"BooleanOfWrongType", "UpdateLine=yes\n", {{"UpdateLine", "1"}}},
        Seeded{"PortAboveTheList", "COMPort=9\n", {{"COMPort", "1"}}},
        Seeded{"PortNegative", "COMPort=-2\n", {{"COMPort", "1"}}},
        Seeded{"NoPort", "COMPort=-1\n", {{"COMPort", "-1"}}},
        Seeded{"SpeedAboveTheList", "TransferSpeed=4\n", {{"TransferSpeed", "0"}}},
        Seeded{"LastPortAndSpeed",
               "COMPort=8\nTransferSpeed=3\n",
               {{"COMPort", "8"}, {"TransferSpeed", "3"}}},
        Seeded{"PlaceOnScreen", "Left=30\nTop=40\n", {{"Left", "30"}, {"Top", "40"}}},
        Seeded{"PlaceOffEveryScreen", "Left=-5000\nTop=-5000\n", {{"Left", "0"}, {"Top", "0"}}},
        Seeded{"OnlyLeft", "Left=30\n", {{"Left", "30"}, {"Top", "0"}}},
        Seeded{"OnlyTop", "Top=40\n", {{"Left", "0"}, {"Top", "40"}}}),
    test::CaseName());

// Each stored value in each hostile form; the window has to come up on a screen at a size
// it can show, and close again.
const char *const kHostileValues[] = {
    "Height",        "Top",        "Left",        "StayOnTop",       "ShowCommandTable",
    "COMPort",       "ShowCommandInfo", "UpdateLine", "AddLine",     "TransferSpeed",
    "LoadedFile",    "Hint",       "RecentFiles", "COMPortBinding"};

struct HostileForm
{
    const char *name;
    QByteArray text; // nothing stored when empty
};

// The doubled backslash in the garbage entry puts the characters \x1b into the file as text, and
// the INI reader turns them into a control character. The last entry tests sheer size, ten
// megabytes of one digit.
const HostileForm kHostileForms[] = {
    {"Missing", ""},
    {"WrongType", "@Rect(1 2 3 4)"},
    {"Huge", "100000"},
    {"Negative", "-5"},
    {"IntMax", "2147483647"},
    {"IntMin", "-2147483648"},
    {"Garbage", "12abc\\x1b[2J"},
    {"TenMegabytes", QByteArray(10 * 1024 * 1024, '7')},
};

using Hostile = std::tuple<const char *, HostileForm>;

class HostileSession : public Session, public ::testing::WithParamInterface<Hostile>
{
};

TEST_P(HostileSession, StartsOnAScreenAtASizeItCanShow)
{
    const auto &[name, form] = GetParam();
    // For the missing form no settings file is written at all, which is a different start from a
    // key with an empty value.
    if (!form.text.isEmpty())
        seed(name + QByteArray("=") + form.text + "\n");
    TForm1 &window = start();
    // Collects the height of the tallest screen and the rectangle that bounds all screens, without
    // task bars, for the two geometry checks below.
    int tallest = 0;
    QRect screens;
    for (const QScreen *screen : QGuiApplication::screens()) {
        tallest = std::max(tallest, screen->availableGeometry().height());
        screens |= screen->availableGeometry();
    }
    // On a screen lower than the smallest height of the wide layout the window may be taller than
    // the screen, so the limit is the larger of the two.
    EXPECT_LE(outerHeight(window), std::max(tallest, kWideMinOuterHeight));
    EXPECT_TRUE(screens.intersects(window.frameGeometry()));
    // No port, -1, is a valid state, but a transfer speed must always be selected, so its lower
    // bound is 0.
    EXPECT_GE(window.CBCOMPort->currentIndex(), -1);
    EXPECT_GE(window.CBTransSpeed->currentIndex(), 0);
    EXPECT_TRUE(m_dialogs.messages.empty()) << m_dialogs.texts().join(" | ").toStdString();
    closeForm();
}

// Combines 14 names with 8 forms into 112 tests. Test names have to be unique and made of letters,
// digits and underscores, so key and form are simply joined, as in "HeightMissing".
INSTANTIATE_TEST_SUITE_P(
    EveryValue, HostileSession,
    ::testing::Combine(::testing::ValuesIn(kHostileValues), ::testing::ValuesIn(kHostileForms)),
    [](const ::testing::TestParamInfo<Hostile> &row) {
        return std::string(std::get<0>(row.param)) + std::get<1>(row.param).name;
    });

TEST_F(Session, StaysOnTopFromTheStartAndAfterTwoToggles)
{
    seed("StayOnTop=1\nLeft=30\nTop=40\n");
    TForm1 &form = start();
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(showsGlyph(form.StayOnTopBtn, "pin1"));

    // Changing window flags makes Qt hide the window and can lose its place. After each toggle the
    // test therefore checks that it is visible again and stands where it stood.
    const QPoint place = form.pos();
    QTest::mouseClick(form.StayOnTopBtn, Qt::LeftButton);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(showsGlyph(form.StayOnTopBtn, "pin0"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.pos(), place);

    QTest::mouseClick(form.StayOnTopBtn, Qt::LeftButton);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(showsGlyph(form.StayOnTopBtn, "pin1"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.pos(), place);
    // Still five rows after two toggles, so showing the window again has not loaded the program a
    // second time.
    EXPECT_EQ(shown(form).size(), 5u);
    EXPECT_TRUE(m_dialogs.messages.empty());

    closeForm();
    EXPECT_EQ(stored().at("StayOnTop"), "1");
}

TEST_F(Session, ShownCommandTableWidensTheWindowAndRaisesAShortHeight)
{
    // 450 is below the least height of the wide layout, so the window comes up at
    // kWideMinOuterHeight. The close then writes that raised height and not the 450 that was
    // seeded.
    seed("ShowCommandTable=1\nHeight=450\n");
    TForm1 &form = start();
    EXPECT_EQ(outerWidth(form), kWideOuterWidth);
    EXPECT_EQ(outerHeight(form), kWideMinOuterHeight);
    EXPECT_TRUE(showsGlyph(form.CommandGridBtn, "grid_crossed"));
    EXPECT_TRUE(form.commandTableShown());

    closeForm();
    EXPECT_EQ(stored().at("Height"), QString::number(kWideMinOuterHeight));
    EXPECT_EQ(stored().at("ShowCommandTable"), "1");
}

TEST_F(Session, RestoresTheSavedProgramWithItsLastLineSelected)
{
    const QString path = program({"00  13  Port 3", "01  22  Wait 5 ms", "02  30  Jump - END"});
    seed("LoadedFile=" + path.toUtf8() + "\n");
    TForm1 &form = start();

    EXPECT_EQ(shown(form), (std::vector<std::string>{"00  13  Port 3", "01  22  Wait 5 ms",
                                                     "02  30  Jump - END"}));
    EXPECT_EQ(form.documentFileName(), path);
    EXPECT_EQ(form.LFileName->text(), "saved.qeb");
    // Three rows were loaded, so the last one has index 2, and the command box follows it.
    EXPECT_EQ(form.selectedLine(), 2);
    EXPECT_EQ(form.currentLine(), 2);
    EXPECT_EQ(form.CommandBox->currentText(), "Jump -");
    // Loading and selecting at start-up must not count as an edit, or the close below would ask
    // about changes.
    EXPECT_FALSE(form.isModified());
    EXPECT_TRUE(m_dialogs.messages.empty());

    closeForm();
    EXPECT_EQ(stored().at("LoadedFile"), path);
}

TEST_F(Session, AFileThatIsGoneLoadsNothingAndKeepsItsName)
{
    const QString gone = m_dir.filePath("gone.qeb");
    seed("LoadedFile=" + gone.toUtf8() + "\n");
    TForm1 &form = start();

    // With the file gone, the list shows the five built-in rows. The remembered name still stays
    // as the document name, and the close writes it back unchanged.
    EXPECT_EQ(shown(form),
              (std::vector<std::string>{"00  13  Port 3", "01  28  Wait 500 ms", "02  1c  Port 12",
                                        "03  28  Wait 500 ms", "04  34  Jump -4"}));
    EXPECT_EQ(form.selectedLine(), 4);
    EXPECT_EQ(form.documentFileName(), gone);
    EXPECT_TRUE(m_dialogs.messages.empty());

    closeForm();
    EXPECT_EQ(stored().at("LoadedFile"), gone);
}

// A text store cannot keep a name that is not UTF-8, so it goes in as bytes and comes back
// byte for byte; the file on disk is checked, as the store keeps what it wrote in memory.
TEST_F(Session, ANameThatIsNotUtf8IsRestoredAndStoredByteForByte)
{
    const std::string folder = m_dir.path().toStdString();
    // The byte fc on its own is not valid UTF-8. The g after it is no hex digit, so the escape
    // ends there.
    const std::string path = folder + "/pr\xfcg.qeb";
    // The same name as QSettings writes a byte array in an INI file: wrapped in @ByteArray, with
    // the odd byte spelled out as the text \xfc.
    const std::string storedName = "@ByteArray(" + folder + "/pr\\xfcg.qeb)";
    ASSERT_TRUE(test::writeFileBytes(path, "00  13  Port 3\r\n"));
    seed("LoadedFile=" + QByteArray::fromStdString(storedName) + "\n");
    TForm1 &form = start();

    EXPECT_EQ(shown(form), std::vector<std::string>{"00  13  Port 3"});
    EXPECT_EQ(encodeFileName(form.documentFileName()), path);
    EXPECT_EQ(form.LFileName->text(), decodeFileName("pr\xfcg.qeb"));
    EXPECT_TRUE(m_dialogs.messages.empty());

    closeForm();
    QFile ini(m_settings);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("LoadedFile=" + QByteArray::fromStdString(storedName) + "\n"));
    ::unlink(path.c_str()); // QTemporaryDir cannot remove that name
}

TEST_F(Session, ClosingWithThePortOpenClosesItAfterEveryValueIsWritten)
{
    TForm1 &form = start();
    // The recording port and its clock have to be in place before Start is clicked, since that
    // click opens the port.
    form.setPortForTesting(&m_port, &m_clock);
    QTest::mouseClick(form.StartBtn, Qt::LeftButton);
    ASSERT_TRUE(m_port.isOpen());

    QStringList storedAtClose;
    // Runs while the close is still in progress, at the moment the port reports itself closed, and
    // notes which keys the store holds by then. Writing any value after the port is closed would
    // leave its name out of this list.
    QObject::connect(&m_port, &PortLines::closed, &m_port, [&] {
        for (const auto &value : stored())
            storedAtClose << value.first;
    });
    closeForm();
    EXPECT_FALSE(m_port.isOpen());
    storedAtClose.sort();
    QStringList all = kAllNames;
    all.sort();
    EXPECT_EQ(storedAtClose, all);
}

// A refused close asks about the changes and writes nothing.
TEST_F(Session, ACancelledCloseWritesNoSettings)
{
    TForm1 &form = start();
    // Marks the program as changed so that the close has to ask, and the scripted answer cancels
    // it. The store must then hold just the AddLine value from start-up.
    form.setModified(true);
    m_dialogs.answers = {kResultCancel};
    EXPECT_FALSE(form.close());
    EXPECT_EQ(stored(), (Stored{{"AddLine", "0"}}));
}

// The push list and About windows as the main window opens them.
class OtherWindows : public test::FormTest
{
protected:
    // Runs once both windows below exist, and hands them to the form so that its button and menu
    // open these instances, which the tests can inspect.
    OtherWindows()
    {
        form.setAboutWindow(&about);
        form.setPushListWindow(&pushList);
    }
    QPlainTextEdit *pushListText() { return pushList.findChild<QPlainTextEdit *>("Memo1"); }

    // Both are built on the inherited form. Members of the derived fixture are destroyed before
    // those of its base, so neither window outlives the form it refers to.
    TFormAbout about{&form};
    TFormPushList pushList{&form};
};

TEST_F(OtherWindows, PushListShowsTheRowsOnceAfterTwoShowings)
{
    for (int showing = 0; showing < 2; ++showing) {
        click(form.TextBtn);
        ASSERT_TRUE(pushList.isVisible());
        QTest::mouseClick(pushList.findChild<QPushButton *>("CloseBtn"), Qt::LeftButton);
    }
    const QStringList text = pushListText()->toPlainText().split('\n');
    // Six lines of heading come before the five program rows, so rows sit at indexes 6 to 10. If
    // the second showing added to the text instead of replacing it, there would be more than 11
    // lines.
    ASSERT_EQ(text.size(), 6 + 5);
    // In both rows checked, the two middle numbers are the hex digits of the command code, each
    // plus one: 13 gives 2 and 4, and 34 gives 4 and 5.
    EXPECT_EQ(text[6], "00         2        4        Port 3");
    EXPECT_EQ(text[10], "04         4        5        Jump -4");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(OtherWindows, ALineThatDoesNotDecodeShowsTheErrorAndNoPushList)
{
    // The x stands where the first hex digit of the code belongs. Clearing the dialogs after
    // loading leaves the message from the button click as the only one counted.
    loadLines({"00  x3  Port 3", "01  13  Port 3"});
    dialogs.clear();
    click(form.TextBtn);
    EXPECT_FALSE(pushList.isVisible());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Address 00: 'x' is not a valid integer value.");
}

TEST_F(OtherWindows, PushListFollowsTheMainWindowOnTop)
{
    // The main window is put on top first, because the check is that the push list takes over that
    // state when it opens.
    click(form.StayOnTopBtn);
    click(form.TextBtn);
    ASSERT_TRUE(pushList.isVisible());
    EXPECT_TRUE(pushList.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(OtherWindows, AboutOpensFromTheViewMenu)
{
    form.About1->trigger();
    EXPECT_TRUE(about.isVisible());
    EXPECT_TRUE(about.isModal());
}

} // namespace
} // namespace qeb
