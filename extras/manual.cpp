#include "extras/manual.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace qeb {

QString manualPath(const QString &page)
{
    const QString appDir = QCoreApplication::applicationDirPath();
    const QStringList folders = {
        appDir + "/manual",
        appDir + "/../share/qeb-programmer/manual",
        QString::fromUtf8(QEB_SOURCE_MANUAL_DIR),
    };
    for (const QString &folder : folders) {
        const QFileInfo file(QDir(folder).filePath(page));
        if (file.isFile())
            return file.canonicalFilePath();
    }
    return {};
}

} // namespace qeb
