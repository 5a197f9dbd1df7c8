/*
 * Gives listing lines their two-digit address fields and words the row caption; DoRecount passes
 * each line with its index through renumberedLine, which keeps what follows the address up to the
 * length limit.
 */
#include "logic/listing.h"

#include "logic/translated.h"

#include "logic/common.h"

#include <cctype>

namespace qeb {

const Lines &initialListing()
{
    static const Lines kLines = {"00  13  Port 3", "01  28  Wait 500 ms", "02  1c  Port 12",
                                 "03  28  Wait 500 ms", "04  34  Jump -4"};
    return kLines;
}

std::string addressText(int index)
{
    static const char kHex[] = "0123456789ABCDEF";
    // Only the low eight bits count, so index 256 gives "00" again.
    const unsigned v = static_cast<unsigned>(index) & 0xFFu;
    return {kHex[v >> 4], kHex[v & 0xFu]};
}

std::string renumberedLine(const std::string &line, int index)
{
    const std::string tail = line.size() > 2 ? line.substr(2, kMaxLineTail) : std::string();
    return addressText(index) + tail;
}

void DoRecount(Lines &lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i] = renumberedLine(lines[i], static_cast<int>(i));
}

std::string rowInfoCaption(int selected)
{
    const int n = selected + 1;
    int page = 0;
    int line = 0;
    if (n % kPageSize == 0) {
        page = n / kPageSize - 1;
        line = 15;
    } else {
        page = n / kPageSize;
        line = n % kPageSize - 1;
    }
    std::string digit = DecimalToHexDigit(std::to_string(line));
    for (char &c : digit)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return translated(
        "qeb::Listing",
        QT_TRANSLATE_NOOP("qeb::Listing", "Current row: Line \"%1\" of Page No: \"%2\""),
        {digit, std::to_string(page)});
}

} // namespace qeb
