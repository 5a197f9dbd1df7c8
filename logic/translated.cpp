/*
 * Passes each text through the installed function, or returns the English as it is, then fills in
 * the placeholders in one pass.
 */
#include "logic/translated.h"

#include <atomic>
#include <vector>

namespace qeb {

namespace {

std::atomic<Catalogue> g_catalogue{nullptr};

} // namespace

void installCatalogue(Catalogue catalogue) { g_catalogue.store(catalogue); }

std::string translated(const char *context, const char *english)
{
    const Catalogue catalogue = g_catalogue.load();
    return catalogue ? catalogue(context, english) : std::string(english);
}

std::string translated(const char *context, const char *english,
                       std::initializer_list<std::string> args)
{
    const std::string pattern = translated(context, english);
    const std::vector<std::string> values(args);
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const std::size_t number = static_cast<std::size_t>(next - '0');
        // A percent sign without a matching value is copied as it is: with two values, %3 stays
        // %3. Inserted values are not scanned again, so a %1 inside a file name survives.
        if (pattern[i] == '%' && next >= '1' && next <= '9' && number <= values.size()) {
            text += values[number - 1];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

} // namespace qeb
