// qeb: the command-line side of QEB Programmer.

#include "app/commandwords.h"
#include "app/licence.h"
#include "app/qeb/cli.h"
#include "model/common.h"
#include "model/programfile.h"
#include "model/terminaltext.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <iostream>

namespace qeb::cli {

namespace {

// A subcommand is found and shown in the help only when it is listed here, and the help keeps this
// order. Only addresses are stored, so the order in which the objects themselves are initialised
// does not matter.
const Subcommand *const kSubcommands[] = {&kCheck, &kPushlist, &kProgram, &kPorts, &kSim};

void printHelp()
{
    std::cout << "Usage: qeb SUBCOMMAND [OPTIONS]\n\n"
                 "Checks, lists, simulates and transfers QEB controller programs (.qeb).\n\n"
                 "Subcommands:\n";
    for (const Subcommand *sub : kSubcommands) {
        std::string synopsis = sub->synopsis;
        // Pads the synopsis to 30 characters so the summaries line up: "sim FILE [OPTIONS]" has 18
        // and gets 12 blanks. The max keeps a longer synopsis from being cut.
        synopsis.resize(std::max<std::size_t>(synopsis.size(), 30), ' ');
        std::cout << "  " << synopsis << "  " << sub->summary << "\n";
    }
    std::cout << "\nOptions:\n"
                 "  --help       show this help (qeb SUBCOMMAND --help for a subcommand)\n"
                 "  --version    show the version\n";
}

} // namespace

// An empty command stands for an error before any subcommand was chosen: the message then starts
// with "qeb:" instead of "qeb sim:". Returning the status lets callers report and leave in one
// statement.
int usageError(const std::string &command, const std::string &message)
{
    std::cerr << "qeb" << (command.empty() ? "" : " " + command) << ": " << terminalSafe(message)
              << " (see 'qeb" << (command.empty() ? "" : " " + command) << " --help')\n";
    return kExitUsage;
}

std::optional<int> takeFileOperand(const std::string &command, const std::string &arg,
                                   std::string &file)
{
    // A lone "-" has size 1 and so passes as a file name.
    if (arg.size() > 1 && arg[0] == '-')
        return usageError(command, "unknown option '" + arg + "'");
    // An empty file means that no operand has been taken yet, so callers must pass it in empty and
    // keep it between calls.
    if (!file.empty())
        return usageError(command, "unexpected argument '" + arg + "'");
    file = arg;
    return std::nullopt;
}

// Prints the reason itself, so on false the caller only has to return its status.
bool readProgramOrReport(const std::string &file, Lines &lines)
{
    if (const auto error = readProgramFile(file, lines)) {
        std::cerr << terminalSafe(withFullStop(*error)) << "\n";
        return false;
    }
    return true;
}

// Looks at every argument, even one in the place of an option's value: "pushlist -o --help" shows
// the help.
bool wantsHelp(const Args &args)
{
    for (const auto &arg : args) {
        if (arg == "--help" || arg == "-h")
            return true;
    }
    return false;
}

int main(const Args &words)
{
    // Drops the program name; the test for empty keeps begin() + 1 from passing the end.
    Args args(words.begin() + (words.empty() ? 0 : 1), words.end());
    if (args.empty())
        return usageError("", "missing subcommand");
    const std::string first = args.front();
    if (first == "--help" || first == "-h" || first == "help") {
        printHelp();
        return kExitOk;
    }
    if (first == "--version") {
        std::cout << "qeb " << QEB_VERSION << "\n" << kLicenceNotice;
        return kExitOk;
    }
    for (const Subcommand *sub : kSubcommands) {
        if (first == sub->name) {
            // Takes the subcommand's name away, so that run sees only its own arguments. Help is
            // looked for before run, so it works without a FILE.
            args.erase(args.begin());
            if (wantsHelp(args)) {
                std::cout << "Usage: qeb " << sub->synopsis << "\n\n" << sub->help;
                return kExitOk;
            }
            return sub->run(args);
        }
    }
    if (!first.empty() && first[0] == '-')
        return usageError("", "unknown option '" + first + "'");
    return usageError("", "unknown subcommand '" + first + "'");
}

} // namespace qeb::cli

// The returned status becomes the exit status of the process. app lives until the subcommand has
// returned, which sim needs for its event loop in real time.
int main(int argc, char **argv)
{
    // Qt's file classes are used for reading and writing; no event loop is needed here.
    QCoreApplication app(argc, argv);
    // Under a file size limit (ulimit -f) a write beyond it must fail and be reported, with
    // the old file kept, instead of killing the tool half way.
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    qeb::useBinaryStandardStreams();
    return qeb::cli::main(qeb::commandWords(argc, argv));
}
