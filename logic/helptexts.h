#pragma once

// The German command help texts of the main window's help panel.

#include <string>

namespace qeb {

// Longest text the string table hands out, in characters.
inline constexpr std::size_t kMaxResourceText = 255;

// Help text by id (1: introduction, 2..15: the commands by selector index + 2), UTF-8;
// empty for an id without a text.
std::string LoadResourceText(int id);

} // namespace qeb
