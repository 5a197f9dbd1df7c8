/*
 * Keeps the recent programs as a list in memory that meets the settings store only in read and
 * write. Edits build a new list and hand it to change, which marks it for writing only if it
 * differs. Since read replaces the list and clears that mark, edits made before it are lost.
 */
#include "core/recentfiles.h"

#include "core/settingsstore.h"

namespace qeb {

namespace {

// One value holds the whole list, a path a line; a path with a line break is not kept.
constexpr char kSeparator = '\n';

QString key()
{
    return QString::fromLatin1(kSettingsKey);
}

} // namespace

void RecentFiles::add(const QString &path)
{
    if (path.isEmpty() || path.contains(QLatin1Char(kSeparator)))
        return;
    QStringList paths = m_paths;
    paths.removeAll(path);
    paths.prepend(path);
    change(paths.mid(0, kRecentFilesKept));
}

void RecentFiles::remove(const QString &path)
{
    QStringList paths = m_paths;
    paths.removeAll(path);
    change(paths);
}

void RecentFiles::clear()
{
    change({});
}

void RecentFiles::read()
{
    // Room for eight paths of full length with a separator each, 262144 characters;
    // RegReadString's default limit would drop such a list.
    const QString stored =
        RegReadString(key(), QString::fromLatin1(setting::kRecentFiles), QString(),
                      kRecentFilesKept * (setting::kMaxPathLength + 1));
    QStringList paths;
    for (const QString &path : stored.split(QLatin1Char(kSeparator), Qt::SkipEmptyParts)) {
        if (path.size() <= setting::kMaxPathLength && !paths.contains(path) &&
            paths.size() < kRecentFilesKept)
            paths << path;
    }
    m_paths = paths;
    m_changed = false;
}

void RecentFiles::write()
{
    if (!m_changed)
        return;
    // A failed write leaves the mark set, so a later call tries again.
    if (RegWriteString(key(), QString::fromLatin1(setting::kRecentFiles),
                       m_paths.join(QLatin1Char(kSeparator))))
        m_changed = false;
}

void RecentFiles::change(QStringList paths)
{
    if (paths == m_paths)
        return;
    m_paths = std::move(paths);
    m_changed = true;
}

} // namespace qeb
