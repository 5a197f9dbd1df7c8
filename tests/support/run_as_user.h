#pragma once

// Runs a built program as another user, to see what an unprivileged user is told. The build
// folder may lie where that user cannot enter (a clone in /root, a home folder of mode 700), so
// the program is copied into a folder of the run's own that the user may enter and execute;
// what it is given to read must lie where the user may reach it, and a path that the user
// cannot reach fails the test with its name instead of an empty run.

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace qeb::test {

constexpr uid_t kNobodyUid = 65534;
constexpr gid_t kNobodyGid = 65534;

struct UserRun
{
    int status = -1;
    std::string out;
    std::string err;
};

// The first folder on the way to `path` (itself included when it is a folder) that others may
// not pass through, or an empty string when every one lets them.
inline QString firstClosedFolder(const QString &path)
{
    QString folder = QFileInfo(path).isDir() ? QFileInfo(path).absoluteFilePath()
                                             : QFileInfo(path).absolutePath();
    QString closed;
    for (;;) {
        struct stat info
        {
        };
        if (::stat(QFile::encodeName(folder).constData(), &info) != 0 ||
            (info.st_mode & S_IXOTH) == 0)
            closed = folder;
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    return closed;
}

// A private copy of an executable in a folder that any user may enter and run from. Made
// once per program and process, and removed when the test program ends.
inline QString reachableCopy(const QString &program)
{
    static QTemporaryDir stage(QDir::tempPath() + QStringLiteral("/qeb-as-user-XXXXXX"));
    if (!stage.isValid())
        return {};
    const QString copy = stage.filePath(QFileInfo(program).fileName());
    if (!QFileInfo::exists(copy)) {
        if (!QFile::copy(program, copy))
            return {};
        ::chmod(QFile::encodeName(copy).constData(), 0755);
    }
    ::chmod(QFile::encodeName(stage.path()).constData(), 0755);
    return copy;
}

// Runs `program` with `args` as `uid`/`gid` (with no supplementary groups) when this process is
// root; otherwise as this process's own user, which is unprivileged already. The working
// folder is the copy's folder, so a relative path is not resolved inside the build tree.
inline UserRun runAsUser(const QString &program, const QStringList &args,
                         const QProcessEnvironment &env, uid_t uid = kNobodyUid,
                         gid_t gid = kNobodyGid, int timeoutMs = 30000)
{
    // A path the user cannot reach would read as a wrong answer of the program's; name the
    // closed folder instead.
    const auto reachable = [uid](const QString &path, const char *remedy) {
        const QString closed = firstClosedFolder(path);
        if (closed.isEmpty())
            return true;
        ADD_FAILURE() << "user " << uid << " cannot reach " << path.toStdString()
                      << ": the folder " << closed.toStdString() << " is closed to others ("
                      << remedy << ")";
        return false;
    };
    QString executable = program;
    if (::geteuid() == 0) {
        executable = reachableCopy(program);
        if (executable.isEmpty()) {
            ADD_FAILURE() << "cannot copy " << program.toStdString()
                          << " to a folder others may enter";
            return {};
        }
        if (!reachable(executable, "set TMPDIR to an open folder"))
            return {};
        for (const QString &arg : args) {
            if (QFileInfo(arg).isAbsolute() && QFileInfo::exists(arg) &&
                !reachable(arg, "copy it into an open folder"))
                return {};
        }
    }

    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QFileInfo(executable).absolutePath());
    if (::geteuid() == 0) {
        process.setChildProcessModifier([uid, gid] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(127);
        });
    }
    process.start(executable, args);
    if (!process.waitForStarted(timeoutMs)) {
        ADD_FAILURE() << "cannot start " << executable.toStdString() << ": "
                      << process.errorString().toStdString();
        return {};
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << executable.toStdString() << " did not finish within " << timeoutMs
                      << " ms";
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

} // namespace qeb::test
