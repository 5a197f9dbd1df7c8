/*
 * Runs the start-up and shut-down sequences against a fake window, so their order and fallbacks
 * can be checked without real controls. A test seeds the settings text first, then calls
 * runStartUp, which reads the store and drives the window through its setters and button clicks.
 * runShutDown goes the other way and writes what the window's getters return. Tests compare the
 * fake's log, its final state or the text left in the store. The last test checks the placing of a
 * rectangle on a list of screens, without window or settings.
 */
#include "editor/settings/session.h"

#include "tests/editor/settings/settings_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>
#include <map>

namespace qeb {
namespace {

// Records what the sequences do to the window; selectors and radio buttons behave like the
// real controls (an index out of range selects nothing, one radio button clears the other).
class FakeWindow final : public SessionWindow
{
public:
    // Valid selector indexes are 0 to 8 for ports and 0 to 3 for speeds. The least height is a
    // floor that setOuterHeight applies to the frame.
    static constexpr int kPorts = 9;
    static constexpr int kSpeeds = 4;
    static constexpr int kMinHeight = 400;

    // One line for each setter, button click or load, in call order. Getters and closePort add
    // nothing, so a comparison of the log shows just what was done to the window.
    QStringList log;
    // Where the window stands before start-up. Tests without a stored place or height expect these
    // numbers back: 100, 50 and 600.
    QRect frame{100, 50, 327, 600};
    QList<QRect> screens{QRect(0, 0, 1920, 1080)};
    int comPort = -1;
    int speed = -1;
    bool info = false;
    bool update = false;
    bool add = false;
    bool onTop = false;
    bool table = false;
    bool hintOn = false;
    QString file = "Unnamed";
    bool open = false;
    // Called from closePort while the port still counts as open, so a test can look at the store
    // at that exact moment.
    std::function<void()> whenPortCloses;

    void setWindowTitle(const QString &title) override { log << "title " + title; }
    // Logs only whether there was text, which keeps the long help text out of the expected logs.
    void setHelpText(const QString &text) override
    {
        log << (text.isEmpty() ? "help (empty)" : "help");
    }
    void showWideValueSelector() override { log << "wide value selector"; }
    QRect frameGeometry() const override { return frame; }
    QList<QRect> screenAreas() const override { return screens; }
    void setOuterHeight(int height) override
    {
        // The frame gets the height raised to the floor, while the log keeps the one asked for. A
        // request for 300 would give a frame of 400 and the line "height 300".
        frame.setHeight(std::max(height, kMinHeight));
        log << QString("height %1").arg(height);
    }
    void moveOuterTo(const QPoint &topLeft) override
    {
        frame.moveTopLeft(topLeft);
        log << QString("move %1,%2").arg(topLeft.x()).arg(topLeft.y());
    }
    int comPortIndex() const override { return comPort; }
    void setComPortIndex(int index) override
    {
        // Stores -1 for an index out of range but logs the index as given, so a test can tell a
        // bad request from a deliberate -1.
        comPort = index >= 0 && index < kPorts ? index : -1;
        log << QString("port %1").arg(index);
    }
    int transferSpeedIndex() const override { return speed; }
    void setTransferSpeedIndex(int index) override
    {
        speed = index >= 0 && index < kSpeeds ? index : -1;
        log << QString("speed %1").arg(index);
    }
    bool commandInfoShown() const override { return info; }
    void ComInfoBtnClick() override
    {
        // A toggle, not a setter. Start-up may click it only when the stored state differs from
        // the present one, or the panel would end up the wrong way round.
        info = !info;
        log << "ComInfoBtnClick";
    }
    bool updateLine() const override { return update; }
    void setUpdateLine(bool on) override
    {
        // Switching one mode on clears the other, while switching it off leaves the other alone,
        // so both can be off. With both stored as 1, update goes on first, then add goes on and
        // clears it, which gives 0 and 1.
        update = on;
        add = add && !on;
        log << QString("update %1").arg(on);
    }
    bool addLine() const override { return add; }
    void setAddLine(bool on) override
    {
        add = on;
        update = update && !on;
        log << QString("add %1").arg(on);
    }
    bool stayOnTop() const override { return onTop; }
    // Sets the state without a click. Start-up uses it to set the opposite of the stored value,
    // and the click that follows flips it: a stored 1 gives state 0, then the click makes it 1.
    // The command table works the same way.
    void setStayOnTopState(bool on) override
    {
        onTop = on;
        log << QString("on top state %1").arg(on);
    }
    void StayOnTopBtnClick() override
    {
        onTop = !onTop;
        log << "StayOnTopBtnClick";
    }
    bool commandTableShown() const override { return table; }
    void setCommandTableState(bool shown) override
    {
        table = shown;
        log << QString("table state %1").arg(shown);
    }
    void buildCommandTable() override { log << "build table"; }
    void CommandGridBtnClick() override
    {
        table = !table;
        log << "CommandGridBtnClick";
    }
    bool hint() const override { return hintOn; }
    void setHint(bool on) override
    {
        hintOn = on;
        log << QString("hint %1").arg(on);
    }
    QString documentFileName() const override { return file; }
    void setDocumentFileName(const QString &path) override
    {
        file = path;
        log << "file " + path;
    }
    bool loadProgram(const QString &path) override
    {
        log << "load " + path;
        // Succeeds for an existing regular file and reads none of its content. The document name
        // is left as it was; the log line is written even when the load fails.
        return QFileInfo(path).isFile();
    }
    void selectLastLine() override { log << "select last line"; }
    bool portOpen() const override { return open; }
    void closePort() override
    {
        if (whenPortCloses)
            whenPortCloses();
        open = false;
    }
};

class Session : public test::SettingsFixture
{
protected:
    // Creates a file that loadProgram accepts. It is closed on return, so its content is on disk
    // when start-up looks for it.
    QString existingProgram()
    {
        const QString path = m_dir.filePath("saved.qeb");
        QFile program(path);
        EXPECT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("00  13  Port 3\r\n");
        return path;
    }

