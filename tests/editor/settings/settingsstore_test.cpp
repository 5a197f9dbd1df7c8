#include "model/settingsstore.h"

#include "editor/settings/recentfiles.h"
#include "link/portbinding.h"
#include "model/programfile.h"
#include "tests/editor/settings/settings_fixture.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <optional>

namespace qeb {
namespace {

using SettingsStore = test::SettingsFixture;

const QString kKey = QString::fromLatin1(kSettingsKey);

TEST_F(SettingsStore, ValuesComeBackWithTheirTypes)
{
    // The comma matters: QSettings reads an unquoted comma in an INI value as a list separator, so
    // this path comes back whole only if it was written quoted.
    EXPECT_TRUE(RegWriteString(kKey, "LoadedFile", "/home/u/my prog, v2.qeb"));
    EXPECT_TRUE(RegWriteInteger(kKey, "COMPort", -1));
    // Spelled as a subtraction because 2147483648 does not fit an int, so the negated literal
    // would have a wider type.
    EXPECT_TRUE(RegWriteInteger(kKey, "Top", -2147483647 - 1));
    EXPECT_TRUE(RegWriteBool(kKey, "StayOnTop", true));
    EXPECT_TRUE(RegWriteBool(kKey, "Hint", false));

    EXPECT_EQ(RegReadString(kKey, "LoadedFile", "Unnamed"), "/home/u/my prog, v2.qeb");
    EXPECT_EQ(RegReadInteger(kKey, "COMPort", 1), -1);
    EXPECT_EQ(RegReadInteger(kKey, "Top", 0), -2147483647 - 1);
    EXPECT_TRUE(RegReadBool(kKey, "StayOnTop", false));
    EXPECT_FALSE(RegReadBool(kKey, "Hint", true));
    // Booleans are numbers in the store.
    EXPECT_EQ(raw("StayOnTop"), "1");
    EXPECT_EQ(raw("Hint"), "0");
}

// What each read gives for a stored line: the value, or nothing for the default.
TEST_F(SettingsStore, ReadsFallBackToTheDefault)
{
    struct Case
    {
        QByteArray line; // the INI line of value V, nothing stored when empty
        // Empty means the caller's default is expected. The boolean read is judged by this field
        // too, since a boolean is stored as a number.
        std::optional<int> number;
        std::optional<QString> text;
    };
    // "true" is text but no number, so even the boolean read gives its default. 4294967296 is 2 to
    // the power 32, too large for an int, yet still valid as text. An empty value and QSettings'
    // own @Invalid() count as missing for both kinds.
    const Case cases[] = {
        {"", std::nullopt, std::nullopt},
        {"V=3", 3, "3"},
        {"V=0", 0, "0"},
        {"V=7", 7, "7"},
        {"V=-1", -1, "-1"},
        {"V=", std::nullopt, std::nullopt},
        {"V=abc", std::nullopt, "abc"},
        {"V=true", std::nullopt, "true"},
        {"V=4294967296", std::nullopt, "4294967296"},
        {"V=12px", std::nullopt, "12px"},
        {"V=a, b", std::nullopt, std::nullopt}, // a list
        {"V=@Invalid()", std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        seed(c.line + "\n");
        EXPECT_EQ(RegReadInteger(kKey, "V", 99), c.number.value_or(99)) << c.line.constData();
        // Both defaults are tried, so a fixed answer cannot pass: V=7 must give true even against
        // false, and V=abc must follow the default each time.
        for (const bool dflt : {false, true})
            EXPECT_EQ(RegReadBool(kKey, "V", dflt), c.number ? *c.number != 0 : dflt)
                << c.line.constData();
        EXPECT_EQ(RegReadString(kKey, "V", "dflt"), c.text.value_or("dflt")) << c.line.constData();
    }
}

// A place as the store holds it, written by the program, by hand or by someone else: two whole
// numbers within the range asked for, or nothing.
TEST_F(SettingsStore, APointIsTwoWholeNumbersWithinRange)
{
    EXPECT_TRUE(RegWritePoint(kKey, "P", QPoint(-40, 7)));
    EXPECT_EQ(raw("P"), "-40,7");
    EXPECT_EQ(RegReadPointIn(kKey, "P", -100, 100), QPoint(-40, 7));
    struct Case
    {
        QByteArray line;
        std::optional<QPoint> point;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"P=\"12,34\"", QPoint(12, 34)},
        {"P=12,34", QPoint(12, 34)}, // unquoted: a list of two
        {"P=\" 12 , -34 \"", QPoint(12, -34)},
        {"P=\"100,-100\"", QPoint(100, -100)},
        {"P=\"101,0\"", std::nullopt},
        {"P=\"0,-101\"", std::nullopt},
        {"P=\"-2147483648,0\"", std::nullopt},
        {"P=\"2147483648,0\"", std::nullopt},
        {"P=\"99999999999999999999999999999999999,0\"", std::nullopt},
        {"P=12", std::nullopt},
        {"P=\"12,\"", std::nullopt},
        {"P=\",12\"", std::nullopt},
        {"P=1,2,3", std::nullopt},
        {"P=\"0x1,2\"", std::nullopt},
        {"P=\"1.5,2\"", std::nullopt},
        {"P=@Invalid()", std::nullopt},
        {"P=@Point(1 2)", std::nullopt},
    };
    for (const Case &c : cases) {
        seed(c.line + "\n");
        EXPECT_EQ(RegReadPointIn(kKey, "P", -100, 100), c.point) << c.line.constData();
    }
}

TEST_F(SettingsStore, AnUnreadableOrCorruptStoreGivesDefaults)
{
    // The Height line before the broken section header is well formed, but it is not used: a
    // format error discards the whole store.
    seed("Height=600\n[section without end\n");
    EXPECT_EQ(RegReadInteger(kKey, "Height", 400), 400);

    ASSERT_TRUE(QFile::remove(m_path));
    ASSERT_TRUE(QDir().mkpath(m_path));
    EXPECT_EQ(RegReadInteger(kKey, "Height", 400), 400);
    EXPECT_EQ(RegReadString(kKey, "LoadedFile", "Unnamed"), "Unnamed");
}

// A store file that QSettings would wait on for ever (a FIFO) or read whole whatever its size
// is no store: every read gives its default at once, every write fails, and the file stays.
TEST_F(SettingsStore, AStoreFileThatIsNoRegularFileOrTooLargeIsNoStore)
{
    struct Case
    {
        const char *name;
        std::function<bool(const QString &)> make;
    };
    const Case cases[] = {
        {"FIFO", [](const QString &path) { return ::mkfifo(QFile::encodeName(path), 0644) == 0; }},
        {"folder", [](const QString &path) { return QDir().mkpath(path); }},
        {"of 10 MB",
         [](const QString &path) {
             // The file starts with a valid Height=600, so getting 400 shows that the store was
             // refused as a whole and not that the value was absent.
             QFile file(path);
             return file.open(QIODevice::WriteOnly) &&
                    file.write("[" + QByteArray(kSettingsKey) + "]\nHeight=600\nHint=" +
                               QByteArray(10 * 1024 * 1024, '1') + "\n") > 0;
         }},
    };
    for (const Case &c : cases) {
        // Only picks a new path and creates nothing there, which mkfifo needs, as it fails when
        // the path exists.
        useNewFile();
        ASSERT_TRUE(c.make(m_path)) << c.name;
        const QFileInfo before(m_path);
        EXPECT_EQ(RegReadInteger(kKey, "Height", 400), 400) << c.name;
        EXPECT_EQ(RegReadString(kKey, "LoadedFile", "Unnamed"), "Unnamed") << c.name;
        EXPECT_FALSE(RegWriteInteger(kKey, "Height", 700)) << c.name;
        const QFileInfo after(m_path);
        EXPECT_EQ(after.isDir(), before.isDir()) << c.name;
        EXPECT_EQ(after.size(), before.size()) << c.name;
        EXPECT_EQ(after.isFile(), before.isFile()) << c.name;
    }
}

// Values no run of the program wrote read as missing: numbers outside their range, texts
// and file names longer than any the program keeps.
TEST_F(SettingsStore, ValuesOutOfRangeOrTooLongReadAsMissing)
{
    const QByteArray longest(setting::kMaxTextLength, 'a');
    // Text is exactly at the limit and Long one character over it, so the pair pins the boundary.
    // Path is one over its own, separate limit.
    seed("N=7\nLow=-3\nText=" + longest + "\nLong=" + longest + "a\nPath=" +
         QByteArray(setting::kMaxPathLength + 1, 'p') + "\n");
    // Both bounds are inclusive: 7 is accepted in 0 to 7, but in 0 to 6 it gives the default 1 and
    // is not cut to 6.
    EXPECT_EQ(RegReadIntegerIn(kKey, "N", 0, 7, 1), 7);
    EXPECT_EQ(RegReadIntegerIn(kKey, "N", 0, 6, 1), 1);
    EXPECT_EQ(RegReadIntegerIn(kKey, "Low", -3, 0, 1), -3);
    EXPECT_EQ(RegReadIntegerIn(kKey, "Low", -2, 0, 1), 1);
    EXPECT_EQ(RegReadIntegerIn(kKey, "Text", 0, 7, 1), 1);
    EXPECT_EQ(RegReadString(kKey, "Text", "d").size(), setting::kMaxTextLength);
    EXPECT_EQ(RegReadString(kKey, "Long", "d"), "d");
    EXPECT_EQ(RegReadFileName(kKey, "Path", "Unnamed"), "Unnamed");

    // The recent programs and the port binding, the two lists kept as text.
    seed("RecentFiles=/a.qeb\\n/" + QByteArray(setting::kMaxPathLength, 'p') + "\\n/b.qeb\n");
    RecentFiles recent;
    recent.read();
    EXPECT_EQ(recent.paths(), (QStringList{"/a.qeb", "/b.qeb"}));
    // A binding text longer than any the program writes reads as none.
    SerialDevice device;
    device.name = "ttyUSB0";
    device.path = "/dev/ttyUSB0";
    device.description = "FT232R USB UART";
    PortBinding bound(PortNaming::ByBinding);
    bound.update({device});
    // Without padding the binding must survive the round trip, which also proves its text is not
    // empty. With the maximum length added it is therefore over the limit: the write still
    // succeeds, but the read gives the empty default.
    for (const qsizetype padding : {qsizetype(0), setting::kMaxTextLength}) {
        ASSERT_TRUE(RegWriteString(kKey, "COMPortBinding", bound.text() + QString(padding, ' ')));
        PortBinding binding(PortNaming::ByBinding);
        binding.restore(RegReadString(kKey, "COMPortBinding", QString()));
        EXPECT_EQ(binding.text().isEmpty(), padding > 0) << padding;
    }
}

// On Linux the store is the file QSettings keeps for the key, read as that one file alone.
TEST_F(SettingsStore, ThePlatformStoreIsTheUsualFileAndAFifoThereIsNoStore)
{
#if defined(Q_OS_LINUX)
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Redirected before the platform store is used, so the write below lands in the test's folder
    // and not in the user's own settings.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath("config")));
    setSettingsFile(QString());
    EXPECT_TRUE(RegWriteInteger(kKey, "Height", 612));
    {
        // The braces end this QSettings object before its file is removed and a FIFO takes its
        // place.
        const QSettings native(QSettings::NativeFormat, QSettings::UserScope, kKey, kKey);
        EXPECT_EQ(native.fileName(), m_dir.filePath("config/QEBProgrammer/QEBProgrammer.conf"));
        EXPECT_EQ(native.value("Height").toInt(), 612);
    }
    const QString file = m_dir.filePath("config/QEBProgrammer/QEBProgrammer.conf");
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file), 0644), 0);
    EXPECT_EQ(RegReadInteger(kKey, "Height", 400), 400);
    EXPECT_FALSE(RegWriteInteger(kKey, "Height", 612));
    qputenv("XDG_CONFIG_HOME", oldConfig);
#else
    GTEST_SKIP() << "the store is the system's own here";
#endif
}

TEST_F(SettingsStore, ReadsNeverCreateTheStore)
{
    // The fixture has only chosen a path so far, so a file found there afterwards could only come
    // from these reads.
    RegReadInteger(kKey, "Height", 400);
    RegReadString(kKey, "LoadedFile", "Unnamed");
    EXPECT_FALSE(QFileInfo::exists(m_path));
}

TEST_F(SettingsStore, AFailedWriteReturnsFalse)
{
    const QString blocker = m_dir.filePath("not-a-folder");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The parent of this path is a regular file, so neither the folder nor the store can be
    // created. Unlike file permissions, this stops a privileged user as well.
    setSettingsFile(blocker + "/settings.ini");

    EXPECT_FALSE(RegWriteInteger(kKey, "Height", 600));
    EXPECT_FALSE(RegWriteBool(kKey, "Hint", true));
    EXPECT_FALSE(RegWriteString(kKey, "LoadedFile", "/a.qeb"));
    EXPECT_EQ(RegReadInteger(kKey, "Height", 400), 400);
}

} // namespace
} // namespace qeb
