/*
 * Lists the candidate places of a shipped folder and picks the first that is a directory.
 */
#include "extras/shippedfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qeb {

QStringList shippedFolders(Shipped what, const QString &programDir)
{
    const bool manual = what == Shipped::Manual;
    const QString fromBindir =
        QLatin1String(manual ? QEB_MANUAL_FROM_BINDIR : QEB_EXAMPLES_FROM_BINDIR);
    // cleanPath works on the text alone: "/usr/bin" joined with "../share" becomes "/usr/share",
    // whether or not it exists.
    return {
        programDir + QLatin1String(manual ? "/manual" : "/examples"),
        QDir::cleanPath(programDir + QLatin1Char('/') + fromBindir),
        QStringLiteral(QEB_SOURCE_DIR) + QLatin1String(manual ? "/docs/manual" : "/examples"),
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
