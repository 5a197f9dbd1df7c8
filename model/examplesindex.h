#pragma once

// The shipped examples' index: a title and a sentence or two on what each example program
// teaches, in every language of the windows, kept beside the program files so that those stay
// plain program files. The index also gives the order in which the examples are offered, from
// first steps to advanced.
//
// Format (UTF-8 text, one entry a line, ';' or '#' starts a comment line):
//   [blink.qeb]            a program file of the same folder, starting its section
//   title=Blink            the English title
//   title.de=Blinklicht    the title in the language "de"
//   about=...              the English description; about.de=... the German one

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qeb {

// The index's name in the examples' folder.
inline constexpr const char *kExamplesIndexName = "examples.ini";

// The index is the program's own file, but nothing read from a folder is taken unchecked.
inline constexpr std::size_t kMaxExamplesIndexBytes = 64 * 1024;
inline constexpr std::size_t kMaxExampleTitleChars = 60;
inline constexpr std::size_t kMaxExampleAboutChars = 400;
inline constexpr std::size_t kMaxExampleEntries = 40;

struct ExampleTexts
{
    std::string title;
    std::string about;
};

struct ExampleEntry
{
    std::string file; // a plain file name ending in ".qeb", no folder part
    // By language: "" is English, otherwise a two- or three-letter code.
    std::map<std::string, ExampleTexts> texts;

    // The title and description in language, each falling back to English, the title to the
    // file name.
    ExampleTexts in(const std::string &language) const;
};

// The entries of an index in its order. Sections that do not name a plain .qeb file, keys it
// does not know, values that are no valid UTF-8, hold control characters or are too long, and
// a second section for the same file are left out; so is everything past
// kMaxExampleEntries entries or kMaxExamplesIndexBytes bytes.
std::vector<ExampleEntry> parseExamplesIndex(std::string_view text);

} // namespace qeb
