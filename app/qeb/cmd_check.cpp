#include "app/qeb/cli.h"
#include "model/common.h"
#include "model/instructionset.h"
#include "model/jumps.h"
#include "model/listing.h"

#include <iostream>

namespace qeb::cli {

namespace {

constexpr int kExitProblems = 1;

// Problems of one code line, as messages.
std::vector<std::string> lineProblems(const std::string &line, int index)
{
    std::vector<std::string> problems;
    const std::string address = line.substr(0, 2);
    if (address != addressText(index))
        problems.push_back("address \"" + address + "\" should be \"" + addressText(index) + "\"");

    const LineCode code = decodeLine(line);
    if (!code.ok()) {
        problems.push_back(withFullStop(code.error));
        return problems;
    }
    const std::string byteText = line.substr(4, 2);
    if (!editorCanWrite(code.command, code.value)) {
        problems.push_back("code byte \"" + byteText + "\" is not an instruction");
        return problems;
    }
    const std::string text = mnemonicOf(line);
    const std::string added = mnemonic(code.command, code.value, EditOp::Add);
    const std::string replaced = mnemonic(code.command, code.value, EditOp::Replace);
    if (text != added && text != replaced)
        problems.push_back("code byte \"" + byteText + "\" reads \"" + added + "\", not \"" + text +
                           "\"");
    return problems;
}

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
    bool problems = false;
    const std::vector<JumpArrow> jumps = programJumps(lines);
    auto jump = jumps.begin();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> messages = lineProblems(lines[i], static_cast<int>(i));
        if (jump != jumps.end() && jump->from == static_cast<int>(i)) {
            if (jump->outside)
                messages.push_back(outsideJumpProblem(*jump));
            ++jump;
        }
        for (const auto &message : messages) {
            std::cout << file << ":" << i + 1 << ": " << message << "\n";
            problems = true;
        }
    }
    if (lines.size() > static_cast<std::size_t>(kMaxLines)) {
        std::cout << file << ":" << kMaxLines + 1 << ": the program has " << lines.size()
                  << " lines; the controller holds at most " << kMaxLines << "\n";
        problems = true;
    }
    return problems ? kExitProblems : kExitOk;
}

const Subcommand kCheck = {
    "check", "check FILE", "report code lines the controller and the simulator would disagree on",
    "Reads FILE as QEB Programmer opens it and checks every code line: the address field,\n"
    "the two code byte digits, whether the code byte is an instruction the editor writes,\n"
    "and whether the mnemonic (what the simulator runs) matches the code byte (what the\n"
    "controller receives), and whether a jump, call or counter loop leads outside the\n"
    "program (a Jump, Call, C * or D * in the page of the nearest Page line above it).\n"
    "Each problem is printed as FILE:LINE: message.\n\n"
    "Exit status: 0 no problem, 1 problems found, 2 usage error or unreadable file.\n",
    runCheck};

} // namespace qeb::cli
