#include "extras/shippedfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qeb {
namespace {

// Whether programDir lies in the folder this program was built in. Told from the names alone:
// a look at the build folder's path would let whoever can create it where the program runs
// make an installed copy take itself for a build.
bool inBuildTree(const QString &programDir)
{
    const QString build = QStringLiteral(QEB_BUILD_DIR);
    const QString program = QFileInfo(programDir).canonicalFilePath();
    return !program.isEmpty() &&
           (program == build || program.startsWith(build + QLatin1Char('/')));
}

} // namespace

QStringList shippedFolders(Shipped what, const QString &programDir)
{
    const bool manual = what == Shipped::Manual;
    if (inBuildTree(programDir))
        return {QStringLiteral(QEB_SOURCE_DIR) +
                QLatin1String(manual ? "/docs/manual" : "/examples")};
    const QString fromBindir =
        QLatin1String(manual ? QEB_MANUAL_FROM_BINDIR : QEB_EXAMPLES_FROM_BINDIR);
    return {
        programDir + QLatin1String(manual ? "/manual" : "/examples"),
        QDir::cleanPath(programDir + QLatin1Char('/') + fromBindir),
    };
}

QString shippedFolder(Shipped what)
{
    for (const QString &folder : shippedFolders(what, QCoreApplication::applicationDirPath())) {
        const QFileInfo info(folder);
        // A plain file of that name is passed over.
        if (info.isDir())
            return info.canonicalFilePath();
    }
    return {};
}

} // namespace qeb
