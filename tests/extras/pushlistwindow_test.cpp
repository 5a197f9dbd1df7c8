#include "extras/pushlistwindow.h"

#include "model/filenames.h"
#include "tests/support/os_targets.h"
#include "tests/support/scripted_dialogs.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace qeb {
namespace {

const Lines kListing = {"00  13  Port 3", "01  ff  odd byte", "02  e   Return "};

const char *const kSavedText = "This list shows you how often the program \r\n"
                               "button S1 needs to be pressed for each bit. \r\n"
                               "\r\n"
                               "\r\n"
                               "add.    1st Bit  2nd Bit     Command \r\n"
                               "----    -------  -------     ----------------------\r\n"
                               "00         2        4        Port 3\r\n"
                               "01        16       16        odd byte\r\n"
                               "02        15        0        Return \r\n";

class PushListWindow : public ::testing::Test
{
protected:
    QPlainTextEdit *memo() { return m_window.findChild<QPlainTextEdit *>("Memo1"); }
    void click(const char *button)
    {
        QTest::mouseClick(m_window.findChild<QPushButton *>(button), Qt::LeftButton);
    }

    test::ScriptedDialogs m_dialogs;
    TFormPushList m_window;
    QTemporaryDir m_dir;
};

TEST_F(PushListWindow, ShowsTheRowsOnceAfterTwoShowings)
{
    ASSERT_TRUE(m_window.showFor(kListing));
    click("CloseBtn");
    ASSERT_TRUE(m_window.showFor(kListing));
    EXPECT_TRUE(m_window.isVisible());
    EXPECT_EQ(m_window.windowTitle(), "Button Push List");
    EXPECT_EQ(memo()->toPlainText() + '\n', QString(kSavedText).remove('\r'));
    EXPECT_TRUE(memo()->isReadOnly());
    const QFontMetrics metrics(memo()->font());
    EXPECT_EQ(metrics.horizontalAdvance('i'), metrics.horizontalAdvance('W'));
    EXPECT_EQ(metrics.horizontalAdvance(' '), metrics.horizontalAdvance('W'));
}

TEST_F(PushListWindow, SavesTheWholeTextWithCrLf)
{
    const QString path = m_dir.filePath("list.txt");
    m_dialogs.fileNames = {path};
    ASSERT_TRUE(m_window.showFor(kListing));
    click("SaveBtn");

    ASSERT_EQ(m_dialogs.dialogs.size(), 1u);
    EXPECT_EQ(m_dialogs.dialogs[0].filter, "Text File|*.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), kSavedText);
    EXPECT_TRUE(m_dialogs.messages.empty());
}

TEST_F(PushListWindow, ACancelledSaveWritesNothing)
{
    ASSERT_TRUE(m_window.showFor(kListing));
    click("SaveBtn");
    EXPECT_TRUE(m_dialogs.messages.empty());
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
}

TEST_F(PushListWindow, AFailedSaveIsReportedAndTheWindowStaysOpen)
{
    const QString path = m_dir.filePath("no/such/folder/list.txt");
    m_dialogs.fileNames = {path};
    ASSERT_TRUE(m_window.showFor(kListing));
    click("SaveBtn");
    ASSERT_EQ(m_dialogs.messages.size(), 1u);
    EXPECT_TRUE(m_dialogs.messages[0].text.startsWith("Cannot create file \"" + path + "\". "));
    EXPECT_EQ(m_dialogs.messages[0].kind, MsgKind::Error);
    EXPECT_TRUE(m_window.isVisible());
}

// SaveBtn against targets the operating system makes fail or treats specially.
class PushListSaveToOsTarget : public PushListWindow,
                               public ::testing::WithParamInterface<test::OsTarget>
{
};

TEST_P(PushListSaveToOsTarget, KeepsTheOldFileOnFailureAndNeverReplacesANode)
{
    test::OsTargetFolder target(GetParam(), "list.txt", "old list\r\n");
    if (target.skipReason())
        GTEST_SKIP() << *target.skipReason();
    const QString name = decodeFileName(target.path);
    m_dialogs.fileNames = {name};
    ASSERT_TRUE(m_window.showFor(kListing));
    {
        std::optional<test::FileSizeLimit> limit;
        if (target.sizeLimit())
            limit.emplace(*target.sizeLimit());
        click("SaveBtn");
    }

    EXPECT_EQ(m_dialogs.texts(), target.expectedMessages(name));
    if (!target.writeFails() && !target.isNode()) {
        EXPECT_EQ(test::readFileBytes(target.path), kSavedText);
    } else {
        EXPECT_TRUE(target.unchanged());
    }
    EXPECT_TRUE(target.sameNames()) << "no temporary file, no other name";
    EXPECT_TRUE(m_window.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Targets, PushListSaveToOsTarget, ::testing::ValuesIn(test::kAllTargets),
                         test::targetCaseName);

TEST_F(PushListWindow, ALineThatDoesNotDecodeKeepsTheWindowHidden)
{
    EXPECT_FALSE(m_window.showFor({"00  13  Port 3", "01  1X  bad"}));
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_EQ(m_dialogs.texts(), QStringList{"Line 2: 'X' is not a valid integer value."});
}

TEST_F(PushListWindow, OnlyItsCloseButtonLeavesStayOnTop)
{
    bool mainOnTop = true;
    m_window.setStayOnTopSource([&] { return mainOnTop; });
    const auto onTop = [&] { return m_window.windowFlags().testFlag(Qt::WindowStaysOnTopHint); };

    ASSERT_TRUE(m_window.showFor(kListing));
    EXPECT_TRUE(onTop());
    m_window.close();
    mainOnTop = false;
    ASSERT_TRUE(m_window.showFor(kListing));
    EXPECT_TRUE(onTop());
    click("CloseBtn");
    EXPECT_FALSE(onTop());
    EXPECT_FALSE(m_window.isVisible());
}

} // namespace
} // namespace qeb
