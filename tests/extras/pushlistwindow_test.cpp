/*
 * Drives the push list window through its buttons and actions: a listing goes in through showFor,
 * the press counts appear in Memo1, and from there they are saved or printed. Each test calls
 * showFor before it clicks, because that call builds the text. File dialogs are answered from
 * m_dialogs.fileNames, which must be filled before the click; with no name there the save counts
 * as cancelled. The later tests cover saving to difficult targets, lines that do not decode and
 * the stay-on-top flag.
 */
#include "extras/pushlistwindow.h"

#include "model/filenames.h"
#include "tests/support/desktop_look.h"
#include "tests/support/os_targets.h"
#include "tests/support/scripted_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace qeb {
namespace {

// Three kinds of code: two ordinary digits, both digits at their highest value, and a single digit
// with the second one missing.
const Lines kListing = {"00  13  Port 3", "01  ff  odd byte", "02  e   Return "};

// Each hexadecimal digit of the code gives its value plus one as the number of presses: 13 gives 2
// and 4, ff gives 16 and 16. The missing second digit of "e " gives 0, not 1. The counts are
// right-aligned, so one and two digits end in the same column, and the command starts at column
// 29.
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

    // Declared before the window, so it is in place when the window is built and outlives it.
    test::ScriptedDialogs m_dialogs;
    TFormPushList m_window;
    QTemporaryDir m_dir;
};

TEST_F(PushListWindow, ShowsTheRowsOnceAfterTwoShowings)
{
    ASSERT_TRUE(m_window.showFor(kListing));
    click("CloseBtn");
    // The window is used again, so the second showing has to replace the first text and not add to
    // it.
    ASSERT_TRUE(m_window.showFor(kListing));
    EXPECT_TRUE(m_window.isVisible());
    EXPECT_EQ(m_window.windowTitle(), "Button Push List");
    // The memo holds the text without a line end after its last row, while the file has one; the
    // carriage returns exist only in the file.
    EXPECT_EQ(memo()->toPlainText() + '\n', QString(kSavedText).remove('\r'));
    EXPECT_TRUE(memo()->isReadOnly());
    const QFontMetrics metrics(memo()->font());
    // The narrowest and widest letters and the blank being equally wide means a fixed-pitch font;
    // the columns are lined up with blanks alone and would drift in any other.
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
    // Opened without QIODevice::Text, so the bytes are compared as they are, line ends included.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), kSavedText);
    EXPECT_TRUE(m_dialogs.messages.empty());
}

TEST_F(PushListWindow, SaveOffersTheProgramsNameAsATextFile)
{
    ASSERT_TRUE(m_window.showFor(kListing, m_dir.filePath("blink.qeb")));
    click("SaveBtn");
    // The same window shown again without a path must forget blink.qeb, or the second save would
    // offer the name of the earlier program.
    ASSERT_TRUE(m_window.showFor(kListing));
    click("SaveBtn");
    ASSERT_EQ(m_dialogs.dialogs.size(), 2u);
    EXPECT_EQ(m_dialogs.dialogs[0].folder, m_dir.filePath("blink.txt"));
    // A program without a file offers no name.
    EXPECT_EQ(m_dialogs.dialogs[1].folder, "");
}

TEST_F(PushListWindow, GermanWindowsShowTheListInGermanWithTheColumnsInPlace)
{
    // The fixture has already built the window at this point, so the German text must come from
    // showFor and not from the constructor.
    test::DesktopLanguage german("de");
    ASSERT_TRUE(german.installed());
    ASSERT_TRUE(m_window.showFor(kListing));
    const QStringList shown = memo()->toPlainText().split('\n');
    ASSERT_EQ(shown.size(), 9);
    EXPECT_TRUE(shown[0].startsWith("Diese Liste")) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains(QString::fromUtf8("gedrückt")));
    // The headings stand over their columns as the English ones do.
    const QString heading = shown[4];
    // The same columns as in the English heading: 8 for the first bit, 17 for the second and 29
    // for the command.
    EXPECT_EQ(heading.indexOf("1."), 8);
    EXPECT_EQ(heading.indexOf("2."), 17);
    EXPECT_EQ(heading.indexOf("Befehl"), 29);
    EXPECT_EQ(shown[6].indexOf("Port 3"), 29);
    EXPECT_EQ(shown[5], "----    -------  -------     ----------------------");

    const QString path = m_dir.filePath("liste.txt");
    m_dialogs.fileNames = {path};
    click("SaveBtn");
    // What is saved is what the window shows.
    EXPECT_EQ(test::readFileBytes(encodeFileName(path)),
              (shown.join("\r\n") + "\r\n").toStdString());
}

TEST_F(PushListWindow, PrintOpensAPreviewByKeyAndFromTheListsContextMenu)
{
    ASSERT_TRUE(m_window.showFor(kListing));
    EXPECT_EQ(m_window.printAction()->shortcut(), QKeySequence(QKeySequence::Print));
    // A shortcut works only through a widget that holds the action, so the window itself must have
    // it, not just the context menu.
    EXPECT_TRUE(m_window.actions().contains(m_window.printAction()));
    m_window.printAction()->trigger();
    auto *preview = m_window.findChild<QPrintPreviewDialog *>("PrintPreview");
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(preview->isModal());
    preview->close();
    // Closing only schedules the preview's deletion. No event loop runs here, so the deferred
    // deletion is carried out by hand before the window is searched again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m_window.findChild<QPrintPreviewDialog *>("PrintPreview"));
    // Closing the preview leaves the list open.
    EXPECT_TRUE(m_window.isVisible());

    // The signal stands in for a right click. The menu has to open without blocking, or the search
    // below would not be reached while it is visible.
    emit memo()->customContextMenuRequested(QPoint(4, 4));
    QMenu *context = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<QMenu *>(top); menu && menu->isVisible())
            context = menu;
    ASSERT_TRUE(context);
    EXPECT_TRUE(context->actions().contains(m_window.printAction()));
    // The list's own entries stay.
    EXPECT_GT(context->actions().size(), 2);
    context->close();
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
    // Only the beginning is compared; the reason that follows the path is left open.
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
        // The limit lasts only for the click. It ends with this block, so the checks below and the
        // test's own output are not subject to it.
        std::optional<test::FileSizeLimit> limit;
        if (target.sizeLimit())
            limit.emplace(*target.sizeLimit());
        click("SaveBtn");
    }

    EXPECT_EQ(m_dialogs.texts(), target.expectedMessages(name));
    // Only a regular file that can be written holds the new list. After a failed write, or when
    // the target is a node, it must be as it was before.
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
    EXPECT_EQ(m_dialogs.texts(), QStringList{"Address 01: 'X' is not a valid integer value."});
}

TEST_F(PushListWindow, OnlyItsCloseButtonLeavesStayOnTop)
{
    bool mainOnTop = true;
    m_window.setStayOnTopSource([&] { return mainOnTop; });
    const auto onTop = [&] { return m_window.windowFlags().testFlag(Qt::WindowStaysOnTopHint); };

    ASSERT_TRUE(m_window.showFor(kListing));
    EXPECT_TRUE(onTop());
    // Closed without the button, the window keeps the flag. Showing it again with the source now
    // false does not clear it either; only CloseBtn does.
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
