// What one edit of the main window's listing costs as the listing grows from a thousand to a
// million lines: opening the program, a click on a line, Replace, Remove, Undo and Up, each as
// the user does it, in processor time per operation. A one-line edit of 100 000 lines stays
// within 16 ms, and no operation grows faster than n log n: ten times the lines cost at most
// twelve times as much.

#include "bench/benchprogram.h"
#include "editor/mainwindow.h"
#include "core/programfile.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <string>

using namespace qeb;

namespace {

// A size whose operation took longer than this is the last one measured for it.
constexpr double kBudgetSeconds = 1;

// The rows as the listing's cost was first measured on: a blinking light with its loop.
Lines cycleProgram(int count)
{
    static const char *const kCycle[] = {"13  Port 3", "28  Wait 500 ms", "1c  Port 12",
                                         "28  Wait 500 ms", "34  Jump -4"};
    Lines lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        lines.push_back(addressText(i) + "  " + kCycle[i % 5]);
    return lines;
}

// Seconds to bring the lines into the window as opening a file does; negative when the window
// cannot take them.
double load(TForm1 &form, const QTemporaryDir &dir, const Lines &lines)
{
    std::string bytes;
    for (const std::string &line : lines)
        bytes += line + "\r\n";
    const double start = bench::cpuSeconds();
    if (bytes.size() <= kMaxReadBytes) {
        const QString path = dir.filePath(QStringLiteral("scale.qeb"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
                static_cast<qint64>(bytes.size()))
            return -1;
        file.close();
        const double written = bench::cpuSeconds();
        if (!form.loadDocument(path))
            return -1;
        QApplication::processEvents();
        return bench::cpuSeconds() - written;
    }
    form.adoptProgram(lines, dir.filePath(QStringLiteral("scale.qeb")));
    QApplication::processEvents();
    return bench::cpuSeconds() - start;
}

// A line in the middle, chosen by the user: the editor shows it.
void pick(TForm1 &form, int row)
{
    form.selectLine(row);
    form.ListBox1Click();
}

struct Operation
{
    const char *name;
    // Runs once on the window; the row is in the middle of the listing.
    void (*run)(TForm1 &form, int row, int n);
};

const Operation kOperations[] = {
    {"click", [](TForm1 &form, int row, int n) { pick(form, row + n % 2); }},
    {"Replace",
     [](TForm1 &form, int row, int n) {
         form.CommandBox->setCurrentIndex(0);
         form.CommandBoxChange(ChangeOrigin::Editor);
         form.ValueBox->setCurrentIndex(n % 16);
         form.ValueBoxChange(ChangeOrigin::Editor);
         form.setCurrentLine(row);
         form.ReplaceBtnClick();
     }},
    {"Remove",
     [](TForm1 &form, int row, int) {
         form.selectLine(row);
         form.RemoveBtnClick();
     }},
    // Takes back the Removes before it, one a run.
    {"Undo",
     [](TForm1 &form, int, int) { form.findChild<QAction *>(QStringLiteral("Undo1"))->trigger(); }},
    {"Up",
     [](TForm1 &form, int row, int n) {
         form.selectLine(row + n % 2);
         form.UpBtnClick();
     }},
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    TForm1 form;
    form.show();
    QApplication::processEvents();

    constexpr int kSizes[] = {1000, 10000, 100000, 1000000};
    std::map<std::string, std::map<int, double>> perOp;
    std::map<std::string, bool> over;
    for (const int size : kSizes) {
        const double loadSeconds = load(form, dir, cycleProgram(size));
        if (loadSeconds < 0) {
            std::printf("(%d lines: the window did not take them)\n", size);
            break;
        }
        perOp["load"][size] = loadSeconds;
        bench::printFigure(("listing scale, load " + std::to_string(size) + " lines").c_str(),
                           (std::to_string(loadSeconds * 1000) + " ms CPU").c_str(),
                           "linear growth");
        const int row = size / 2;
        pick(form, row);
        for (const Operation &op : kOperations) {
            if (over[op.name])
                continue;
            // Enough runs for a figure above the clock's grain, fewer where one is slow.
            int runs = 0;
            const double start = bench::cpuSeconds();
            double spent = 0;
            while (runs < 200 && (runs < 3 || spent < 0.2)) {
                op.run(form, row, runs);
                ++runs;
                spent = bench::cpuSeconds() - start;
                if (spent > kBudgetSeconds)
                    break;
            }
            const double each = spent / runs;
            perOp[op.name][size] = each;
            if (each > kBudgetSeconds / 4)
                over[op.name] = true;
            const std::string what =
                std::string("listing scale, ") + op.name + " in " + std::to_string(size) + " lines";
            bench::printFigure(what.c_str(), (std::to_string(each * 1000) + " ms CPU").c_str(),
                               size == 100000 ? "<= 16 ms" : "n log n growth");
        }
    }
    // Lines the check marked, far from any Page line: a Remove renumbers them and the check looks
    // at each once more.
    for (const int every : {10000, 1000, 1}) {
        constexpr int kSize = 100000;
        Lines damaged = cycleProgram(kSize);
        for (int row = every / 2; row < kSize; row += every)
            damaged[static_cast<std::size_t>(row)].replace(0, 2, "7F");
        if (load(form, dir, damaged) < 0)
            break;
        const int row = kSize / 2;
        int runs = 0;
        const double start = bench::cpuSeconds();
        while (runs < (every == 1 ? 3 : 20)) {
            form.selectLine(row);
            form.RemoveBtnClick();
            ++runs;
        }
        const double each = (bench::cpuSeconds() - start) / runs;
        const std::string what =
            "listing scale, Remove in " + std::to_string(kSize) + " lines, " +
            (every == 1 ? std::string("every line") : "every " + std::to_string(every) + "th") +
            " marked";
        bench::printFigure(what.c_str(), (std::to_string(each * 1000) + " ms CPU").c_str(),
                           "<= 16 ms");
    }

    // Ten times the lines: n log n allows ten times the cost and a little more.
    for (const auto &[name, sizes] : perOp) {
        double worst = 0;
        for (auto at = sizes.begin(); std::next(at) != sizes.end(); ++at) {
            const auto next = std::next(at);
            if (at->first >= 10000 && at->second > 0)
                worst = std::max(worst, next->second / at->second);
        }
        if (worst > 0)
            bench::printFigure(
                ("listing scale, " + name + " growth per ten times the lines").c_str(),
                std::to_string(worst).c_str(), "<= 12");
    }
    return 0;
}
