// Memory the undo history takes for edits on a full listing: 10 000 more edits must add at
// most 2 MB once the history is full, and the history must level off.

#include "bench/benchprogram.h"
#include "editor/history/listinghistory.h"

#include <QApplication>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <string>

using namespace qeb;
using namespace qeb::bench;

namespace {

// Bytes the heap hands out at the moment.
double heapBytes()
{
#ifdef __GLIBC__
    return static_cast<double>(mallinfo2().uordblks);
#else
    return 0;
#endif
}

struct Document
{
    ListingState state;
};

// The editor's operations in turn: replace a line, move it down, add one and remove it.
void edit(ListingHistory &history, Document &doc, int n)
{
    Lines &lines = doc.state.lines;
    const int row = (n * 37) % static_cast<int>(lines.size() - 1);
    doc.state.selected = row;
    switch (n % 4) {
    case 0: {
        const ListingHistory::Step step(history, "Replace");
        lines[static_cast<std::size_t>(row)] =
            addressText(row) + (n % 8 ? "  28  Wait 500 ms" : "  1c  Port 12");
        history.changed();
        break;
    }
    case 1: {
        const ListingHistory::Step step(history, "Move down");
        std::swap(lines[static_cast<std::size_t>(row)], lines[static_cast<std::size_t>(row + 1)]);
        DoRecount(lines);
        history.changed();
        break;
    }
    case 2: {
        const ListingHistory::Step step(history, "Remove");
        lines.erase(lines.begin() + row);
        DoRecount(lines);
        history.changed();
        break;
    }
    default: {
        const ListingHistory::Step step(history, "Add");
        lines.insert(lines.begin() + row, "    22  Wait 5 ms");
        DoRecount(lines);
        history.changed();
        break;
    }
    }
}

std::string megabytes(double bytes)
{
    return std::to_string(bytes / (1024.0 * 1024.0)) + " MB";
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Document doc;
    doc.state.lines = benchProgram(kMaxLines);
    ListingHistory history([&doc] { return doc.state; },
                           [&doc](const ListingState &state) { doc.state = state; });

    constexpr int kEdits = 10000;
    const double start = heapBytes();
    int n = 0;
    for (; n < kEdits; ++n)
        edit(history, doc, n);
    const double afterFirst = heapBytes();
    for (; n < 2 * kEdits; ++n)
        edit(history, doc, n);
    const double afterSecond = heapBytes();
    for (; n < 3 * kEdits; ++n)
        edit(history, doc, n);
    const double afterThird = heapBytes();

    // Every step can still be undone and redone to the same listing.
    const Lines edited = doc.state.lines;
    while (history.canUndo())
        history.undo();
    while (history.canRedo())
        history.redo();
    const bool intact = doc.state.lines == edited;

    printFigure("undo history, first 10000 edits of a 128-line listing",
                megabytes(afterFirst - start).c_str(), "bounded");
    printFigure("undo history, 10000 more edits (10001-20000)",
                megabytes(afterSecond - afterFirst).c_str(), "<= 2 MB");
    printFigure("undo history, 10000 more edits (20001-30000)",
                megabytes(afterThird - afterSecond).c_str(), "<= 2 MB");
    printFigure("undo history, undo then redo of every kept step gives the listing",
                intact ? "yes" : "NO", "yes");
    return intact ? 0 : 1;
}
