#include "model/pushlist.h"

#include "model/instructionset.h"
#include "model/translated.h"

namespace qeb {
namespace {

// A press count right-aligned in two characters.
std::string count(int digit)
{
    // Digit 0 takes one press, so 0 gives " 1" and 9 gives "10".
    std::string text = std::to_string(digit + 1);
    return text.size() < 2 ? " " + text : text;
}

} // namespace

const Lines &pushListHeader()
{
    // Marked for the windows, which show the list in their language; the text stays English
    // here, as the command line prints and saves it.
    static const Lines kHeader = {
        QT_TRANSLATE_NOOP("qeb::PushList", "This list shows you how often the program "),
        QT_TRANSLATE_NOOP("qeb::PushList", "button S1 needs to be pressed for each bit. "),
        "",
        "",
        QT_TRANSLATE_NOOP("qeb::PushList", "add.    1st Bit  2nd Bit     Command "),
        "----    -------  -------     ----------------------",
    };
    return kHeader;
}

PushList buildPushList(const Lines &listing)
{
    PushList list;
    list.text = pushListHeader();
    for (std::size_t i = 0; i < listing.size(); ++i) {
        const std::string &line = listing[i];
        // The push list names the offending character as the file holds it.
        const LineCode code = decodeLine(line, /*keepCase=*/true);
        if (!code.ok()) {
            // The rows built so far stay in the text; errorLine is a zero-based index into the
            // listing.
            list.error = code.error;
            list.errorLine = static_cast<int>(i);
            return list;
        }
        // The padding follows the header's columns: counts start at offsets 10 and 19, the
        // mnemonic at 29 under "Command".
        list.text.push_back(line.substr(0, 2) + std::string(8, ' ') + count(code.command) +
                            std::string(7, ' ') + count(code.value) + std::string(8, ' ') +
                            mnemonicOf(line));
    }
    return list;
}

} // namespace qeb
