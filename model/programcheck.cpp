/*
 * Checks a program's lines and reports what does not fit as findings tied to a line index. Each
 * line is checked on its own fields first, then on where its jump leads, and one further finding
 * covers a program that is too long. The whole-program check computes all jumps beforehand, while
 * the check of a range asks for them line by line, which spares it the rest of the program.
 */
#include "model/programcheck.h"

#include "model/common.h"
#include "model/instructionset.h"
#include "model/jumps.h"
#include "model/translated.h"

#include <algorithm>

namespace qeb {

namespace {

// The translation macros repeat this text as a literal. Both must stay equal, because a text is
// looked up under its context.
constexpr const char *kContext = "qeb::ProgramCheck";

std::string tooLongProblem(std::size_t lineCount)
{
    return translated(
        kContext,
        QT_TRANSLATE_NOOP("qeb::ProgramCheck",
                          "the program has %1 lines; the controller holds at most %2"),
        {std::to_string(lineCount), std::to_string(kMaxLines)});
}

// The problems of a line's own fields: its address, its code byte and its mnemonic.
std::vector<std::string> codeProblems(const Lines &lines, int index)
{
    const std::string &line = lines[static_cast<std::size_t>(index)];
    std::vector<std::string> problems;
    const std::string address = line.substr(0, 2);
    if (address != addressText(index))
        problems.push_back(translated(
            kContext, QT_TRANSLATE_NOOP("qeb::ProgramCheck", "address \"%1\" should be \"%2\""),
            {address, addressText(index)}));

    const LineCode code = decodeLine(line);
    if (!code.ok()) {
        problems.push_back(withFullStop(code.error));
        // Without a decoded byte there is nothing to compare the mnemonic with, so the line's
        // checks end here.
        return problems;
    }
    const std::string byteText = line.substr(4, 2);
    if (!editorCanWrite(code.command, code.value)) {
        problems.push_back(translated(
            kContext,
            QT_TRANSLATE_NOOP("qeb::ProgramCheck", "code byte \"%1\" is not an instruction"),
            {byteText}));
        return problems;
    }
    const std::string text = mnemonicOf(line);
    // The line may carry either form of the mnemonic; the message quotes the Add form.
    const std::string added = mnemonic(code.command, code.value, EditOp::Add);
    const std::string replaced = mnemonic(code.command, code.value, EditOp::Replace);
    if (text != added && text != replaced)
        problems.push_back(translated(
            kContext,
            QT_TRANSLATE_NOOP("qeb::ProgramCheck", "code byte \"%1\" reads \"%2\", not \"%3\""),
            {byteText, added, text}));
    return problems;
}

} // namespace

std::vector<CheckFinding> rowsProblems(const Lines &lines, int first, int last)
{
    std::vector<CheckFinding> findings;
    const int count = static_cast<int>(lines.size());
    // A range reaching past either end is cut to the program. Index -1 asked for alone becomes 0
    // to -1, so the loop does not run.
    first = std::max(first, 0);
    last = std::min(last, count - 1);
    JumpPass jumps(lines);
    // Asking in ascending order without gaps lets the jump pass carry the page on; a skipped line
    // would make it search upwards again.
    for (int index = first; index <= last; ++index) {
        for (std::string &message : codeProblems(lines, index))
            findings.push_back({index, std::move(message)});
        if (const auto jump = jumps.at(index); jump && jump->outside)
            findings.push_back({index, outsideJumpProblem(*jump)});
        if (index == kMaxLines && count > kMaxLines)
            findings.push_back({index, tooLongProblem(lines.size())});
    }
    return findings;
}

std::vector<std::string> rowProblems(const Lines &lines, int index)
{
    std::vector<std::string> problems;
    for (CheckFinding &finding : rowsProblems(lines, index, index))
        problems.push_back(std::move(finding.message));
    return problems;
}

std::vector<CheckFinding> checkProgram(const Lines &lines)
{
    std::vector<CheckFinding> findings;
    // The jumps in one pass: a line's page comes from the lines above it.
    const std::vector<JumpArrow> jumps = programJumps(lines);
    // The jumps are in line order, at most one a line, so a single iterator keeps step: it waits
    // at a jump until the loop reaches that line.
    auto jump = jumps.begin();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int index = static_cast<int>(i);
        for (std::string &message : codeProblems(lines, index))
            findings.push_back({index, std::move(message)});
        if (jump != jumps.end() && jump->from == index) {
            if (jump->outside)
                findings.push_back({index, outsideJumpProblem(*jump)});
            ++jump;
        }
    }
    // Tied to the first line beyond the limit, as in rowsProblems(), but placed after the findings
    // of all lines.
    if (lines.size() > static_cast<std::size_t>(kMaxLines))
        findings.push_back({kMaxLines, tooLongProblem(lines.size())});
    return findings;
}

std::string findingText(int index, const std::string &message)
{
    return translated(kContext, QT_TRANSLATE_NOOP("qeb::ProgramCheck", "Address %1: %2"),
                      {addressText(index), message});
}

} // namespace qeb
