#include "extras/manual.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qeb {

QStringList manualFolders(const QString &programDir)
{
    return {
        programDir + QStringLiteral("/manual"),
        QDir::cleanPath(programDir + QStringLiteral("/" QEB_MANUAL_FROM_BINDIR)),
        QStringLiteral(QEB_SOURCE_MANUAL_DIR),
    };
}

QString findManualPage(const QStringList &folders, const QString &page)
{
    for (const QString &folder : folders) {
        const QFileInfo file(QDir(folder).filePath(page));
        if (file.isFile())
            return file.canonicalFilePath();
    }
    return {};
}

QString manualPath(const QString &page)
{
    return findManualPage(manualFolders(QCoreApplication::applicationDirPath()), page);
}

} // namespace qeb
