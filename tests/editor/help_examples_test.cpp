// Help that opens inside the program, the example programs under File › Examples and the
// folder the file dialogs start in, driven through the main window's menus.

#include "extras/examplesmenu.h"
#include "extras/helpwindow.h"
#include "model/programfile.h"
#include "tests/editor/form_fixture.h"
#include "tests/support/desktop_look.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTextBrowser>
#include <QToolButton>

namespace qeb::test {
namespace {

class Help : public FormTest
{
protected:
    HelpWindow &help() { return form.helpWindow(); }
    QTextBrowser *browser() { return help().findChild<QTextBrowser *>("HelpBrowser"); }
    QString shownFile() { return help().page().toLocalFile(); }

    // What the desktop's browser was asked to show; answers as the desktop would.
    QList<QUrl> handedOut;
    bool desktopHasBrowser = true;
    void SetUp() override
    {
        help().setUrlOpener([this](const QUrl &url) {
            handedOut << url;
            return desktopHasBrowser;
        });
    }
};

TEST_F(Help, F1AndTheHelpMenuShowTheManualInsideTheProgram)
{
    QTest::keyClick(form.ListBox1, Qt::Key_F1);
    ASSERT_TRUE(help().isVisible());
    EXPECT_TRUE(shownFile().endsWith("/docs/manual/index.html")) << shownFile().toStdString();
    EXPECT_TRUE(browser()->toPlainText().contains("Getting started"));

    form.Reference1->trigger();
    EXPECT_TRUE(shownFile().endsWith("/docs/manual/instructions.html"));
    EXPECT_TRUE(handedOut.isEmpty()) << "no browser is needed to read the manual";
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Help, LinksBetweenPagesStayInsideAndOthersGoToTheBrowser)
{
    form.Manual1->trigger();
    emit browser()->anchorClicked(QUrl("wiring.html#permission"));
    EXPECT_TRUE(shownFile().endsWith("/docs/manual/wiring.html"));
    EXPECT_EQ(help().page().fragment(), "permission");
    QTest::mouseClick(help().findChild<QPushButton *>("HelpBackBtn"), Qt::LeftButton);
    EXPECT_TRUE(shownFile().endsWith("/docs/manual/index.html"));
    EXPECT_TRUE(handedOut.isEmpty());

    emit browser()->anchorClicked(QUrl("https://example.org/qeb"));
    ASSERT_EQ(handedOut.size(), 1);
    EXPECT_EQ(handedOut[0], QUrl("https://example.org/qeb"));
    EXPECT_TRUE(shownFile().endsWith("/docs/manual/index.html"));
}

TEST_F(Help, OpenInBrowserHandsOverThePageAndSaysWhyItCannot)
{
    form.Reference1->trigger();
    auto *inBrowser = help().findChild<QPushButton *>("OpenInBrowserBtn");
    ASSERT_TRUE(inBrowser);
    QTest::mouseClick(inBrowser, Qt::LeftButton);
    ASSERT_EQ(handedOut.size(), 1);
    EXPECT_EQ(handedOut[0].toLocalFile(), shownFile());
    EXPECT_TRUE(dialogs.messages.empty());

    desktopHasBrowser = false;
    QTest::mouseClick(inBrowser, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "Cannot open \"" + shownFile() +
                  "\" in a web browser: the desktop names no program for web pages.");
    EXPECT_TRUE(help().isVisible());
}

TEST_F(Help, GermanWindowsShowTheGermanManual)
{
    DesktopLanguage german("de");
    ASSERT_TRUE(german.installed());
    form.Manual1->trigger();
    EXPECT_TRUE(shownFile().endsWith("/docs/manual/de/index.html")) << shownFile().toStdString();
    EXPECT_TRUE(browser()->toPlainText().contains("Erste Schritte"));
    emit browser()->anchorClicked(QUrl("instructions.html#examples"));
    EXPECT_TRUE(shownFile().endsWith("/docs/manual/de/instructions.html"));
}

class Examples : public FormTest
{
protected:
    QMenu *menu() { return form.File1->findChild<QMenu *>("Examples1"); }
    QAction *entry(const QString &text)
    {
        emit menu()->aboutToShow();
        for (QAction *action : menu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
};

TEST_F(Examples, TheFileMenuOffersEveryShippedExample)
{
    ASSERT_TRUE(menu());
    EXPECT_TRUE(form.File1->actions().contains(menu()->menuAction()));
    const QStringList files =
        QDir(static_cast<ExamplesMenu *>(menu())->folder()).entryList({"*.qeb"}, QDir::Files);
    EXPECT_GE(files.size(), 8);
    emit menu()->aboutToShow();
    EXPECT_EQ(menu()->actions().size(), files.size());
    QAction *running = entry("running_light.qeb");
    ASSERT_TRUE(running);
    EXPECT_TRUE(running->toolTip().endsWith("/examples/running_light.qeb"));
}

TEST_F(Examples, AnExampleOpensAsANewProgramThatSaveDoesNotWriteBack)
{
    QAction *counter = entry("counter.qeb");
    ASSERT_TRUE(counter);
    Lines expected;
    ASSERT_FALSE(readProgramFile(counter->toolTip().toStdString(), expected));
    const std::string before = readBytes(counter->toolTip());

    counter->trigger();
    EXPECT_EQ(form.lines(), expected);
    EXPECT_EQ(form.documentFileName(), "Unnamed");
    EXPECT_FALSE(form.isModified());
    EXPECT_EQ(form.selectedLine(), static_cast<int>(expected.size()) - 1);

    click(form.RemoveBtn);
    click(form.SaveBtn);
    ASSERT_EQ(dialogs.dialogs.size(), 1u);
    EXPECT_EQ(dialogs.dialogs[0].request, ScriptedDialogs::FileRequest::Save);
    EXPECT_EQ(readBytes(counter->toolTip()), before);
}

TEST_F(Examples, ChoosingOneAsksAboutUnsavedChangesFirst)
{
    click(form.RemoveBtn);
    ASSERT_TRUE(form.isModified());
    const Lines edited = form.lines();
    dialogs.answers = {kResultCancel};
    entry("blink_four_times.qeb")->trigger();
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(form.lines(), edited);
}

TEST_F(Examples, TheFileDialogsStartInTheOpenProgramsFolder)
{
    const QString path = writeFile("prog.qeb", {"00  13  Port 3"});

    click(form.LoadBtn); // no program file yet: the working folder
    click(form.SaveAsBtn);
    ASSERT_TRUE(form.loadDocument(path));
    click(form.LoadBtn);
    click(form.SaveAsBtn);
    ASSERT_EQ(dialogs.dialogs.size(), 4u);
    EXPECT_EQ(dialogs.dialogs[0].folder, "");
    EXPECT_EQ(dialogs.dialogs[1].folder, "");
    EXPECT_EQ(dialogs.dialogs[2].folder, QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_EQ(dialogs.dialogs[3].folder, QFileInfo(dir.path()).absoluteFilePath());
}

} // namespace
} // namespace qeb::test
