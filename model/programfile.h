#pragma once

// Program files (.qeb) and the other text files the program writes: one line per text
// line, each ended by CR LF, bytes kept as they are.

#include "model/listing.h"

#include <cstddef>
#include <optional>
#include <string>

namespace qeb {

inline constexpr const char *kProgramFileFilter = "QEB-Code|*.qeb";
inline constexpr const char *kProgramExtension = ".qeb";

// Splits file bytes into lines: CR LF, CR and LF end a line, NUL ends the text.
Lines splitLines(const std::string &bytes);

// Every line followed by CR LF.
std::string joinLines(const Lines &lines);

// Reads a program file. On failure returns "Cannot open file "%s". %s" and leaves lines as
// they were.
std::optional<std::string> readProgramFile(const std::string &path, Lines &lines);

// Writes lines with CR LF. The file is replaced only once every byte is written and flushed,
// so a failure leaves an existing file untouched. Returns the failure message, if any:
// "Cannot create file "%s". %s" or "Stream write error".
std::optional<std::string> writeTextFile(const std::string &path, const Lines &lines);

// The name Save as writes: the extension of the name part replaced by (or given) ".qeb".
std::string saveAsFinalName(const std::string &chosen);

// Name part of a path (what follows the last folder separator).
std::string fileNamePart(const std::string &path);

namespace testhooks {
// Makes the next writes fail after this many bytes (nullopt: writes work again).
void setWriteFailureAfter(std::optional<std::size_t> bytes);
} // namespace testhooks

} // namespace qeb
