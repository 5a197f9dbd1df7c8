#pragma once

// What the help window may read of the user manual: only the files inside the manual's folder,
// through the program's one reader (regular files only, never waiting for what a name stands
// for), pages small and flat enough to lay out at once and pictures of a bounded size. A page
// names its pictures and links; the reader never trusts it further than the folder.

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace qeb {

// Far above any page of the manual (tens of KiB), small enough to lay out at once.
inline constexpr qint64 kMaxManualPageBytes = 1024 * 1024;
// Far above any picture of the manual.
inline constexpr qint64 kMaxManualPictureBytes = 4 * 1024 * 1024;
// Elements inside elements a page may have: the manual has fewer than ten; the layout of a
// page runs through every level on the stack, so a deeper one is refused.
inline constexpr int kMaxManualPageDepth = 64;

// How deeply the elements of an HTML text nest, counting until limit + 1 at most. An end tag
// closes up to its start tag, one without a start tag closes nothing; elements that have no
// content (br, img) hold nothing, and a paragraph, item, row or cell ends the open one of its
// kind as HTML has it (an item ends the open item of its own list, not of the list around).
int htmlDepth(const QByteArray &html, int limit);

class ManualReader
{
public:
    // Reads inside folder (the manual's, as found); none at all when it is empty.
    explicit ManualReader(const QString &folder = {});

    const QString &folder() const { return m_folder; }

    // The file url names, when it is a local one inside the folder; empty otherwise.
    QString fileInside(const QUrl &url) const;

    // What a read gave: the bytes, or why there are none (a message for the user).
    struct Read
    {
        QByteArray bytes;
        QString failure;
        bool ok() const { return failure.isEmpty(); }
    };

    // A page of the manual: an .html file inside the folder, no larger than
    // kMaxManualPageBytes, nested no deeper than kMaxManualPageDepth.
    Read page(const QUrl &url) const;
    // A picture or style sheet a page names: a file inside the folder, no larger than
    // kMaxManualPictureBytes.
    Read part(const QUrl &url) const;

private:
    Read file(const QUrl &url, qint64 limit) const;

    QString m_folder;
};

} // namespace qeb
