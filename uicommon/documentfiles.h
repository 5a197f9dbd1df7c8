#pragma once

// The windows' side of the program and text files: names as the dialogs and settings hold
// them (see core/filenames.h), failures shown in the error box.

#include "logic/listing.h"

#include <QString>

namespace qeb {

// Reads the program file into lines; on failure shows the open message and keeps lines.
bool readProgramFileOrReport(const QString &path, Lines &lines);

// Writes lines with CR LF, replacing a regular file only once all is on the disk; a FIFO or
// device is refused (a save never blocks on a FIFO nor writes a device). On failure shows the
// create or write message.
bool writeTextFileOrReport(const QString &path, const Lines &lines);

} // namespace qeb
