#pragma once

// The user manual shipped with the program (index.html, instructions.html).

#include <QString>
#include <QStringList>

namespace qeb {

inline constexpr const char *kManualStartPage = "index.html";
inline constexpr const char *kManualInstructionPage = "instructions.html";

// Folders that may hold the manual of a program in programDir, in the order they are tried:
// beside the program (<dir>/manual), in the installed tree (the documentation folder as seen
// from the program's folder) and, for a program run from its build folder, the source tree.
QStringList manualFolders(const QString &programDir);

// Full path of page in the first of folders that holds it; empty when none does.
QString findManualPage(const QStringList &folders, const QString &page);

// Full path of a page of the manual of this program; empty when it cannot be found.
QString manualPath(const QString &page);

} // namespace qeb
