#pragma once

// The program listing: addressed code lines, renumbering and the row information text.

#include <string>
#include <vector>

namespace qeb {

using Lines = std::vector<std::string>;

// Lines the editor may hold: 8 pages of 16 bytes.
inline constexpr int kMaxLines = 128;
inline constexpr int kPageSize = 16;
// Characters kept after the address field when a line is renumbered.
inline constexpr std::size_t kMaxLineTail = 100;

// The example program a new main window starts with.
const Lines &initialListing();

// Address field of a line: two upper-case hex digits. Files beyond 256 lines wrap around,
// so the code byte always stays at positions 5 and 6.
std::string addressText(int index);

// The line with its address field rewritten (and its tail cut to 100 characters).
std::string renumberedLine(const std::string &line, int index);

// Rewrites the address field of every line.
void DoRecount(Lines &lines);

// Caption of the row label for the selected index (-1 for none).
std::string rowInfoCaption(int selected);

inline int pageOf(int address) { return address / kPageSize; }
inline int lineInPage(int address) { return address % kPageSize; }

} // namespace qeb
