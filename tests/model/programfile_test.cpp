/*
 * Checks how listings get from files into lines and back, and how file names are decoded and
 * completed. Reading and writing report through a result that is empty on success and otherwise
 * holds the message for the user, so ASSERT_FALSE around a call means that it worked. Contents are
 * prepared and inspected with plain QFile helpers, which keeps a mistake in the tested reader from
 * hiding one in the writer. Tests that create files themselves do so in a temporary folder of
 * their own.
 */
#include "model/programfile.h"

#include "model/filenames.h"
#include "tests/support/nonregular_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>

namespace qeb {
namespace {

// A file that cannot be opened gives a marker text, so that it is not mistaken for an empty one.
std::string readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll().toStdString();
}

// Replaces whatever the file held. A failed ASSERT leaves only this helper, not the test that
// called it.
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
    // Only a CR directly followed by LF counts as one end, so "a\n\rb" has an empty line between
    // its two. An end closes a line and opens no further one: "\r\n" is one empty line, while no
    // bytes at all are no line. The NUL case passes its length explicitly because the literal
    // would otherwise be cut at the NUL; the splitter itself must then stop there and drop "c" and
    // "d".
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
    // The bytes e4 ff are not valid UTF-8; they must reach the file and come back without being
    // converted.
    const Lines lines = {"00  13  Port 3", "01  28  Wait 500 ms", "", "03  \xe4\xff  bytes kept"};
    ASSERT_FALSE(writeTextFile(path, lines));
    EXPECT_EQ(readBytes(QString::fromStdString(path)),
              "00  13  Port 3\r\n01  28  Wait 500 ms\r\n\r\n03  \xe4\xff  bytes kept\r\n");
    // Starts with a stale line to show that reading replaces the lines and does not append to
    // them.
    Lines back = {"old"};
    ASSERT_FALSE(readProgramFile(path, back));
    EXPECT_EQ(back, lines);

    // No lines make a file of zero bytes, not one with a lone line end, which would read back as
    // one empty line.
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
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the system's own wording open.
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

// Replacing goes through a temporary file and a rename; what the user set up around the old
// file survives it.
TEST(ProgramFile, ReplacingKeepsPermissionsAndLinks)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string real = folder + "/real.qeb";
    const std::string link = folder + "/link.qeb";
    writeBytes(QString::fromStdString(real), "old\r\n");
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    // The link's target is relative, so it has to be resolved from the link's folder, not from the
    // working directory.
    ASSERT_EQ(::symlink("real.qeb", link.c_str()), 0);

    ASSERT_FALSE(writeTextFile(link, {"new"}));
    struct stat info;
    // lstat looks at the link itself, while stat further down follows a path to the file behind
    // it.
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    // The mask strips the file type and leaves the permission bits, including setuid, setgid and
    // sticky.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(readBytes(QString::fromStdString(real)), "new\r\n");
    // Hidden and System are needed for the listing to show a temporary file left behind, as such
    // names start with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
              (QStringList{"link.qeb", "real.qeb"}));
}

// Special files are refused by default and written into (never replaced) on request.
TEST(ProgramFile, SpecialTargetsAreWrittenIntoOrRefused)
{
    QTemporaryDir dir;
    const std::string fifo = dir.path().toStdString() + "/fifo.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // An ordinary open of a FIFO for writing blocks until a reader appears, and there is none
    // here, so the refusal has to come without such an open.
    EXPECT_EQ(writeTextFile(fifo, {"x"}),
              "Cannot create file \"" + fifo + "\". Not a regular file");
    EXPECT_FALSE(writeTextFile("/dev/null", {"x"}, SpecialTarget::WriteInto));
    struct stat info;
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    // Still a character device: the text went into it, and no regular file was renamed over it.
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST(ProgramFile, ReadingRefusesMoreThan16MiB)
{
    Lines lines;
    QTemporaryDir dir;
    const QString path = dir.filePath("long.qeb");
    // The limit is inclusive: exactly kMaxReadBytes bytes are read, here as one line without an
    // end, and one byte more is refused.
    writeBytes(path, std::string(kMaxReadBytes, 'a'));
    ASSERT_FALSE(readProgramFile(path.toStdString(), lines));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), kMaxReadBytes);

    writeBytes(path, std::string(kMaxReadBytes + 1, 'a'));
    lines = {"kept"};
    EXPECT_EQ(readProgramFile(path.toStdString(), lines),
              "Cannot open file \"" + path.toStdString() + "\". The file is larger than 16 MiB");
    EXPECT_EQ(lines, Lines{"kept"});
}

