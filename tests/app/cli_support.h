#pragma once

// Running the qeb tool as a user does: a process with arguments, its output and exit status.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <fstream>
#include <sstream>
#include <string>

namespace qeb::test {

struct CliResult
{
    int status = -1;
    std::string out;
    std::string err;
};

inline CliResult runQeb(const QStringList &args, int timeoutMs = 60000)
{
    QProcess process;
    process.start(QStringLiteral(QEB_CLI), args);
    process.waitForFinished(timeoutMs);
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

// A file under tests/app/<folder>/.
inline QString testFile(const char *folder, const char *name)
{
    return QStringLiteral(QEB_FIXTURES "/../") + folder + QLatin1Char('/') + name;
}

inline std::string slurp(const QString &path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

} // namespace qeb::test
