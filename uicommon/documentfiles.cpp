/*
 * Wraps the model's file functions for the windows: a returned error is decoded like a file name,
 * shown in a box and turned into false, and text is joined into bytes before taking the same write
 * path.
 */
#include "uicommon/documentfiles.h"

#include "uicommon/messages.h"
#include "model/filenames.h"
#include "model/programfile.h"

#include <QDir>
#include <QFileInfo>

namespace qeb {

bool readProgramFileOrReport(const QString &path, Lines &lines)
{
    if (const auto error = readProgramFile(encodeFileName(path), lines)) {
        ShowErrorBox(decodeFileName(*error));
        return false;
    }
    return true;
}

bool writeTextFileOrReport(const QString &path, const Lines &lines)
{
    return writeFileBytesOrReport(path, joinLines(lines));
}

bool writeFileBytesOrReport(const QString &path, const std::string &bytes)
{
    if (const auto error = writeFileBytes(encodeFileName(path), bytes, SpecialTarget::Refuse)) {
        ShowErrorBox(decodeFileName(*error));
        return false;
    }
    return true;
}

QString besideProgram(const QString &path, const QString &extension)
{
    if (path.isEmpty())
        return {};
    const QFileInfo program(path);
    // Only the last suffix goes, and extension comes without its dot: "/a/my.prog.qeb" with "txt"
    // gives "/a/my.prog.txt".
    return program.dir().filePath(program.completeBaseName() + QLatin1Char('.') + extension);
}

} // namespace qeb
