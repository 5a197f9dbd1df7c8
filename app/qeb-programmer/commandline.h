#pragma once

// The desktop program's command line: qeb-programmer [--help] [--version] [FILE]. It is read
// before any window or the settings exist, so help, version and usage errors need no display.

#include <QString>
#include <QStringList>

#include <optional>

namespace qeb {

// Status of a command line the program cannot run with.
inline constexpr int kExitUsage = 2;

struct DesktopCommandLine
{
    // Set when the program ends at once with this status: help, version or a usage error was
    // printed.
    std::optional<int> exitStatus;
    // Absolute path of the program file to open at start-up; empty for none.
    QString fileToOpen;
    // Where --self-test writes its report (selftest.h); empty for an ordinary start.
    QString selfTestReport;
};

// arguments as the program got them, its own name first.
DesktopCommandLine readDesktopCommandLine(const QStringList &arguments);

} // namespace qeb
