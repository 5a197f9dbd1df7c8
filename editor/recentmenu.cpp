#include "editor/recentmenu.h"

#include <QFileInfo>

namespace qeb {

RecentProgramsMenu::RecentProgramsMenu(QWidget *parent)
    : QMenu(tr("Recent programs"), parent), m_clear(new QAction(tr("Clear list"), this))
{
    setObjectName(QStringLiteral("RecentPrograms1"));
    menuAction()->setObjectName(QStringLiteral("RecentPrograms1Item"));
    setToolTipsVisible(true);
    m_clear->setObjectName(QStringLiteral("ClearRecent1"));
    // Not this menu as the receiver: a menu cuts every connection from an action it removes,
    // and every rebuild removes this one.
    connect(m_clear, &QAction::triggered, m_clear, [this] { clearList(); });
    rebuild();
}

void RecentProgramsMenu::add(const QString &path)
{
    m_files.add(path);
    rebuild();
}

void RecentProgramsMenu::remove(const QString &path)
{
    m_files.remove(path);
    rebuild();
}

void RecentProgramsMenu::clearList()
{
    m_files.clear();
    rebuild();
}

void RecentProgramsMenu::read()
{
    m_files.read();
    rebuild();
}

void RecentProgramsMenu::rebuild()
{
    // Later: an entry may be the one whose trigger led here.
    for (QAction *entry : actions()) {
        removeAction(entry);
        if (entry != m_clear)
            entry->deleteLater();
    }
    int number = 0;
    for (const QString &path : m_files.paths()) {
        // An ampersand in a name is shown, not taken for an access key.
        QString name = QFileInfo(path).fileName();
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction *entry = addAction(name);
        entry->setObjectName(QStringLiteral("RecentFile%1").arg(++number));
        entry->setToolTip(path);
        connect(entry, &QAction::triggered, entry, [this, path] { emit programChosen(path); });
    }
    addSeparator();
    addAction(m_clear);
    m_clear->setEnabled(!m_files.paths().isEmpty());
}

} // namespace qeb
