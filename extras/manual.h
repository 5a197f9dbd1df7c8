#pragma once

// The user manual shipped with the program (index.html, instructions.html).

#include <QString>

namespace qeb {

inline constexpr const char *kManualStartPage = "index.html";
inline constexpr const char *kManualInstructionPage = "instructions.html";

// Full path of a page of the manual: beside the program (<dir>/manual), in an installed
// tree (<dir>/../share/qeb-programmer/manual) or, for a program run from its build folder,
// in the source tree. Empty when none holds the page.
QString manualPath(const QString &page);

} // namespace qeb
