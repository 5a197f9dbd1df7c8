#pragma once

// Program files (.qeb) and the other text files the program writes: one line per text
// line, each ended by CR LF, bytes kept as they are.

#include "model/listing.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace qeb {

inline constexpr const char *kProgramFileFilter = "QEB-Code|*.qeb";
inline constexpr const char *kProgramExtension = ".qeb";

// Splits file bytes into lines: CR LF, CR and LF end a line, NUL ends the text.
Lines splitLines(const std::string &bytes);

// Every line followed by CR LF.
std::string joinLines(const Lines &lines);

// The largest file the readers take: far above any program, small enough to hold in memory.
inline constexpr std::size_t kMaxReadBytes = 16 * 1024 * 1024;

// The one reader of every file whose name comes from outside (a program file, the made-up
// device list). Reads the whole file at path (the system's bytes) into bytes without ever
// waiting for what the name stands for: only a regular file is read, opened so that the
// opening cannot block; a FIFO, a device, a folder or a file the kernel makes up as it is read
// (/proc, /sys) is refused as "Not a regular file", a file above kMaxReadBytes as "The file
// is larger than 16 MiB". On failure returns "Cannot open file "%s". %s" and leaves bytes as
// they were.
std::optional<std::string> readRegularFile(const std::string &path, std::string &bytes);

// Reads a program file through readRegularFile; the text ends at its first NUL. On failure
// returns the open message and leaves lines as they were.
std::optional<std::string> readProgramFile(const std::string &path, Lines &lines);

// The message of a write that failed after the file was created.
inline constexpr const char *kStreamWriteError =
    QT_TRANSLATE_NOOP("qeb::ProgramFile", "Stream write error");

// What a writer does with a target that exists but is not a regular file (a FIFO, a device,
// /dev/stdout): refuse it, or write into it directly instead of replacing it.
enum class SpecialTarget { Refuse, WriteInto };

// Writes lines with CR LF. A regular file (or a new one) is replaced only once every byte is
// written and synced to the disk, through a temporary file in the same folder that a failure
// removes again, so a failure leaves an existing file byte for byte as it was. Where the
// system and the file system allow, that file has no name until just before it replaces the
// target, so a save killed half way leaves nothing behind; elsewhere it is named
// .NAME.qeb-tmp-XXXXXX from the start. An existing file the user may not write is refused as
// "Permission denied", as other editors do, though the folder would let it be replaced.
// Temporary files of this target that an earlier save, killed half way, left behind (named so,
// older than kStaleTemporarySeconds, the user's own regular files) are removed; nothing else
// is. Returns the failure message, if any: "Cannot create file "%s". %s" or
// "Stream write error".
std::optional<std::string> writeTextFile(const std::string &path, const Lines &lines,
                                         SpecialTarget special = SpecialTarget::Refuse);

// Why writeTextFile(path, ..., special) would fail before writing its first byte (a missing or
// read-only folder, a protected file, a refused special target), with its message; nothing
// when it may go ahead. Leaves path and its folder as they were. For a check before long work
// whose result goes to path.
std::optional<std::string> writeTargetProblem(const std::string &path,
                                              SpecialTarget special = SpecialTarget::Refuse);

// writeTextFile for bytes that are no lines of text (a PDF), with the same guarantees.
std::optional<std::string> writeFileBytes(const std::string &path, const std::string &bytes,
                                          SpecialTarget special = SpecialTarget::Refuse);

// A temporary file this old is no save in progress: it was left by one that was killed.
inline constexpr int kStaleTemporarySeconds = 60;

// Writes lines with CR LF to an open descriptor (standard output). Returns
// "Stream write error" when a write failed.
std::optional<std::string> writeTextTo(int descriptor, const Lines &lines);

// Whether path names an existing regular file (following symbolic links) that readRegularFile
// would take for one: not a file the kernel makes up as it is read.
bool isRegularFile(const std::string &path);

// The size of that file, nothing when path names none.
std::optional<std::uintmax_t> regularFileSize(const std::string &path);

// Whether anything exists under path.
bool fileExists(const std::string &path);

// The name Save as writes: the extension of the name part replaced by (or given) ".qeb".
std::string saveAsFinalName(const std::string &chosen);

// Name part of a path (what follows the last folder separator).
std::string fileNamePart(const std::string &path);

} // namespace qeb
