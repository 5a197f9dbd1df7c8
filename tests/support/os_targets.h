#pragma once

// Write targets that the operating system itself makes fail or treats specially: a file size
// limit, a full file system, a FIFO, a device node, a name that is not UTF-8, a folder of the
// user's files named like a save's temporary files, and a file system that has no unnamed
// files. Every writer's test runs the same table against them, as root or not (rows that need
// root skip themselves).

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qeb::test {

inline std::string readFileBytes(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<missing>";
    std::string bytes;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return bytes;
}

inline bool writeFileBytes(const std::string &path, const std::string &bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return ::close(fd) == 0 && ok;
}

// The names in a folder, as bytes, hidden ones included.
inline std::vector<std::string> folderNames(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *dir = ::opendir(folder.c_str())) {
        while (const dirent *entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Removes the files of a folder by their bytes: QTemporaryDir cannot remove a name that is
// not UTF-8.
inline void removeFolderFiles(const std::string &folder)
{
    for (const std::string &name : folderNames(folder))
        ::unlink((folder + "/" + name).c_str());
}

// Lowers this process's file size limit (the soft one, so it can be raised again) for its
// lifetime, with SIGXFSZ ignored so a write beyond it fails with EFBIG instead of killing us.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        ::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
    sighandler_t m_oldHandler;
};

// Reads a FIFO on a thread of its own, so a writer that opens it does not block; a writer
// that never comes is released when the reader is stopped.
class FifoReader
{
public:
    explicit FifoReader(std::string path) : m_path(std::move(path))
    {
        m_thread = std::thread([this] { m_bytes = readFileBytes(m_path); });
    }
    ~FifoReader() { stop(); }
    FifoReader(const FifoReader &) = delete;
    FifoReader &operator=(const FifoReader &) = delete;

    // What was read, once the writer closed the FIFO (or nobody wrote).
    const std::string &stop()
    {
        if (m_thread.joinable()) {
            // Opens the writing end when the reader still waits for a writer: it then reads
            // nothing and ends. Fails harmlessly (ENXIO) once the reader is gone.
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            m_thread.join();
        }
        return m_bytes;
    }

private:
    std::string m_path;
    std::string m_bytes;
    std::thread m_thread;
};

// The cases every writer is tried against.
enum class OsTarget {
    SizeLimit,
    FullDisk,
    Fifo,
    DeviceNode,
    NonUtf8Name,
    LookAlikes,
    NoUnnamedFiles
};

inline const char *targetName(OsTarget target)
{
    switch (target) {
    case OsTarget::SizeLimit:
        return "SizeLimit";
    case OsTarget::FullDisk:
        return "FullDisk";
    case OsTarget::Fifo:
        return "Fifo";
    case OsTarget::DeviceNode:
        return "DeviceNode";
    case OsTarget::NonUtf8Name:
        return "NonUtf8Name";
    case OsTarget::LookAlikes:
        return "LookAlikes";
    case OsTarget::NoUnnamedFiles:
        return "NoUnnamedFiles";
    }
    return "";
}

// Names a table case after its target.
inline std::string targetCaseName(const ::testing::TestParamInfo<OsTarget> &test)
{
    return targetName(test.param);
}

inline const OsTarget kAllTargets[] = {
    OsTarget::SizeLimit,   OsTarget::FullDisk,   OsTarget::Fifo,          OsTarget::DeviceNode,
    OsTarget::NonUtf8Name, OsTarget::LookAlikes, OsTarget::NoUnnamedFiles};

// A temporary folder holding one write target of a kind, with what it held before:
// - SizeLimit: a regular file with old content; the writer runs under sizeLimit bytes.
// - FullDisk: a regular file with old content on a small tmpfs filled to the last byte.
// - Fifo, DeviceNode: a FIFO, or a character device like /dev/null made with mknod.
// - NonUtf8Name: a regular file with old content whose name has the byte 0xfc.
// - LookAlikes: a regular file with old content among the user's files named like (but not
//   made as) temporary files of a save, untouched for two minutes: every one must survive.
// - NoUnnamedFiles: a regular file with old content on a file system that refuses unnamed
//   files (O_TMPFILE), a bindfs mount: the writer takes the named way.
// name is the target's file name (for NonUtf8Name, 0xfc is put before its extension).
class OsTargetFolder
{
public:
    static constexpr rlim_t kSizeLimit = 10;

    OsTargetFolder(OsTarget kind, const std::string &name, const std::string &oldContent)
        : m_kind(kind), m_old(oldContent)
    {
        folder = m_dir.path().toStdString();
        std::string fileName = name;
        if (kind == OsTarget::NonUtf8Name)
            fileName.insert(fileName.rfind('.'), "\xfc");
        if (kind == OsTarget::FullDisk && !mountSmallTmpfs())
            return;
        if (kind == OsTarget::NoUnnamedFiles && !mountBindfs())
            return;
        path = folder + "/" + fileName;
        switch (kind) {
        case OsTarget::Fifo:
            if (::mkfifo(path.c_str(), 0644) != 0)
                m_skip = std::string("mkfifo: ") + std::strerror(errno);
            break;
        case OsTarget::DeviceNode:
            if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                m_skip = std::string("mknod needs root here: ") + std::strerror(errno);
            break;
        default:
            if (!writeFileBytes(path, m_old))
                m_skip = "cannot write the old content";
            if (kind == OsTarget::FullDisk)
                fillUp();
            if (kind == OsTarget::LookAlikes)
                addLookAlikes(fileName);
        }
        m_stat = statOf(path);
        m_namesBefore = folderNames(folder);
    }
    ~OsTargetFolder()
    {
        removeFolderFiles(folder);
        if (m_mounted)
            ::umount2(folder.c_str(), MNT_DETACH);
        if (m_source)
            removeFolderFiles(m_source->path().toStdString());
    }
    OsTargetFolder(const OsTargetFolder &) = delete;
    OsTargetFolder &operator=(const OsTargetFolder &) = delete;

    // Why this row cannot run here, if it cannot.
    const std::optional<std::string> &skipReason() const { return m_skip; }

    bool isNode() const { return m_kind == OsTarget::Fifo || m_kind == OsTarget::DeviceNode; }
    // Whether a correct writer fails on this target (the rest are written).
    bool writeFails() const
    {
        return m_kind == OsTarget::SizeLimit || m_kind == OsTarget::FullDisk;
    }
    std::optional<rlim_t> sizeLimit() const
    {
        return m_kind == OsTarget::SizeLimit ? std::optional<rlim_t>(kSizeLimit) : std::nullopt;
    }

    // The error box a window's writer shows for this target (name as the dialog gave it):
    // none when the file is written, the write message when the system fails it, and the
    // create message for a FIFO or device, which a window never writes into.
    QStringList expectedMessages(const QString &name) const
    {
        if (writeFails())
            return {QStringLiteral("Stream write error.")};
        if (isNode())
            return {"Cannot create file \"" + name + "\". Not a regular file."};
        return {};
    }

    // The target is what it was: the same bytes, or the same kind of node.
    bool unchanged() const
    {
        const auto now = statOf(path);
        if (!now || !m_stat || (now->st_mode & S_IFMT) != (m_stat->st_mode & S_IFMT) ||
            now->st_rdev != m_stat->st_rdev)
            return false;
        return isNode() || readFileBytes(path) == m_old;
    }
    // No file came or went beside the target (a temporary file left behind, another name).
    bool sameNames() const { return folderNames(folder) == m_namesBefore; }

    std::string folder;
    std::string path;

private:
    static std::optional<struct stat> statOf(const std::string &path)
    {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0)
            return std::nullopt;
        return info;
    }

    bool mountSmallTmpfs()
    {
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
            m_skip = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
            return false;
        }
        m_mounted = true;
        return true;
    }

    // A FUSE file system passing the folder's files through: FUSE has no unnamed files.
    bool mountBindfs()
    {
        m_source.emplace();
        const std::string command =
            "bindfs '" + m_source->path().toStdString() + "' '" + folder + "' 2>&1";
        if (std::system(command.c_str()) != 0) {
            m_skip = "cannot mount with bindfs here (needs bindfs and /dev/fuse)";
            return false;
        }
        m_mounted = true;
        const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            m_skip = "this bindfs has unnamed files";
            return false;
        }
        return true;
    }

    // Files a user may well keep beside name, all two minutes old: backups and drafts named
    // like a temporary file of ours without our mark, our mark with the wrong length or
    // letters, the mark of another file, and (as root) our very name made by someone else.
    void addLookAlikes(const std::string &name)
    {
        const std::string stem = folder + "/." + name;
        std::vector<std::string> files = {
            stem + ".backup",          stem + ".draft1",
            stem + ".2024ok",          stem + ".qeb-tmp-abc12",
            stem + ".qeb-tmp-abc1234", stem + ".qeb-tmp-ABC123",
            stem + "qeb-tmp-abc123",   folder + "/.other.qeb-tmp-abc123"};
        const std::string foreign = stem + ".qeb-tmp-f0r31g";
        if (::geteuid() == 0)
            files.push_back(foreign);
        const struct timespec old[2] = {{std::time(nullptr) - 120, 0},
                                        {std::time(nullptr) - 120, 0}};
        for (const std::string &file : files) {
            if (!writeFileBytes(file, "the user's own\n"))
                m_skip = "cannot write " + file;
            ::utimensat(AT_FDCWD, file.c_str(), old, 0);
        }
        if (::geteuid() == 0 && ::chown(foreign.c_str(), 65534, 65534) != 0)
            m_skip = "cannot give a file away";
        ::utimensat(AT_FDCWD, foreign.c_str(), old, 0);
    }

    // Fills the file system to the last block.
    void fillUp()
    {
        const std::string filler = folder + "/filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        const std::string block(4096, 'f');
        while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
        }
        while (fd >= 0 && ::write(fd, block.data(), 1) > 0) {
        }
        if (fd >= 0)
            ::close(fd);
    }

    QTemporaryDir m_dir;
    std::optional<QTemporaryDir> m_source; // what a bindfs mount shows
    OsTarget m_kind;
    std::string m_old;
    std::optional<std::string> m_skip;
    bool m_mounted = false;
    std::optional<struct stat> m_stat;
    std::vector<std::string> m_namesBefore;
};

