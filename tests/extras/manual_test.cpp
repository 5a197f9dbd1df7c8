#include "extras/manual.h"

#include "model/instructionset.h"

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
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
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
    file.close();
    EXPECT_EQ(findManualPage(manualFolders(root.filePath(QEB_INSTALL_BINDIR)), kManualStartPage),
              QFileInfo(page).canonicalFilePath());
}

// The reference must not fall behind the editor: every command and every value that is more
// than a number or a digit is named in it.
TEST(Manual, TheInstructionReferenceNamesEveryCommandAndValue)
{
    const QString reference = pageText(kManualInstructionPage);
    ASSERT_FALSE(reference.isEmpty());
    const QRegularExpression plainNumber("^-?[0-9A-F]+$");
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

} // namespace
} // namespace qeb
