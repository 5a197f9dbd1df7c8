// The examples' index: what it names, in which order, and what of a damaged or hostile index
// is left out.

#include "model/examplesindex.h"

#include <gtest/gtest.h>

#include <string>

namespace qeb {
namespace {

TEST(ExamplesIndex, KeepsTheOrderAndEveryLanguage)
{
    // The text mixes CR LF with LF, both comment signs, and spaces around "=" and after a value;
    // none of these may show up in a title or description.
    const auto entries = parseExamplesIndex("; comment\r\n"
                                            "[b.qeb]\r\n"
                                            "title = Second file, first entry \r\n"
                                            "title.de=Zweite Datei\r\n"
                                            "about=What it shows.\r\n"
                                            "\n"
                                            "# another comment\n"
                                            "[a.qeb]\n"
                                            "about.de=Nur deutsch\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].file, "b.qeb");
    EXPECT_EQ(entries[0].in("").title, "Second file, first entry");
    EXPECT_EQ(entries[0].in("de").title, "Zweite Datei");
    // German has no description of its own: the English one stands in.
    EXPECT_EQ(entries[0].in("de").about, "What it shows.");
    EXPECT_EQ(entries[1].file, "a.qeb");
    // No title in any language: the file name.
    EXPECT_EQ(entries[1].in("de").title, "a.qeb");
    EXPECT_EQ(entries[1].in("de").about, "Nur deutsch");
    // The fallback goes one way only: German borrows the English text, but English does not borrow
    // the German one and stays empty.
    EXPECT_EQ(entries[1].in("").about, "");
}

// One damaged index and what may remain of it; each case is about at most one entry, x.qeb.
struct Hostile
{
    const char *what;
    std::string text;
    // The title of x.qeb that must come out; nullptr where no entry may.
    const char *title;
};

// A bad file name or an unclosed section costs the whole entry, while a bad key or value costs
// only its own line. So an invalid title followed by "title=T" gives "T", and an invalid title
// alone gives the file name, as if no title had been written. Of two sections for one file the
// first counts.
TEST(ExamplesIndex, LeavesOutWhatIsNoPlainEntry)
{
    const std::string longTitle(kMaxExampleTitleChars + 1, 'x');
    const std::string fullTitle(kMaxExampleTitleChars, 'x');
    std::string umlauts;
    // Each round adds one character of two bytes, so the text has exactly the permitted number of
    // characters but twice as many bytes.
    for (std::size_t i = 0; i < kMaxExampleTitleChars; ++i)
        umlauts += "\xc3\xa4";
    // The table keeps bare pointers into fullTitle and umlauts, so both strings must outlive it
    // and stay unchanged from here on.
    const Hostile cases[] = {
        {"a folder part", "[../x.qeb]\ntitle=T\n", nullptr},
        {"an absolute path", "[/etc/x.qeb]\ntitle=T\n", nullptr},
        {"a hidden file", "[.x.qeb]\ntitle=T\n", nullptr},
        {"another extension", "[x.txt]\ntitle=T\n", nullptr},
        {"only the extension", "[.qeb]\ntitle=T\n", nullptr},
        {"an unclosed section", "[x.qeb\ntitle=T\n", nullptr},
        {"a key before any section", "title=T\n[x.qeb]\n", "x.qeb"},
        {"an unknown key", "[x.qeb]\nexec=rm -rf /\ntitle=T\n", "T"},
        {"a language that is no code", "[x.qeb]\ntitle.../de=D\ntitle=T\n", "T"},
        {"a title too long", "[x.qeb]\ntitle=" + longTitle + "\n", "x.qeb"},
        {"a title just long enough", "[x.qeb]\ntitle=" + fullTitle + "\n", fullTitle.c_str()},
        // Characters are counted, not bytes.
        {"umlauts up to the limit", "[x.qeb]\ntitle=" + umlauts + "\n", umlauts.c_str()},
        {"invalid UTF-8", "[x.qeb]\ntitle=\xff\xfe\ntitle=T\n", "T"},
        {"an overlong encoding", "[x.qeb]\ntitle=\xc0\xaf\n", "x.qeb"},
        {"a surrogate", "[x.qeb]\ntitle=\xed\xa0\x80\n", "x.qeb"},
        {"a terminal escape", "[x.qeb]\ntitle=\x1b]0;owned\x07\n", "x.qeb"},
        {"a C1 control",
         "[x.qeb]\ntitle=\xc2\x9b"
         "2J\n",
         "x.qeb"},
        {"a line separator", "[x.qeb]\ntitle=a\xe2\x80\xa8z\n", "x.qeb"},
        {"a second section for the same file", "[x.qeb]\ntitle=First\n[x.qeb]\ntitle=Second\n",
         "First"},
        {"an empty value", "[x.qeb]\ntitle=\n", "x.qeb"},
    };
    for (const Hostile &c : cases) {
        SCOPED_TRACE(c.what);
        const auto entries = parseExamplesIndex(c.text);
        // With the entry refused, its title line must not bring one into being either: the result
        // is empty, not an entry without a name.
        if (!c.title) {
            EXPECT_TRUE(entries.empty());
            continue;
        }
        // Stops the test before entries[0] is touched if nothing came out.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].file, "x.qeb");
        EXPECT_EQ(entries[0].in("").title, c.title);
    }
}

TEST(ExamplesIndex, StaysWithinItsBounds)
{
    std::string many;
    // The names differ because a repeated section adds no entry; with equal names the count would
    // never get near the limit.
    for (std::size_t i = 0; i < kMaxExampleEntries + 10; ++i)
        many += "[e" + std::to_string(i) + ".qeb]\ntitle=T\n";
    EXPECT_EQ(parseExamplesIndex(many).size(), kMaxExampleEntries);

    // Past the byte limit nothing more is read, however the rest looks.
    std::string large =
        "[first.qeb]\n" + std::string(kMaxExamplesIndexBytes, ';') + "\n[late.qeb]\n";
    // The comment of semicolons is as long as the whole limit, and 12 bytes of the first section
    // stand before it, so "[late.qeb]" begins beyond the limit. What was read before that point
    // still counts.
    const auto entries = parseExamplesIndex(large);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].file, "first.qeb");
}

} // namespace
} // namespace qeb
