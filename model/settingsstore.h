#pragma once

// The per-user settings store: twelve values and those added beside them under one key, read at
// start-up and written at shut-down. Every access is best effort: a read that fails gives the
// caller's default, a write that fails is reported only through its result, which callers ignore.

#include <QPoint>
#include <QString>

#include <optional>

namespace qeb {

// Name of the key that holds every value (on Windows HKEY_CURRENT_USER\Software\QEBProgrammer).
inline constexpr const char *kSettingsKey = "QEBProgrammer";

// The twelve value names, in the order the shut-down sequence writes them, and the defaults
// of those whose default does not depend on the window.
namespace setting {
inline constexpr const char *kHeight = "Height"; // default: the window's current outer height
inline constexpr const char *kTop = "Top";       // default: the window's current top
inline constexpr const char *kLeft = "Left";     // default: the window's current left
inline constexpr const char *kStayOnTop = "StayOnTop";
inline constexpr const char *kShowCommandTable = "ShowCommandTable";
inline constexpr const char *kComPort = "COMPort";
inline constexpr const char *kShowCommandInfo = "ShowCommandInfo";
inline constexpr const char *kUpdateLine = "UpdateLine";
inline constexpr const char *kAddLine = "AddLine";
inline constexpr const char *kTransferSpeed = "TransferSpeed";
inline constexpr const char *kLoadedFile = "LoadedFile";
inline constexpr const char *kHint = "Hint";
// Beside the twelve: which serial device each port entry stands for, written whenever it
// changes (see link/portbinding.h), so the desktop program and `qeb` agree at every moment.
inline constexpr const char *kComPortBinding = "COMPortBinding";

inline constexpr bool kStayOnTopDefault = false;
inline constexpr bool kShowCommandTableDefault = false;
inline constexpr int kComPortDefault = 1; // "COM2"
inline constexpr bool kShowCommandInfoDefault = false;
inline constexpr bool kUpdateLineDefault = true;
inline constexpr bool kAddLineDefault = false;
inline constexpr int kTransferSpeedDefault = 0; // "modern PC"
inline constexpr const char *kLoadedFileDefault = "Unnamed";
inline constexpr bool kHintDefault = false;

// Kept beside the twelve: the recent programs, one path a line, most recent first.
inline constexpr const char *kRecentFiles = "RecentFiles";

// The longest text the program stores (the port binding is the longest); anything longer was
// not written by it and reads as missing.
inline constexpr qsizetype kMaxTextLength = 64 * 1024;
// The longest path a system takes (Windows' long paths).
inline constexpr qsizetype kMaxPathLength = 32767;
// Far more than every value the program keeps together; a larger store file was not written
// by it.
inline constexpr qint64 kMaxStoreBytes = 1024 * 1024;
} // namespace setting

// Each routine opens its own access to the store under key and closes it before returning.
// Writes create the key when needed and return whether the value reached the store.
bool RegWriteString(const QString &key, const QString &name, const QString &text);
bool RegWriteInteger(const QString &key, const QString &name, int number);
// Written as the number 0 or 1.
bool RegWriteBool(const QString &key, const QString &name, bool flag);
// Written as the text "x,y".
bool RegWritePoint(const QString &key, const QString &name, const QPoint &point);

// A file name (decoded as by decodeFileName). A name that is valid UTF-8 is stored as a
// string like any text; any other is stored as its bytes, since a text store cannot keep them.
bool RegWriteFileName(const QString &key, const QString &name, const QString &fileName);

// Reads never create the key. A missing key or value, a value of another type and an
// unreadable store all give the default. So does a store file that is no regular file (a FIFO
// would hold the reader for ever) or is larger than kMaxStoreBytes; writes to it fail and it
// stays as it is.
// An empty stored string, or one longer than maxLength, also gives the default.
QString RegReadString(const QString &key, const QString &name, const QString &defaultText,
                      qsizetype maxLength = setting::kMaxTextLength);
// A 32-bit signed number.
int RegReadInteger(const QString &key, const QString &name, int defaultNumber);
// A number within [lowest, highest]; one outside gives the default as a missing one does.
int RegReadIntegerIn(const QString &key, const QString &name, int lowest, int highest,
                     int defaultNumber);
// A file name stored by RegWriteFileName (or as a plain string), at most kMaxPathLength long.
QString RegReadFileName(const QString &key, const QString &name, const QString &defaultName);
// True for any non-zero number.
bool RegReadBool(const QString &key, const QString &name, bool defaultFlag);
// A point stored by RegWritePoint, each coordinate within [lowest, highest]; nothing when it is
// missing, is not two whole numbers, or either lies outside.
std::optional<QPoint> RegReadPointIn(const QString &key, const QString &name, int lowest,
                                     int highest);

// Points every access at an INI file instead of the platform's per-user store, so tests never
// touch the user's real settings. An empty path returns to the platform's store.
void setSettingsFile(const QString &iniPath);

} // namespace qeb
