// Loading a long program into the listing with its jump gutter and check marks, as opening a
// file does, and editing one line of a long listing. The cost of a load has to grow linearly with the lines:
// the time per line at 100 000 lines stays within twice the time per line at 1 000.

#include "bench/benchprogram.h"
#include "editor/jumpgutter.h"
#include "editor/listingview.h"
#include "logic/listingdocument.h"
#include "editor/programchecker.h"

#include <QApplication>

#include <string>

using namespace qeb;
using namespace qeb::bench;

namespace {

// A size whose load took longer than this is the last one measured.
constexpr double kBudgetSeconds = 5;

// The lines the listing shows, as the main window keeps them.
ListingDocument shown;

// Seconds of processor time to show the program in an empty listing, arrows and check marks
// included.
double loadSeconds(JumpGutter &gutter, const Lines &lines)
{
    shown.load({});
    QApplication::processEvents();
    Lines copy = lines;
    const double start = cpuSeconds();
    shown.load(std::move(copy));
    volatile std::size_t arrows = gutter.arrows().size();
    (void)arrows;
    QApplication::processEvents();
    return cpuSeconds() - start;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ListingView view(shown);
    auto *gutter = new JumpGutter(&view);
    ProgramChecker checker(&view);
    view.resize(300, 600);
    view.show();
    QApplication::processEvents();

    double perLineAt1k = 0;
    double perLineLast = 0;
    int lastSize = 0;
    for (const int size : {1000, 5000, 20000, 100000, 1000000}) {
        const double seconds = loadSeconds(*gutter, benchProgram(size));
        const double perLine = seconds / size;
        if (size == 1000)
            perLineAt1k = perLine;
        perLineLast = perLine;
        lastSize = size;
        const std::string what = "listing load, " + std::to_string(size) + " lines";
        printFigure(what.c_str(), (std::to_string(seconds * 1000) + " ms CPU").c_str(),
                    size == 100000 ? "< 1000 ms" : "linear growth");
        if (seconds > kBudgetSeconds) {
            std::printf("(larger sizes skipped: over %g s)\n", kBudgetSeconds);
            break;
        }
    }
    const std::string growth = "listing load time per line, " + std::to_string(lastSize) +
                               " lines vs 1000";
    printFigure(growth.c_str(), std::to_string(perLineLast / perLineAt1k).c_str(), "<= 2");

    // Jumps with no Page line above them: each one's page is found once for the whole load, not
    // by reading back to the top for every line.
    constexpr int kJumpLines = 100000;
    Lines jumps;
    jumps.reserve(kJumpLines);
    for (int i = 0; i < kJumpLines; ++i)
        jumps.push_back(addressText(i) + (i % 2 ? "  34  Jump -4" : "  d3  Call 3"));
    const double jumpSeconds = loadSeconds(*gutter, jumps);
    printFigure("listing load, 100000 jumps and calls without a Page line",
                (std::to_string(jumpSeconds * 1000) + " ms CPU").c_str(), "< 1000 ms");

    // Every line with a finding (an address out of turn): each one is marked beside the listing.
    Lines damaged = benchProgram(kJumpLines);
    for (std::string &line : damaged)
        line.replace(0, 2, "7F");
    const double damagedSeconds = loadSeconds(*gutter, damaged);
    printFigure("listing load, 100000 lines each with a finding",
                (std::to_string(damagedSeconds * 1000) + " ms CPU").c_str(), "< 1000 ms");

    // One line of a 20 000-line listing replaced, then its addresses rewritten, as the editor
    // does for a Replace.
    constexpr int kEditSize = 20000;
    shown.load(benchProgram(kEditSize));
    QApplication::processEvents();
    constexpr int kEdits = 20;
    const double start = cpuSeconds();
    for (int i = 0; i < kEdits; ++i) {
        shown.replace(kEditSize / 2,
                      addressText(kEditSize / 2) + (i % 2 ? "  13  Port 3" : "  34  Jump -4"));
        shown.renumber();
        volatile std::size_t arrows = gutter->arrows().size();
        (void)arrows;
        QApplication::processEvents();
    }
    const double perEdit = (cpuSeconds() - start) / kEdits;
    printFigure("listing edit of one line in 20000 lines",
                (std::to_string(perEdit * 1000) + " ms CPU").c_str(), "< 50 ms");
    return 0;
}
