// The example programs shipped with the program: each passes `qeb check`, runs on the
// simulator without a failed jump or fault to its end or into its loop, with every line
// executed under the inputs a user would give it; together they use every command, and the
// manual comments on each of them in every language.

#include "tests/app/cli_support.h"

#include "model/examplesindex.h"
#include "model/instructionset.h"
#include "model/programfile.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <set>

namespace {

using Result = qeb::test::CliResult;

enum class Ends { AtEnd, InLoop };

struct ExampleRun
{
    const char *file;
    QStringList inputs; // --set and --at options that lead the run through every line
    Ends ends;
};

// Long enough for every example to pass all its lines and come round again.
constexpr int kSteps = 400;

const ExampleRun kExamples[] = {
    {"blink.qeb", {}, Ends::InLoop},
    {"running_light.qeb", {}, Ends::InLoop},
    {"blink_four_times.qeb", {}, Ends::AtEnd},
    {"flash_groups.qeb", {}, Ends::AtEnd},
    {"counter.qeb", {}, Ends::InLoop},
    // S1 switches on, then S2 off.
    {"light_switch.qeb", {"--at", "10:S1=1", "--at", "20:S1=0", "--at", "20:S2=1"}, Ends::InLoop},
    // Input 0 goes low (the alarm), then S1 acknowledges it.
    {"alarm.qeb", {"--at", "20:In0=1", "--at", "40:S1=1"}, Ends::InLoop},
    {"dimmer.qeb", {"--set", "AD1=9", "--set", "AD2=5"}, Ends::InLoop},
    // Cold first, then warm.
    {"thermostat.qeb", {"--at", "20:AD1=12"}, Ends::InLoop},
    {"fade.qeb", {}, Ends::InLoop},
    {"subroutine.qeb", {}, Ends::InLoop},
    {"logic.qeb", {}, Ends::InLoop},
};

QString example(const char *name)
{
    return QStringLiteral(QEB_EXAMPLES "/") + QLatin1String(name);
}

qeb::Lines linesOf(const char *name)
{
    qeb::Lines lines;
    const auto error = qeb::readProgramFile(example(name).toStdString(), lines);
    EXPECT_FALSE(error) << name << ": " << error.value_or("");
    return lines;
}

class Example : public ::testing::TestWithParam<ExampleRun>
{
};

TEST_P(Example, PassesTheCheck)
{
    const Result check = qeb::test::runQeb({QStringLiteral("check"), example(GetParam().file)});
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_EQ(check.out, "");
    EXPECT_EQ(check.err, "");
}

TEST_P(Example, RunsEveryLineToItsEndOrItsLoop)
{
    const ExampleRun &run = GetParam();
    QStringList args = {QStringLiteral("sim"), example(run.file), QStringLiteral("--max-steps"),
                        QString::number(kSteps)};
    args += run.inputs;
    const Result sim = qeb::test::runQeb(args);
    // A program that loops is still running when the step limit cuts it off.
    EXPECT_EQ(sim.status, run.ends == Ends::AtEnd ? 0 : 4) << sim.out;
    EXPECT_EQ(sim.err, "");

    std::set<int> executed;
    for (const QString &row : QString::fromStdString(sim.out).split(QLatin1Char('\n'))) {
        const QStringList fields = row.split(QLatin1Char('\t'));
        if (fields.size() > 2)
            executed.insert(fields[1].toInt(nullptr, 16));
    }
    const auto lines = linesOf(run.file);
    for (int index = 0; index < static_cast<int>(lines.size()); ++index)
        EXPECT_TRUE(executed.count(index)) << run.file << ": line " << index << " never runs";
}

std::string exampleName(const ::testing::TestParamInfo<ExampleRun> &example)
{
    return QFileInfo(QLatin1String(example.param.file)).baseName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shipped, Example, ::testing::ValuesIn(kExamples), exampleName);

TEST(Examples, TheTableNamesEveryShippedExample)
{
    QStringList tested;
    for (const ExampleRun &run : kExamples)
        tested << QLatin1String(run.file);
    tested.sort();
    EXPECT_EQ(QDir(QStringLiteral(QEB_EXAMPLES))
                  .entryList({QStringLiteral("*.qeb")}, QDir::Files, QDir::Name),
              tested);
}

TEST(Examples, TogetherUseEveryCommand)
{
    std::set<int> used;
    for (const ExampleRun &run : kExamples) {
        for (const std::string &line : linesOf(run.file))
            used.insert(qeb::decodeLine(line).command);
    }
    for (int command = 1; command <= 14; ++command)
        EXPECT_TRUE(used.count(command)) << "no example uses command " << command;
}

TEST(Examples, TheManualCommentsOnEachInEveryLanguage)
{
    for (const char *page : {"/instructions.html", "/de/instructions.html"}) {
        const std::string html = qeb::test::slurp(QStringLiteral(QEB_MANUAL) + QLatin1String(page));
        ASSERT_FALSE(html.empty()) << page;
        for (const ExampleRun &run : kExamples) {
            const std::string named = std::string("<code>") + run.file + "</code>";
            EXPECT_NE(html.find(named), std::string::npos) << page << " names no " << run.file;
        }
    }
}

// The index gives every example a title and a description in both languages, and the manual
// shows them under the same titles in the same order, so the menu and the page agree.
TEST(Examples, TheIndexTitlesEachAndTheManualFollowsItsOrder)
{
    const auto index = qeb::parseExamplesIndex(
        qeb::test::slurp(QStringLiteral(QEB_EXAMPLES "/") + QLatin1String(qeb::kExamplesIndexName)));
    std::set<std::string> indexed;
    for (const qeb::ExampleEntry &entry : index)
        indexed.insert(entry.file);
    for (const ExampleRun &run : kExamples)
        EXPECT_TRUE(indexed.count(run.file)) << "the index names no " << run.file;
    EXPECT_EQ(indexed.size(), std::size(kExamples));

    for (const auto &[page, language] : {std::pair{"/instructions.html", ""},
                                         std::pair{"/de/instructions.html", "de"}}) {
        const std::string html = qeb::test::slurp(QStringLiteral(QEB_MANUAL) + QLatin1String(page));
        std::size_t at = 0;
        for (const qeb::ExampleEntry &entry : index) {
            const std::string id = entry.file.substr(0, entry.file.size() - 4);
            auto texts = entry.texts.find(language);
            ASSERT_NE(texts, entry.texts.end()) << entry.file << " has no texts in " << page;
            EXPECT_FALSE(texts->second.title.empty()) << entry.file << ", " << page;
            EXPECT_FALSE(texts->second.about.empty()) << entry.file << ", " << page;
            std::string title = texts->second.title;
            // The manual's HTML writes < as an entity.
            for (std::size_t lt; (lt = title.find('<')) != std::string::npos;)
                title.replace(lt, 1, "&lt;");
            const std::string heading = "<h3 id=\"ex-" + id + "\">" + title + " (<code>" +
                                        entry.file + "</code>)</h3>";
            const std::size_t found = html.find(heading, at);
            EXPECT_NE(found, std::string::npos)
                << page << " has no heading " << heading << " after the one before";
            if (found != std::string::npos)
                at = found;
        }
    }
}

} // namespace
