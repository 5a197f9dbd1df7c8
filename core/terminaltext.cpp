/*
 * Copies UTF-8 text into a new string, spelling out as printable escapes what a terminal would act
 * on or could not decode. Printable ASCII and whole well-formed sequences pass through unchanged.
 * The QString overload converts to UTF-8 and joins the same loop.
 */
#include "core/terminaltext.h"

#include <QByteArray>

#include <cstdio>

namespace qeb {

namespace {

void appendEscape(std::string &out, const char *format, unsigned value)
{
    char escape[8];
    std::snprintf(escape, sizeof escape, format, value);
    out += escape;
}

// Length of the well-formed UTF-8 sequence at text[i] (shortest form, no surrogates, at most
// U+10FFFF), 0 for a byte that starts none.
std::size_t sequenceLength(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 a second byte below A0 would be an overlong form; after ED one above 9F would
        // be a surrogate, as ED A0 80 would be U+D800.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // Tested before any continuation byte is read, so a sequence cut off by the end counts as
    // malformed.
    if (i + length > text.size())
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

std::string terminalSafe(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 || c == 0x7F) {
            appendEscape(out, "\\x%02x", c);
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if (const std::size_t length = sequenceLength(utf8, i)) {
            const auto second = static_cast<unsigned char>(utf8[i + 1]);
            if (c == 0xC2 && second < 0xA0)
                appendEscape(out, "\\u%04x", second);
            else
                out.append(utf8.substr(i, length));
            i += length;
        } else {
            // Only this byte is consumed, so E2 41 gives \xe2 and then a plain A.
            appendEscape(out, "\\x%02x", c);
            ++i;
        }
    }
    return out;
}

std::string terminalSafe(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return terminalSafe(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

} // namespace qeb
