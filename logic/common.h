#pragma once

// Small text routines shared by every part of the program.

#include <cstdint>
#include <optional>
#include <string>

namespace qeb {

// Number of occurrences of sep in text.
int CountSeparators(const std::string &text, char sep);

// Field n (0-based) of text split at sep; empty when there are fewer fields.
// A negative n gives field 0.
std::string ExtractField(const std::string &text, char sep, int n);

// "a".."f" (either case) -> "10".."15", " " -> "-1", anything else unchanged.
std::string HexDigitToDecimal(const std::string &text);

// "10".."15" -> "a".."f", "-1" -> " ", anything else unchanged.
std::string DecimalToHexDigit(const std::string &text);

// Reads a signed decimal 32-bit integer; leading blanks are ignored, nothing may follow.
// Returns nothing for an empty text, a text that is not a number or a number beyond 32 bits.
std::optional<std::int32_t> parseInt(const std::string &text);

// "'%s' is not a valid integer value"
std::string notAnIntegerMessage(const std::string &text);

// The error box rule: a full stop is added when the last character sorts after '.'.
std::string withFullStop(const std::string &message);

// The version text shown in the About window and the main window's title.
std::string versionText();

// Title of the application, caption of its messages.
inline constexpr const char *kAppTitle = "RA QEB-Programmer";
// Caption of the questions about unsaved changes.
inline constexpr const char *kSaveQuestionCaption = "QEB Programmer";

} // namespace qeb
