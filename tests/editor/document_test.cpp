// New, Open, Save, Save as and closing, with the question about unsaved changes.

#include "tests/editor/form_fixture.h"

#include "model/common.h"
#include "model/filenames.h"
#include "model/helptexts.h"
#include "tests/support/os_targets.h"

#include <QAction>
#include <QToolButton>

#include <optional>
#include <tuple>

namespace qeb::test {
namespace {

// The form starts each of these tests holding these five lines under the name "Unnamed", so a test
// that expects nothing to change compares with this list.
const std::vector<std::string> kInitial = {"00  13  Port 3", "01  28  Wait 500 ms",
                                           "02  1c  Port 12", "03  28  Wait 500 ms",
                                           "04  34  Jump -4"};
// What is left once the last line, the jump, has been selected and removed. It copies from
// kInitial, and objects at this level are initialised in the order they are written, so it must
// stay below it.
const std::vector<std::string> kAfterRemove(kInitial.begin(), kInitial.end() - 1);
const std::vector<std::string> kOther = {"00  21  Wait 2 ms", "01  30  Jump END"};

// questionCaseName uses the numeric values of these enumerators and of Answer's as array indexes,
// so a change of order or a new entry must be made there too.
enum class Command { New, Open, Close };
enum class Answer { Cancel, No, YesSaved, YesDialogCancelled, YesWriteFails };

struct QuestionCase
{
    Command command;
    Answer answer;
    // Whether the command is still carried out after the answer: true for No and YesSaved, false
    // for the other three.
    bool goesOn;
};

class SaveQuestion : public FormTest, public ::testing::WithParamInterface<QuestionCase>
{
};

// Each case makes the document modified, scripts the replies, runs the command, then checks the
// question, the file on disk and finally the form. The form is checked either as untouched or as
// the finished command leaves it.
TEST_P(SaveQuestion, OnlyNoOrASuccessfulSaveLetTheCommandGoOn)
{
    const QuestionCase c = GetParam();
    const QString other = writeFile("other.qeb", kOther);
    // Only a path so far; no file is made here, so reading it later tells whether the save took
    // place.
    const QString saved = dir.filePath("saved.qeb");
    // The removal makes the document modified; for an unchanged one no question would come up at
    // all.
    form.selectLastLine();
    click(form.RemoveBtn);
    ASSERT_TRUE(form.isModified());

    switch (c.answer) {
    case Answer::Cancel:
        dialogs.answers = {kResultCancel};
        break;
    case Answer::No:
        dialogs.answers = {kResultNo};
        break;
    case Answer::YesSaved:
        dialogs.answers = {kResultYes};
        dialogs.fileNames = {saved};
        break;
    case Answer::YesDialogCancelled:
        dialogs.answers = {kResultYes};
        // The empty name plays the cancelled Save dialog. It needs its own entry, or the name
        // appended after the switch would come first and be given to that dialog.
        dialogs.fileNames = {QString()};
        break;
    case Answer::YesWriteFails:
        dialogs.answers = {kResultYes};
        // The folders in this path are never created, so creating the file fails and the error
        // message follows the question.
        dialogs.fileNames = {dir.filePath("missing/folder/saved.qeb")};
        break;
    }
    // Names are handed out in order, so this one comes after the name for saving. With YesSaved
    // and Open the list is saved, other: the first goes to the Save dialog, the second to the Open
    // dialog.
    dialogs.fileNames.push_back(other);

    switch (c.command) {
    case Command::New:
        click(form.NewBtn);
        break;
    case Command::Open:
        click(form.LoadBtn);
        break;
    case Command::Close:
        form.close();
        break;
    }

    // Must stop the test here, because front() on an empty container is undefined.
    ASSERT_FALSE(dialogs.messages.empty());
    const auto &question = dialogs.messages.front();
    EXPECT_EQ(question.text, "Save changes to \"Unnamed\"");
    EXPECT_EQ(question.caption, kSaveQuestionCaption);
    EXPECT_EQ(question.kind, MsgKind::Information);
    EXPECT_EQ(question.buttons, MbYes | MbNo | MbCancel);
    if (c.answer == Answer::YesWriteFails) {
        ASSERT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(dialogs.messages[1].kind, MsgKind::Error);
        EXPECT_TRUE(dialogs.messages[1].text.startsWith("Cannot create file"));
    }
    // The four lines left after the removal, each ended by CR LF, show that the edited document
    // was written before New or Open replaced it. A failed write counts as missing too, since it
    // was aimed at another path.
    EXPECT_EQ(readBytes(saved), c.answer == Answer::YesSaved
                                    ? "00  13  Port 3\r\n01  28  Wait 500 ms\r\n"
                                      "02  1c  Port 12\r\n03  28  Wait 500 ms\r\n"
                                    : "<missing>");

    // A stopped command must leave everything as it was after the removal, and for Close the
    // window stays open as well.
    if (!c.goesOn) {
        EXPECT_EQ(form.lines(), kAfterRemove);
        EXPECT_TRUE(form.isModified());
        EXPECT_TRUE(form.SaveBtn->isEnabled());
        EXPECT_TRUE(form.isVisible());
        return;
    }
    switch (c.command) {
    case Command::New:
        EXPECT_TRUE(form.lines().empty());
        EXPECT_EQ(form.LFileName->text(), "Unnamed");
        break;
    case Command::Open:
        EXPECT_EQ(form.lines(), kOther);
        EXPECT_EQ(form.documentFileName(), other);
        EXPECT_EQ(form.LFileName->text(), "other.qeb");
        // Opening selects the last line and makes it the current one; the file has two lines,
        // hence index 1.
        EXPECT_EQ(form.selectedLine(), 1);
        EXPECT_EQ(form.currentLine(), 1);
        break;
    case Command::Close:
        EXPECT_FALSE(form.isVisible());
        // Closing only has to hide the window; the checks below describe the fresh document that
        // New and Open leave.
        return;
    }
    EXPECT_FALSE(form.isModified());
    EXPECT_FALSE(form.SaveBtn->isEnabled());
    EXPECT_FALSE(form.Save1->isEnabled());
}

// Three commands with five answers give 15 cases. The outcome depends on the answer alone, so the
// same five rows serve every command.
std::vector<QuestionCase> questionCases()
{
    std::vector<QuestionCase> cases;
    for (Command command : {Command::New, Command::Open, Command::Close}) {
        cases.push_back({command, Answer::Cancel, false});
        cases.push_back({command, Answer::No, true});
        cases.push_back({command, Answer::YesSaved, true});
        cases.push_back({command, Answer::YesDialogCancelled, false});
        cases.push_back({command, Answer::YesWriteFails, false});
    }
    return cases;
}

// Builds the readable suffix of a test name: Open with YesSaved picks commands[1] and answers[2]
// and gives "Open_YesSaved". GoogleTest needs these names to be unique and free of spaces.
std::string questionCaseName(const ::testing::TestParamInfo<QuestionCase> &test)
{
    static const char *const commands[] = {"New", "Open", "Close"};
    static const char *const answers[] = {"Cancel", "No", "YesSaved", "YesDialogCancelled",
                                          "YesWriteFails"};
    return std::string(commands[static_cast<int>(test.param.command)]) + "_" +
           answers[static_cast<int>(test.param.answer)];
}

INSTANTIATE_TEST_SUITE_P(Document, SaveQuestion, ::testing::ValuesIn(questionCases()),
                         questionCaseName);

using Document = FormTest;

TEST_F(Document, NewWithoutChangesAsksNothingAndDropsThePendingEdit)
{
    form.selectLastLine();
    // Choosing a value enables Replace but leaves the line itself alone, so an edit is pending
    // while the document still counts as unmodified.
    choose(form.ValueBox, 3);
    ASSERT_TRUE(form.ReplaceBtn->isEnabled());
    ASSERT_FALSE(form.isModified());

    form.New1->trigger();

    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(form.lines().empty());
    EXPECT_EQ(form.ListBox1->count(), 0);
    EXPECT_EQ(form.documentFileName(), "Unnamed");
    EXPECT_EQ(form.currentLine(), -1);
    EXPECT_EQ(form.CommandBox->currentIndex(), -1);
    EXPECT_EQ(form.ValueBox->currentIndex(), -1);
    EXPECT_FALSE(form.ReplaceBtn->isEnabled());
    EXPECT_FALSE(form.SaveBtn->isEnabled());
    EXPECT_FALSE(form.RemoveBtn->isEnabled());
    // With no lines left Add1 is off while AddBtn stays on, so the two must not be expected to
    // follow the same state.
    EXPECT_FALSE(form.Add1->isEnabled());
    EXPECT_TRUE(form.AddBtn->isEnabled());
}

TEST_F(Document, OpenFailureLeavesTheDocumentAndThePendingEditAlone)
{
    form.selectLastLine();
    choose(form.ValueBox, 3);
    // A name in the test's folder under which no file was made, so opening it fails.
    dialogs.fileNames = {dir.filePath("gone.qeb")};

    click(form.LoadBtn);

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(
        dialogs.messages[0].text.startsWith("Cannot open file \"" + dir.filePath("gone.qeb")));
    EXPECT_EQ(dialogs.messages[0].caption, kAppTitle);
    EXPECT_EQ(form.lines(), kInitial);
    EXPECT_EQ(form.documentFileName(), "Unnamed");
    EXPECT_EQ(form.LFileName->text(), "Unnamed");
    // Replace still being enabled shows that the value chosen before the failed opening is still
    // waiting to be applied.
    EXPECT_TRUE(form.ReplaceBtn->isEnabled());
}

TEST_F(Document, OpenRefusesAFileAbove16MiBAtOnce)
{
    const QString huge = dir.filePath("huge.qeb");
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sets the length to 52,428,800 bytes without writing any data, well above the limit of
    // 16,777,216.
    ASSERT_TRUE(file.resize(50 * 1024 * 1024));
    file.close();
    dialogs.fileNames = {huge};

    click(form.LoadBtn);

    // Comparing the whole list of texts also proves that no second message, such as one from the
    // program check, follows the refusal.
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Cannot open file \"" + huge + "\". The file is larger than 16 MiB."});
    EXPECT_EQ(dialogs.messages[0].kind, MsgKind::Error);
    EXPECT_EQ(form.lines(), kInitial);
    EXPECT_EQ(form.documentFileName(), "Unnamed");
}

