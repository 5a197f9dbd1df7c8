// `qeb sim` as a user runs it: fixture programs, options, output and exit status.

#include "tests/app/cli_support.h"

#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using qeb::test::slurp;
using Result = qeb::test::CliResult;

QString program(const char *name) { return qeb::test::testFile("sim", name); }

Result qebSim(QStringList args)
{
    // args is taken by value, so putting the subcommand in front leaves the caller's list as it
    // was.
    args.prepend(QStringLiteral("sim"));
    return qeb::test::runQeb(args);
}

TEST(QebSim, PrintsEveryExecutedLineOfALoopProgram)
{
    const Result run = qebSim({program("loop.qeb")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, slurp(program("loop.out")));
    EXPECT_EQ(run.err, "");
}

// Covers how a simulation can end: 0 at the program's end, 1 for an impossible jump, 3 for a
// division by zero and 4 when the step limit cuts it short.
TEST(QebSim, EndsAndExitStatuses)
{
    struct Case
    {
        QStringList args;
        int status;
        std::string out;
    };
    // The first column counts executed lines and the second is the place in the program. A skip
    // therefore shows only in the second: in the first case step 3 is at 02 and step 4 at 04. The
    // limits of 16 and 17 work as a pair because loop.qeb executes exactly 17 lines.
    const Case cases[] = {
        // The linked input 2 is low: A shows 0 and Port 15 lights all but Out2; S1 pressed
        // just before the third line makes it skip "Port 0".
        {{program("inputs.qeb"), "--set", "In2=1", "--at", "3:S1=1", "--set", "AD1=9"},
         0,
         "1\t00\t0\t0\t0\t0\t0000\t0\t0\n"
         "2\t01\t0\t0\t0\t0\t1011\t0\t0\n"
         "3\t02\t0\t0\t0\t0\t1011\t0\t0\n"
         "4\t04\t9\t0\t0\t0\t1011\t0\t0\n"
         "5\t05\t9\t0\t0\t0\t1011\t0\t0\n"
         "End of programm\n"},
        {{program("inputs.qeb"), "--at", "3:S1=1", "--at", "4:S1=0", "--at", "4:AD2=3", "--quiet"},
         0,
         "End of programm\n"},
        {{program("divide.qeb")}, 3, "1\t00\t5\t0\t0\t0\t0000\t0\t0\nERROR. Division by zero\n"},
        {{program("jumpout.qeb")},
         1,
         "1\t00\t0\t0\t0\t0\t0001\t0\t0\n"
         "2\t01\t0\t0\t0\t0\t0001\t0\t0\n"
         "ERROR. Jump not possible!\n"},
        {{program("empty.qeb")}, 1, "ERROR. Jump not possible!\n"},
        // Waits take no time but are counted.
        {{program("wait.qeb")},
         0,
         "1\t00\t0\t0\t0\t0\t0000\t0\t60000\n"
         "2\t01\t0\t0\t0\t0\t0000\t0\t60000\n"
         "End of programm\n"},
        {{program("loop.qeb"), "--max-steps", "16", "--quiet"}, 4, "Simulation aborted\n"},
        // A program ending with the last allowed line has not been cut short.
        {{program("loop.qeb"), "--max-steps", "17", "--quiet"}, 0, "End of programm\n"},
        {{program("loop.qeb"), "--max-steps", "1"},
         4,
         "1\t00\t3\t0\t0\t0\t0000\t0\t0\nSimulation aborted\n"},
    };
    for (const Case &c : cases) {
        // Names the failing case by its arguments, since the checks below are shared by the whole
        // table.
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result run = qebSim(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        // Errors of the simulated program belong to its output, so stderr stays empty even for the
        // cases that end with status 1, 3 or 4.
        EXPECT_EQ(run.err, "");
    }
}

TEST(QebSim, UsageErrorsNameTheProblem)
{
    struct Case
    {
        QStringList args;
        std::string err;
    };
    // Several cases sit just past a limit: step 0 is refused in --at and --max-steps, while the
    // cases above show --max-steps 1 accepted. Messages quote the argument as typed, so the whole
    // text is compared.
    const Case cases[] = {
        {{}, "qeb sim: missing FILE (see 'qeb sim --help')\n"},
        {{program("loop.qeb"), "--set", "In4=1"},
         "qeb sim: invalid input setting 'In4=1' (see 'qeb sim --help')\n"},
        {{program("loop.qeb"), "--set", "In0=2"},
         "qeb sim: invalid input setting 'In0=2' (see 'qeb sim --help')\n"},
        {{program("loop.qeb"), "--set", "AD1=16"},
         "qeb sim: invalid input setting 'AD1=16' (see 'qeb sim --help')\n"},
        {{program("loop.qeb"), "--at", "0:S1=1"},
         "qeb sim: invalid input change '0:S1=1' (see 'qeb sim --help')\n"},
        {{program("loop.qeb"), "--at", "S1=1"},
         "qeb sim: invalid input change 'S1=1' (see 'qeb sim --help')\n"},
        {{program("loop.qeb"), "--max-steps", "0"},
         "qeb sim: invalid step count '0' (see 'qeb sim --help')\n"},
        {{program("loop.qeb"), "--max-steps"},
         "qeb sim: option '--max-steps' needs a value (see 'qeb sim --help')\n"},
        {{program("loop.qeb"), "--fast"},
         "qeb sim: unknown option '--fast' (see 'qeb sim --help')\n"},
        {{program("loop.qeb"), "more.qeb"},
         "qeb sim: unexpected argument 'more.qeb' (see 'qeb sim --help')\n"},
        {{program("missing.qeb")},
         "Cannot open file \"" + program("missing.qeb").toStdString() +
             "\". No such file or directory.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result run = qebSim(c.args);
        // Every case here ends with 2, a status the simulation's own endings above do not use, and
        // prints nothing on stdout.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
}

TEST(QebSim, RealtimePerformsWaitsAndPauses)
{
    // 5 ms of waits and 17 pauses of 50 ms after the lines; the option as qeb program spells
    // it, and without the hyphen too.
    for (const char *option : {"--real-time", "--realtime"}) {
        QElapsedTimer timer;
        timer.start();
        const Result run = qebSim({program("loop.qeb"), option});
        // 17 pauses of 50 ms make 850 ms, and the 5 ms of waits bring it to 855. It is a lower
        // bound only, as the timer also covers starting the process and a busy machine adds more.
        EXPECT_GE(timer.elapsed(), 855) << option;
        EXPECT_EQ(run.status, 0) << option;
        // The option may change the timing but not the text, so the output must match the same
        // file as the run without it.
        EXPECT_EQ(run.out, slurp(program("loop.out"))) << option;
    }
}

} // namespace
