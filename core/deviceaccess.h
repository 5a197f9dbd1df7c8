#pragma once

// Whether the current user may open a device file, and if not, who may and what lets the user
// in: the one source of that advice for the window, `qeb program` and `qeb ports`.

#include <QString>

namespace qeb {

// Group that usually owns serial devices on Linux, named when the real one is unknown and
// given a device by the udev rule the advice suggests.
inline constexpr const char *kUsualSerialGroup = "dialout";

// What the system says about a device file for the current user.
struct DeviceAccess
{
    bool denied = false;       // the user may not read and write the device file
    QString group;             // the group owning the device file, empty when unknown
    bool groupMay = true;      // members of that group may read and write it
    QString owner;             // the user owning the device file
    QString user;              // the current user, for the command that adds them to a group
    bool inUsualGroup = false; // the current user is in kUsualSerialGroup already
};

// Access to a device file for the current user (Unix; elsewhere nothing is denied).
DeviceAccess deviceAccess(const QString &device);

// Who may open a denied device, for a column of `qeb ports`: "group dialout", "only root",
// "only user alice".
QString accessHolder(const DeviceAccess &access);

// "Cannot open COM1 (/dev/ttyUSB0): permission denied; ..." with who may open the device and
// the group membership or udev rule that lets the user in.
QString permissionDeniedText(const QString &port, const QString &device,
                             const DeviceAccess &access);

} // namespace qeb