TEST_F(Document, CancelledOpenDialogChangesNothing)
{
    // No file name is scripted, and the dialog then acts as cancelled.
    click(form.LoadBtn);
    ASSERT_EQ(dialogs.dialogs.size(), 1u);
    EXPECT_EQ(dialogs.dialogs[0].request, ScriptedDialogs::FileRequest::Open);
    EXPECT_EQ(dialogs.dialogs[0].filter, "QEB-Code|*.qeb");
    EXPECT_EQ(form.lines(), kInitial);
}

struct FileCase
{
    const char *name;
    std::string bytes;
    std::size_t lineCount;
    QString error; // of selecting the last line, empty when it reads
    bool checkReports = true; // the program check finds something
};

class OddFile : public FormTest, public ::testing::WithParamInterface<FileCase>
{
};

// Opening selects the last line, which is then decoded, so a malformed last line reports its error
// right away. The lines themselves are kept as they came, however odd they are.
TEST_P(OddFile, OpensWithoutWritingAnything)
{
    const FileCase &c = GetParam();
    dialogs.fileNames = {writeBytes("odd.qeb", c.bytes)};

    click(form.LoadBtn);

    // The program check speaks last, once; what it says is its own tests' business.
    if (c.checkReports) {
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_TRUE(dialogs.messages.back().text.startsWith("The program check found"));
        // Taken off so that the checks below see only what selecting the last line reported.
        dialogs.messages.pop_back();
    }
    EXPECT_EQ(form.lines().size(), c.lineCount);
    EXPECT_EQ(static_cast<std::size_t>(form.ListBox1->count()), c.lineCount);
    // The cast comes before the subtraction, so an empty file gives -1, no selection, instead of
    // an unsigned wrap-around.
    EXPECT_EQ(form.selectedLine(), static_cast<int>(c.lineCount) - 1);
    if (c.error.isEmpty()) {
        EXPECT_TRUE(dialogs.messages.empty());
    } else {
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, c.error);
        EXPECT_EQ(dialogs.messages[0].kind, MsgKind::Error);
        EXPECT_EQ(dialogs.messages[0].buttons, MbOK);
        // A line that cannot be decoded leaves both boxes without a choice and the memo with text
        // 1.
        EXPECT_EQ(form.CommandBox->currentIndex(), -1);
        EXPECT_EQ(form.ValueBox->currentIndex(), -1);
        EXPECT_EQ(form.Memo1->toPlainText(), QString::fromStdString(LoadResourceText(1)));
    }
    EXPECT_FALSE(form.ReplaceBtn->isEnabled());

    // From the first line to the last and back writes nothing, whatever the error said.
    const Lines before = form.lines();
    // An empty file has no row to click. With two lines the clicks go to rows 0, 1 and 0.
    if (c.lineCount > 0) {
        clickLine(0);
        clickLine(static_cast<int>(c.lineCount) - 1);
        clickLine(0);
    }
    EXPECT_EQ(form.lines(), before);
    EXPECT_FALSE(form.isModified());
}

