#include "model/programfile.h"

#include "model/translated.h"

#ifdef Q_OS_WIN
#include <QString>

#include <io.h>
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <linux/magic.h>
#include <sys/vfs.h>
#endif
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

namespace qeb {
namespace {

// Reads and writes go in pieces of this size.
constexpr std::size_t kPiece = 64 * 1024;

// The random part of a temporary name: kTemporaryLetters, kTemporaryLength of them.
constexpr char kTemporaryLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTemporaryLength = 6;

// A folder separator, or the colon after a drive letter.
bool isSeparator(const std::string &path, std::size_t i)
{
    return path[i] == '/' || path[i] == '\\' || (path[i] == ':' && i == 1);
}

// Where the name part of a path starts.
std::size_t nameStart(const std::string &path)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (isSeparator(path, i))
            start = i + 1;
    }
    return start;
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

std::string notRegular()
{
    return translated("qeb::ProgramFile",
                      QT_TRANSLATE_NOOP("qeb::ProgramFile", "Not a regular file"));
}

std::string tooLarge()
{
    return translated("qeb::ProgramFile",
                      QT_TRANSLATE_NOOP("qeb::ProgramFile", "The file is larger than 16 MiB"));
}

std::string writeError()
{
    return translated("qeb::ProgramFile", kStreamWriteError);
}

// What one read gave: a count of bytes (0 at the end), or the cause of its failure.
struct ReadPiece
{
    std::size_t count;
    std::optional<std::string> failure;
};

// Reads pieces until the end, never holding more than the limit: a file that grows while it
// is read stops there all the same.
template <typename Read>
std::optional<std::string> readPieces(const std::string &path, std::string &bytes, Read read)
{
    std::string text;
    std::string piece(kPiece, '\0');
    for (;;) {
        const ReadPiece got = read(piece.data(), piece.size());
        if (got.failure)
            return openFailure(path, *got.failure);
        if (got.count == 0)
            break;
        text.append(piece.data(), got.count);
        if (text.size() > kMaxReadBytes)
            return openFailure(path, tooLarge());
    }
    bytes = std::move(text);
    return std::nullopt;
}

std::string randomSuffix()
{
    static std::mt19937 random{std::random_device{}()};
    std::string suffix(kTemporaryLength, ' ');
    for (char &c : suffix)
        c = kTemporaryLetters[random() % (sizeof kTemporaryLetters - 1)];
    return suffix;
}

// The temporary name a save of the file called name uses: .NAME.qeb-tmp-XXXXXX. The mark
// in the middle is the program's own, so no file of the user's is ever taken for one.
std::string temporaryName(const std::string &name, const std::string &suffix)
{
    return "." + name + ".qeb-tmp-" + suffix;
}

bool isTemporaryOf(const std::string &entry, const std::string &name)
{
    const std::string prefix = temporaryName(name, {});
    if (entry.size() != prefix.size() + kTemporaryLength || entry.compare(0, prefix.size(), prefix))
        return false;
    return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(),
                       [](char c) { return std::strchr(kTemporaryLetters, c) && c != '\0'; });
}

#ifdef Q_OS_WIN

// The folder part with its separator ("" for a bare name), so folder + name is the path.
std::string folderPrefix(const std::string &path)
{
    return path.substr(0, nameStart(path));
}

// Paths are UTF-8 here (encodeFileName); the system takes UTF-16.
std::wstring wide(const std::string &path)
{
    return QString::fromStdString(path).toStdWString();
}

std::string narrow(const std::wstring &path)
{
    return QString::fromStdWString(path).toStdString();
}

// The system's description of an error, without its closing full stop and line end.
std::string systemMessage(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
            FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString message = length ? QString::fromWCharArray(text, static_cast<qsizetype>(length))
                             : QStringLiteral("System error %1").arg(error);
    if (text)
        ::LocalFree(text);
    message = message.trimmed();
    if (message.endsWith(QLatin1Char('.')))
        message.chop(1);
    return message.toStdString();
}

