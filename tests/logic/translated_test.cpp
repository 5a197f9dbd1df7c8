// The logic's texts: English until a catalogue is installed, then the catalogue's, with the
// arguments put in byte for byte either way.

#include "logic/translated.h"

#include <gtest/gtest.h>

#include <string>

namespace qeb {
namespace {

std::string shouting(const char *context, const char *english)
{
    return std::string(context) + ": " + english + "!";
}

class InstalledCatalogue : public ::testing::Test
{
protected:
    void TearDown() override { installCatalogue(nullptr); }
};

TEST_F(InstalledCatalogue, TranslatesEveryLaterTextAndArgumentsKeepTheirBytes)
{
    struct Case
    {
        const char *english;
        std::initializer_list<std::string> args;
        const char *plain;
        const char *translated;
    };
    const Case kCases[] = {
        {"Line %1: %2", {"03", "bad"}, "Line 03: bad", "ctx: Line 03: bad!"},
        {"%2 before %1", {"a", "b"}, "b before a", "ctx: b before a!"},
        // Bytes that are no UTF-8 pass unchanged; a missing argument leaves its marker.
        {"file %1", {"\xff\xfe.qeb"}, "file \xff\xfe.qeb", "ctx: file \xff\xfe.qeb!"},
        {"%1 and %3", {"x"}, "x and %3", "ctx: x and %3!"},
        {"100%", {}, "100%", "ctx: 100%!"},
    };
    for (const Case &c : kCases) {
        installCatalogue(nullptr);
        EXPECT_EQ(translated("ctx", c.english, c.args), c.plain) << c.english;
        installCatalogue(shouting);
        EXPECT_EQ(translated("ctx", c.english, c.args), c.translated) << c.english;
    }
    EXPECT_EQ(translated("qeb::Common", "Done"), "qeb::Common: Done!");
    installCatalogue(nullptr);
    EXPECT_EQ(translated("qeb::Common", "Done"), "Done");
}

} // namespace
} // namespace qeb
