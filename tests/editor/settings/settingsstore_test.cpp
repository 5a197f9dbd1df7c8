#include "model/settingsstore.h"

#include "tests/editor/settings/settings_fixture.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace qeb {
namespace {

using SettingsStore = test::SettingsFixture;

const QString kKey = QString::fromLatin1(kSettingsKey);

TEST_F(SettingsStore, ValuesComeBackWithTheirTypes)
{
    EXPECT_TRUE(RegWriteString(kKey, "LoadedFile", "/home/u/my prog, v2.qeb"));
    EXPECT_TRUE(RegWriteInteger(kKey, "COMPort", -1));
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
        std::optional<int> number;
        std::optional<QString> text;
    };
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
        for (const bool dflt : {false, true})
            EXPECT_EQ(RegReadBool(kKey, "V", dflt), c.number ? *c.number != 0 : dflt)
                << c.line.constData();
        EXPECT_EQ(RegReadString(kKey, "V", "dflt"), c.text.value_or("dflt")) << c.line.constData();
    }
}

TEST_F(SettingsStore, AnUnreadableOrCorruptStoreGivesDefaults)
{
    seed("Height=600\n[section without end\n");
    EXPECT_EQ(RegReadInteger(kKey, "Height", 400), 400);

    ASSERT_TRUE(QFile::remove(m_path));
    ASSERT_TRUE(QDir().mkpath(m_path));
    EXPECT_EQ(RegReadInteger(kKey, "Height", 400), 400);
    EXPECT_EQ(RegReadString(kKey, "LoadedFile", "Unnamed"), "Unnamed");
}

TEST_F(SettingsStore, ReadsNeverCreateTheStore)
{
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
    setSettingsFile(blocker + "/settings.ini");

    EXPECT_FALSE(RegWriteInteger(kKey, "Height", 600));
    EXPECT_FALSE(RegWriteBool(kKey, "Hint", true));
    EXPECT_FALSE(RegWriteString(kKey, "LoadedFile", "/a.qeb"));
    EXPECT_EQ(RegReadInteger(kKey, "Height", 400), 400);
}

} // namespace
} // namespace qeb
