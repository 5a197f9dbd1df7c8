// The qeb tool as a user runs it: a process with arguments, files, output and exit status.

#include "tests/app/cli_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

namespace {

using qeb::test::slurp;
using Result = qeb::test::CliResult;

// Every call starts a new process, so two calls in one test share nothing but the files on disk.
Result qeb(const QStringList &args) { return qeb::test::runQeb(args); }

// The path returned here is both the tool's argument and the prefix expected in its messages, so a
// test passes the same string to both.
QString fixture(const char *name) { return qeb::test::testFile("fixtures", name); }

// What qeb check prints for the findings of file, each "LINE: address AA: message".
std::string reported(const QString &file, std::initializer_list<const char *> findings)
{
    // The whole text is compared, so findings must be listed in the order the tool prints them.
    // With file a.qeb, the finding "2: address 01: x" becomes "a.qeb:2: address 01: x" and a
    // newline; an empty list gives an empty string.
    std::string out;
    for (const char *finding : findings)
        out += file.toStdString() + ":" + finding + "\n";
    return out;
}

TEST(QebCheck, GoodFileHasNoProblems)
{
    const Result run = qeb({"check", fixture("good.qeb")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

TEST(QebCheck, ReportsBadDigitsPerLine)
{
    const QString file = fixture("bad_digits.qeb");
    const Result run = qeb({"check", file});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, reported(file, {"2: address 01: 'x' is not a valid integer value.",
                                       "3: address 02: 'q' is not a valid integer value.",
                                       "4: address 03: '' is not a valid integer value."}));
}

TEST(QebCheck, ReportsAddressesAndCodeBytesThatDisagree)
{
    const QString file = fixture("disagree.qeb");
    const Result run = qeb({"check", file});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              reported(file, {"2: address 01: address \"05\" should be \"01\"",
                              "3: address 02: code byte \"13\" reads \"Port 3\", not \"Port 12\"",
                              "4: address 03: code byte \"5c\" is not an instruction",
                              "5: address 04: address \"\" should be \"04\"",
                              "5: address 04: '' is not a valid integer value."}));
}

TEST(QebCheck, ReportsAJumpBackPastTheFirstLine)
{
    // The target is printed as a signed number: two before address 01 is -01, not a value wrapped
    // round to the end of the range.
    const QString file = fixture("jump_outside.qeb");
    const Result run = qeb({"check", file});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              reported(file, {"2: address 01: jump leads to address -01, outside the program"}));
}

TEST(QebCheck, ReportsPageJumpsCallsAndLoopsOutsideTheProgram)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("paged.qeb");
    // Binary mode writes the CR LF pairs exactly as given on every platform.
    std::ofstream out(path.toStdString(), std::ios::binary);
    // Page 1 holds addresses 10 to 1F; the program ends at 05. Page 0 comes back at 04.
    out << "00  81  Page 1\r\n01  d2  Call 2\r\n02  a0  C * 0\r\n03  b3  D * 3\r\n"
           "04  80  Page 0\r\n05  91  Jump 1\r\n";
    // The stream buffers its output; without closing it first, the new process could read an empty
    // or partial program.
    out.close();
    // A target is page * 16 plus the low digit of the code byte: under page 1, d2 leads to 12, a0
    // to 10 and b3 to 13, all past 05. The jump at 05 runs under page 0 again and leads to 01, so
    // it must not be reported.
    const Result run = qeb({"check", path});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              reported(path, {"2: address 01: jump leads to address 12, outside the program",
                              "3: address 02: jump leads to address 10, outside the program",
                              "4: address 03: jump leads to address 13, outside the program"}));
}

TEST(QebCheck, TooManyLinesNamesTheCount)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long.qeb");
    std::ofstream out(path.toStdString(), std::ios::binary);
    static const char kHex[] = "0123456789ABCDEF";
    // The addresses run from 00 to 81 and match their lines, which leaves the length as the only
    // finding. For i = 128 the two digits are 8 and 0.
    for (int i = 0; i < 130; ++i)
        out << kHex[(i >> 4) & 15] << kHex[i & 15] << "  13  Port 3\r\n";
    out.close();
    const Result run = qeb({"check", path});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, reported(path, {"129: address 80: the program has 130 lines; the "
                                       "controller holds at most 128"}));
}

