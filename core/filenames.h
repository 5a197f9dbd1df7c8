#pragma once

// File names as the system knows them: byte strings, not always valid UTF-8. Qt 6 turns the
// bytes that are not UTF-8 into U+FFFD (QFile::encodeName(QFile::decodeName(b)) != b), which
// names another file; these two keep every byte, so a name read from the command line or the
// settings reaches the same file when it is handed back.

#include <QString>

#include <string>

namespace qeb {

// UTF-8 sequences become their characters; every other byte b becomes the lone surrogate
// U+DC00 + b, which no valid UTF-8 can produce.
QString decodeFileName(const std::string &bytes);

// The inverse of decodeFileName; for a name without such surrogates it is plain UTF-8.
std::string encodeFileName(const QString &name);

// Whether every byte of the name is part of a valid UTF-8 sequence.
bool isUtf8FileName(const std::string &bytes);

} // namespace qeb
