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

// The editor's operations in turn: replace a line, move it down, add one and remove it.
void edit(ListingHistory &history, ListingDocument &doc, int n, int &selected)
{
    const int row = (n * 37) % (doc.count() - 1);
    selected = row;
    switch (n % 4) {
    case 0: {
        const ListingHistory::Step step(history, "Replace");
        doc.replace(row, addressText(row) + (n % 8 ? "  28  Wait 500 ms" : "  1c  Port 12"));
        break;
    }
    case 1: {
        const ListingHistory::Step step(history, "Move down");
        doc.move(row, row + 1);
        doc.renumber();
        break;
    }
    case 2: {
        const ListingHistory::Step step(history, "Remove");
        doc.remove(row);
        doc.renumber();
        break;
    }
    default: {
        const ListingHistory::Step step(history, "Add");
        doc.insert(row, "    22  Wait 5 ms");
        doc.renumber();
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
    ListingDocument doc;
    doc.load(benchProgram(kMaxLines));
    int selected = -1;
    ListingHistory history(
        doc, [&selected] { return selected; }, [](int) {});

    constexpr int kEdits = 10000;
    const double start = heapBytes();
    int n = 0;
    for (; n < kEdits; ++n)
        edit(history, doc, n, selected);
    const double afterFirst = heapBytes();
    for (; n < 2 * kEdits; ++n)
        edit(history, doc, n, selected);
    const double afterSecond = heapBytes();
    for (; n < 3 * kEdits; ++n)
        edit(history, doc, n, selected);
    const double afterThird = heapBytes();

    // Every step can still be undone and redone to the same listing.
    const Lines edited = doc.lines();
    while (history.canUndo())
        history.undo();
    while (history.canRedo())
        history.redo();
    const bool intact = doc.lines() == edited;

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
