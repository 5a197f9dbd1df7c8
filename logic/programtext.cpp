#include "logic/programtext.h"

#include <algorithm>

namespace qeb {
namespace {

// A folder separator, or the colon after a drive letter.
bool isSeparator(const std::string &path, std::size_t i)
{
    return path[i] == '/' || path[i] == '\\' || (path[i] == ':' && i == 1);
}

// Where the name part of a path starts.
std::size_t nameStart(const std::string &path)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (isSeparator(path, i))
            start = i + 1;
    }
    return start;
}

} // namespace

Lines splitLines(const std::string &bytes)
{
    Lines lines;
    const std::size_t end = std::min(bytes.find('\0'), bytes.size());
    // Whole lines are cut out at once: a file may be one line of many megabytes.
    std::size_t start = 0;
    while (start < end) {
        const std::size_t stop = std::min(bytes.find_first_of("\r\n", start), end);
        lines.push_back(bytes.substr(start, stop - start));
        if (stop == end)
            break;
        start = stop + 1;
        if (bytes[stop] == '\r' && start < end && bytes[start] == '\n')
            ++start;
    }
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

std::string fileNamePart(const std::string &path)
{
    return path.substr(nameStart(path));
}

std::string saveAsFinalName(const std::string &chosen)
{
    const std::size_t nameStart = chosen.size() - fileNamePart(chosen).size();
    const std::size_t dot = chosen.rfind('.');
    if (dot != std::string::npos && dot >= nameStart)
        return chosen.substr(0, dot) + kProgramExtension;
    return chosen + kProgramExtension;
}

} // namespace qeb
