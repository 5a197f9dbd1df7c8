/*
 * Reads the index text line by line into entries and picks the texts to show from them. A section
 * line opens an entry, and the key lines after it fill that entry until the next section line.
 * Whatever fails a check is skipped and reading goes on, so one bad line costs at most itself or
 * its section. The lookup then fills gaps from the texts stored under the empty language.
 */
#include "model/examplesindex.h"

#include <algorithm>
#include <set>

namespace qeb {

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isPlainProgramName(std::string_view name)
{
    constexpr std::string_view kExtension = ".qeb";
    // Testing the size first keeps the subtraction below from wrapping, and refuses a bare ".qeb".
    if (name.size() <= kExtension.size() || name.size() > 255 ||
        name.substr(name.size() - kExtension.size()) != kExtension || name.front() == '.')
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.';
    });
}

bool isLanguageCode(std::string_view code)
{
    return (code.size() == 2 || code.size() == 3) &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Valid UTF-8 without control characters, and the number of characters it has; nothing
// (npos) when it is not such a text.
std::size_t shownCharacters(std::string_view text)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++characters) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        unsigned long code = lead;
        if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            code = lead & 0x07u;
        } else if (lead >= 0xe0) {
            length = lead <= 0xef ? 3 : 0;
            code = lead & 0x0fu;
        } else if (lead >= 0xc2) {
            length = 2;
            code = lead & 0x1fu;
        } else if (lead >= 0x80) {
            // A stray continuation byte, or 0xc0 and 0xc1, which could start nothing but overlong
            // forms.
            length = 0;
        }
        if (length == 0 || i + length > text.size())
            return std::string_view::npos;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0u) != 0x80u)
                return std::string_view::npos;
            // Each following byte adds six bits: 0xc3 0xa4 starts as 0x03 and becomes 0xc0 + 0x24
            // = 0xe4.
            code = (code << 6) | (next & 0x3fu);
        }
        // The smallest code each length may hold, indexed by length: 0xe0 0x80 0x80 decodes to 0,
        // below 0x800, and is refused as overlong.
        const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) ||
            code < 0x20 || code == 0x7f || (code >= 0x80 && code < 0xa0) || code == 0x2028 ||
            code == 0x2029)
            return std::string_view::npos;
        i += length;
    }
    return characters;
}

} // namespace

ExampleTexts ExampleEntry::in(const std::string &language) const
{
    ExampleTexts shown;
    // The asked language comes first, then the empty code for English. Each field keeps the first
    // text found, so a German title can stand beside an English description.
    for (const std::string &code : {language, std::string()}) {
        const auto found = texts.find(code);
        if (found == texts.end())
            continue;
        if (shown.title.empty())
            shown.title = found->second.title;
        if (shown.about.empty())
            shown.about = found->second.about;
    }
    if (shown.title.empty())
        shown.title = file;
    return shown;
}

std::vector<ExampleEntry> parseExamplesIndex(std::string_view text)
{
    text = text.substr(0, kMaxExamplesIndexBytes);
    std::vector<ExampleEntry> entries;
    std::set<std::string, std::less<>> seen;
    ExampleEntry *current = nullptr;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // Cleared before the checks, so the keys under a refused section are dropped instead
            // of landing in the entry before it.
            current = nullptr;
            if (line.back() != ']')
                continue;
            const std::string_view file = trimmed(line.substr(1, line.size() - 2));
            if (!isPlainProgramName(file) || seen.count(file) ||
                entries.size() == kMaxExampleEntries)
                continue;
            seen.emplace(file);
            // Growing the vector may move its entries, so the pointer is taken anew with each one;
            // nothing else adds entries while it is in use.
            current = &entries.emplace_back();
            current->file = std::string(file);
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!current || equals == std::string_view::npos)
            continue;
        std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        std::string language;
        if (const std::size_t dot = key.find('.'); dot != std::string_view::npos) {
            if (!isLanguageCode(key.substr(dot + 1)))
                continue;
            language = std::string(key.substr(dot + 1));
            key = key.substr(0, dot);
        }
        const std::size_t characters = shownCharacters(value);
        if (characters == 0 || characters == std::string_view::npos)
            continue;
        // This may leave an empty record behind for an unknown key or an overlong value; in()
        // treats empty fields as absent.
        ExampleTexts &texts = current->texts[language];
        if (key == "title" && characters <= kMaxExampleTitleChars)
            texts.title = std::string(value);
        else if (key == "about" && characters <= kMaxExampleAboutChars)
            texts.about = std::string(value);
    }
    return entries;
}

} // namespace qeb
