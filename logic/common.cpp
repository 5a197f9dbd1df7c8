/*
 * Converts and checks short texts: it splits at a separator, turns hexadecimal digits into decimal
 * and back, reads integers strictly and words a few messages. The functions hold no state and show
 * unusable input in their result: an empty string, an empty optional or the text unchanged.
 * ExtractField() asks CountSeparators() whether a field exists before it cuts.
 */
#include "logic/common.h"

#include "logic/translated.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace qeb {

int CountSeparators(const std::string &text, char sep)
{
    int count = 0;
    for (char c : text)
        count += c == sep ? 1 : 0;
    return count;
}

std::string ExtractField(const std::string &text, char sep, int n)
{
    // Without this check find() would return npos for a missing separator, npos + 1 wraps to 0,
    // nothing is erased, and the last field would come back in place of an empty text.
    if (CountSeparators(text, sep) < n)
        return {};
    std::string rest = text;
    for (int i = 0; i < n; ++i)
        rest.erase(0, rest.find(sep) + 1);
    const auto end = rest.find(sep);
    if (end != std::string::npos)
        rest.erase(end);
    return rest;
}

std::string HexDigitToDecimal(const std::string &text)
{
    if (text.size() == 1) {
        // std::tolower is undefined for negative values other than EOF, which a plain char above
        // 127 can be; hence the cast.
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
        if (c >= 'a' && c <= 'f')
            return std::to_string(10 + (c - 'a'));
        if (c == ' ')
            return "-1";
    }
    return text;
}

std::string DecimalToHexDigit(const std::string &text)
{
    static const char *const kLetters[] = {"a", "b", "c", "d", "e", "f"};
    for (int v = 10; v <= 15; ++v) {
        if (text == std::to_string(v))
            return kLetters[v - 10];
    }
    if (text == "-1")
        return " ";
    return text;
}

std::optional<std::int32_t> parseInt(const std::string &text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // One more than INT32_MAX may pass because the sign is applied later: "-2147483648" is
        // valid, "2147483648" fails the range check below. Stopping here also keeps a long row of
        // digits from overflowing value.
        if (value > static_cast<long long>(INT32_MAX) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::string notAnIntegerMessage(const std::string &text)
{
    return translated("qeb::Common",
                      QT_TRANSLATE_NOOP("qeb::Common", "'%1' is not a valid integer value"),
                      {text});
}

std::string withFullStop(const std::string &message)
{
    // Letters, digits and '?' sort after '.', as do the bytes of UTF-8 letters thanks to the cast;
    // '!' and ')' sort before it and get no full stop.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

std::string versionText()
{
    return translated("qeb::Common",
                      QT_TRANSLATE_NOOP("qeb::Common", "Old OS Version - out of update loop!"));
}

} // namespace qeb
