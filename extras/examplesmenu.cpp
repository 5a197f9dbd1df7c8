/*
 * Fills a menu from a folder of example programs. rebuild, run by the constructor and at each
 * opening, matches the files on disk with the folder's index: indexed programs come first, then
 * the rest by file name, and a map from file name to path keeps a program from being listed twice.
 * Choosing an entry emits exampleChosen; opening the program is left to the receiver.
 */
#include "extras/examplesmenu.h"

#include "extras/manual.h"
#include "extras/shippedfolders.h"
#include "model/examplesindex.h"
#include "model/filenames.h"
#include "model/programfile.h"

#include <QDir>
#include <QFileInfo>

#include <unordered_map>

namespace qeb {

namespace {

// The index of folder; none where it is missing, no regular file or too large.
std::vector<ExampleEntry> readIndex(const QString &folder)
{
    const std::string path =
        encodeFileName(QDir(folder).filePath(QString::fromLatin1(kExamplesIndexName)));
    const auto size = regularFileSize(path);
    std::string bytes;
    // A folder without a usable index is still listed, since an empty result leaves its programs
    // to the file name pass in rebuild. readRegularFile's result is true on failure.
    if (!size || *size > kMaxExamplesIndexBytes || readRegularFile(path, bytes))
        return {};
    return parseExamplesIndex(bytes);
}

// A menu entry's text shows '&' as it is instead of taking it for a mnemonic.
QString menuText(const QString &text)
{
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

ExamplesMenu::ExamplesMenu(QWidget *parent, const QString &folder)
    : QMenu(tr("Examples"), parent),
      m_folder(folder.isEmpty() ? shippedFolder(Shipped::Examples) : folder)
{
    setObjectName(QStringLiteral("Examples1"));
    menuAction()->setObjectName(QStringLiteral("Examples1Item"));
    setToolTipsVisible(true);
    connect(this, &QMenu::aboutToShow, this, &ExamplesMenu::rebuild);
    rebuild();
}

void ExamplesMenu::rebuild()
{
    // Deletes the entries of the last opening, which the menu owns, so actions() counts from zero
    // against kMaxExamples below.
    clear();
    if (m_folder.isEmpty()) {
        addAction(tr("No examples found"))->setEnabled(false);
        return;
    }
    const QFileInfoList programs = QDir(m_folder).entryInfoList(
        {QStringLiteral("*.qeb")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    std::unordered_map<std::string, QString> pathOf;
    for (const QFileInfo &program : programs)
        pathOf.emplace(encodeFileName(program.fileName()), program.absoluteFilePath());

    const auto add = [this](const QString &path, const QString &title, const QString &tip) {
        QAction *entry = addAction(menuText(title));
        entry->setData(path);
        entry->setToolTip(tip);
        connect(entry, &QAction::triggered, this,
                [this, path, title] { emit exampleChosen(path, title); });
    };
    const std::string language = manualLanguage().toStdString();
    for (const ExampleEntry &example : readIndex(m_folder)) {
        const auto found = pathOf.find(example.file);
        // An indexed file that is not on disk is skipped, and so is one named twice, because its
        // first entry has removed it from pathOf.
        if (found == pathOf.end() || actions().size() == kMaxExamples)
            continue;
        const ExampleTexts texts = example.in(language);
        add(found->second, QString::fromStdString(texts.title),
            texts.about.empty() ? found->second : QString::fromStdString(texts.about));
        pathOf.erase(found);
    }
    // Programs the index does not know, by file name, as the recent programs.
    for (const QFileInfo &program : programs) {
        if (actions().size() == kMaxExamples)
            break;
        // What is left in pathOf has not been listed above.
        if (pathOf.count(encodeFileName(program.fileName())))
            add(program.absoluteFilePath(), program.fileName(), program.absoluteFilePath());
    }
    if (actions().isEmpty())
        addAction(tr("No examples found"))->setEnabled(false);
}

} // namespace qeb
