#pragma once

// Listings for simulator tests, written as mnemonics: each gets its address and a code byte
// the simulator never reads.

#include "logic/listing.h"

#include <string>
#include <vector>

namespace qeb::test {

inline Lines program(const std::vector<std::string> &mnemonics)
{
    Lines lines;
    for (const auto &text : mnemonics)
        lines.push_back(addressText(static_cast<int>(lines.size())) + "  00  " + text);
    return lines;
}

} // namespace qeb::test
