#include "model/programfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qeb {
namespace {

std::optional<std::size_t> g_failAfter;

// Writes are done in small pieces so that a failure half way is a real possibility
// the caller sees (and tests can provoke).
constexpr std::size_t kWriteChunk = 4096;

// A folder separator, or the colon after a drive letter.
bool isSeparator(const std::string &path, std::size_t i)
{
    return path[i] == '/' || path[i] == '\\' || (path[i] == ':' && i == 1);
}

} // namespace

Lines splitLines(const std::string &bytes)
{
    Lines lines;
    const std::size_t end = std::min(bytes.find('\0'), bytes.size());
    std::string current;
    bool open = false; // characters (or nothing) since the last line end
    for (std::size_t i = 0; i < end; ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            open = false;
            if (c == '\r' && i + 1 < end && bytes[i + 1] == '\n')
                ++i;
        } else {
            current.push_back(c);
            open = true;
        }
    }
    if (open)
        lines.push_back(current);
    return lines;
}

std::string joinLines(const Lines &lines)
{
    std::string text;
    for (const auto &line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::optional<std::string> readProgramFile(const std::string &path, Lines &lines)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return "Cannot open file \"" + path + "\". " + file.errorString().toStdString();
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return "Cannot open file \"" + path + "\". " + file.errorString().toStdString();
    }
    lines = splitLines(data.toStdString());
    return std::nullopt;
}

std::optional<std::string> writeTextFile(const std::string &path, const Lines &lines)
{
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        return "Cannot create file \"" + path + "\". " + file.errorString().toStdString();
    }
    const std::string data = joinLines(lines);
    std::size_t written = 0;
    while (written < data.size()) {
        std::size_t chunk = std::min(kWriteChunk, data.size() - written);
        bool injected = false;
        if (g_failAfter && written + chunk > *g_failAfter) {
            chunk = *g_failAfter > written ? *g_failAfter - written : 0;
            injected = true;
        }
        if (chunk > 0 &&
            file.write(data.data() + written, static_cast<qint64>(chunk)) !=
                static_cast<qint64>(chunk)) {
            injected = true;
        }
        if (injected) {
            file.cancelWriting();
            return std::string("Stream write error");
        }
        written += chunk;
    }
    if (!file.commit())
        return std::string("Stream write error");
    return std::nullopt;
}

std::string fileNamePart(const std::string &path)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (isSeparator(path, i))
            start = i + 1;
    }
    return path.substr(start);
}

std::string saveAsFinalName(const std::string &chosen)
{
    const std::size_t nameStart = chosen.size() - fileNamePart(chosen).size();
    const std::size_t dot = chosen.rfind('.');
    if (dot != std::string::npos && dot >= nameStart)
        return chosen.substr(0, dot) + kProgramExtension;
    return chosen + kProgramExtension;
}

namespace testhooks {
void setWriteFailureAfter(std::optional<std::size_t> bytes) { g_failAfter = bytes; }
} // namespace testhooks

} // namespace qeb
