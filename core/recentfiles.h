#pragma once

// The program files opened or saved last, kept in the settings store beside the twelve values.

#include <QStringList>

namespace qeb {

inline constexpr int kRecentFilesKept = 8;

// Most recent first, each path once, at most kRecentFilesKept.
class RecentFiles
{
public:
    const QStringList &paths() const { return m_paths; }

    // The file was opened or saved: it goes to the front.
    void add(const QString &path);
    void remove(const QString &path);
    void clear();

    // Reads the stored list (start-up) and writes it back if it changed since (shut-down),
    // so a run that opens and saves nothing stores nothing new.
    void read();
    void write();

private:
    void change(QStringList paths);

    QStringList m_paths;
    bool m_changed = false;
};

} // namespace qeb
