#pragma once

// Text from outside (a device's description, a file's name or lines) as the command-line tool
// prints it: a terminal takes control characters as commands, so they are shown as escapes.

#include <QString>

#include <string>
#include <string_view>

namespace qeb {

// utf8 with every control character as a visible escape: C0 and DEL as "\x1b" (tab, line feed
// and carriage return too, so one item stays on one line), C1 as "\u009b", and bytes that are
// not UTF-8 as "\xff". Everything else, backslashes included, is kept.
std::string terminalSafe(std::string_view utf8);
std::string terminalSafe(const QString &text);

} // namespace qeb
