#pragma once

// Where the folders the program ships with (the user manual, the example programs) lie, for an
// installed program as well as for one run from its build folder.

#include <QString>
#include <QStringList>

namespace qeb {

enum class Shipped { Manual, Examples };

// Folders that may hold what in a program in programDir, in the order they are tried. A
// program in the folder it was built in (or below) takes the source tree's; any other copy is
// an installed one and looks only where it was installed, as seen from programDir: beside the
// program (<dir>/manual, <dir>/examples) and in the installed tree. An installed copy never
// reads the build machine's source tree, though the same path may exist where it runs.
QStringList shippedFolders(Shipped what, const QString &programDir);

// The first of the folders of this program that exists; empty when none does.
QString shippedFolder(Shipped what);

} // namespace qeb
