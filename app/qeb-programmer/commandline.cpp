/*
 * Turns the desktop program's arguments into a DesktopCommandLine: either an exit status, with the
 * help, version or usage error already printed, or the paths for an ordinary start. The parser
 * splits and checks the words, while the help text is written out by hand. Answers to --help and
 * --version go to stdout, errors to stderr.
 */
#include "app/qeb-programmer/commandline.h"
#include "app/licence.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <iostream>

namespace qeb {
namespace {

constexpr const char *kProgram = "qeb-programmer";

// help2man turns this into the manual page, so it keeps the usual Usage/Options layout.
constexpr const char *kHelp =
    "Usage: qeb-programmer [OPTIONS] [FILE]\n"
    "\n"
    "Writes, simulates and transfers programs for the QEB controller, a small 4-bit machine\n"
    "programmed with two push buttons. FILE, a program file (.qeb), is opened at start in\n"
    "place of the program of the last session.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help\n"
    "  --version      show the version\n"
    "\n"
    "The command-line tool qeb checks, lists, simulates and transfers programs without a\n"
    "window (qeb --help).\n";

// problem brings its own full stop, since the usage follows on the same line: "Unexpected argument
// 'b.qeb'. Usage: ...".
int usageError(const QString &problem)
{
    std::cerr << kProgram << ": " << problem.toStdString()
              << " Usage: qeb-programmer [--help] [--version] [FILE]\n";
    return kExitUsage;
}

} // namespace

DesktopCommandLine readDesktopCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // The descriptions given to the parser are not printed, as --help writes kHelp; a new option
    // needs an entry in both.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("show this help"));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("show the version"));
    // For tests only, so it stays out of the help and the manual page.
    QCommandLineOption selfTest(QStringLiteral("self-test"), QString(), QStringLiteral("REPORT"));
    selfTest.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(selfTest);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("program file to open"));

    // parse() leaves the error to the caller, where process() would end the program itself. Coming
    // first, it makes an unknown option beside --help a usage error.
    if (!parser.parse(arguments))
        return {usageError(parser.errorText()), {}, {}};
    if (parser.isSet(help)) {
        std::cout << kHelp;
        // A status of 0 still counts as set, because main() tests whether the optional holds a
        // value.
        return {0, {}, {}};
    }
    if (parser.isSet(version)) {
        std::cout << kProgram << " " << QEB_VERSION << "\n" << kLicenceNotice;
        return {0, {}, {}};
    }
    const QStringList files = parser.positionalArguments();
    // With a.qeb and b.qeb given, the message names b.qeb, the first one too many.
    if (files.size() > 1)
        return {usageError(QStringLiteral("Unexpected argument '%1'.").arg(files.at(1))), {}, {}};
    DesktopCommandLine result;
    // Relative paths are resolved now, against the current directory at start.
    if (parser.isSet(selfTest))
        result.selfTestReport = QFileInfo(parser.value(selfTest)).absoluteFilePath();
    if (!files.isEmpty())
        result.fileToOpen = QFileInfo(files.front()).absoluteFilePath();
    return result;
}

} // namespace qeb
