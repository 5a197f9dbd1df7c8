#pragma once

// The File menu's "Examples": the example programs shipped with the program, one entry each.

#include <QMenu>
#include <QString>

namespace qeb {

// The most examples listed: the folder is the program's own, but a folder that has grown
// without bound must not make a menu taller than any screen.
inline constexpr int kMaxExamples = 40;

// Lists the folder's programs each time it opens: those of the folder's index by title, in the
// index's order (first steps first) and with their description as the tip, then any other
// program of the folder by file name.
class ExamplesMenu final : public QMenu
{
    Q_OBJECT

public:
    // folder empty: the examples shipped with this program, wherever they are installed.
    explicit ExamplesMenu(QWidget *parent = nullptr, const QString &folder = QString());

    QString folder() const { return m_folder; }
    // Rereads the folder; the menu does it itself each time it opens.
    void rebuild();

signals:
    // title: the example's title in the windows' language, its file name where it has none.
    void exampleChosen(const QString &path, const QString &title);

private:
    QString m_folder;
};

} // namespace qeb
