// Help that opens inside the program, the example programs under File › Examples and the
// folder the file dialogs start in, driven through the main window's menus.

#include "extras/examplesmenu.h"
#include "extras/helpwindow.h"
#include "model/examplesindex.h"
#include "model/programfile.h"
#include "tests/editor/form_fixture.h"
#include "tests/support/desktop_look.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QTextBrowser>
#include <QToolButton>

#include <sys/stat.h>

namespace qeb::test {
namespace {

// Replaces the help window's way of opening a web browser with one that records the address, so no
// browser starts and a test can decide whether the desktop has one.
class Help : public FormTest
{
protected:
    HelpWindow &help() { return form.helpWindow(); }
    QTextBrowser *browser() { return help().findChild<QTextBrowser *>("HelpBrowser"); }
    // toLocalFile leaves out the fragment, so a test that cares about the place within a page
    // checks page().fragment() separately. Paths are compared by their ending, as the folder above
    // docs differs between machines.
    QString shownFile() { return help().page().toLocalFile(); }

    // What the desktop's browser was asked to show; answers as the desktop would.
    QList<QUrl> handedOut;
    // The opener reads this at each call, so a test can switch it off halfway through.
    bool desktopHasBrowser = true;
    void SetUp() override
    {
        // The form already exists here, built by the base class, and nothing has been opened yet.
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

    // The same help window changes its page, with no need to close it first.
    form.Reference1->trigger();
    EXPECT_TRUE(shownFile().endsWith("/docs/manual/instructions.html"));
    EXPECT_TRUE(handedOut.isEmpty()) << "no browser is needed to read the manual";
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Help, LinksBetweenPagesStayInsideAndOthersGoToTheBrowser)
{
    form.Manual1->trigger();
    // Emitted by hand in place of a click on the link. The relative address is resolved against
    // the page shown, so from index.html it leads to wiring.html in the same folder.
    emit browser()->anchorClicked(QUrl("wiring.html#permission"));
    EXPECT_TRUE(shownFile().endsWith("/docs/manual/wiring.html"));
    EXPECT_EQ(help().page().fragment(), "permission");
    QTest::mouseClick(help().findChild<QPushButton *>("HelpBackBtn"), Qt::LeftButton);
    EXPECT_TRUE(shownFile().endsWith("/docs/manual/index.html"));
    EXPECT_TRUE(handedOut.isEmpty());

    emit browser()->anchorClicked(QUrl("https://example.org/qeb"));
    ASSERT_EQ(handedOut.size(), 1);
    EXPECT_EQ(handedOut[0], QUrl("https://example.org/qeb"));
    // A link that goes to the browser leaves the help window on the page it had.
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

    // The opener now returns false, which the help window has to turn into one message naming the
    // page, while staying open itself.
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
    // The main window was built before the language changed, so the manual's language has to be
    // looked up when the page is opened.
    DesktopLanguage german("de");
    ASSERT_TRUE(german.installed());
    form.Manual1->trigger();
    EXPECT_TRUE(shownFile().endsWith("/docs/manual/de/index.html")) << shownFile().toStdString();
    EXPECT_TRUE(browser()->toPlainText().contains("Erste Schritte"));
    // Links within the German pages are relative too, so they stay in the de folder.
    emit browser()->anchorClicked(QUrl("instructions.html#examples"));
    EXPECT_TRUE(shownFile().endsWith("/docs/manual/de/instructions.html"));
}

class Examples : public FormTest
{
protected:
    QMenu *menu() { return form.File1->findChild<QMenu *>("Examples1"); }
    QList<QAction *> entries()
    {
        // Stands for opening the menu, which makes the entries anew. Actions from an earlier call
        // must not be used after this one.
        emit menu()->aboutToShow();
        return menu()->actions();
    }
    // Compares the whole text and returns null when no entry has it, so callers check the result
    // before using it. Each call goes through entries() and so replaces the actions found before.
    QAction *entry(const QString &text)
    {
        for (QAction *action : entries())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    static QString pathOf(const QAction *entry) { return entry->data().toString(); }
    static QString fileOf(const QAction *entry) { return QFileInfo(pathOf(entry)).fileName(); }
};

TEST_F(Examples, TheFileMenuOffersEveryShippedExampleByTitleFromFirstStepsOn)
{
    ASSERT_TRUE(menu());
    // Being a child of the File menu is not enough to be seen in it, so the submenu's own action
    // is looked for as well.
    EXPECT_TRUE(form.File1->actions().contains(menu()->menuAction()));
    const QStringList files =
        QDir(static_cast<ExamplesMenu *>(menu())->folder()).entryList({"*.qeb"}, QDir::Files);
    EXPECT_GE(files.size(), 8);
    const QList<QAction *> shown = entries();
    // Together with the check in the loop that each entry's file is in the folder, this rules out
    // both missing and surplus entries.
    ASSERT_EQ(shown.size(), files.size());
    EXPECT_EQ(shown.front()->text(), "Blink");
    EXPECT_EQ(fileOf(shown.front()), "blink.qeb");
    EXPECT_EQ(shown.back()->text(), "Logic with A and B");
    for (const QAction *example : shown) {
        SCOPED_TRACE(example->text().toStdString());
        EXPECT_TRUE(files.contains(fileOf(example)));
        // A program without a title is listed under its file name, so the ending would give it
        // away.
        EXPECT_FALSE(example->text().endsWith(".qeb")) << "every shipped example has a title";
        EXPECT_GT(example->toolTip().size(), 30) << "and a description as its tip";
    }
    QAction *running = entry("Running light");
    ASSERT_TRUE(running);
    EXPECT_TRUE(pathOf(running).endsWith("/examples/running_light.qeb"));
    EXPECT_TRUE(running->toolTip().startsWith("One lamp at a time"));
}

TEST_F(Examples, GermanWindowsShowGermanTitlesAndTips)
{
    DesktopLanguage german("de");
    ASSERT_TRUE(german.installed());
    ASSERT_TRUE(entry("Viermal blinken, dann Ende"));
    // Each look at the menu makes its entries anew.
    QAction *blink = entry("Blinklicht");
    ASSERT_TRUE(blink);
    // Only title and tip are translated; the German entry opens the same file as the English one.
    EXPECT_EQ(fileOf(blink), "blink.qeb");
    EXPECT_TRUE(blink->toolTip().startsWith("Zwei Lampenpaare")) << blink->toolTip().toStdString();

    blink->trigger();
    EXPECT_EQ(form.LFileName->text(), "Unbenannt – Beispiel: Blinklicht");
}

TEST_F(Examples, ProgramsTheIndexDoesNotNameComeLastByFileName)
{
    QTemporaryDir folder;
    // An ASSERT returns only from the function it stands in, here the lambda, so the test would
    // carry on after a failed open.
    const auto put = [&](const QString &name, const QByteArray &bytes) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    put("zeta.qeb", "00  13  Port 3\r\n");
    put("alpha.qeb", "00  13  Port 3\r\n");
    put("mine.qeb", "00  13  Port 3\r\n");
    // Names one program that exists and one that doesn't. zeta.qeb comes first despite its name
    // because the index lists it, and gone.qeb is left out.
    put(kExamplesIndexName, "[zeta.qeb]\ntitle=Rock & roll\nabout=Z first.\n[gone.qeb]\ntitle=Gone\n");
    ExamplesMenu own(nullptr, folder.path());
    QStringList texts;
    for (const QAction *action : own.actions())
        texts << action->text();
    // '&' shows as itself, no file that is missing is offered.
    EXPECT_EQ(texts, (QStringList{"Rock && roll", "alpha.qeb", "mine.qeb"}));
    EXPECT_EQ(own.actions()[0]->toolTip(), "Z first.");
    EXPECT_EQ(own.actions()[1]->toolTip(), folder.filePath("alpha.qeb"));

    // An index that is no regular file is no index: the programs by name.
    QFile::remove(folder.filePath(kExamplesIndexName));
    // Opening a named pipe for reading blocks until something writes to it, so a menu that simply
    // opened the index would hang here. The old index is removed first because mkfifo fails if the
    // name is taken.
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.filePath(kExamplesIndexName)).constData(), 0600), 0);
    own.rebuild();
    texts.clear();
    for (const QAction *action : own.actions())
        texts << action->text();
    EXPECT_EQ(texts, (QStringList{"alpha.qeb", "mine.qeb", "zeta.qeb"}));
}

TEST_F(Examples, AnExampleOpensAsANewProgramThatSaveDoesNotWriteBack)
{
    QAction *counter = entry("Binary counter");
    ASSERT_TRUE(counter);
    Lines expected;
    // A false result means that the file was read, and expected then holds its lines.
    ASSERT_FALSE(readProgramFile(pathOf(counter).toStdString(), expected));
    const std::string before = readBytes(pathOf(counter));

    counter->trigger();
    EXPECT_EQ(form.lines(), expected);
    EXPECT_EQ(form.documentFileName(), "Unnamed");
    EXPECT_EQ(form.LFileName->text(), "Unnamed – example: Binary counter");
    EXPECT_FALSE(form.isModified());
    // The last line is selected after opening, as with any loaded program.
    EXPECT_EQ(form.selectedLine(), static_cast<int>(expected.size()) - 1);

    click(form.RemoveBtn);
    // Saving has to ask for a name, since the program counts as new. No name is scripted, and the
    // example must keep the bytes it had before.
    click(form.SaveBtn);
    ASSERT_EQ(dialogs.dialogs.size(), 1u);
    EXPECT_EQ(dialogs.dialogs[0].request, ScriptedDialogs::FileRequest::Save);
    EXPECT_EQ(readBytes(pathOf(counter)), before);
}

TEST_F(Examples, ChoosingOneAsksAboutUnsavedChangesFirst)
{
    click(form.RemoveBtn);
    ASSERT_TRUE(form.isModified());
    const Lines edited = form.lines();
    // The answer has to be queued before the entry is triggered, because the question comes up
    // during that call.
    dialogs.answers = {kResultCancel};
    entry("Blink four times, then stop")->trigger();
    // One question and no more; after Cancel the lines and the name shown stay as they were.
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(form.lines(), edited);
    EXPECT_EQ(form.LFileName->text(), "Unnamed");
}

TEST_F(Examples, TheWorksheetIsNamedAfterTheOpenProgram)
{
    auto *exportSheet = form.File1->findChild<QAction *>("ExportWorksheet1");
    auto *printSheet = form.File1->findChild<QAction *>("PrintWorksheet1");
    ASSERT_TRUE(exportSheet && printSheet);
    EXPECT_TRUE(form.File1->actions().contains(exportSheet));

    const QString program = writeFile("prog.qeb", {"00  13  Port 3"});
    ASSERT_TRUE(form.loadDocument(program));
    const QString pdf = QFileInfo(program).absolutePath() + "/prog.pdf";
    // The script answers with the very path the dialog should suggest: for prog.qeb that is
    // prog.pdf in the same folder.
    dialogs.fileNames = {pdf};
    exportSheet->trigger();
    ASSERT_EQ(dialogs.dialogs.size(), 1u);
    EXPECT_EQ(dialogs.dialogs[0].folder, pdf);
    // A PDF file begins with these five bytes, so this shows that a real document was written.
    EXPECT_EQ(readBytes(pdf).substr(0, 5), "%PDF-");

    entry("Blink")->trigger();
    form.show();
    printSheet->trigger();
    // The preview is still open when trigger() returns, so it can be found as a child of the form
    // and must be closed at the end.
    auto *preview = form.findChild<QPrintPreviewDialog *>("PrintPreview");
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->windowTitle(), "Unnamed – example: Blink");
    preview->close();
}

TEST_F(Examples, TheFileDialogsStartInTheOpenProgramsFolder)
{
    const QString path = writeFile("prog.qeb", {"00  13  Port 3"});

    // loadDocument opens no dialog, so the four recorded ones are load and save-as before it, then
    // the same two after it.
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
