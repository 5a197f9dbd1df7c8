#pragma once

// The button push list: how often S1 is pressed for each digit when a program is entered
// by hand.

#include "logic/listing.h"

#include <string>

namespace qeb {

// The six fixed lines above the rows.
const Lines &pushListHeader();

struct PushList
{
    Lines text;        // header and one row per code line
    std::string error; // conversion message of the first line that does not decode
    int errorLine = -1; // index of that line
    bool ok() const { return error.empty(); }
};

// Builds the whole text from the listing.
PushList buildPushList(const Lines &listing);

} // namespace qeb
