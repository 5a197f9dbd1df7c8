/*
 * Finds the manual's pages on disk in the language of the windows. Lookups walk a list of
 * candidate folders in order through findManualPage; manualPath tries the language's sub-folder
 * before it falls back to English, and manualPathOrReport adds the message to the user. No path
 * found is kept here, so each call looks at the disk again.
 */
#include "extras/manual.h"

#include "extras/shippedfolders.h"
#include "uicommon/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace qeb {

namespace {

constexpr const char *kEnglish = "en";

} // namespace

QStringList manualFolders(const QString &programDir)
{
    return shippedFolders(Shipped::Manual, programDir);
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

QString manualLanguage()
{
    // A catalogue translates the text "en" into its own code; without one, translate returns the
    // source text, so English needs no case of its own.
    const QString code = QCoreApplication::translate(
        "qeb::Manual", "en",
        "Code of the language of these texts: the manual's pages in it lie in the sub-folder "
        "of that name");
    // A catalogue is read from outside: only a plain language code may name a folder.
    static const QRegularExpression languageCode(QStringLiteral("^[a-z]{2,3}$"));
    // "de" passes; "pt_BR" or "../x" falls back to "en".
    return languageCode.match(code).hasMatch() ? code : QString::fromLatin1(kEnglish);
}

QString manualPath(const QString &page)
{
    return manualPath(manualFolders(QCoreApplication::applicationDirPath()), page);
}

QString manualFolder(const QStringList &folders)
{
    const QString start = findManualPage(folders, QString::fromLatin1(kManualStartPage));
    return start.isEmpty() ? QString() : QFileInfo(start).path();
}

QString manualPath(const QStringList &folders, const QString &page)
{
    const QString language = manualLanguage();
    if (language != QLatin1String(kEnglish)) {
        // All folders are tried for the translation first: a German page in the second folder wins
        // over an English one in the first.
        const QString translated = findManualPage(folders, language + QLatin1Char('/') + page);
        if (!translated.isEmpty())
            return translated;
    }
    return findManualPage(folders, page);
}

QString manualPathOrReport(const char *page)
{
    return manualPathOrReport(manualFolders(QCoreApplication::applicationDirPath()), page);
}

QString manualPathOrReport(const QStringList &folders, const char *page)
{
    const QString path = manualPath(folders, QString::fromLatin1(page));
    if (path.isEmpty())
        ShowErrorBox(QCoreApplication::translate("qeb::TFormAbout",
                                                 "Cannot find the user manual page \"%1\"")
                         .arg(QString::fromLatin1(page)));
    return path;
}

} // namespace qeb
