// The File menu's recent programs: what enters the list, how it opens, and how it lasts from
// one run to the next through the settings store.

#include "tests/editor/form_fixture.h"

#include "editor/recentmenu.h"
#include "core/settingsstore.h"
#include "logic/common.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace qeb::test {
namespace {

// Two lines, so a test can remove one and still have a program whose line count tells it from the
// file on disk.
const std::vector<std::string> kProgram = {"00  21  Wait 2 ms", "01  30  Jump END"};

class Recent : public FormTest
{
public:
    // Looked up by object name on each call; the result is null when the form has no such child,
    // which the first test rules out before using it.
    RecentProgramsMenu *menu() const
    {
        return form.findChild<RecentProgramsMenu *>(QStringLiteral("RecentPrograms1"));
    }

    // The entries the menu shows, most recent first.
    QList<QAction *> entries() const
    {
        // Only actions named as recent files count, so anything else in the menu can't shift the
        // positions entryAt() relies on.
        QList<QAction *> shown;
        for (QAction *action : menu()->actions()) {
            if (action->objectName().startsWith(QLatin1String("RecentFile")))
                shown << action;
        }
        return shown;
    }
    QStringList entryNames() const
    {
        QStringList names;
        for (const QAction *entry : entries())
            names << entry->text();
        return names;
    }
    // Counts from 1, the most recent; the number must not exceed the entries shown, as at() does
    // no clamping.
    QAction *entryAt(int number) const { return entries().at(number - 1); }

    // Goes the user's way: the path is queued as the file dialog's answer before the click on Load
    // asks for it.
    QString open(const QString &name)
    {
        const QString path = writeFile(name, kProgram);
        dialogs.fileNames = {path};
        click(form.LoadBtn);
        return path;
    }
};

TEST_F(Recent, KeepsTheLastEightOpenedOrSavedMostRecentFirst)
{
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->title(), "Recent programs");
    QStringList paths;
    // Nine files, one more than the menu is to keep. Prepending builds the expected order, p9 down
    // to p1.
    for (int i = 1; i <= 9; ++i)
        paths.prepend(open(QStringLiteral("p%1.qeb").arg(i)));
    open("p3.qeb"); // again: to the front, once
    paths.removeAll(dir.filePath("p3.qeb"));
    paths.prepend(dir.filePath("p3.qeb"));

    const QString saved = dir.filePath("saved.qeb");
    dialogs.fileNames = {saved};
    click(form.SaveAsBtn);
    // Ten paths now: saved, p3, p9 to p4, p2, p1. The cut to the kept length below drops p2 and
    // p1.
    paths.prepend(saved);

    EXPECT_EQ(menu()->files().paths(), paths.mid(0, kRecentFilesKept));
    EXPECT_EQ(entryNames(), (QStringList{"saved.qeb", "p3.qeb", "p9.qeb", "p8.qeb", "p7.qeb",
                                         "p6.qeb", "p5.qeb", "p4.qeb"}));
    EXPECT_EQ(entryAt(1)->toolTip(), saved);
    EXPECT_TRUE(menu()->toolTipsVisible());

    QAction *clearList = menu()->findChild<QAction *>(QStringLiteral("ClearRecent1"));
    ASSERT_TRUE(clearList->isEnabled());
    clearList->trigger();
    EXPECT_TRUE(menu()->files().paths().isEmpty());
    EXPECT_TRUE(entryNames().isEmpty());
}

TEST_F(Recent, AnEntryOpensAfterTheSaveQuestion)
{
    const QString first = open("first.qeb");
    open("second.qeb");
    // An unsaved change is needed, or opening an entry would have no reason to ask.
    form.selectLastLine();
    click(form.RemoveBtn);
    ASSERT_TRUE(form.isModified());

    dialogs.clear();
    dialogs.answers = {kResultCancel};
    // Entry 2 is first.qeb, as second.qeb was opened after it. Cancel must keep the edited
    // document, with its one remaining line.
    entryAt(2)->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Save changes to \"second.qeb\"");
    EXPECT_EQ(form.documentFileName(), dir.filePath("second.qeb"));
    EXPECT_EQ(form.lines().size(), 1u);

    dialogs.answers = {kResultNo};
    // Still entry 2, since the cancelled attempt moved nothing; this time the change is dropped
    // and the opened file goes to the front.
    entryAt(2)->trigger();
    EXPECT_EQ(form.documentFileName(), first);
    EXPECT_EQ(form.lines(), kProgram);
    EXPECT_FALSE(form.isModified());
    EXPECT_EQ(menu()->files().paths().first(), first);
}

TEST_F(Recent, AFileThatIsGoneIsReportedAndLeavesTheList)
{
    const QString gone = open("gone.qeb");
    const QString kept = open("kept.qeb");
    // Deleted only after both opens, so the list still holds it, as entry 2.
    ASSERT_TRUE(QFile::remove(gone));

    dialogs.clear();
    entryAt(2)->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("gone.qeb"))
        << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(dialogs.messages[0].caption, kAppTitle);
    EXPECT_EQ(form.documentFileName(), kept);
    EXPECT_EQ(menu()->files().paths(), QStringList{kept});
}

TEST_F(Recent, TheListLastsFromOneRunToTheNext)
{
    const QString a = open("a.qeb");
    const QString b = open("b.qeb");
    ASSERT_TRUE(form.close());
    EXPECT_EQ(RegReadString(kSettingsKey, setting::kRecentFiles, QString()), b + '\n' + a);

    // A second form in the same process stands for the next run; it has only the settings store to
    // learn the list from.
    TForm1 next;
    next.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
    EXPECT_EQ(next.documentFileName(), b);
    EXPECT_EQ(next.recentPrograms().files().paths(), (QStringList{b, a}));
    next.close();
}

// Reopening the last document at start-up is no opening by the user.
TEST_F(Recent, ARunThatOpensAndSavesNothingStoresNothingNew)
{
    const QString last = writeFile("last.qeb", kProgram);
    RegWriteString(kSettingsKey, setting::kLoadedFile, last);
    TForm1 again;
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    ASSERT_EQ(again.documentFileName(), last);
    EXPECT_TRUE(again.recentPrograms().files().paths().isEmpty());
    ASSERT_TRUE(again.close());
    ASSERT_TRUE(form.close());
    // The fallback "none" comes back only if no value was stored, which tells that apart from a
    // stored empty list.
    EXPECT_EQ(RegReadString(kSettingsKey, setting::kRecentFiles, QStringLiteral("none")), "none");
}

} // namespace
} // namespace qeb::test