// A process run with byte arguments (not limited to UTF-8), an optional file size limit and
// its output collected.
struct ProcessResult
{
    int status = -1; // exit status, or 128 + signal
    std::string out;
    std::string err;
};

inline ProcessResult runProcess(const std::vector<std::string> &argv,
                                std::optional<rlim_t> sizeLimit = std::nullopt)
{
    int outPipe[2];
    int errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(outPipe[1], STDOUT_FILENO);
        ::dup2(errPipe[1], STDERR_FILENO);
        // The tool is trusted to cope with the limit itself: SIGXFSZ keeps its default here.
        ::signal(SIGXFSZ, SIG_DFL);
        if (sizeLimit) {
            rlimit limit;
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = *sizeLimit;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char *> args;
        for (const std::string &arg : argv)
            args.push_back(const_cast<char *>(arg.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    ProcessResult result;
    // Both pipes are drained together so neither fills up and stalls the child.
    std::thread errReader([&] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(errPipe[0], buffer, sizeof buffer)) > 0;)
            result.err.append(buffer, static_cast<std::size_t>(n));
    });
    char buffer[4096];
    for (ssize_t n; (n = ::read(outPipe[0], buffer, sizeof buffer)) > 0;)
        result.out.append(buffer, static_cast<std::size_t>(n));
    errReader.join();
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

} // namespace qeb::test
