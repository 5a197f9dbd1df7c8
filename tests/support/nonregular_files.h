#pragma once

// Names that do not lead to a regular file, as a user may hand them to any reader of the
// program: a FIFO nobody writes to (a blocking open waits for ever), a device node (/dev/zero
// never ends), a folder, a file the kernel makes up (/proc) and a link that leads nowhere. Each
// is called like a program file, x.qeb, so no check of the name's extension stops it first.

#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace qeb::test {

enum class NonRegular { Fifo, DeviceNode, Folder, ProcFile, DanglingLink };

inline const NonRegular kNonRegularKinds[] = {NonRegular::Fifo, NonRegular::DeviceNode,
                                            NonRegular::Folder, NonRegular::ProcFile,
                                            NonRegular::DanglingLink};

inline const char *nonRegularText(NonRegular kind)
{
    switch (kind) {
    case NonRegular::Fifo:
        return "Fifo";
    case NonRegular::DeviceNode:
        return "DeviceNode";
    case NonRegular::Folder:
        return "Folder";
    case NonRegular::ProcFile:
        return "ProcFile";
    case NonRegular::DanglingLink:
        return "DanglingLink";
    }
    return "";
}

// One such name in a temporary folder of its own, and the cause the open message gives.
class NonRegularFile
{
public:
    explicit NonRegularFile(NonRegular kind, const std::string &name = "x.qeb")
    {
        path = m_dir.path().toStdString() + "/" + name;
        int made = 0;
        switch (kind) {
        case NonRegular::Fifo:
            made = ::mkfifo(path.c_str(), 0666);
            break;
        // Reached through a link, as any user can make one; the reader sees the node.
        case NonRegular::DeviceNode:
            made = ::symlink("/dev/zero", path.c_str());
            break;
        case NonRegular::Folder:
            made = ::mkdir(path.c_str(), 0777);
            break;
        case NonRegular::ProcFile:
            made = ::symlink("/proc/self/status", path.c_str());
            break;
        case NonRegular::DanglingLink:
            made = ::symlink("gone.qeb", path.c_str());
            break;
        }
        if (made != 0)
            ADD_FAILURE() << "cannot make " << path << ": " << std::strerror(errno);
        cause = kind == NonRegular::DanglingLink ? std::strerror(ENOENT) : "Not a regular file";
        // Others may reach it, for runs as another user.
        ::chmod(m_dir.path().toLocal8Bit().constData(), 0755);
    }

    // "Cannot open file "PATH". CAUSE" with the full stop every shown message gets.
    std::string message() const { return "Cannot open file \"" + path + "\". " + cause + "."; }

    std::string path;
    std::string cause;

private:
    QTemporaryDir m_dir;
};

} // namespace qeb::test
