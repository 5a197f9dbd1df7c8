/*
 * Checks one program file and prints each finding as a line on stdout; the exit status tells
 * whether there were any. runCheck() takes the operand, reads the file and leaves the judging to
 * checkProgram().
 */
#include "app/qeb/cli.h"
#include "model/programcheck.h"
#include "model/terminaltext.h"

#include <iostream>

namespace qeb::cli {

namespace {

// Differs from kExitUsage, so a script can tell a program with problems from a file that could not
// be read.
constexpr int kExitProblems = 1;

} // namespace

int runCheck(const Args &args)
{
    std::string file;
    for (const auto &arg : args) {
        if (const auto error = takeFileOperand("check", arg, file))
            return *error;
    }
    if (file.empty())
        return usageError("check", "missing FILE");

    Lines lines;
    if (!readProgramOrReport(file, lines))
        return kExitUsage;
    const std::vector<CheckFinding> findings = checkProgram(lines);
    // finding.line counts from 0, so the first line is printed as FILE:1 with address 00.
    for (const CheckFinding &finding : findings)
        std::cout << terminalSafe(file) << ":" << finding.line + 1 << ": address "
                  << addressText(finding.line) << ": " << terminalSafe(finding.message) << "\n";
    return findings.empty() ? kExitOk : kExitProblems;
}

const Subcommand kCheck = {
    "check", "check FILE", "report code lines the controller and the simulator would disagree on",
    "Reads FILE as QEB Programmer opens it and checks every code line: the address field,\n"
    "the two code byte digits, whether the code byte is an instruction the editor writes,\n"
    "and whether the mnemonic (what the simulator runs) matches the code byte (what the\n"
    "controller receives), and whether a jump, call or counter loop leads outside the\n"
    "program (a Jump, Call, C * or D * in the page of the nearest Page line above it).\n"
    "Each problem is printed as FILE:LINE: address AA: message, with LINE counted from 1\n"
    "and AA the line's address as the program's listing shows it (00 for the first line).\n\n"
    "Exit status: 0 no problem, 1 problems found, 2 usage error or unreadable file.\n",
    runCheck};

} // namespace qeb::cli
