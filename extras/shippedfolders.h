#pragma once

// Where the folders the program ships with (the user manual, the example programs) lie, for an
// installed program as well as for one run from its build folder.

#include <QString>
#include <QStringList>

namespace qeb {

enum class Shipped { Manual, Examples };

// Folders that may hold what in a program in programDir, in the order they are tried: beside
// the program (<dir>/manual, <dir>/examples), in the installed tree (as seen from the program's
// folder) and, for a program run from its build folder, the source tree.
QStringList shippedFolders(Shipped what, const QString &programDir);

// The first of the folders of this program that exists; empty when none does.
QString shippedFolder(Shipped what);

} // namespace qeb
