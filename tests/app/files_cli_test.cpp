// qeb's files against the operating system: OUT that cannot be written, special files and
// names that are not UTF-8, and inputs that never end or are too large.

#include "tests/app/cli_support.h"
#include "tests/support/os_targets.h"
#include "tests/support/run_as_user.h"
#include "tests/support/nonregular_files.h"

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

// The simulator's dump replaces its file as every other writer does, and leaves every other
// name in the folder alone.
class VcdOut : public ::testing::TestWithParam<OsTarget>
{
};

TEST_P(VcdOut, ReplacesTheFileAndNothingElse)
{
    OsTargetFolder target(GetParam(), "trace.vcd", kOld);
    if (target.skipReason())
        GTEST_SKIP() << *target.skipReason();
    const ProcessResult run = runProcess(
        {kQeb, "sim", testFile("sim", "ports.qeb").toStdString(), "--quiet", "--vcd", target.path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(readFileBytes(target.path).rfind("$version", 0), 0u) << readFileBytes(target.path);
    EXPECT_TRUE(target.sameNames()) << "no temporary file, no other name";
}

INSTANTIATE_TEST_SUITE_P(Targets, VcdOut,
                         ::testing::Values(OsTarget::NonUtf8Name, OsTarget::LookAlikes,
                                           OsTarget::NoUnnamedFiles),
                         targetCaseName);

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

// Every subcommand reads FILE the same way: never more than 16 MiB.
TEST(QebInput, HugeInputIsRefused)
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
}

// qeb run with a process timeout far beyond the moment a right answer takes, so a reader that
// waits for ever fails the row instead of hanging the suite.
ProcessResult runQebBounded(const QStringList &args,
                            const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QString::fromStdString(kQeb), args);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "qeb " << args.join(' ').toStdString() << " hangs";
    }
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

// Every subcommand that reads FILE answers a name that is no regular file at once, with the
// open message, and writes nothing.
TEST(QebInput, NamesThatAreNoRegularFileAreRefusedAtOnce)
{
    QTemporaryDir out;
    const QString list = out.filePath("list.txt");
    for (const NonRegular kind : kNonRegularKinds) {
        const NonRegularFile name(kind);
        const QString file = QString::fromStdString(name.path);
        for (const QStringList &args : {QStringList{"check", file},
                                        QStringList{"pushlist", file, "-o", list},
                                        QStringList{"sim", file, "--vcd", list}}) {
            const ProcessResult run = runQebBounded(args);
            EXPECT_EQ(run.status, 2) << nonRegularText(kind) << " " << args[0].toStdString();
            EXPECT_EQ(run.err, name.message() + "\n") << nonRegularText(kind);
            EXPECT_EQ(run.out, "") << nonRegularText(kind);
        }
        EXPECT_FALSE(QFileInfo::exists(list)) << nonRegularText(kind);
    }
}

// The made-up device list follows the same rules: no wait, no endless read, and the reason
// told once; the tool goes on with no devices.
TEST(QebInput, ADeviceListThatIsNoRegularFileGivesNoDevices)
{
    QTemporaryDir config;
    for (const NonRegular kind : kNonRegularKinds) {
        const NonRegularFile name(kind, "devices.json");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QEB_SERIAL_DEVICE_LIST", QString::fromStdString(name.path));
        env.insert("XDG_CONFIG_HOME", config.path());
        const ProcessResult run = runQebBounded({"ports"}, env);
        EXPECT_EQ(run.status, 0) << nonRegularText(kind);
        EXPECT_EQ(run.out, "entry\tdevice\tdescription\tmanufacturer\tserial\taccess\n")
            << nonRegularText(kind);
        EXPECT_NE(run.err.find("Cannot open file \"" + name.path + "\". " + name.cause),
                  std::string::npos)
            << nonRegularText(kind) << ": " << run.err;
    }
}

// A file protected with mode 444 stays as it is, though its folder would let it be replaced;
// the user is told as when the file cannot be created. Run as a user root's rights do not
// cover.
TEST(QebOutput, AReadOnlyTargetIsRefusedAndKept)
{
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const std::string program = dir.path().toStdString() + "/good.qeb";
    ASSERT_TRUE(writeFileBytes(program, readFileBytes(fixturePath("good.qeb"))));
    for (const char *option : {"-o", "--vcd"}) {
        const std::string target = dir.path().toStdString() + "/protected.txt";
        ASSERT_TRUE(writeFileBytes(target, kOld));
        ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
        const QStringList args =
            std::string(option) == "-o"
                ? QStringList{"pushlist", QString::fromStdString(program), "-o",
                              QString::fromStdString(target)}
                : QStringList{"sim", QString::fromStdString(program), "--quiet", "--vcd",
                              QString::fromStdString(target)};
        const UserRun run = runAsUser(QString::fromStdString(kQeb), args,
                                      QProcessEnvironment::systemEnvironment());
        EXPECT_NE(run.status, 0) << option;
        EXPECT_NE(run.err.find("Cannot create file \"" + target + "\". Permission denied"),
                  std::string::npos)
            << option << ": " << run.err;
        EXPECT_EQ(readFileBytes(target), kOld) << option;
        ::unlink(target.c_str());
        EXPECT_EQ(folderNames(dir.path().toStdString()), std::vector<std::string>{"good.qeb"})
            << option << ": no temporary file";
    }
}

// A user without root's rights replaces a file of their own as well: the new content is named
// only through what any user may do, the file stays theirs, and nothing else is left.
TEST(QebOutput, AUsersOwnFileIsReplacedWithNothingLeftBeside)
{
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const std::string folder = dir.path().toStdString();
    // The programs go beside the target: the source tree may lie in a folder closed to others.
    const std::string program = folder + "/good.qeb";
    ASSERT_TRUE(writeFileBytes(program, readFileBytes(fixturePath("good.qeb"))));
    const std::string simulated = folder + "/ports.qeb";
    ASSERT_TRUE(writeFileBytes(simulated, readFileBytes(testFile("sim", "ports.qeb").toStdString())));
    for (const char *option : {"-o", "--vcd"}) {
        const std::string target = folder + "/out.txt";
        ASSERT_TRUE(writeFileBytes(target, kOld));
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(target.c_str(), kNobodyUid, kNobodyUid), 0);
        }
        const QStringList args =
            std::string(option) == "-o"
                ? QStringList{"pushlist", QString::fromStdString(program), "-o",
                              QString::fromStdString(target)}
                : QStringList{"sim", QString::fromStdString(simulated), "--quiet", "--vcd",
                              QString::fromStdString(target)};
        const UserRun run = runAsUser(QString::fromStdString(kQeb), args,
                                      QProcessEnvironment::systemEnvironment());
        EXPECT_EQ(run.status, 0) << option << ": " << run.err;
        EXPECT_NE(readFileBytes(target), kOld) << option;
        struct stat info;
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, ::geteuid() == 0 ? kNobodyUid : ::geteuid()) << option;
        EXPECT_EQ(folderNames(folder),
                  (std::vector<std::string>{"good.qeb", "out.txt", "ports.qeb"}))
            << option;
        ::unlink(target.c_str());
    }
}

} // namespace
} // namespace qeb::test