    FakeWindow m_window;
};

TEST_F(Session, StartUpAppliesEveryStoredValueInItsOrder)
{
    const QString program = existingProgram();
    // All twelve values are seeded, most of them unlike their defaults, so a value that start-up
    // skipped would show up in the log or the final state.
    seed("Height=700\nTop=40\nLeft=30\nStayOnTop=1\nShowCommandTable=1\nCOMPort=3\n"
         "ShowCommandInfo=1\nUpdateLine=1\nAddLine=0\nTransferSpeed=2\nHint=1\n"
         "LoadedFile=" +
         program.toUtf8() + "\n");
    runStartUp(m_window);
    // The order matters as much as the content. The height comes before the move, update before
    // add, and the table is built before the click that shows it. The program is loaded before its
    // last line can be selected.
    const QStringList expected = {
        "title RA QEB-Programmer   Old OS Version - out of update loop!",
        "help",
        "wide value selector",
        "height 700",
        "move 30,40",
        "port 3",
        "ComInfoBtnClick",
        "update 1",
        "add 0",
        "speed 2",
        "on top state 0",
        "StayOnTopBtnClick",
        "table state 0",
        "hint 1",
        "build table",
        "CommandGridBtnClick",
        "file " + program,
        "load " + program,
        "select last line",
    };
    EXPECT_EQ(m_window.log, expected);
    EXPECT_TRUE(m_window.onTop);
    EXPECT_TRUE(m_window.table);
    EXPECT_TRUE(m_window.info);
}

TEST_F(Session, FirstRunComesUpWithDefaultsAndCloseWritesAllTwelveValues)
{
    const QRect before = m_window.frame;
    // A file that happens to carry the placeholder name is no document.
    QTemporaryDir folder;
    // The working directory is moved to a folder that holds a real file called Unnamed, so
    // start-up would find it if it took the default name for a path. The old directory is restored
    // straight after start-up, before any check can end the test.
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    QFile placeholder(QStringLiteral("Unnamed"));
    ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
    placeholder.write("00  13  Port 3\r\n");
    placeholder.close();
    runStartUp(m_window);
    QDir::setCurrent(started);
    // Before the close, AddLine is the one value start-up has written.
    EXPECT_EQ(storedNames(), QStringList{"AddLine"});
    EXPECT_EQ(m_window.frame, before);
    EXPECT_EQ(m_window.comPort, 1);
    EXPECT_EQ(m_window.speed, 0);
    EXPECT_TRUE(m_window.update);
    EXPECT_FALSE(m_window.add || m_window.onTop || m_window.table || m_window.info ||
                 m_window.hintOn);
    EXPECT_EQ(m_window.file, "Unnamed");
    // The trailing space limits the filter to lines from loadProgram. None may be there, although
    // the file named Unnamed exists.
    EXPECT_FALSE(m_window.log.filter("load ").size());
    EXPECT_EQ(m_window.log.last(), "select last line");

    runShutDown(m_window);
    const std::map<QString, QString> written = {
        {"Height", "600"},         {"Top", "50"},
        {"Left", "100"},           {"StayOnTop", "0"},
        {"ShowCommandTable", "0"}, {"COMPort", "1"},
        {"ShowCommandInfo", "0"},  {"UpdateLine", "1"},
        {"AddLine", "0"},          {"TransferSpeed", "0"},
        {"LoadedFile", "Unnamed"}, {"Hint", "0"},
    };
    // The count also rules out extra keys, which the loop over expected names below would not
    // notice.
    EXPECT_EQ(storedNames().size(), 12);
    for (const auto &[name, text] : written)
        EXPECT_EQ(raw(name.toLatin1().constData()), text) << name.toStdString();
}

// Start-up then shut-down: what comes back for a stored value.
TEST_F(Session, StoredValuesAreWrittenBackAsTheWindowHeldThem)
{
    struct Case
    {
        QByteArray stored;
        std::map<QString, QString> written;
    };
    // Unreadable values fall back to a default, or to what the window already had: Height=abc
    // leaves the frame's 600. A remembered file that does not exist keeps its name in the store.
    const Case cases[] = {
        {"StayOnTop=7\n", {{"StayOnTop", "1"}}},
        {"StayOnTop=1\nShowCommandTable=1\n", {{"StayOnTop", "1"}, {"ShowCommandTable", "1"}}},
        {"UpdateLine=1\nAddLine=1\n", {{"UpdateLine", "0"}, {"AddLine", "1"}}},
        {"UpdateLine=0\nAddLine=0\n", {{"UpdateLine", "0"}, {"AddLine", "0"}}},
        {"Height=abc\nHint=yes\n", {{"Height", "600"}, {"Hint", "0"}}},
        {"COMPort=9\nTransferSpeed=4\n", {{"COMPort", "1"}, {"TransferSpeed", "0"}}},
        {"COMPort=-1\n", {{"COMPort", "-1"}}},
        {"LoadedFile=\n", {{"LoadedFile", "Unnamed"}}},
        {"LoadedFile=/gone/away.qeb\n", {{"LoadedFile", "/gone/away.qeb"}}},
    };
    for (const Case &c : cases) {
        // A fresh window for each case, so neither toggled states nor log lines carry over from
        // the one before.
        FakeWindow window;
        seed(c.stored);
        runStartUp(window);
        runShutDown(window);
        for (const auto &[name, text] : c.written)
            EXPECT_EQ(raw(name.toLatin1().constData()), text) << c.stored.constData();
        // None of these cases names an existing file, so start-up must not even try to load one.
        EXPECT_TRUE(window.log.filter("load ").isEmpty()) << c.stored.constData();
    }
}

// A value of the twelve as the window holds it, in the store's form.
QString held(const FakeWindow &window, const QString &name)
{
    // Booleans turn into 0 or 1 on their way into the int map, which matches their stored form.
    // LoadedFile is the one key not listed, so a name that is not found returns the file.
    const std::map<QString, int> numbers = {
        {"Height", window.frame.height()}, {"Top", window.frame.top()},
        {"Left", window.frame.left()},     {"StayOnTop", window.onTop},
        {"ShowCommandTable", window.table}, {"COMPort", window.comPort},
        {"ShowCommandInfo", window.info},  {"UpdateLine", window.update},
        {"AddLine", window.add},           {"TransferSpeed", window.speed},
        {"Hint", window.hintOn}};
    const auto number = numbers.find(name);
    return number != numbers.end() ? QString::number(number->second) : window.file;
}

// Every value stored in every hostile form: what the window is given. A value out of its
// range reads as missing; a place or height beyond the screens is brought onto them; a store
// of 10 MB is no store.
TEST_F(Session, HostileValuesFallBackToTheirDefaults)
{
    const QByteArray tenMegabytes(10 * 1024 * 1024, '9');
    // The stored forms, in the order of the expectations below.
    const QByteArray forms[] = {"",          "@Rect(1 2 3 4)", "100000",     "-5",
                                "2147483647", "-2147483648",   "12abc",      tenMegabytes,
                                "4294967296"};
    struct Value
    {
        const char *name;
        QStringList written; // per form
    };
    // Marks the cells where the window should hold the stored text itself, so the long values need
    // not be repeated in the table.
    const QString fromFile = "<stored>";
    // Each row follows the order of forms. A Top of 100000 is beyond the screen and becomes 1080 -
    // 600 = 480, and the same Left becomes 1920 - 327 = 1593, but -5 stays because the window
    // still shows. For booleans any number in int range other than 0 counts as on, while
    // 4294967296 does not fit and reads as missing.
    const Value values[] = {
        {"Height", {"600", "600", "1080", "600", "600", "600", "600", "600", "600"}},
        {"Top", {"50", "50", "480", "-5", "50", "50", "50", "50", "50"}},
        {"Left", {"100", "100", "1593", "-5", "100", "100", "100", "100", "100"}},
        {"StayOnTop", {"0", "0", "1", "1", "1", "1", "0", "0", "0"}},
        {"ShowCommandTable", {"0", "0", "1", "1", "1", "1", "0", "0", "0"}},
        {"COMPort", {"1", "1", "1", "1", "1", "1", "1", "1", "1"}},
        {"ShowCommandInfo", {"0", "0", "1", "1", "1", "1", "0", "0", "0"}},
        {"UpdateLine", {"1", "1", "1", "1", "1", "1", "1", "1", "1"}},
        {"AddLine", {"0", "0", "1", "1", "1", "1", "0", "0", "0"}},
        {"TransferSpeed", {"0", "0", "0", "0", "0", "0", "0", "0", "0"}},
        {"LoadedFile",
         {"Unnamed", "Unnamed", fromFile, fromFile, fromFile, fromFile, fromFile, "Unnamed",
          fromFile}},
        {"Hint", {"0", "0", "1", "1", "1", "1", "0", "0", "0"}},
    };
    for (const Value &value : values) {
        for (std::size_t f = 0; f < std::size(forms); ++f) {
            const QByteArray &form = forms[f];
            FakeWindow window;
            seed(form.isEmpty() ? QByteArray() : value.name + QByteArray("=") + form + "\n");
            runStartUp(window);
            const QString expected =
                value.written[int(f)] == fromFile ? QString::fromLatin1(form) : value.written[int(f)];
            // Just the first 20 bytes of the form go into a failure message, as one of the forms
            // is ten megabytes long.
            EXPECT_EQ(held(window, value.name), expected)
                << value.name << " = " << form.left(20).constData();
            EXPECT_LE(window.frame.height(), 1080) << value.name;
        }
    }
}

TEST_F(Session, ClosingWithThePortOpenClosesItAfterEveryValueIsWritten)
{
    runStartUp(m_window);
    m_window.open = true;
    // Starts at -1 so that a hook that never ran cannot be mistaken for one that found an empty
    // store.
    qsizetype storedWhenClosed = -1;
    m_window.whenPortCloses = [&] { storedWhenClosed = storedNames().size(); };
    runShutDown(m_window);
    EXPECT_EQ(storedWhenClosed, 12);
    EXPECT_FALSE(m_window.open);
}

TEST_F(Session, AFileFromTheCommandLineTakesThePlaceOfTheRememberedOneUnlessItCannotBeRead)
{
    const QString remembered = existingProgram();
    const QString named = m_dir.filePath("named.qeb");
    ASSERT_TRUE(QFile::copy(remembered, named));
    seed("LoadedFile=" + remembered.toUtf8() + "\n");

    runStartUp(m_window, named);
    // Looks only at what follows the table click. A readable file from the command line is loaded
    // at once, and the remembered one is neither set nor loaded.
    EXPECT_EQ(m_window.log.mid(m_window.log.indexOf("CommandGridBtnClick") + 1),
              QStringList({"load " + named, "select last line"}));

    const QString missing = m_dir.filePath("missing.qeb");
    FakeWindow window;
    runStartUp(window, missing);
    // The named file is tried first and fails. Only then does start-up set the remembered name and
    // load that file, so the user still gets a program.
    EXPECT_EQ(window.log.mid(window.log.indexOf("CommandGridBtnClick") + 1),
              QStringList({"load " + missing, "file " + remembered, "load " + remembered,
                           "select last line"}));
}

TEST_F(Session, AStoredPlaceOffEveryScreenIsBroughtBack)
{
    seed("Height=600\nLeft=2500\nTop=-900\n");
    runStartUp(m_window);
    // Left 2500 is beyond the right edge and becomes 1920 - 327 = 1593; Top -900 becomes 0. In the
    // second part 1800 and 900 stay as they are, since a corner of the window is still on the
    // screen.
    EXPECT_EQ(m_window.frame, QRect(1920 - 327, 0, 327, 600));

    seed("Height=600\nLeft=1800\nTop=900\n");
    runStartUp(m_window);
    EXPECT_EQ(m_window.frame, QRect(1800, 900, 327, 600));
}

// With one coordinate stored the other is where the window stood before anything placed it,
// its frame past the screen's edge by the frame's border: it comes within the screen, the
// stored one stays as it was.
TEST_F(Session, AMissingCoordinateKeepsTheFrameOnTheScreen)
{
    struct Case
    {
        QByteArray stored;
        QPoint standing;
        QPoint placed;
    };
    // Only the missing coordinate is corrected. Standing at 700 with a height of 600 the window
    // would end at 1300, so its top becomes 1080 - 600 = 480. A stored Left of -200 is kept, with
    // 127 of the 327 pixels still showing.
    const Case cases[] = {
        {"Left=30\n", {-2, -2}, {30, 0}},
        {"Top=40\n", {-2, -2}, {0, 40}},
        {"Left=30\n", {-2, 700}, {30, 480}},
        {"Top=40\n", {1800, 5}, {1920 - 327, 40}},
        {"Left=-200\n", {-2, 100}, {-200, 100}}, // the stored one may leave a part off
    };
    for (const Case &c : cases) {
        FakeWindow window;
        window.frame.moveTopLeft(c.standing);
        seed("Height=600\n" + c.stored);
        runStartUp(window);
        EXPECT_EQ(window.frame.topLeft(), c.placed) << c.stored.constData();
    }
}

TEST_F(Session, AHeightTallerThanItsScreenIsCutToTheScreen)
{
    const QRect small(0, 0, 1366, 728);
    // The larger screen lies to the left, at negative coordinates, so the stored place decides
    // which height limit applies.
    m_window.screens = {QRect(-1920, 0, 1920, 1200), small};
    // The first start's own height, as a large desktop font makes it.
    m_window.frame.setHeight(874);
    runStartUp(m_window);
    EXPECT_EQ(m_window.frame.height(), small.height());

    seed("Height=1100\nLeft=-1800\nTop=0\n");
    // The window was standing on the small screen, but the stored Left of -1800 is on the large
    // one, 1200 high, so 1100 fits. With Left at 40 below, the same height is cut to 728.
    runStartUp(m_window);
    EXPECT_EQ(m_window.frame, QRect(-1800, 0, 327, 1100)) << "the larger screen keeps it";

    seed("Height=1100\nLeft=40\nTop=0\n");
    runStartUp(m_window);
    EXPECT_EQ(m_window.frame, QRect(40, 0, 327, small.height()));
}

// Calls placeOnScreens directly with plain rectangles, which covers several screens, and none at
// all, without a window.
TEST(WindowPlace, OnlyAWindowOffEveryScreenMoves)
{
    const QRect left(-1280, 0, 1280, 1024);
    const QRect main(0, 0, 1920, 1080);
    struct Case
    {
        QRect frame;
        QList<QRect> screens;
        QPoint expected;
    };
    // A window wholly off the screens moves to the nearest one and only as far as needed: from
    // -3000 to -1280 across, with 100 down unchanged. For the window 2000 high, lining up the
    // bottom edge would give 1080 - 2000 = -920, so the top edge wins and it starts at 0.
    const Case cases[] = {
        {{100, 50, 327, 600}, {main}, {100, 50}},
        {{1900, 1000, 327, 600}, {main}, {1900, 1000}},            // a corner still shows
        {{-600, 100, 327, 600}, {left, main}, {-600, 100}},        // on the second screen
        {{-3000, 100, 327, 600}, {left, main}, {-1280, 100}},      // the screen that went away
        {{5000, 5000, 327, 600}, {left, main}, {1920 - 327, 480}}, // nearest: the main screen
        {{5000, 100, 327, 2000}, {main}, {1920 - 327, 0}},         // taller than the screen
        {{5000, 100, 327, 600}, {}, {5000, 100}},                  // no screen known
    };
    for (const Case &c : cases)
        EXPECT_EQ(placeOnScreens(c.frame, c.screens), c.expected)
            << c.frame.x() << "," << c.frame.y();
}

} // namespace
} // namespace qeb
