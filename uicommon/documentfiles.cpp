#include "uicommon/documentfiles.h"

#include "uicommon/messages.h"
#include "core/filenames.h"
#include "core/programfile.h"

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
    if (const auto error = writeTextFile(encodeFileName(path), lines, SpecialTarget::Refuse)) {
        ShowErrorBox(decodeFileName(*error));
        return false;
    }
    return true;
}

} // namespace qeb
