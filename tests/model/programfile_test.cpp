#include "model/programfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qeb {
namespace {

std::string readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll().toStdString();
}

void writeBytes(const QString &path, const std::string &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

TEST(ProgramFile, SplitsEveryKindOfLineEnd)
{
    Lines many;
    std::string manyBytes;
    for (int i = 0; i < 200; ++i) {
        many.push_back("line " + std::to_string(i));
        manyBytes += many.back() + "\r\n";
    }
    struct Case
    {
        const char *name;
        std::string bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"no final end", "a\r\nb", {"a", "b"}},
        {"NUL in the middle", std::string("a\r\nb\0c\r\nd\r\n", 10), {"a", "b"}},
        {"blank line in the middle", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"only a line end", "\r\n", {""}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"empty", "", {}},
        {"200 lines", manyBytes, many},
    };
    for (const auto &c : cases)
        EXPECT_EQ(splitLines(c.bytes), c.lines) << c.name;
}

TEST(ProgramFile, WritesCrLfAndReadsBackTheSameLines)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("prog.qeb").toStdString();
    const Lines lines = {"00  13  Port 3", "01  28  Wait 500 ms", "", "03  \xe4\xff  bytes kept"};
    ASSERT_FALSE(writeTextFile(path, lines));
    EXPECT_EQ(readBytes(QString::fromStdString(path)),
              "00  13  Port 3\r\n01  28  Wait 500 ms\r\n\r\n03  \xe4\xff  bytes kept\r\n");
    Lines back = {"old"};
    ASSERT_FALSE(readProgramFile(path, back));
    EXPECT_EQ(back, lines);

    ASSERT_FALSE(writeTextFile(path, {}));
    EXPECT_EQ(readBytes(QString::fromStdString(path)), "");
    ASSERT_FALSE(readProgramFile(path, back));
    EXPECT_TRUE(back.empty());
}

TEST(ProgramFile, OpenFailureNamesFileAndCauseAndKeepsLines)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("missing.qeb").toStdString();
    Lines lines = {"kept"};
    const auto error = readProgramFile(path, lines);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->rfind("Cannot open file \"" + path + "\". ", 0), 0u) << *error;
    EXPECT_GT(error->size(), path.size() + 20);
    EXPECT_EQ(lines, Lines{"kept"});
}

TEST(ProgramFile, CreateFailureNamesFileAndCause)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("no/such/folder/prog.qeb").toStdString();
    const auto error = writeTextFile(path, {"00  13  Port 3"});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->rfind("Cannot create file \"" + path + "\". ", 0), 0u) << *error;
}

// A write that fails half way must not destroy the program saved before.
TEST(ProgramFile, FailedWriteLeavesExistingFileUntouched)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.qeb");
    const std::string before = "00  13  Port 3\r\n";
    writeBytes(path, before);

    Lines big(5000, "00  28  Wait 500 ms");
    for (const std::size_t failAfter : {std::size_t(0), std::size_t(10), std::size_t(9000)}) {
        testhooks::setWriteFailureAfter(failAfter);
        const auto error = writeTextFile(path.toStdString(), big);
        testhooks::setWriteFailureAfter(std::nullopt);
        ASSERT_TRUE(error) << failAfter;
        EXPECT_EQ(*error, "Stream write error");
        EXPECT_EQ(readBytes(path), before) << failAfter;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"prog.qeb"})
            << "no temporary file left behind";
    }
}

TEST(ProgramFile, SaveAsFinalName)
{
    const std::pair<const char *, const char *> cases[] = {
        {"prog", "prog.qeb"},
        {"prog.txt", "prog.qeb"},
        {"prog.old.qeb", "prog.old.qeb"},
        {"PROG.QEB", "PROG.qeb"},
        {"/home/u/my.dir/prog", "/home/u/my.dir/prog.qeb"},
        {"C:\\my.dir\\prog", "C:\\my.dir\\prog.qeb"},
        {"C:prog", "C:prog.qeb"},
        {"/home/u/prog.", "/home/u/prog.qeb"},
    };
    for (const auto &[chosen, final] : cases)
        EXPECT_EQ(saveAsFinalName(chosen), final) << chosen;
}

TEST(ProgramFile, NamePart)
{
    EXPECT_EQ(fileNamePart("/home/u/prog.qeb"), "prog.qeb");
    EXPECT_EQ(fileNamePart("C:\\dir\\prog.qeb"), "prog.qeb");
    EXPECT_EQ(fileNamePart("Unnamed"), "Unnamed");
}

} // namespace
} // namespace qeb