TEST(QebPushlist, PrintsTheList)
{
    // Counts are a digit of the code byte plus one: Port 3 is 13, so 2 and 4 presses. Return
    // differs, with 0 in its second column. Blanks at line ends are part of the expected text.
    const Result run = qeb({"pushlist", fixture("good.qeb")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "This list shows you how often the program \n"
                       "button S1 needs to be pressed for each bit. \n"
                       "\n"
                       "\n"
                       "add.    1st Bit  2nd Bit     Command \n"
                       "----    -------  -------     ----------------------\n"
                       "00         2        4        Port 3\n"
                       "01         3        9        Wait 500 ms\n"
                       "02         2       13        Port 12\n"
                       "03         3        9        Wait 500 ms\n"
                       "04         4        5        Jump -4\n"
                       "05        15        0        Return \n"
                       "06         4        1        Jump END\n"
                       "07         4        1        Jump - END\n");
}

TEST(QebPushlist, WritesCrLfFileOrNothingOnBadLine)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("list.txt");
    Result run = qeb({"pushlist", fixture("good.qeb"), "-o", out});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    std::string expected = qeb({"pushlist", fixture("good.qeb")}).out;
    // The insertion moves the newline to pos + 1, so the search resumes at pos + 2; a step of one
    // would find the same newline for ever.
    for (std::size_t pos = 0; (pos = expected.find('\n', pos)) != std::string::npos; pos += 2)
        expected.insert(pos, "\r");
    EXPECT_EQ(slurp(out), expected);

    const QString untouched = dir.filePath("bad.txt");
    run = qeb({"pushlist", fixture("bad_digits.qeb"), "-o", untouched});
    EXPECT_EQ(run.status, 1);
    // Unlike check, pushlist stops at the first bad line, names no address and writes to the error
    // output.
    EXPECT_EQ(run.err, fixture("bad_digits.qeb").toStdString() +
                           ":2: 'x' is not a valid integer value.\n");
    // A failed conversion must not leave even an empty file behind.
    EXPECT_FALSE(QFile::exists(untouched));
}

TEST(QebTool, UsageErrorsAndUnreadableFiles)
{
    struct Case
    {
        QStringList args;
        int status;
        // Only the start of the message is compared, which leaves out hints and the system's own
        // reason after it.
        const char *errStart;
    };
    const Case cases[] = {
        {{}, 2, "qeb: missing subcommand"},
        {{"frobnicate"}, 2, "qeb: unknown subcommand 'frobnicate'"},
        {{"--bogus"}, 2, "qeb: unknown option '--bogus'"},
        {{"check"}, 2, "qeb check: missing FILE"},
        {{"check", "a", "b"}, 2, "qeb check: unexpected argument 'b'"},
        {{"pushlist", "-o"}, 2, "qeb pushlist: option '-o' needs a file name"},
        {{"pushlist", "--x", "f"}, 2, "qeb pushlist: unknown option '--x'"},
        {{"check", "/nonexistent/p.qeb"}, 2, "Cannot open file \"/nonexistent/p.qeb\". "},
        {{"pushlist", "/nonexistent/p.qeb"}, 2, "Cannot open file \"/nonexistent/p.qeb\". "},
    };
    for (const auto &c : cases) {
        const Result run = qeb(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.join(' ').toStdString();
        // Searching backwards from position 0 can match only at the very start, so 0 means the
        // message begins with errStart.
        EXPECT_EQ(run.err.rfind(c.errStart, 0), 0u) << run.err;
        // One newline means the error is a single line, with no usage text after it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST(QebTool, HelpAndVersion)
{
    for (const QStringList &args : {QStringList{"--help"}, QStringList{"check", "--help"},
                                    QStringList{"pushlist", "--help"}}) {
        const Result run = qeb(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("Usage: qeb"), std::string::npos);
    }
    const Result run = qeb({"--version"});
    EXPECT_EQ(run.status, 0);
    // The version number itself is left open, so a release does not break the test.
    EXPECT_EQ(run.out.rfind("qeb ", 0), 0u);
}

} // namespace
