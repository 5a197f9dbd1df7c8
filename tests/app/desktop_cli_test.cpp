// The desktop program's command line, run as a process with no display at all: help, version
// and usage errors end before any window or setting exists.

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace qeb::test {
namespace {

// One call of the program and what it must answer. The name becomes part of the test's name, so it
// may hold only letters, digits and underscores.
struct Case
{
    const char *name;
    QStringList args;
    int status;
    std::string outStart; // what stdout starts with
    std::string errLine;  // what stderr's only line contains; empty: stderr stays empty
};

class DesktopCommandLine : public ::testing::TestWithParam<Case>
{
};

TEST_P(DesktopCommandLine, EndsWithoutAWindowAndWithoutTouchingTheSettings)
{
    const Case &c = GetParam();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without these the program has no display to reach, and a platform chosen in the caller's
    // environment cannot stand in for one.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    // Both places for settings lie inside the temporary folder, so the check at the end sees
    // whatever is written to either.
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));

    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QEB_DESKTOP), c.args);
    ASSERT_TRUE(process.waitForFinished(30000)) << "still running: a window was opened";
    const std::string out = process.readAllStandardOutput().toStdString();
    const std::string err = process.readAllStandardError().toStdString();

    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), c.status) << err;
    // An empty outStart matches any output, so the usage error rows make no demand on standard
    // output.
    EXPECT_EQ(out.rfind(c.outStart, 0), 0u) << out;
    if (c.errLine.empty()) {
        EXPECT_EQ(err, "");
    } else {
        EXPECT_NE(err.find(c.errLine), std::string::npos) << err;
        // The first newline must also be the last character, which means exactly one line. Empty
        // output would pass this comparison by wraparound, but the search above already fails on
        // it.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    }
    // Hidden entries are asked for by name, since a folder such as .config would otherwise go
    // unnoticed.
    EXPECT_TRUE(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        << "the settings were touched";
}

// Help wins even when a file name comes before it, and a second file is refused by name. The
// version row joins QEB_VERSION into its text at compile time, so the line end right after it is
// compared too.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopCommandLine,
    ::testing::Values(
        Case{"Help", {"--help"}, 0, "Usage: qeb-programmer [OPTIONS] [FILE]\n", ""},
        Case{"ShortHelp", {"-h"}, 0, "Usage: qeb-programmer [OPTIONS] [FILE]\n", ""},
        Case{"HelpBeforeAFile", {"some.qeb", "--help"}, 0, "Usage: qeb-programmer", ""},
        Case{"Version", {"--version"}, 0, "qeb-programmer " QEB_VERSION "\n", ""},
        Case{"UnknownOption", {"--bogus"}, 2, "", "qeb-programmer: Unknown option 'bogus'."},
        Case{"UnknownShortOption", {"-x", "some.qeb"}, 2, "", "Unknown option 'x'."},
        Case{"TwoFiles", {"a.qeb", "b.qeb"}, 2, "", "Unexpected argument 'b.qeb'."}),
    [](const ::testing::TestParamInfo<Case> &test) { return std::string(test.param.name); });

} // namespace
} // namespace qeb::test
