#pragma once

// Shared pieces of the qeb command-line tool: each subcommand is a function taking its
// arguments (without the subcommand's name) and returning the exit status.

#include "logic/listing.h"

#include <optional>
#include <string>
#include <vector>

namespace qeb::cli {

using Args = std::vector<std::string>;

// Exit statuses shared by all subcommands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;

struct Subcommand
{
    const char *name;
    const char *synopsis; // "check FILE"
    const char *summary;  // one line
    const char *help;     // the text of `qeb NAME --help`
    int (*run)(const Args &args);
};

// Prints "qeb NAME: message" and a hint to stderr; returns kExitUsage.
int usageError(const std::string &command, const std::string &message);

// Takes arg, which matched none of the command's options, as its FILE operand. Returns the
// usage error for an unknown option or a second operand.
std::optional<int> takeFileOperand(const std::string &command, const std::string &arg,
                                   std::string &file);

// Reads FILE as the desktop program opens it; an unreadable file is reported on stderr.
bool readProgramOrReport(const std::string &file, Lines &lines);

// True when args ask for help (--help or -h anywhere).
bool wantsHelp(const Args &args);

int runCheck(const Args &args);
int runPushlist(const Args &args);
int runProgram(const Args &args);
int runPorts(const Args &args);
int runSim(const Args &args);

extern const Subcommand kCheck;
extern const Subcommand kPushlist;
extern const Subcommand kProgram;
extern const Subcommand kPorts;
extern const Subcommand kSim;

} // namespace qeb::cli