// A name that leads to anything but a regular file is refused at once, before a byte is read
// and without waiting for a writer that never comes.
TEST(ProgramFile, ReadsOnlyRegularFiles)
{
    for (const test::NonRegular kind : test::kNonRegularKinds) {
        const test::NonRegularFile name(kind);
        Lines lines = {"kept"};
        EXPECT_EQ(readProgramFile(name.path, lines),
                  "Cannot open file \"" + name.path + "\". " + name.cause)
            << test::nonRegularText(kind);
        EXPECT_EQ(lines, Lines{"kept"});
        // The separate check has to agree with the reader about the same name.
        EXPECT_FALSE(isRegularFile(name.path)) << test::nonRegularText(kind);
    }
}

// A save that was killed left its temporary file; the next save of the same target removes it,
// and only it: not a save in progress, not another target's, not what only looks alike.
TEST(ProgramFile, ASaveRemovesTheStaleTemporaryFilesOfItsTarget)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    const auto make = [&](const std::string &name, bool stale) {
        const std::string path = folder + name;
        writeBytes(QString::fromStdString(path), "half a save");
        if (stale) {
            // Access and modification time both go back to twice the stale age, well clear of the
            // threshold; files made without the flag keep the current time.
            const struct timespec old[2] = {{std::time(nullptr) - 2 * kStaleTemporarySeconds, 0},
                                            {std::time(nullptr) - 2 * kStaleTemporarySeconds, 0}};
            ::utimensat(AT_FDCWD, path.c_str(), old, AT_SYMLINK_NOFOLLOW);
        }
    };
    // The only one to go: a dot, the target's name, ".qeb-tmp-" and six lower-case letters or
    // digits, and old enough. Each file below misses one of these, for example by a seventh
    // character, by capitals or by its recent time.
    make(".prog.qeb.qeb-tmp-k1ll3d", true);
    make(".prog.qeb.qeb-tmp-busy00", false);
    make(".other.qeb.qeb-tmp-k1ll3d", true);
    make(".prog.qeb.qeb-tmp-k1ll3d7", true);
    make(".prog.qeb.qeb-tmp-K1LL3D", true);
    make("prog.qeb.qeb-tmp-k1ll3d", true);
    make(".prog.qeb.k1ll3d", true);
    make(".prog.qeb.backup", true);
    ASSERT_EQ(::mkdir((folder + ".prog.qeb.qeb-tmp-fold3r").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("elsewhere", (folder + ".prog.qeb.qeb-tmp-l1nk00").c_str()), 0);

    ASSERT_FALSE(writeTextFile(folder + "prog.qeb", {"new"}));
    // System makes the listing include the link, whose target does not exist.
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System |
                                                  QDir::Hidden | QDir::NoDotAndDotDot);
    // Sorting by character code puts capitals first, so K1LL3D comes before busy00 in the expected
    // text.
    left.sort();
    EXPECT_EQ(left.join(' ').toStdString(),
              ".other.qeb.qeb-tmp-k1ll3d .prog.qeb.backup .prog.qeb.k1ll3d "
              ".prog.qeb.qeb-tmp-K1LL3D .prog.qeb.qeb-tmp-busy00 .prog.qeb.qeb-tmp-fold3r "
              ".prog.qeb.qeb-tmp-k1ll3d7 .prog.qeb.qeb-tmp-l1nk00 prog.qeb "
              "prog.qeb.qeb-tmp-k1ll3d");
}

// Names are bytes: those that are not UTF-8 survive the trip through a QString.
TEST(FileNames, EveryByteSurvivesDecodingAndEncoding)
{
    const std::pair<const char *, bool> cases[] = {
        {"/home/u/prog.qeb", true},
        {"/home/\xc3\xa4/\xe2\x82\xac\xf0\x9f\x98\x80.qeb", true},
        {"x\xfcy.txt", false},
        {"\xc0\xaf overlong", false},
        {"\xed\xa0\x80 surrogate", false},
        {"cut \xe2\x82", false},
        {"\x80\xff\xfe", false},
    };
    for (const auto &[bytes, utf8] : cases) {
        const QString name = decodeFileName(bytes);
        EXPECT_EQ(encodeFileName(name), bytes) << bytes;
        EXPECT_EQ(isUtf8FileName(bytes), utf8) << bytes;
        if (utf8) {
            EXPECT_EQ(name, QString::fromUtf8(bytes)) << bytes;
        }
    }
    // A byte that is no UTF-8 becomes a lone surrogate, fc turning into U+DCFC. Valid UTF-8 never
    // decodes to one, so encoding can tell it apart and restore the byte.
    EXPECT_EQ(decodeFileName("x\xfcy"), QString::fromUtf16(u"x\xdcfcy"));
}

TEST(ProgramFile, SaveAsFinalName)
{
    // Only the extension of the last path part is replaced, so the dot in "my.dir" does not count.
    // Backslash and drive colon separate parts as well, a bare final dot is swallowed, and the
    // extension always comes out in lower case.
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
