#pragma once

#include "core/recentfiles.h"

#include <QMenu>

namespace qeb {

// The File menu's "Recent programs": the recent files by name with the full path as their tip,
// most recent first, and "Clear list".
class RecentProgramsMenu final : public QMenu
{
    Q_OBJECT

public:
    explicit RecentProgramsMenu(QWidget *parent = nullptr);

    const RecentFiles &files() const { return m_files; }
    void add(const QString &path);
    void remove(const QString &path);
    void clearList();
    void read();
    void write() { m_files.write(); }

signals:
    void programChosen(const QString &path);

private:
    void rebuild();

    RecentFiles m_files;
    QAction *m_clear;
};

} // namespace qeb
