// `qeb sim FILE --vcd OUT.vcd`: the dump read back agrees with the printed trace of the same
// run, follows the VCD grammar, and opens in a waveform tool's reader where one is installed.

#include "tests/app/cli_support.h"
#include "tests/support/run_as_user.h"
#include "tests/support/vcd_reader.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <tuple>

#include <gtest/gtest.h>

namespace {

using qeb::test::readVcd;
using qeb::test::slurp;
using qeb::test::Vcd;

// One printed line of `qeb sim`: the line run, the lamps Out3..Out0, PWM and waits so far.
struct TraceLine
{
    long long step = 0;
    int index = 0;
    std::string lamps;
    int pwm = 0;
    long long waited = 0;
};

std::vector<TraceLine> traceOf(const std::string &out)
{
    std::vector<TraceLine> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        TraceLine t;
        std::string index, a, b, c, d;
        if (!(fields >> t.step >> index >> a >> b >> c >> d >> t.lamps >> t.pwm >> t.waited))
            continue; // the status line
        t.index = std::stoi(index, nullptr, 16);
        lines.push_back(t);
    }
    return lines;
}

// The inputs a run had before each step, from its --set and --at options: name -> value.
using Inputs = std::map<std::string, int>;
Inputs inputsBefore(const QStringList &args, long long step)
{
    Inputs inputs = {{"in0_checked", 0}, {"in1_checked", 0}, {"in2_checked", 0},
                     {"in3_checked", 0}, {"s1_pressed", 0},  {"s2_pressed", 0}};
    const auto apply = [&inputs](const QString &setting) {
        const QStringList parts = setting.split(QLatin1Char('='));
        const std::string raw = parts[0].toLower().toStdString();
        const std::string name = raw + (raw[0] == 's' ? "_pressed" : "_checked");
        if (inputs.count(name))
            inputs[name] = parts[1].toInt();
    };
    for (int i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--set"))
            apply(args[i + 1]);
        if (args[i] == QLatin1String("--at")) {
            const QStringList parts = args[i + 1].split(QLatin1Char(':'));
            if (parts[0].toLongLong() <= step)
                apply(parts[1]);
        }
    }
    return inputs;
}

// Checks the dump against the trace: every executed line takes 1 ms of simulated time, its
// changes show at the end of it and its wait follows, so line k's values stand at k ms plus
// the waits before it, each line at an instant of its own; no change at any other time.
void expectDumpOfTrace(const Vcd &vcd, const std::vector<TraceLine> &trace, const QStringList &args)
{
    ASSERT_FALSE(trace.empty());
    std::set<long long> lineTimes = {0};
    long long waitedBefore = 0;
    for (const TraceLine &line : trace) {
        const long long t = line.step + waitedBefore;
        waitedBefore = line.waited;
        EXPECT_TRUE(lineTimes.insert(t).second) << "two lines at " << t << " ms";
        SCOPED_TRACE("step " + std::to_string(line.step) + " at " + std::to_string(t) + " ms");
        for (int bit = 0; bit < 4; ++bit)
            EXPECT_EQ(vcd.numberAt("out" + std::to_string(bit), t),
                      line.lamps[static_cast<std::size_t>(3 - bit)] == '1' ? 1u : 0u);
        EXPECT_EQ(vcd.numberAt("pwm", t), static_cast<unsigned>(line.pwm));
        EXPECT_EQ(vcd.numberAt("pc", t), static_cast<unsigned>(line.index));
        for (const auto &[name, value] : inputsBefore(args, line.step))
            EXPECT_EQ(vcd.numberAt(name, t), static_cast<unsigned>(value)) << name;
    }
    for (long long t : vcd.times)
        EXPECT_TRUE(lineTimes.count(t)) << "a change at " << t << " ms, when no line ran";
}

QString fixture(const char *name) { return qeb::test::testFile("sim", name); }

struct DumpCase
{
    const char *name;
    QStringList args;
    int status;
};

TEST(QebSimVcd, DumpAgreesWithThePrintedTrace)
{
    const DumpCase cases[] = {
        // Port 1 and Port 2 follow each other without a wait: both are in the dump.
        {"blink", {fixture("blink.qeb"), "--max-steps", "40"}, 4},
        {"no waits at all", {fixture("ports.qeb")}, 0},
        {"PWM ramp", {fixture("pwmramp.qeb"), "--max-steps", "70"}, 4},
        {"inputs with --at",
         {fixture("inputs.qeb"), "--set", "In2=1", "--at", "3:S1=1", "--at", "2:In0=1", "--at",
          "5:In2=0"},
         0},
        {"loop", {fixture("loop.qeb")}, 0},
    };
    QTemporaryDir dir;
    for (const DumpCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = dir.filePath(QStringLiteral("out.vcd"));
        const auto run = qeb::test::runQeb(QStringList{"sim"} + c.args + QStringList{"--vcd", out});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, "");
        const Vcd vcd = readVcd(slurp(out));
        ASSERT_EQ(vcd.error, "");
        EXPECT_EQ(vcd.timescale, "1ms");
        EXPECT_EQ(vcd.scopes, std::vector<std::string>{"qeb"});
        const std::tuple<const char *, int, const char *> widths[] = {
            {"out0", 1, "wire"},        {"out1", 1, "wire"},         {"out2", 1, "wire"},
            {"out3", 1, "wire"},        {"pwm", 4, "wire"},          {"pc", 8, "wire"},
            {"in0_checked", 1, "wire"}, {"in1_checked", 1, "wire"},  {"in2_checked", 1, "wire"},
            {"in3_checked", 1, "wire"}, {"s1_pressed", 1, "wire"},   {"s2_pressed", 1, "wire"},
            {"c_loop", 32, "integer"},  {"d_loop", 32, "integer"},   {"page", 32, "integer"},
            {"ret", 8, "wire"}};
        for (const auto &[name, width, type] : widths) {
            ASSERT_TRUE(vcd.vars.count(name)) << name;
            EXPECT_EQ(vcd.vars.at(name).width, width) << name;
            EXPECT_EQ(vcd.vars.at(name).type, type);
        }
        EXPECT_EQ(vcd.vars.size(), std::size(widths));
        ASSERT_FALSE(vcd.times.empty());
        EXPECT_EQ(vcd.times.front(), 0);
        EXPECT_EQ(vcd.dumpvarsValues, std::size(widths));
        EXPECT_FALSE(vcd.repeatedValue);
        expectDumpOfTrace(vcd, traceOf(run.out), c.args);
    }
}

