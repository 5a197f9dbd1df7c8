/*
 * Finds out who may open a serial device and words the advice for a user who may not. deviceAccess
 * takes a snapshot of the device's mode, owner and group and of the process's own user and groups;
 * accessHolder and permissionDeniedText work from that snapshot alone and do not ask the system
 * again. The advice depends on groupMay: either the user joins the device's group, or a udev rule
 * first gives the device to the usual serial group. On systems other than Unix the snapshot keeps
 * its default values.
 */
#include "link/deviceaccess.h"

#include <QCoreApplication>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>
#endif

namespace qeb {

namespace {

// The texts keep the context of the port's own messages, where they were first translated.
QString text(const char *english)
{
    // Callers mark their literals with QT_TRANSLATE_NOOP under this same context; with another one
    // the lookup would fail and the English text would appear.
    return QCoreApplication::translate("qeb::SerialPortLines", english);
}

constexpr const char *kRootName = "root";
// Where the suggested rule goes; a name of its own so it never overwrites the system's rules.
constexpr const char *kRuleFile = "/etc/udev/rules.d/70-qeb-serial.rules";

#ifdef Q_OS_UNIX
std::vector<char> entryBuffer(int which)
{
    // sysconf gives -1 where the system names no size, and 16384 bytes are used then.
    const long size = sysconf(which);
    return std::vector<char>(size > 0 ? static_cast<std::size_t>(size) : 16384);
}

QString groupName(gid_t gid)
{
    std::vector<char> buffer = entryBuffer(_SC_GETGR_R_SIZE_MAX);
    group entry{};
    group *found = nullptr;
    // An unknown group is not an error: the call returns 0 and leaves found null, so both are
    // checked.
    if (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    // gr_name points into buffer, so the name is copied into a QString before the buffer goes.
    return QString::fromLocal8Bit(found->gr_name);
}

QString userName(uid_t uid)
{
    std::vector<char> buffer = entryBuffer(_SC_GETPW_R_SIZE_MAX);
    passwd entry{};
    passwd *found = nullptr;
    // Unlike groupName, this never returns an empty name: a user without an entry is shown by
    // number.
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return QString::number(uid);
    return QString::fromLocal8Bit(found->pw_name);
}

// Whether this process holds the group now (as the kernel checks it, not /etc/group).
bool holdsGroup(const char *name)
{
    std::vector<char> buffer = entryBuffer(_SC_GETGR_R_SIZE_MAX);
    group entry{};
    group *found = nullptr;
    if (getgrnam_r(name, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return false;
    // Checked on its own because getgroups need not list the effective group.
    if (getegid() == found->gr_gid)
        return true;
    // A size of 0 only asks for the number of groups; the second call fetches them.
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    // The count may have changed between the calls, so only the first got entries are searched; a
    // failed call gives -1 and counts as not holding the group.
    const int got = getgroups(count, groups.data());
    return got > 0 &&
           std::find(groups.begin(), groups.begin() + got, found->gr_gid) != groups.begin() + got;
}
#endif

// "sudo usermod -aG dialout alice (log in again after being added)"
QString joinGroupCommand(const QString &group, const DeviceAccess &access)
{
    // Without a known name the command keeps $USER, which the user's shell fills in.
    const QString user = access.user.isEmpty() ? QStringLiteral("$USER") : access.user;
    return text(QT_TRANSLATE_NOOP("qeb::SerialPortLines",
                                  "sudo usermod -aG %1 %2 (log in again after being added)"))
        .arg(group, user);
}

} // namespace

DeviceAccess deviceAccess(const QString &device)
{
    DeviceAccess access;
#ifdef Q_OS_UNIX
    const QByteArray path = device.toLocal8Bit();
    // errno is read only right after a failed call. A missing device fails with ENOENT and so does
    // not count as denied.
    access.denied = ::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES;
    access.user = userName(geteuid());
    access.inUsualGroup = holdsGroup(kUsualSerialGroup);
    // The word struct is needed here, since stat is also the name of a function.
    struct stat info
    {
    };
    // Reading the mode needs no right to open the device itself, so this also works for a device
    // that is denied. If it fails, owner and group stay unset and the texts below use their
    // fallbacks.
    if (::stat(path.constData(), &info) == 0) {
        access.group = groupName(info.st_gid);
        if (access.group.isEmpty())
            access.group = QString::number(info.st_gid);
        // The group needs both bits: mode 0660 passes, while 0640 lets it read but not write and
        // does not.
        access.groupMay = (info.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
        access.owner = userName(info.st_uid);
    }
#else
    Q_UNUSED(device)
#endif
    return access;
}

QString accessHolder(const DeviceAccess &access)
{
    // The group is named first even if the owner may open the device too: root and dialout with
    // mode 0660 give "group dialout", root with 0600 gives "only root".
    if (access.groupMay) {
        return QStringLiteral("group ") +
               (access.group.isEmpty() ? QString::fromLatin1(kUsualSerialGroup) : access.group);
    }
    // An unknown owner is treated as root, as in permissionDeniedText.
    if (access.owner.isEmpty() || access.owner == QLatin1String(kRootName))
        return QStringLiteral("only root");
    return QStringLiteral("only user ") + access.owner;
}

QString permissionDeniedText(const QString &port, const QString &device, const DeviceAccess &access)
{
    // The device is already open to its group, so joining that group is all the user has to do.
    if (access.groupMay) {
        const QString group =
            access.group.isEmpty() ? QString::fromLatin1(kUsualSerialGroup) : access.group;
        return text(QT_TRANSLATE_NOOP(
                        "qeb::SerialPortLines",
                        "Cannot open %1: permission denied; the user must be in the group \"%2\" "
                        "that owns the device: %3"))
            .arg(port, group, joinGroupCommand(group, access));
    }
    // Here joining a group would not help, as no group has both rights; the device must first be
    // handed to one.
    const QString usual = QString::fromLatin1(kUsualSerialGroup);
    const QString holder =
        access.owner.isEmpty() || access.owner == QLatin1String(kRootName)
            ? text(QT_TRANSLATE_NOOP("qeb::SerialPortLines",
                                     "only root may open the device, no group may"))
            : text(QT_TRANSLATE_NOOP(
                       "qeb::SerialPortLines",
                       "only the user \"%1\" who owns the device may open it, no group may"))
                  .arg(access.owner);
    // KERNEL matches the bare device name, so /dev/ttyS0 becomes ttyS0. Mode 0660 gives the group
    // the two rights that groupMay asks for.
    const QString rule = QStringLiteral("SUBSYSTEM==\"tty\", KERNEL==\"%1\", GROUP=\"%2\", "
                                        "MODE=\"0660\"")
                             .arg(QFileInfo(device).fileName(), usual);
    // A built-in port cannot be plugged in again: udev applies the rule to it when told to.
    const QString apply =
        QStringLiteral("sudo udevadm control --reload && sudo udevadm trigger --name-match=%1")
            .arg(device);
    // All six values are filled in by one arg call, so a percent sign in one of them cannot be
    // taken for a placeholder.
    QString message =
        text(QT_TRANSLATE_NOOP("qeb::SerialPortLines",
                               "Cannot open %1: permission denied; %2. A udev rule gives the device "
                               "to the group \"%3\": put %4 in %5 and apply it with %6 (a USB "
                               "adapter may be plugged in again instead)"))
            .arg(port, holder, usual, rule, QString::fromLatin1(kRuleFile), apply);
    // Also added for a user who has joined the group but not logged in again, because inUsualGroup
    // reflects the groups this process holds.
    if (!access.inUsualGroup)
        message +=
            text(QT_TRANSLATE_NOOP("qeb::SerialPortLines", "; the user must be in that group: %1"))
                .arg(joinGroupCommand(usual, access));
    return message;
}

} // namespace qeb
