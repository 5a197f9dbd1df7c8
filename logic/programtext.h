#pragma once

// The bytes of program files (.qeb) and of the other text files the program writes: one line
// per text line, each ended by CR LF, bytes kept as they are.

#include "logic/listing.h"

#include <string>

namespace qeb {

inline constexpr const char *kProgramFileFilter = "QEB-Code|*.qeb";
inline constexpr const char *kProgramExtension = ".qeb";

// Splits file bytes into lines: CR LF, CR and LF end a line, NUL ends the text.
Lines splitLines(const std::string &bytes);

// Every line followed by CR LF.
std::string joinLines(const Lines &lines);

// The name Save as writes: the extension of the name part replaced by (or given) ".qeb".
std::string saveAsFinalName(const std::string &chosen);

// Name part of a path (what follows the last folder separator).
std::string fileNamePart(const std::string &path);

} // namespace qeb
