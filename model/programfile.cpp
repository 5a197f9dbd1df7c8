#include "model/programfile.h"

#include "model/translated.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

namespace qeb {
namespace {

// Reads and writes go in pieces of this size.
constexpr std::size_t kPiece = 64 * 1024;

// A folder separator, or the colon after a drive letter.
bool isSeparator(const std::string &path, std::size_t i)
{
    return path[i] == '/' || path[i] == '\\' || (path[i] == ':' && i == 1);
}

std::string openFailure(const std::string &path, const std::string &cause)
{
    return translated("qeb::ProgramFile",
                      QT_TRANSLATE_NOOP("qeb::ProgramFile", "Cannot open file \"%1\". %2"),
                      {path, cause});
}

std::string createFailure(const std::string &path, const std::string &cause)
{
    return translated("qeb::ProgramFile",
                      QT_TRANSLATE_NOOP("qeb::ProgramFile", "Cannot create file \"%1\". %2"),
                      {path, cause});
}

std::string createFailure(const std::string &path, int error)
{
    return createFailure(path, std::string(std::strerror(error)));
}

// Closes a descriptor on every way out.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now; false when the close reports a failed write (as network file systems may).
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 || errno == EINTR;
    }

private:
    int m_fd;
};

bool writeAll(int fd, const std::string &data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, std::min(kPiece, data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool startsWithProc(const std::string &folder)
{
    char *real = ::realpath(folder.c_str(), nullptr);
    if (!real)
        return false;
    const bool proc = std::strncmp(real, "/proc/", 6) == 0;
    std::free(real);
    return proc;
}

// Whether path leads through a link of /proc (/dev/stdout, /dev/fd/N, /proc/self/fd/N): such
// a link stands for a descriptor that is already open, so it is written, never replaced.
bool leadsThroughProc(std::string path)
{
    for (int depth = 0; depth < 40; ++depth) {
        if (startsWithProc(folderOf(path)))
            return true;
        struct stat link;
        if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return false;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (length < 0)
            return false;
        const std::string next(target, static_cast<std::size_t>(length));
        path = next.front() == '/' ? next : folderOf(path) + "/" + next;
    }
    return false;
}

std::optional<std::string> writeInto(const std::string &path, const std::string &data)
{
    // Appending keeps what a shell redirection already put before us.
    Descriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
    if (!file.valid())
        return createFailure(path, errno);
    if (!writeAll(file.get(), data) || !file.close())
        return translated("qeb::ProgramFile", kStreamWriteError);
    return std::nullopt;
}

// A temporary file beside target that no one else has: .NAME.XXXXXX, created with the usual
// permissions (0666 less the umask).
int createTemporary(const std::string &target, std::string &temporary)
{
    static std::mt19937 random{std::random_device{}()};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const std::string folder = folderOf(target);
    const std::string name = target.substr(target.rfind('/') + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(6, ' ');
        for (char &c : suffix)
            c = kLetters[random() % (sizeof kLetters - 1)];
        temporary =
            (target.find('/') == std::string::npos ? "" : folder + "/") + "." + name + "." + suffix;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

std::optional<std::string> replace(const std::string &path, const std::string &target,
                                   const struct stat *old, const std::string &data)
{
    std::string temporary;
    Descriptor file(createTemporary(target, temporary));
    if (!file.valid())
        return createFailure(path, errno);
    if (old) {
        // The replacement keeps the old file's owner and permissions where it may.
        // Best effort: a plain user cannot give a file away, and then it becomes theirs.
        if (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) {
            [[maybe_unused]] const int given = ::fchown(file.get(), old->st_uid, old->st_gid);
        }
        ::fchmod(file.get(), old->st_mode & 07777);
    }
    if (!writeAll(file.get(), data) || ::fsync(file.get()) != 0 || !file.close()) {
        ::unlink(temporary.c_str());
        return translated("qeb::ProgramFile", kStreamWriteError);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return createFailure(path, error);
    }
    // The new name reaches the disk with the folder; a failure here no longer loses data.
    Descriptor folder(::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid())
        ::fsync(folder.get());
    return std::nullopt;
}

} // namespace

Lines splitLines(const std::string &bytes)
{
    Lines lines;
    const std::size_t end = std::min(bytes.find('\0'), bytes.size());
    // Whole lines are cut out at once: a file may be one line of many megabytes.
    std::size_t start = 0;
    while (start < end) {
        const std::size_t stop = std::min(bytes.find_first_of("\r\n", start), end);
        lines.push_back(bytes.substr(start, stop - start));
        if (stop == end)
            break;
        start = stop + 1;
        if (bytes[stop] == '\r' && start < end && bytes[start] == '\n')
            ++start;
    }
    return lines;
}

std::string joinLines(const Lines &lines)
{
    std::string text;
    for (const auto &line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::optional<std::string> readProgramFile(const std::string &path, Lines &lines)
{
    const std::string tooLarge =
        translated("qeb::ProgramFile",
                   QT_TRANSLATE_NOOP("qeb::ProgramFile", "The file is larger than 16 MiB"));
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info;
    if (!file.valid() || ::fstat(file.get(), &info) != 0)
        return openFailure(path, std::strerror(errno));
    if (S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > kMaxReadBytes)
        return openFailure(path, tooLarge);
    std::string text;
    std::string piece(kPiece, '\0');
    for (;;) {
        const ssize_t n = ::read(file.get(), piece.data(), piece.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return openFailure(path, std::strerror(errno));
        if (n == 0)
            break;
        const auto end = piece.begin() + n;
        const auto nul = std::find(piece.begin(), end, '\0');
        text.append(piece.begin(), nul);
        if (text.size() > kMaxReadBytes)
            return openFailure(path, tooLarge);
        if (nul != end)
            break;
    }
    lines = splitLines(text);
    return std::nullopt;
}

std::optional<std::string> writeTextFile(const std::string &path, const Lines &lines,
                                         SpecialTarget special)
{
    if (path.empty())
        return createFailure(path, ENOENT);
    const std::string data = joinLines(lines);
    struct stat old;
    if (::stat(path.c_str(), &old) != 0)
        return replace(path, path, nullptr, data);
    if (!S_ISREG(old.st_mode) || leadsThroughProc(path)) {
        if (special == SpecialTarget::Refuse)
            return createFailure(
                path, translated("qeb::ProgramFile",
                                 QT_TRANSLATE_NOOP("qeb::ProgramFile", "Not a regular file")));
        return writeInto(path, data);
    }
    // A link to a regular file stays a link: its target is replaced.
    char *real = ::realpath(path.c_str(), nullptr);
    const std::string target = real ? real : path;
    std::free(real);
    return replace(path, target, &old, data);
}

std::optional<std::string> writeTextTo(int descriptor, const Lines &lines)
{
    if (!writeAll(descriptor, joinLines(lines)))
        return translated("qeb::ProgramFile", kStreamWriteError);
    return std::nullopt;
}

bool isRegularFile(const std::string &path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool fileExists(const std::string &path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

std::string fileNamePart(const std::string &path)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (isSeparator(path, i))
            start = i + 1;
    }
    return path.substr(start);
}

std::string saveAsFinalName(const std::string &chosen)
{
    const std::size_t nameStart = chosen.size() - fileNamePart(chosen).size();
    const std::size_t dot = chosen.rfind('.');
    if (dot != std::string::npos && dot >= nameStart)
        return chosen.substr(0, dot) + kProgramExtension;
    return chosen + kProgramExtension;
}

} // namespace qeb
