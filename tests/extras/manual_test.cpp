#include "extras/manual.h"

#include "model/instructionset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qeb {
namespace {

QString pageText(const char *page)
{
    QFile file(manualPath(page));
    // A page that cannot be read gives an empty text, so callers that need the page assert that
    // the text is not empty.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // The ampersand is replaced last. Done first, "&amp;lt;" would become "&lt;" and then "<",
    // although the page shows the reader "&lt;".
    text.replace("&gt;", ">").replace("&lt;", "<").replace("&nbsp;", " ").replace("&amp;", "&");
    return text;
}

TEST(Manual, BothPagesAreFoundAndAnUnknownPageIsNot)
{
    for (const char *page : {kManualStartPage, kManualInstructionPage})
        EXPECT_TRUE(manualPath(page).endsWith(QString("/") + page)) << page;
    EXPECT_TRUE(manualPath("missing.html").isEmpty());
}

// An installed program, in any prefix, finds the manual in the documentation folder before the
// source tree it was built from.
TEST(Manual, AnInstalledProgramFindsTheInstalledManual)
{
    QTemporaryDir prefix;
    const QDir root(prefix.path());
    ASSERT_TRUE(root.mkpath(QEB_INSTALL_BINDIR));
    ASSERT_TRUE(root.mkpath(QEB_INSTALL_DOCDIR "/manual"));
    const QString page = root.filePath(QEB_INSTALL_DOCDIR "/manual/index.html");
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The page stays empty, since the test compares only the path that is found.
    file.close();
    EXPECT_EQ(findManualPage(manualFolders(root.filePath(QEB_INSTALL_BINDIR)), kManualStartPage),
              QFileInfo(page).canonicalFilePath());
}

// A copy run anywhere but its build folder looks only where it was installed: never in the
// source tree it was built from, though that path exists here. The build folder's own program
// (this test's) takes the source tree's pages.
TEST(Manual, OnlyTheBuildFoldersProgramReadsTheSourceTree)
{
    QTemporaryDir prefix;
    const QDir root(prefix.path());
    ASSERT_TRUE(root.mkpath(QEB_INSTALL_BINDIR));
    const QString programDir = QFileInfo(root.filePath(QEB_INSTALL_BINDIR)).canonicalFilePath();
    const QStringList installed = manualFolders(programDir);
    ASSERT_FALSE(installed.isEmpty());
    for (const QString &folder : installed)
        EXPECT_TRUE(folder.startsWith(QFileInfo(prefix.path()).canonicalFilePath() + "/"))
            << folder.toStdString();
    EXPECT_EQ(findManualPage(installed, kManualStartPage), QString());

    const QStringList own = manualFolders(QCoreApplication::applicationDirPath());
    const QString page = findManualPage(own, kManualStartPage);
    EXPECT_TRUE(page.endsWith("/docs/manual/index.html")) << page.toStdString();
}

// The reference must not fall behind the editor: every command and every value that is more
// than a number or a digit is named in it.
TEST(Manual, TheInstructionReferenceNamesEveryCommandAndValue)
{
    const QString reference = pageText(kManualInstructionPage);
    ASSERT_FALSE(reference.isEmpty());
    // Skips values such as "13", "-1" or "FF". A text with a lower-case letter or a blank does not
    // match and must be in the reference.
    const QRegularExpression plainNumber("^-?[0-9A-F]+$");
    // The loop relies on the command constants being consecutive from kCmdPort to kCmdReturn.
    for (int command = kCmdPort; command <= kCmdReturn; ++command) {
        EXPECT_TRUE(reference.contains(QString::fromStdString(commandText(command))))
            << commandText(command);
        for (const std::string &value : valueItems(command)) {
            const QString text = QString::fromStdString(value);
            if (text.isEmpty() || plainNumber.match(text).hasMatch())
                continue;
            EXPECT_TRUE(reference.contains(text)) << commandText(command) << " " << value;
        }
    }
}

// Every page, picture and section a page points to is there, in every language.
TEST(Manual, EveryLinkAndPictureLeadsSomewhere)
{
    const QDir folder = QFileInfo(manualPath(kManualStartPage)).dir();
    const QRegularExpression reference("(?:href|src)=\"([^\":]*)\"");
    for (const QString &language : {QString(), QStringLiteral("de/")}) {
        const QStringList pages = QDir(folder.filePath(language)).entryList({"*.html"});
        ASSERT_FALSE(pages.isEmpty()) << language.toStdString();
        for (const QString &name : pages) {
            const QString page = language + name;
            const QString text = pageText(page.toLatin1().constData());
            for (auto match = reference.globalMatch(text); match.hasNext();) {
                const QString target = match.next().captured(1);
                const QString file = target.section('#', 0, 0);
                const QString anchor = target.section('#', 1);
                const QString targetPage = file.isEmpty() ? page : QDir::cleanPath(language + file);
                SCOPED_TRACE((page + " -> " + target).toStdString());
                ASSERT_TRUE(folder.exists(targetPage));
                if (!anchor.isEmpty()) {
                    EXPECT_TRUE(pageText(targetPage.toLatin1().constData())
                                    .contains("id=\"" + anchor + "\""));
                }
            }
        }
    }
}

// A German reader finds every page and section the English manual has.
TEST(Manual, TheGermanManualHasEveryPageAndSection)
{
    const QDir folder = QFileInfo(manualPath(kManualStartPage)).dir();
    const QRegularExpression section("id=\"([^\"]*)\"");
    for (const QString &page : folder.entryList({"*.html"})) {
        SCOPED_TRACE(page.toStdString());
        const QString german = pageText(("de/" + page).toLatin1().constData());
        ASSERT_FALSE(german.isEmpty());
        EXPECT_TRUE(german.contains("lang=\"de\""));
        for (auto match = section.globalMatch(pageText(page.toLatin1().constData()));
             match.hasNext();) {
            // Takes the whole id="..." match, not just the name in it, so the same word in the
            // German running text does not count as the section.
            const QString id = match.next().captured(0);
            EXPECT_TRUE(german.contains(id)) << id.toStdString();
        }
    }
}

} // namespace
} // namespace qeb
