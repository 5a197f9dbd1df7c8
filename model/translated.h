#pragma once

// Core texts that windows show, in the user's language: translated through whatever catalogue
// the program installed. The desktop program installs one for the desktop's language; the
// command-line tool installs none, so its output stays English.

#include <QtGlobal> // QT_TRANSLATE_NOOP, which marks the English texts

#include <initializer_list>
#include <string>

namespace qeb {

// english marked with QT_TRANSLATE_NOOP(context, ...) where it is defined, as UTF-8.
std::string translated(const char *context, const char *english);

// The same with %1..%9 replaced by args byte for byte, so file names in any encoding pass
// through unchanged.
std::string translated(const char *context, const char *english,
                       std::initializer_list<std::string> args);

} // namespace qeb
