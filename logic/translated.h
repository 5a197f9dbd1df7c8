#pragma once

// Texts of the logic in the user's language. The logic knows no catalogue: the program that
// shows the texts installs one (the desktop program Qt's, for the desktop's language); with
// none installed, as in the command-line tool, every text stays English.

#include <initializer_list>
#include <string>

// Marks an English text for the catalogue tools where it is defined; the text itself is the
// catalogue's key. Spelled as Qt spells it, so a file that includes both compiles.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace qeb {

// Looks english up under context; returns it in the user's language as UTF-8.
using Catalogue = std::string (*)(const char *context, const char *english);

// Installs the catalogue every later translated() call uses; nullptr leaves texts English.
void installCatalogue(Catalogue catalogue);

// english marked with QT_TRANSLATE_NOOP(context, ...) where it is defined, as UTF-8.
std::string translated(const char *context, const char *english);

// The same with %1..%9 replaced by args byte for byte, so file names in any encoding pass
// through unchanged.
std::string translated(const char *context, const char *english,
                       std::initializer_list<std::string> args);

} // namespace qeb
