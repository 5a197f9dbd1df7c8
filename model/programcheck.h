#pragma once

// The check of a program: code lines the controller and the simulator would disagree on, for
// `qeb check` and the main window alike.

#include "model/listing.h"

#include <string>
#include <vector>

namespace qeb {

// One problem of one line.
struct CheckFinding
{
    int line = 0; // index in the listing
    std::string message;

    bool operator==(const CheckFinding &other) const
    {
        return line == other.line && message == other.message;
    }
};

// The problems of the code lines first..last in line order: each line's address field, its
// code byte digits, whether the code byte is an instruction the editor writes, whether its
// mnemonic matches the code byte, whether its jump, call or counter loop leads outside the
// program, and on the first line past the controller's room, that the program is too long.
// One pass: its cost grows with the lines asked for, not with the program.
std::vector<CheckFinding> rowsProblems(const Lines &lines, int first, int last);

// What rowsProblems says about the one row at index.
std::vector<std::string> rowProblems(const Lines &lines, int index);

// Every line's problems in line order, then the program's length when the controller cannot
// hold it.
std::vector<CheckFinding> checkProgram(const Lines &lines);

// "Address 02: 'g' is not a valid integer value" in the user's language, for the windows: the
// line named by its address as the listing shows it.
std::string findingText(int index, const std::string &message);

} // namespace qeb