// Repeats one 16-byte line, address 00 included, so 300 of them make 4800 bytes and the addresses
// do not count up.
std::string manyLines(int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += "00  13  Port 3\r\n";
    return bytes;
}

// The message quotes the bad digit in lower case, "1Z" giving 'z'. In EmptyLastLine the second CR
// LF ends an empty second line, so two lines count. WrongAddresses also has bare LF endings, yet
// splits into two lines and selects without an error, as the address is not needed for decoding.
INSTANTIATE_TEST_SUITE_P(
    Document, OddFile,
    ::testing::Values(FileCase{"BadCommandDigit", "00  13  Port 3\r\n01  x8  Wait\r\n", 2,
                               "'x' is not a valid integer value."},
                      FileCase{"BadValueDigit", "00  13  Port 3\r\n01  1Z  Port\r\n", 2,
                               "'z' is not a valid integer value."},
                      FileCase{"EmptyLastLine", "00  13  Port 3\r\n\r\n", 2,
                               "'' is not a valid integer value."},
                      FileCase{"WrongAddresses", "7F  13  Port 3\nZZ  28  Wait 500 ms\n", 2, ""},
                      FileCase{"EmptyFile", "", 0, "", false},
                      FileCase{"MoreThan128Lines", manyLines(300), 300, ""}),
    CaseName());

