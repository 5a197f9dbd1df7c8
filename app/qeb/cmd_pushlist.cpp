/*
 * Turns a program file into a list of key presses, for entering the program by hand, and prints it
 * or writes it to a chosen target. runPushlist goes through the arguments, reads the file into
 * Lines and hands them to buildPushList. A line that does not decode ends the run before any
 * output, so no partial list appears. kPushlist at the end is the entry through which main finds
 * and calls runPushlist.
 */
#include "app/qeb/cli.h"
#include "core/terminaltext.h"
#include "logic/common.h"
#include "core/programfile.h"
#include "logic/pushlist.h"

#include <unistd.h>

#include <iostream>
#include <optional>

namespace qeb::cli {

namespace {
constexpr int kExitFailed = 1;
}

int runPushlist(const Args &args)
{
    std::string file;
    std::optional<std::string> out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "-o" || arg == "--output") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return usageError("pushlist", "option '" + arg + "' needs a file name");
            // Stepping i past the name keeps the loop from taking it for FILE. When the option is
            // repeated, the last name counts.
            out = args[++i];
        } else if (const auto error = takeFileOperand("pushlist", arg, file)) {
            return *error;
        }
    }
    if (file.empty())
        return usageError("pushlist", "missing FILE");

    Lines lines;
    if (!readProgramOrReport(file, lines))
        return kExitUsage;
    const PushList list = buildPushList(lines);
    if (!list.ok()) {
        std::cerr << terminalSafe(file) << ":" << list.errorLine + 1 << ": "
                  << terminalSafe(withFullStop(list.error)) << "\n";
        return kExitFailed;
    }
    if (out) {
        // - is standard output; a FIFO, a device or /dev/stdout is written into; only a
        // regular file is replaced.
        const auto error = *out == "-" ? writeTextTo(STDOUT_FILENO, list.text)
                                       : writeTextFile(*out, list.text, SpecialTarget::WriteInto);
        // The target is opened only after the list has been built, so a FILE that does not decode
        // leaves OUT untouched.
        if (error) {
            std::cerr << terminalSafe(withFullStop(*error)) << "\n";
            return kExitFailed;
        }
        return kExitOk;
    }
    for (const auto &line : list.text)
        std::cout << line << "\n";
    return kExitOk;
}

const Subcommand kPushlist = {
    "pushlist", "pushlist FILE [-o OUT]", "print how often S1 is pressed for every digit",
    "Prints the button push list of FILE: for every code line the number of S1 presses for\n"
    "the command digit and the value digit, for entering the program by hand.\n\n"
    "  -o, --output OUT   write the list to OUT (CR LF line ends) instead of printing it;\n"
    "                     a regular file OUT is replaced only when the whole list was\n"
    "                     written, a FIFO or device is written into, - is standard output\n\n"
    "Exit status: 0 done, 1 a line does not decode or OUT cannot be written,\n"
    "2 usage error or unreadable file.\n",
    runPushlist};

} // namespace qeb::cli
