#pragma once

// The windows' side of the program and text files: names as the dialogs and settings hold
// them (see model/filenames.h), failures shown in the error box.

#include "model/listing.h"

#include <QString>

#include <string>

namespace qeb {

// Reads the program file into lines; on failure shows the open message and keeps lines.
bool readProgramFileOrReport(const QString &path, Lines &lines);

// Writes lines with CR LF, replacing a regular file only once all is on the disk; a FIFO or
// device is refused (a save never blocks on a FIFO nor writes a device). On failure shows the
// create or write message.
bool writeTextFileOrReport(const QString &path, const Lines &lines);

// The name a save dialog offers for what is made of the program at path: the program's name
// with extension instead of its own, in its folder; empty for a program without a file.
QString besideProgram(const QString &path, const QString &extension);

// The same for bytes that are no lines of text.
bool writeFileBytesOrReport(const QString &path, const std::string &bytes);

} // namespace qeb
