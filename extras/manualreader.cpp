/*
 * Reads files for the help window and turns each refusal into a message for the user. page and
 * part both go through file, which first has fileInside resolve links and compare the real path
 * with the manual's folder, then checks the size before and after reading. page also asks for the
 * .html ending and runs htmlDepth over the bytes, a tag counter that keeps a stack of open
 * elements and applies implied end tags.
 */
#include "extras/manualreader.h"

#include "model/filenames.h"
#include "model/programfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <vector>

namespace qeb {
namespace {

QString translatedText(const char *text)
{
    // The context must be the one the QT_TRANSLATE_NOOP marks name, or the catalogue's text is not
    // found.
    return QCoreApplication::translate("qeb::ManualReader", text);
}

bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Elements that never have content, so never hold others.
bool isVoid(const QByteArray &name)
{
    static const char *const kVoid[] = {"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                        "input", "link", "meta", "param", "source", "track", "wbr"};
    for (const char *element : kVoid) {
        if (name == element)
            return true;
    }
    return false;
}

// Where a start tag of an element that needs no end tag ends the one of its kind still open
// (<li><li> are two items side by side, <tr> ends the row's open cell): what it ends, and the
// elements that stop the search (a list inside an item holds items of its own).
struct ImpliedEnd
{
    const char *element;
    const char *ends[2];
    const char *stops[3];
};

const ImpliedEnd kImpliedEnds[] = {
    {"li", {"li", nullptr}, {"ul", "ol", nullptr}},
    {"td", {"td", "th"}, {"tr", "table", nullptr}},
    {"th", {"td", "th"}, {"tr", "table", nullptr}},
    {"tr", {"tr", nullptr}, {"table", nullptr, nullptr}},
    {"dt", {"dt", "dd"}, {"dl", nullptr, nullptr}},
    {"dd", {"dt", "dd"}, {"dl", nullptr, nullptr}},
    {"p", {"p", nullptr}, {nullptr, nullptr, nullptr}},
    {"option", {"option", nullptr}, {"select", nullptr, nullptr}},
};

// A null ends a short list; count ends a full one, such as "td", "th", which has no null.
bool among(const QByteArray &name, const char *const *names, int count)
{
    for (int i = 0; i < count && names[i]; ++i) {
        if (name == names[i])
            return true;
    }
    return false;
}

// Closes what the start tag name ends implicitly.
void endImplied(std::vector<QByteArray> &open, const QByteArray &name)
{
    for (const ImpliedEnd &rule : kImpliedEnds) {
        if (name != rule.element)
            continue;
        // A paragraph ends only one that is the innermost element.
        const std::size_t reach = name == "p" ? 1 : open.size();
        // Walks from the innermost element outwards. With table, tr, td open, a new tr passes td,
        // finds tr at depth 1 and cuts the stack to table, taking the cell along. With ul, li, ul
        // open, a new li meets the inner ul first and closes nothing.
        for (std::size_t depth = 0; depth < reach && depth < open.size(); ++depth) {
            const QByteArray &element = open[open.size() - 1 - depth];
            if (among(element, rule.ends, 2)) {
                open.resize(open.size() - 1 - depth);
                return;
            }
            if (among(element, rule.stops, 3))
                return;
        }
        return;
    }
}

QString notOfTheManual(const QUrl &url)
{
    return translatedText(
               QT_TRANSLATE_NOOP("qeb::ManualReader", "The help window shows only the files of the "
                                                      "user manual: \"%1\" is none of them"))
        .arg(url.isLocalFile() ? url.toLocalFile() : url.toString());
}

QString tooLarge(const QUrl &url, qint64 limit)
{
    return translatedText(
               QT_TRANSLATE_NOOP("qeb::ManualReader", "The file \"%1\" is larger than %2 KiB"))
        .arg(url.toLocalFile())
        .arg(limit / 1024);
}

} // namespace

// A ul with two li that have no end tags gives 2: the second li closes the first before it is
// pushed, so the two never stack.
int htmlDepth(const QByteArray &html, int limit)
{
    std::vector<QByteArray> open;
    int deepest = 0;
    const qsizetype size = html.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (html[i] != '<')
            continue;
        if (html.mid(i, 4) == "<!--") {
            const qsizetype end = html.indexOf("-->", i + 4);
            if (end < 0)
                break;
            // Lands on the comment's last character, which the loop's ++i steps over.
            i = end + 2;
            continue;
        }
        const bool closing = i + 1 < size && html[i + 1] == '/';
        qsizetype start = i + (closing ? 2 : 1);
        qsizetype stop = start;
        while (stop < size && isNameCharacter(html[stop]))
            ++stop;
        const qsizetype end = html.indexOf('>', stop);
        if (end < 0)
            break;
        const QByteArray name = html.mid(start, stop - start).toLower();
        const bool selfClosed = html[end - 1] == '/';
        i = end;
        // A doctype has no name here, since '!' is not a name character, and is skipped without
        // touching the stack.
        if (name.isEmpty() || isVoid(name))
            continue;
        if (closing) {
            for (auto it = open.rbegin(); it != open.rend(); ++it) {
                if (*it == name) {
                    // std::next(it).base() is the forward iterator to the element that it points
                    // at, so the matched element goes together with all that was left open inside
                    // it.
                    open.erase(std::next(it).base(), open.end());
                    break;
                }
            }
            continue;
        }
        if (selfClosed)
            continue;
        endImplied(open, name);
        open.push_back(name);
        deepest = std::max(deepest, int(open.size()));
        // Stopping at limit + 1 is enough for the comparison in page and bounds the stack.
        if (deepest > limit)
            return deepest;
    }
    return deepest;
}

ManualReader::ManualReader(const QString &folder)
    : m_folder(folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath())
{
}

QString ManualReader::fileInside(const QUrl &url) const
{
    if (m_folder.isEmpty() || !url.isLocalFile())
        return {};
    // Links are followed first: a link inside that leads elsewhere is elsewhere.
    const QFileInfo info(url.toLocalFile());
    // A missing file has an empty canonical path and fails the test below. The added slash keeps a
    // neighbour such as manual2 from passing for manual.
    const QString real = info.canonicalFilePath();
    if (!real.startsWith(m_folder + QLatin1Char('/')))
        return {};
    return real;
}

ManualReader::Read ManualReader::file(const QUrl &url, qint64 limit) const
{
    const QString path = fileInside(url);
    if (path.isEmpty())
        return {{}, notOfTheManual(url)};
    const std::string name = encodeFileName(path);
    // An unknown size is not refused here: either readRegularFile fails and gives the reason, or
    // the bytes read are measured below.
    if (const auto size = regularFileSize(name); size && *size > std::uintmax_t(limit))
        return {{}, tooLarge(url, limit)};
    std::string bytes;
    if (const auto error = readRegularFile(name, bytes))
        return {{}, decodeFileName(*error)};
    // It may have grown since it was measured.
    if (bytes.size() > std::size_t(limit))
        return {{}, tooLarge(url, limit)};
    // An empty file is a successful read, as ok() looks only at failure.
    return {QByteArray(bytes.data(), qsizetype(bytes.size())), {}};
}

ManualReader::Read ManualReader::page(const QUrl &url) const
{
    // The ending is compared with its case, so index.HTML is refused.
    if (!url.isLocalFile() || !url.toLocalFile().endsWith(QLatin1String(".html")))
        return {{}, notOfTheManual(url)};
    Read read = file(url, kMaxManualPageBytes);
    if (read.ok() && htmlDepth(read.bytes, kMaxManualPageDepth) > kMaxManualPageDepth)
        return {{},
                translatedText(
                    QT_TRANSLATE_NOOP("qeb::ManualReader",
                                      "The page \"%1\" nests its parts more than %2 levels deep"))
                    .arg(url.toLocalFile())
                    .arg(kMaxManualPageDepth)};
    return read;
}

ManualReader::Read ManualReader::part(const QUrl &url) const
{
    return file(url, kMaxManualPictureBytes);
}

} // namespace qeb