TEST_F(Document, OpeningAnEmptyFileLeavesNoCurrentLine)
{
    dialogs.fileNames = {writeBytes("empty.qeb", "")};
    click(form.LoadBtn);
    EXPECT_EQ(form.selectedLine(), -1);
    EXPECT_EQ(form.currentLine(), -1);
    EXPECT_FALSE(form.RemoveBtn->isEnabled());
    EXPECT_TRUE(form.AddBtn->isEnabled());
}

TEST_F(Document, SaveOfADeletedFileTurnsIntoSaveAs)
{
    const QString path = writeFile("prog.qeb", kOther);
    ASSERT_TRUE(form.loadDocument(path));
    // Loading has already selected the last line, so Remove works without selecting one first.
    click(form.RemoveBtn);
    QFile::remove(path);

    click(form.SaveBtn);

    ASSERT_EQ(dialogs.dialogs.size(), 1u);
    EXPECT_EQ(dialogs.dialogs[0].request, ScriptedDialogs::FileRequest::Save);
    // The dialog got no scripted name and so was cancelled; nothing was saved and the change is
    // still pending.
    EXPECT_TRUE(form.isModified());
}

TEST_F(Document, SaveWritesTheDocumentFileWithoutAsking)
{
    const QString path = writeFile("prog.qeb", kOther);
    ASSERT_TRUE(form.loadDocument(path));
    click(form.RemoveBtn);
    ASSERT_TRUE(form.Save1->isEnabled());

    form.Save1->trigger();

    EXPECT_TRUE(dialogs.dialogs.empty());
    EXPECT_EQ(readBytes(path), "00  21  Wait 2 ms\r\n");
    EXPECT_FALSE(form.SaveBtn->isEnabled());
    EXPECT_FALSE(form.Save1->isEnabled());
}

TEST_F(Document, SaveAsGivesTheProgramExtension)
{
    dialogs.fileNames = {dir.filePath("prog.txt")};

    click(form.SaveAsBtn);

    // The first line has 14 characters and CR LF adds two, which makes the 16 bytes compared here.
    EXPECT_EQ(readBytes(dir.filePath("prog.qeb")).substr(0, 16), "00  13  Port 3\r\n");
    EXPECT_EQ(readBytes(dir.filePath("prog.txt")), "<missing>");
    EXPECT_EQ(form.documentFileName(), dir.filePath("prog.qeb"));
    EXPECT_EQ(form.LFileName->text(), "prog.qeb");
}

// The name typed is prog.txt, which does not exist; the question has to be about prog.qeb, the
// name after the extension is changed. Answering No keeps both that file and the document's old
// name.
TEST_F(Document, SaveAsAsksBeforeReplacingTheRenamedFile)
{
    const QString existing = writeFile("prog.qeb", kOther);
    dialogs.fileNames = {dir.filePath("prog.txt")};
    dialogs.answers = {kResultNo};

    click(form.SaveAsBtn);

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "prog.qeb already exists.\nDo you want to replace it?");
    EXPECT_EQ(readBytes(existing), "00  21  Wait 2 ms\r\n01  30  Jump END\r\n");
    EXPECT_EQ(form.documentFileName(), "Unnamed");
}

