/*
 * Fills a menu with the example programs of one folder, which the constructor settles once. Each
 * opening rereads that folder, and choosing an entry emits its full path.
 */
#include "extras/examplesmenu.h"

#include "extras/shippedfolders.h"

#include <QDir>
#include <QFileInfo>

namespace qeb {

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
    // Clearing deletes the menu's own entries and their connections with them, so repeated
    // rebuilds do not pile up.
    clear();
    const QFileInfoList programs =
        m_folder.isEmpty()
            ? QFileInfoList()
            : QDir(m_folder).entryInfoList({QStringLiteral("*.qeb")}, QDir::Files | QDir::Readable,
                                           QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &program : programs.mid(0, kMaxExamples)) {
        const QString path = program.absoluteFilePath();
        // By file name, as the recent programs: the name the program keeps in every language.
        QAction *entry = addAction(program.fileName());
        entry->setToolTip(path);
        // The path is captured by value because the loop's variable is gone when the entry is
        // chosen.
        connect(entry, &QAction::triggered, this, [this, path] { emit exampleChosen(path); });
    }
    // A disabled entry stands in for an empty list.
    if (actions().isEmpty())
        addAction(tr("No examples found"))->setEnabled(false);
}

} // namespace qeb
