// qeb's files against the operating system: OUT that cannot be written, special files and
// names that are not UTF-8, and inputs that never end or are too large.

#include "tests/app/cli_support.h"
#include "tests/support/os_targets.h"

#include <gtest/gtest.h>

namespace qeb::test {
namespace {

const std::string kQeb = QEB_CLI;
const std::string kOld = "old list, kept byte for byte\r\n";

std::string fixturePath(const char *name)
{
    return testFile("fixtures", name).toStdString();
}

// The list as -o writes it: the printed list with CR LF line ends.
std::string expectedList(const std::string &program)
{
    std::string text = runProcess({kQeb, "pushlist", program}).out;
    for (std::size_t pos = 0; (pos = text.find('\n', pos)) != std::string::npos; pos += 2)
        text.insert(pos, "\r");
    return text;
}

class PushlistOut : public ::testing::TestWithParam<OsTarget>
{
};

TEST_P(PushlistOut, FailsWithTheOldFileKeptOrWritesWithoutReplacing)
{
    OsTargetFolder target(GetParam(), "list.txt", kOld);
    if (target.skipReason())
        GTEST_SKIP() << *target.skipReason();
    // The program's name is not UTF-8 either in that row.
    QTemporaryDir programs;
    std::string program = fixturePath("good.qeb");
    if (GetParam() == OsTarget::NonUtf8Name) {
        const std::string copy = programs.path().toStdString() + "/pr\xfcg.qeb";
        ASSERT_TRUE(writeFileBytes(copy, readFileBytes(program)));
        program = copy;
    }
    const std::string expected = expectedList(program);
    ASSERT_GT(expected.size(), 200u);

    std::optional<FifoReader> reader;
    if (GetParam() == OsTarget::Fifo)
        reader.emplace(target.path);
    const ProcessResult run =
        runProcess({kQeb, "pushlist", program, "-o", target.path}, target.sizeLimit());

    EXPECT_EQ(run.out, "");
    if (target.writeFails()) {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "Stream write error.\n");
        EXPECT_TRUE(target.unchanged());
    } else {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        if (reader) {
            EXPECT_EQ(reader->stop(), expected);
        }
        if (target.isNode()) {
            EXPECT_TRUE(target.unchanged()) << "the node stays a node";
        } else {
            EXPECT_EQ(readFileBytes(target.path), expected);
        }
    }
    EXPECT_TRUE(target.sameNames()) << "no temporary file, no other name";
    removeFolderFiles(programs.path().toStdString());
}

INSTANTIATE_TEST_SUITE_P(Targets, PushlistOut, ::testing::ValuesIn(kAllTargets), targetCaseName);

TEST(PushlistStdout, DashAndDevStdoutPrintTheFileAndAnEmptyNameIsAUsageError)
{
    const std::string program = fixturePath("good.qeb");
    const std::string expected = expectedList(program);
    for (const char *out : {"-", "/dev/stdout"}) {
        const ProcessResult run = runProcess({kQeb, "pushlist", program, "-o", out});
        EXPECT_EQ(run.status, 0) << out;
        EXPECT_EQ(run.out, expected) << out;
        EXPECT_EQ(run.err, "") << out;
    }
    const ProcessResult run = runProcess({kQeb, "pushlist", program, "-o", ""});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "qeb pushlist: option '-o' needs a file name (see 'qeb pushlist --help')\n");
}

// Every subcommand reads FILE the same way: up to the first NUL, and never more than 16 MiB.
TEST(QebInput, EndlessOrHugeInputEnds)
{
    QTemporaryDir dir;
    const std::string huge = dir.path().toStdString() + "/huge.qeb";
    {
        const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 50 * 1024 * 1024), 0);
        ::close(fd);
    }
    const std::string tooLarge = "\". The file is larger than 16 MiB.\n";
    for (const char *command : {"check", "pushlist", "sim"}) {
        const ProcessResult run = runProcess({kQeb, command, huge});
        EXPECT_EQ(run.status, 2) << command;
        EXPECT_EQ(run.err, "Cannot open file \"" + huge + tooLarge) << command;
    }

    // An endless input without a NUL is cut off at the limit.
    const ProcessResult endless =
        runProcess({"/bin/sh", "-c", "yes 00 | '" + kQeb + "' check /dev/stdin"});
    EXPECT_EQ(endless.status, 2);
    EXPECT_EQ(endless.err, "Cannot open file \"/dev/stdin" + tooLarge);

    // /dev/zero ends at once: its first byte ends the text, leaving an empty program.
    const ProcessResult zero = runProcess({kQeb, "pushlist", "/dev/zero", "-o", "-"});
    EXPECT_EQ(zero.status, 0) << zero.err;
    EXPECT_EQ(zero.out, expectedList("/dev/null"));
}

} // namespace
} // namespace qeb::test