// Save and Save as against targets the operating system makes fail or treats specially: a
// failure keeps the old file byte for byte, leaves nothing behind and the document modified;
// a FIFO or device is refused rather than written or replaced.
class SaveToOsTarget : public FormTest,
                       public ::testing::WithParamInterface<std::tuple<OsTarget, bool>>
{
};

TEST_P(SaveToOsTarget, KeepsTheOldFileOnFailureAndNeverReplacesANode)
{
    const auto [kind, saveAs] = GetParam();
    std::string old;
    for (const std::string &line : kInitial)
        old += line + "\r\n";
    OsTargetFolder target(kind, "prog.qeb", old);
    // A target that cannot be set up where the test runs gives a reason, and the case is skipped
    // instead of failing.
    if (target.skipReason())
        GTEST_SKIP() << *target.skipReason();
    const QString name = decodeFileName(target.path);
    if (target.isNode())
        form.setDocumentFileName(name); // a node is never read; Save turns into Save as
    else
        ASSERT_TRUE(form.loadDocument(name));
    form.selectLastLine();
    click(form.RemoveBtn);
    ASSERT_TRUE(form.isModified());
    const QString before = form.documentFileName();
    // Serves Save as, and also Save when it turns into Save as for a node.
    dialogs.fileNames = {name};

    {
        // Lives only inside this block, so the limit is in place for the click and its object is
        // gone before the checks below read files.
        std::optional<FileSizeLimit> limit;
        if (target.sizeLimit())
            limit.emplace(*target.sizeLimit());
        click(saveAs ? form.SaveAsBtn : form.SaveBtn);
    }

    EXPECT_EQ(dialogs.texts(), target.expectedMessages(name));
    // Only an ordinary target whose write succeeds takes this branch; a node counts as refused
    // even if writing to it would not fail.
    if (!target.writeFails() && !target.isNode()) {
        EXPECT_FALSE(form.isModified());
        // Encoding the name again must give the original path, so a name survives the trip through
        // QString and back.
        EXPECT_EQ(encodeFileName(form.documentFileName()), target.path);
        std::string saved;
        for (const std::string &line : kAfterRemove)
            saved += line + "\r\n";
        EXPECT_EQ(readFileBytes(target.path), saved);
    } else {
        // at() throws when no message came, where plain indexing would be undefined.
        EXPECT_EQ(dialogs.messages.at(0).kind, MsgKind::Error);
        EXPECT_TRUE(form.isModified());
        EXPECT_TRUE(form.SaveBtn->isEnabled());
        EXPECT_EQ(form.documentFileName(), before);
        EXPECT_TRUE(target.unchanged());
    }
    EXPECT_TRUE(target.sameNames()) << "no temporary file, no other name";
}

// Pairs each target with false and true, so each one is tried through Save and through Save as.
INSTANTIATE_TEST_SUITE_P(Document, SaveToOsTarget,
                         ::testing::Combine(::testing::ValuesIn(kAllTargets), ::testing::Bool()),
                         [](const auto &test) {
                             return std::string(targetName(std::get<0>(test.param))) +
                                    (std::get<1>(test.param) ? "_SaveAs" : "_Save");
                         });

// Editing still works while the document commands are off, but the change must not switch Save on.
// Once they are enabled again, Save comes on because the document was modified in the meantime.
TEST_F(Document, DisabledDocumentCommandsKeepSaveOffUntilEnabledAgain)
{
    form.setDocumentCommandsEnabled(false);
    form.selectLastLine();
    click(form.RemoveBtn);
    ASSERT_TRUE(form.isModified());
    for (QAction *item : {form.Open1, form.New1, form.Save1, form.Saveas1})
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    EXPECT_FALSE(form.SaveBtn->isEnabled());

    form.setDocumentCommandsEnabled(true);
    EXPECT_TRUE(form.SaveBtn->isEnabled());
    EXPECT_TRUE(form.Save1->isEnabled());
    EXPECT_TRUE(form.LoadBtn->isEnabled());
}

TEST_F(Document, ExitClosesAnUnchangedDocumentWithoutAsking)
{
    click(form.ExitBtn);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(dialogs.messages.empty());
}

} // namespace
} // namespace qeb::test
