#pragma once

// The user manual shipped with the program (index.html, instructions.html), in English and,
// in a sub-folder named by its language code (de/), in the other languages of the windows.

#include <QString>
#include <QStringList>

namespace qeb {

inline constexpr const char *kManualStartPage = "index.html";
inline constexpr const char *kManualInstructionPage = "instructions.html";

// Folders that may hold the manual of a program in programDir, in the order they are tried
// (shippedFolders): the source tree's for a program in its build folder; for any other, only
// beside the program (<dir>/manual) and in the installed tree (the documentation folder as seen
// from the program's folder).
QStringList manualFolders(const QString &programDir);

// Full path of page in the first of folders that holds it; empty when none does.
QString findManualPage(const QStringList &folders, const QString &page);

// The language the windows speak, as the installed catalogue says: "en", or the code of the
// sub-folder that holds the manual in that language.
QString manualLanguage();

// Full path of a page of the manual in folders, in the windows' language where the manual has
// the page in it and in English otherwise; empty when it cannot be found.
QString manualPath(const QStringList &folders, const QString &page);

// manualPath in the folders of this program.
QString manualPath(const QString &page);

// The first of folders that holds the manual (its start page), as the system names it; empty
// when none does. The pages in other languages lie below it.
QString manualFolder(const QStringList &folders);

// manualPath, or empty after telling the user that the page cannot be found.
QString manualPathOrReport(const QStringList &folders, const char *page);
QString manualPathOrReport(const char *page);

} // namespace qeb