std::string lastError()
{
    return systemMessage(::GetLastError());
}

// Closes a handle on every way out.
class Handle
{
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle()
    {
        if (valid())
            ::CloseHandle(m_handle);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    HANDLE get() const { return m_handle; }
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    bool close()
    {
        const HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        return ::CloseHandle(handle) != 0;
    }

private:
    HANDLE m_handle;
};

bool writeAll(HANDLE file, const std::string &data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        DWORD written = 0;
        const DWORD piece = static_cast<DWORD>(std::min(kPiece, data.size() - done));
        if (!::WriteFile(file, data.data() + done, piece, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

// An existing name opened only to ask what it is; it follows links, as reading does.
HANDLE openToQuery(const std::string &path)
{
    return ::CreateFileW(wide(path).c_str(), 0,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// A file on a disk, not a folder, a device (NUL, CON, COM1) or a pipe.
bool isDiskFile(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info;
    return ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::string> writeInto(const std::string &path, const std::string *data)
{
    Handle file(::CreateFileW(wide(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return createFailure(path, lastError());
    if (!data)
        return std::nullopt;
    if (!writeAll(file.get(), *data) || !file.close())
        return writeError();
    return std::nullopt;
}

void removeStaleTemporaries(const std::string &target)
{
    const std::string folder = folderPrefix(target);
    const std::string name = target.substr(folder.size());
    WIN32_FIND_DATAW found;
    const HANDLE search =
        ::FindFirstFileW(wide(folder + temporaryName(name, "??????")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME &t) {
        return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    // File times count 100 ns.
    const std::uint64_t stale = std::uint64_t{kStaleTemporarySeconds} * 10'000'000;
    do {
        const std::string entry = narrow(found.cFileName);
        const DWORD kinds = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                            FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_READONLY;
        if (isTemporaryOf(entry, name) && !(found.dwFileAttributes & kinds) &&
            ticks(now) - ticks(found.ftLastWriteTime) > stale)
            ::DeleteFileW(wide(folder + entry).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

HANDLE createTemporary(const std::string &target, std::string &temporary)
{
    const std::string folder = folderPrefix(target);
    const std::string name = target.substr(folder.size());
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + temporaryName(name, randomSuffix());
        const HANDLE file = ::CreateFileW(wide(temporary).c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

std::optional<std::string> replace(const std::string &path, const std::string &target,
                                   const std::string *data)
{
    removeStaleTemporaries(target);
    std::string temporary;
    Handle file(createTemporary(target, temporary));
    if (!file.valid())
        return createFailure(path, lastError());
    if (!data) {
        file.close();
        ::DeleteFileW(wide(temporary).c_str());
        return std::nullopt;
    }
    if (!writeAll(file.get(), *data) || !::FlushFileBuffers(file.get()) || !file.close()) {
        ::DeleteFileW(wide(temporary).c_str());
        return writeError();
    }
    // Write-through returns once the new name is on the disk.
    if (!::MoveFileExW(wide(temporary).c_str(), wide(target).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const std::string cause = lastError();
        ::DeleteFileW(wide(temporary).c_str());
        return createFailure(path, cause);
    }
    return std::nullopt;
}

// The file a link leads to, as the system names it after following every link.
std::string finalPath(HANDLE file, const std::string &path)
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(
            file, buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
        if (length == 0)
            return path;
        if (length < buffer.size()) {
            buffer.resize(length);
            return narrow(buffer);
        }
        buffer.resize(length);
    }
}

#else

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

// The folder part with its separator ("" for a bare name), so folder + name is the path. A
// backslash is part of a name here.
std::string folderPrefix(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Files the kernel makes up as they are read: they claim to be regular files of no (or any)
// size, and a read may wait for ever (/proc/kmsg) or never end.
#ifdef Q_OS_LINUX
bool isMadeUp(const struct statfs &fs)
{
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
        return true;
    default:
        return false;
    }
}
#endif

bool isMadeUp(int fd)
{
#ifdef Q_OS_LINUX
    struct statfs fs;
    return ::fstatfs(fd, &fs) == 0 && isMadeUp(fs);
#else
    Q_UNUSED(fd);
    return false;
#endif
}

bool isMadeUp(const std::string &path)
{
#ifdef Q_OS_LINUX
    struct statfs fs;
    return ::statfs(path.c_str(), &fs) == 0 && isMadeUp(fs);
#else
    Q_UNUSED(path);
    return false;
#endif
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

std::optional<std::string> writeInto(const std::string &path, const std::string *data)
{
    // Appending keeps what a shell redirection already put before us.
    Descriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
    if (!file.valid())
        return createFailure(path, errno);
    if (!data)
        return std::nullopt;
    if (!writeAll(file.get(), *data) || !file.close())
        return writeError();
    return std::nullopt;
}

// A save killed half way leaves its temporary file; the next save of the same target removes
// it. Only the user's own regular files that no save has written to for a while go: a save in
// progress elsewhere keeps its file.
void removeStaleTemporaries(const std::string &target)
{
    const std::string name = target.substr(folderPrefix(target).size());
    DIR *folder = ::opendir(folderOf(target).c_str());
    if (!folder)
        return;
    const std::time_t now = std::time(nullptr);
    while (const dirent *entry = ::readdir(folder)) {
        if (!isTemporaryOf(entry->d_name, name))
            continue;
        struct stat info;
        if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            now - info.st_mtime > kStaleTemporarySeconds)
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
}

// A temporary file beside target that no one else has: .NAME.qeb-tmp-XXXXXX, created with
// the usual permissions (0666 less the umask).
int createTemporary(const std::string &target, std::string &temporary)
{
    const std::string folder = folderPrefix(target);
    const std::string name = target.substr(folder.size());
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + temporaryName(name, randomSuffix());
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// A file with no name yet in target's folder: a save killed while writing it leaves nothing
// behind. -1 where the system or the file system has no such files (or refuses one for any
// other reason: the named temporary file then tells the user why).
int createUnnamed(const std::string &target)
{
#ifdef O_TMPFILE
    return ::open(folderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
    Q_UNUSED(target);
    return -1;
#endif
}

// Gives the unnamed file fd a temporary name beside target, just before it replaces target.
// Through /proc as any user may; without /proc only with the right to link any file.
bool nameUnnamed(int fd, const std::string &target, std::string &temporary)
{
#ifdef Q_OS_LINUX
    const std::string folder = folderPrefix(target);
    const std::string name = target.substr(folder.size());
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + temporaryName(name, randomSuffix());
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno == EEXIST)
            continue;
        if (::linkat(fd, "", AT_FDCWD, temporary.c_str(), AT_EMPTY_PATH) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
#else
    Q_UNUSED(fd);
    Q_UNUSED(target);
    Q_UNUSED(temporary);
#endif
    return false;
}

// Gives the file the old one's owner and permissions where it may, writes data and syncs it.
bool fill(int fd, const struct stat *old, const std::string &data)
{
    if (old) {
        // Best effort: a plain user cannot give a file away, and then it becomes theirs.
        if (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) {
            [[maybe_unused]] const int given = ::fchown(fd, old->st_uid, old->st_gid);
        }
        ::fchmod(fd, old->st_mode & 07777);
    }
    return writeAll(fd, data) && ::fsync(fd) == 0;
}

// Writes data into a named temporary file beside target; the failure message, if any.
std::optional<std::string> writeNamed(const std::string &path, const std::string &target,
                                      const struct stat *old, const std::string &data,
                                      std::string &temporary)
{
    Descriptor file(createTemporary(target, temporary));
    if (!file.valid())
        return createFailure(path, errno);
    if (!fill(file.get(), old, data) || !file.close()) {
        ::unlink(temporary.c_str());
        return writeError();
    }
    return std::nullopt;
}

// Writes data into an unnamed file and names it temporary. False when that cannot be done
// here (no such files, no way to name one): the named way is taken then. A write that fails is
// final (error set): it would fail the same way in a named file.
bool writeUnnamed(const std::string &target, const struct stat *old, const std::string &data,
                  std::string &temporary, std::optional<std::string> &error)
{
    Descriptor file(createUnnamed(target));
    if (!file.valid())
        return false;
    if (!fill(file.get(), old, data)) {
        error = writeError();
        return true;
    }
    if (!nameUnnamed(file.get(), target, temporary))
        return false;
    if (!file.close()) {
        ::unlink(temporary.c_str());
        error = writeError();
    }
    return true;
}

std::optional<std::string> replace(const std::string &path, const std::string &target,
                                   const struct stat *old, const std::string *data)
{
    removeStaleTemporaries(target);
    std::string temporary;
    if (!data) {
        // A trial: what a write makes first, made and removed again (an unnamed file vanishes
        // as it is closed).
        if (Descriptor(createUnnamed(target)).valid())
            return std::nullopt;
        Descriptor file(createTemporary(target, temporary));
        if (!file.valid())
            return createFailure(path, errno);
        ::unlink(temporary.c_str());
        return std::nullopt;
    }
    std::optional<std::string> error;
    if (!writeUnnamed(target, old, *data, temporary, error))
        error = writeNamed(path, target, old, *data, temporary);
    if (error)
        return error;
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int cause = errno;
        ::unlink(temporary.c_str());
        return createFailure(path, cause);
    }
    // The new name reaches the disk with the folder; a failure here no longer loses data.
    Descriptor folder(::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid())
        ::fsync(folder.get());
    return std::nullopt;
}

#endif

std::optional<std::string> writeSpecial(const std::string &path, const std::string *data,
                                        SpecialTarget special)
{
    if (special == SpecialTarget::Refuse)
        return createFailure(path, notRegular());
    return writeInto(path, data);
}

// The platform's writer of data to path, after the checks every platform shares. Without
// data it only makes and removes again what a write would make first (the temporary file, or
// the opening of a special target), so it fails where a write would fail before its first byte.
std::optional<std::string> writeText(const std::string &path, const std::string *data,
                                     SpecialTarget special);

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

std::optional<std::string> writeTextFile(const std::string &path, const Lines &lines,
                                         SpecialTarget special)
{
    return writeFileBytes(path, joinLines(lines), special);
}

std::optional<std::string> writeFileBytes(const std::string &path, const std::string &bytes,
                                          SpecialTarget special)
{
    if (path.empty())
        return createFailure(path, ENOENT);
    return writeText(path, &bytes, special);
}

std::optional<std::string> writeTargetProblem(const std::string &path, SpecialTarget special)
{
    if (path.empty())
        return createFailure(path, ENOENT);
    return writeText(path, nullptr, special);
}

std::optional<std::string> readProgramFile(const std::string &path, Lines &lines)
{
    std::string bytes;
    if (auto error = readRegularFile(path, bytes))
        return error;
    lines = splitLines(bytes);
    return std::nullopt;
}

#ifdef Q_OS_WIN

std::optional<std::string> readRegularFile(const std::string &path, std::string &bytes)
{
    // Asked first, so a device is never opened for reading (COM1 would raise its lines).
    const DWORD attributes = ::GetFileAttributesW(wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return openFailure(path, lastError());
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        return openFailure(path, notRegular());
    Handle file(::CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid())
        return openFailure(path, lastError());
    if (!isDiskFile(file.get()))
        return openFailure(path, notRegular());
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file.get(), &size))
        return openFailure(path, lastError());
    if (static_cast<std::uint64_t>(size.QuadPart) > kMaxReadBytes)
        return openFailure(path, tooLarge());
    return readPieces(path, bytes, [&file](char *piece, std::size_t size) -> ReadPiece {
        DWORD n = 0;
        if (!::ReadFile(file.get(), piece, static_cast<DWORD>(size), &n, nullptr))
            return {0, lastError()};
        return {n, std::nullopt};
    });
}

namespace {

std::optional<std::string> writeText(const std::string &path, const std::string *data,
                                     SpecialTarget special)
{
    Handle old(openToQuery(path));
    if (!old.valid())
        return replace(path, path, data);
    if (!isDiskFile(old.get()))
        return writeSpecial(path, data, special);
    if (::GetFileAttributesW(wide(path).c_str()) & FILE_ATTRIBUTE_READONLY)
        return createFailure(path, EACCES);
    // A link to a regular file stays a link: its target is replaced.
    return replace(path, finalPath(old.get(), path), data);
}

} // namespace

std::optional<std::string> writeTextTo(int descriptor, const Lines &lines)
{
    const std::string data = joinLines(lines);
    std::size_t done = 0;
    while (done < data.size()) {
        const unsigned piece = static_cast<unsigned>(std::min(kPiece, data.size() - done));
        const int n = ::_write(descriptor, data.data() + done, piece);
        if (n <= 0)
            return writeError();
        done += static_cast<std::size_t>(n);
    }
    return std::nullopt;
}

std::optional<std::uintmax_t> regularFileSize(const std::string &path)
{
    WIN32_FILE_ATTRIBUTE_DATA info;
    if (!::GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        return std::nullopt;
    return (static_cast<std::uintmax_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

bool fileExists(const std::string &path)
{
    return ::GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

#else

std::optional<std::string> readRegularFile(const std::string &path, std::string &bytes)
{
    // Asked first, so a device is never opened (opening a serial line raises its lines).
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return openFailure(path, std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return openFailure(path, notRegular());
    // The name may have changed into anything since: the opening must not wait for a writer.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid() || ::fstat(file.get(), &info) != 0)
        return openFailure(path, std::strerror(errno));
    if (!S_ISREG(info.st_mode) || isMadeUp(file.get()))
        return openFailure(path, notRegular());
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxReadBytes)
        return openFailure(path, tooLarge());
    return readPieces(path, bytes, [&file](char *piece, std::size_t size) -> ReadPiece {
        for (;;) {
            const ssize_t n = ::read(file.get(), piece, size);
            if (n >= 0)
                return {static_cast<std::size_t>(n), std::nullopt};
            if (errno != EINTR)
                return {0, std::string(std::strerror(errno))};
        }
    });
}

namespace {

std::optional<std::string> writeText(const std::string &path, const std::string *data,
                                     SpecialTarget special)
{
    struct stat old;
    if (::stat(path.c_str(), &old) != 0)
        return replace(path, path, nullptr, data);
    if (!S_ISREG(old.st_mode) || leadsThroughProc(path))
        return writeSpecial(path, data, special);
    // The folder would let a read-only file be replaced; the user who protected it would not.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
        return createFailure(path, EACCES);
    // A link to a regular file stays a link: its target is replaced.
    char *real = ::realpath(path.c_str(), nullptr);
    const std::string target = real ? real : path;
    std::free(real);
    return replace(path, target, &old, data);
}

} // namespace

std::optional<std::string> writeTextTo(int descriptor, const Lines &lines)
{
    if (!writeAll(descriptor, joinLines(lines)))
        return writeError();
    return std::nullopt;
}

std::optional<std::uintmax_t> regularFileSize(const std::string &path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || isMadeUp(path))
        return std::nullopt;
    return static_cast<std::uintmax_t>(info.st_size);
}

bool fileExists(const std::string &path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

#endif

bool isRegularFile(const std::string &path)
{
    return regularFileSize(path).has_value();
}

std::string fileNamePart(const std::string &path)
{
    return path.substr(nameStart(path));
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