// A dump that cannot be written is found before the run, which could last for hours: nothing
// of the run is printed, and the folder is left as it was. Run as an unprivileged user, to
// whom a folder of another's is closed.
TEST(QebSimVcd, ADumpThatCannotBeWrittenIsReportedBeforeTheRun)
{
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString program = dir.filePath(QStringLiteral("loop.qeb"));
    const QString file = dir.filePath(QStringLiteral("file"));
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QFile::copy(fixture("loop.qeb"), program));
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    struct Case
    {
        QString target;
        std::string cause;
    };
    const Case cases[] = {
        {dir.filePath(QStringLiteral("no-such-folder/out.vcd")), "No such file or directory"},
        {file + QStringLiteral("/out.vcd"), "Not a directory"},
        {fifo, "Not a regular file"},
        {locked + QStringLiteral("/out.vcd"), "Permission denied"},
    };
    const auto entries = [](const QString &folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList before = entries(dir.path());
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const Case &c : cases) {
        // Without --quiet every executed line would be printed.
        const auto run =
            qeb::test::runAsUser(QStringLiteral(QEB_CLI), {"sim", program, "--vcd", c.target}, env);
        EXPECT_EQ(run.status, 2) << c.cause;
        EXPECT_EQ(run.out, "") << c.cause;
        EXPECT_EQ(run.err, "qeb sim: Cannot create file \"" + c.target.toStdString() + "\". " +
                               c.cause + "\n");
    }
    EXPECT_EQ(entries(dir.path()), before);
    EXPECT_TRUE(entries(locked).isEmpty());
    EXPECT_EQ(qeb::test::runQeb({"sim", program, "--vcd"}).status, 2);

    // A target that can be written is checked without a trace: the folder holds the dump only.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0777), 0);
    const QString good = locked + QStringLiteral("/out.vcd");
    EXPECT_EQ(qeb::test::runAsUser(QStringLiteral(QEB_CLI),
                                   {"sim", program, "--quiet", "--vcd", good}, env)
                  .status,
              0);
    EXPECT_EQ(entries(locked), QStringList{"out.vcd"});
}

// GTKWave's converters read the dump as the viewer does; their dump of it must hold the
// same values at every time.
TEST(QebSimVcd, OpensInGtkWavesReader)
{
    const QString toFst = QStandardPaths::findExecutable(QStringLiteral("vcd2fst"));
    const QString toVcd = QStandardPaths::findExecutable(QStringLiteral("fst2vcd"));
    if (toFst.isEmpty() || toVcd.isEmpty())
        GTEST_SKIP() << "GTKWave's vcd2fst and fst2vcd are not installed (package gtkwave)";
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("blink.vcd"));
    const QString fst = dir.filePath(QStringLiteral("blink.fst"));
    ASSERT_EQ(qeb::test::runQeb({"sim", fixture("blink.qeb"), "--quiet", "--max-steps", "30",
                                 "--set", "S2=1", "--vcd", out})
                  .status,
              4);
    QProcess convert;
    convert.start(toFst, {out, fst});
    ASSERT_TRUE(convert.waitForFinished(30000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    QProcess back;
    back.start(toVcd, {fst});
    ASSERT_TRUE(back.waitForFinished(30000));
    ASSERT_EQ(back.exitCode(), 0);
    const Vcd theirs = readVcd(back.readAllStandardOutput().toStdString());
    const Vcd ours = readVcd(slurp(out));
    ASSERT_EQ(theirs.error, "");
    ASSERT_EQ(ours.error, "");
    ASSERT_EQ(theirs.vars.size(), ours.vars.size());
    ASSERT_FALSE(ours.times.empty());
    for (const auto &[name, var] : ours.vars) {
        for (long long t : ours.times)
            EXPECT_EQ(theirs.valueAt(name, t), ours.valueAt(name, t)) << name << " at " << t;
    }
    EXPECT_EQ(theirs.numberAt("s2_pressed", 0), 1u);
}

} // namespace
