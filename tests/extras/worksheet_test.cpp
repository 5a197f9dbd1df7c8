// Worksheets: the PDF a teacher hands out (read back as text), its language, the print
// preview, and the export against targets the operating system makes fail.

#include "extras/worksheet.h"

#include "model/filenames.h"
#include "tests/support/desktop_look.h"
#include "tests/support/os_targets.h"
#include "tests/support/scripted_dialogs.h"

#include <QAction>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace qeb {
namespace {

// Port and Wait both occur twice, which lets the help test check that a command is explained once
// however often it is used.
const Lines kListing = {"00  13  Port 3", "01  28  Wait 500 ms", "02  1c  Port 12",
                        "03  28  Wait 500 ms", "04  34  Jump -4"};

// The text of a PDF file as poppler lays it out; nothing where pdftotext is missing.
std::optional<QString> pdfText(const QString &path)
{
    // An empty result is kept for the missing tool alone. A run that fails is recorded as a test
    // failure and still returns whatever text there was.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess process;
    // The last "-" sends the text to standard output, so no second file appears beside the PDF.
    process.start(tool, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                         path, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // Poppler places words by their position on the page and pads columns its own way, so
    // runs of blanks count as one.
    return QString::fromUtf8(process.readAllStandardOutput())
        .replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
}

// expected with its runs of blanks as pdfText gives them.
QString asRead(const char *expected)
{
    // Needed wherever an expected text has columns: "02  1c  Port 12" becomes "02 1c Port 12", the
    // form pdfText returns.
    return QString::fromUtf8(expected).replace(QRegularExpression(QStringLiteral(" +")),
                                               QStringLiteral(" "));
}

// Holds a File menu with the worksheet actions and the program they work on. The menu, the window
// and the source are declared before m_sheets because its constructor takes or captures them. The
// source is fetched through a callback, so a test may change m_source after the actions exist.
class Worksheet : public ::testing::Test
{
protected:
    Worksheet()
        : m_sheets(
              &m_file, m_file.addAction("Exit"), [this] { return m_source; }, &m_window)
    {
        m_source = {QStringLiteral("blink.qeb"), m_dir.filePath("blink.qeb"), kListing};
    }

    // Exports through the File menu into path; the text read back, or a skip.
    std::optional<QString> exported(const QString &path)
    {
        // The name has to be waiting before the action is triggered, since the file dialog is
        // answered during that call.
        m_dialogs.fileNames = {path};
        m_sheets.exportAction()->trigger();
        return pdfText(path);
    }

    test::ScriptedDialogs m_dialogs;
    QTemporaryDir m_dir;
    QWidget m_window;
    QMenu m_file;
    WorksheetSource m_source;
    WorksheetMenu m_sheets;
};

// A macro and not a function, because FAIL and GTEST_SKIP return from the function they stand in
// and must end the test itself. Where CI is set the missing tool is a failure, so the PDF checks
// cannot drop out there unnoticed. The condition asks whether there is a text, not whether it is
// empty.
#define SKIP_WITHOUT_PDFTOTEXT(text)                                                               \
    if (!(text)) {                                                                                 \
        if (qEnvironmentVariableIsSet("CI"))                                                       \
            FAIL() << "pdftotext (poppler-utils) is missing";                                      \
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing: the PDF is not read back";          \
    }

TEST_F(Worksheet, ThePdfHoldsTheListingAndThePushListAndTheHelpOnlyWhenAsked)
{
    const QString path = m_dir.filePath("sheet.pdf");
    const auto text = exported(path);
    // Has to come before text is dereferenced, as it is empty without pdftotext.
    SKIP_WITHOUT_PDFTOTEXT(text);
    ASSERT_EQ(m_dialogs.dialogs.size(), 1u);
    EXPECT_EQ(m_dialogs.dialogs[0].filter, "PDF File|*.pdf");
    // The program's name with the new extension, beside it.
    EXPECT_EQ(m_dialogs.dialogs[0].folder, m_dir.filePath("blink.pdf"));
    EXPECT_TRUE(m_dialogs.messages.empty());
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // file begins with the PDF mark.
    EXPECT_TRUE(test::readFileBytes(encodeFileName(path)).rfind("%PDF-", 0) == 0);

    // The push counts are each digit's value plus one: 1c gives 2 and 13, 34 gives 4 and 5.
    for (const char *expected :
         {"blink.qeb", "Program", "02  1c  Port 12", "04  34  Jump -4", "Push list",
          "This list shows you how often the program", "add.    1st Bit  2nd Bit     Command",
          "02         2       13        Port 12", "04         4        5        Jump -4"})
        EXPECT_TRUE(text->contains(asRead(expected))) << expected << " in\n" << text->toStdString();
    EXPECT_FALSE(text->contains("Programmpausen")) << "no command help unless asked for";

    m_sheets.helpAction()->setChecked(true);
    const auto withHelp = exported(m_dir.filePath("help.pdf"));
    // A plain assertion is enough here: the first export has already shown that the tool is there.
    ASSERT_TRUE(withHelp);
    // Port, Wait and Jump -, each once, in the program's order.
    const int port = withHelp->indexOf(QString::fromUtf8("4 Ausgänge"));
    const int wait = withHelp->indexOf(QString::fromUtf8("Programmpausen"));
    const int jump = withHelp->indexOf(QString::fromUtf8("zurückgesprungen"));
    EXPECT_GT(port, 0) << withHelp->toStdString();
    EXPECT_GT(wait, port);
    EXPECT_GT(jump, wait);
    // The listing waits at addresses 01 and 03, yet the explanation is printed once.
    EXPECT_EQ(withHelp->count(QStringLiteral("Programmpausen")), 1);
}

TEST_F(Worksheet, GermanWindowsMakeAGermanSheet)
{
    // Set after the fixture has built the actions, so the sheet's language must be chosen when the
    // sheet is made.
    test::DesktopLanguage german("de");
    ASSERT_TRUE(german.installed());
    const auto text = exported(m_dir.filePath("blatt.pdf"));
    SKIP_WITHOUT_PDFTOTEXT(text);
    for (const char *expected :
         {"Programm", "Tastenliste", "Diese Liste zeigt", "Adr.    1. Bit   2. Bit      Befehl"})
        EXPECT_TRUE(text->contains(asRead(expected))) << expected << " in\n" << text->toStdString();
    EXPECT_FALSE(text->contains("This list shows you"));
}

TEST_F(Worksheet, PrintOpensAPreviewThatLeavesWithItsWindow)
{
    EXPECT_EQ(m_sheets.printAction()->shortcut(), QKeySequence(QKeySequence::Print));
    m_window.show();
    m_sheets.printAction()->trigger();
    auto *preview = m_window.findChild<QPrintPreviewDialog *>("PrintPreview");
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->windowTitle(), "blink.qeb");
    preview->close();
    // The closed preview is deleted later, through a posted event; it is delivered here because no
    // event loop runs in the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m_window.findChild<QPrintPreviewDialog *>("PrintPreview"));
}

TEST_F(Worksheet, ALineThatDoesNotDecodeIsReportedAndNothingIsMade)
{
    m_source.listing = {"00  13  Port 3", "01  1X  bad"};
    // A name is ready although none should be asked for. The empty dialog list below then shows
    // that the listing is decoded before the file dialog opens.
    m_dialogs.fileNames = {m_dir.filePath("bad.pdf")};
    m_sheets.exportAction()->trigger();
    m_sheets.printAction()->trigger();
    // The same message twice, once from the export and once from the print action.
    EXPECT_EQ(m_dialogs.texts(), (QStringList{"Address 01: 'X' is not a valid integer value.",
                                              "Address 01: 'X' is not a valid integer value."}));
    EXPECT_TRUE(m_dialogs.dialogs.empty()) << "no name is asked for a sheet that cannot be made";
    EXPECT_FALSE(m_window.findChild<QPrintPreviewDialog *>("PrintPreview"));
}

// The export against targets the operating system makes fail or treats specially.
class WorksheetToOsTarget : public Worksheet, public ::testing::WithParamInterface<test::OsTarget>
{
};

TEST_P(WorksheetToOsTarget, KeepsTheOldFileOnFailureAndNeverReplacesANode)
{
    test::OsTargetFolder target(GetParam(), "sheet.pdf", "old sheet\r\n");
    if (target.skipReason())
        GTEST_SKIP() << *target.skipReason();
    const QString name = decodeFileName(target.path);
    // The action is triggered directly and not through exported(), so the file is not read back
    // and these cases run without pdftotext.
    m_dialogs.fileNames = {name};
    {
        // The file size limit covers the export alone and is lifted at the end of the block,
        // before the results are checked.
        std::optional<test::FileSizeLimit> limit;
        if (target.sizeLimit())
            limit.emplace(*target.sizeLimit());
        m_sheets.exportAction()->trigger();
    }
    EXPECT_EQ(m_dialogs.texts(), target.expectedMessages(name));
    // For a successful export only the PDF mark at the start is compared, not the whole file as
    // with the push list. In the other cases the old contents or the node must be untouched.
    if (!target.writeFails() && !target.isNode())
        EXPECT_EQ(test::readFileBytes(target.path).rfind("%PDF-", 0), 0u);
    else
        EXPECT_TRUE(target.unchanged());
    EXPECT_TRUE(target.sameNames()) << "no temporary file, no other name";
}

INSTANTIATE_TEST_SUITE_P(Targets, WorksheetToOsTarget, ::testing::ValuesIn(test::kAllTargets),
                         test::targetCaseName);

} // namespace
} // namespace qeb
