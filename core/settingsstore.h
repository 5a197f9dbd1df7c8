#pragma once

// The per-user settings store: twelve values and those added beside them under one key, read at
// start-up and written at shut-down. Every access is best effort: a read that fails gives the
// caller's default, a write that fails is reported only through its result, which callers ignore.

#include "core/portdevices.h"
#include "logic/programmingplan.h"

#include <QPoint>
#include <QString>

#include <climits>
#include <iterator>
#include <optional>

namespace qeb {

// A stored number: its value name, the numbers it may take and what a missing, foreign or
// out-of-range one reads as.
struct NumberSetting
{
    const char *name;
    int lowest;
    int highest;
    int fallback;
};

// A stored flag: its value name and what a missing or foreign one reads as.
struct FlagSetting
{
    const char *name;
    bool fallback;
};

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
// changes (see core/portbinding.h), so the desktop program and `qeb` agree at every moment.
inline constexpr const char *kComPortBinding = "COMPortBinding";

// Beside the twelve: the simulator window's speed selector's index, and where the user last
// moved that window, "x,y" of its frame's top left.
inline constexpr const char *kSimSpeed = "SimSpeed";
inline constexpr const char *kSimPlace = "SimPlace";

// The values with the numbers they may take and their defaults, the one place these are
// written down. A place or size outside kFarthest lies beyond any desktop; so near zero, no
// sum of a place and a size overflows. kNotStored tells a place never stored from any other.
inline constexpr int kFarthest = 1 << 20;
inline constexpr int kNotStored = INT_MIN;
// The height's default is the window's own height: read with that as the fallback.
inline constexpr NumberSetting kHeightValue{kHeight, 1, kFarthest, kNotStored};
inline constexpr NumberSetting kTopValue{kTop, -kFarthest, kFarthest, kNotStored};
inline constexpr NumberSetting kLeftValue{kLeft, -kFarthest, kFarthest, kNotStored};
inline constexpr FlagSetting kStayOnTopValue{kStayOnTop, false};
inline constexpr FlagSetting kShowCommandTableValue{kShowCommandTable, false};
// -1 stands for no port chosen; the default is "COM2".
inline constexpr NumberSetting kComPortValue{kComPort, -1, kPortEntryCount - 1, 1};
inline constexpr FlagSetting kShowCommandInfoValue{kShowCommandInfo, false};
inline constexpr FlagSetting kUpdateLineValue{kUpdateLine, true};
inline constexpr FlagSetting kAddLineValue{kAddLine, false};
// The default is "modern PC".
inline constexpr NumberSetting kTransferSpeedValue{
    kTransferSpeed, 0, int(std::size(kTransferSpeedItems)) - 1, 0};
inline constexpr const char *kLoadedFileDefault = "Unnamed";
inline constexpr FlagSetting kHintValue{kHint, false};
// A stored simulator place further out than this is no place on any desktop.
inline constexpr int kFarthestSimPlace = 100000;
// One of the simulator's four speeds, real time by default.
inline constexpr NumberSetting kSimSpeedValue{kSimSpeed, 0, 3, 0};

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
// A value of the table above, through RegReadIntegerIn or RegReadBool; the second with a
// fallback of the caller's instead of the table's.
int RegReadSetting(const QString &key, const NumberSetting &value);
int RegReadSetting(const QString &key, const NumberSetting &value, int fallback);
bool RegReadSetting(const QString &key, const FlagSetting &value);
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
