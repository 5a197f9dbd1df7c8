#pragma once

// An X server of the test's own, with openbox managing its windows: for tests that need what
// only a real display and window manager do (frames, placement, the screen's size).

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace qeb::test {

namespace xdesktop {

using namespace std::chrono_literals;

// A shared machine under load may take long to start a server; the waits end when it is up.
constexpr auto kPatience = 60s;

// Runs a tool to its end and returns what it printed; nothing when it failed.
inline std::optional<QString> run(const QString &program, const QStringList &args,
                                  const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

template <typename Done> bool waitFor(Done done)
{
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

} // namespace xdesktop

class XDesktop
{
public:
    // Empty when a tool is missing or the server does not come up; why() says which. tools
    // names what the test runs on the desktop besides the server and openbox.
    static std::unique_ptr<XDesktop> start(const QSize &screen, const QStringList &tools = {})
    {
        using xdesktop::run;
        using xdesktop::waitFor;
        auto desktop = std::unique_ptr<XDesktop>(new XDesktop);
        // wmctrl tells when openbox has taken over.
        for (const QString &tool : QStringList{"Xvfb", "openbox", "wmctrl"} + tools) {
            if (QStandardPaths::findExecutable(tool).isEmpty()) {
                s_why = QStringLiteral("%1 is not installed").arg(tool);
                return nullptr;
            }
        }
        // Xvfb picks a free display itself and names it, so tests running side by side never
        // share one.
        desktop->m_server.start(
            QStringLiteral("Xvfb"),
            {"-displayfd", "1", "-screen", "0",
             QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), "-nolisten",
             "tcp"});
        QByteArray named;
        waitFor([&] {
            desktop->m_server.waitForReadyRead(50);
            named += desktop->m_server.readAllStandardOutput();
            return named.contains('\n') || desktop->m_server.state() == QProcess::NotRunning;
        });
        bool isNumber = false;
        const int number = named.trimmed().toInt(&isNumber);
        if (!named.contains('\n') || !isNumber) {
            s_why = QStringLiteral("Xvfb did not start");
            return nullptr;
        }
        desktop->m_display = QStringLiteral(":%1").arg(number);
        desktop->m_env.insert(QStringLiteral("DISPLAY"), desktop->m_display);
        desktop->m_manager.setProcessEnvironment(desktop->m_env);
        desktop->m_manager.start(QStringLiteral("openbox"), {});
        if (!waitFor([&] { return run("wmctrl", {"-m"}, desktop->m_env).has_value(); })) {
            s_why = QStringLiteral("openbox did not take over %1").arg(desktop->m_display);
            return nullptr;
        }
        return desktop;
    }
    static QString why() { return s_why; }

    ~XDesktop()
    {
        for (QProcess *process : {&m_manager, &m_server}) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(5000);
        }
    }
    XDesktop(const XDesktop &) = delete;
    XDesktop &operator=(const XDesktop &) = delete;

    // Ends the X server at once, as a crash of it does; its clients lose their connection.
    void killServer()
    {
        m_server.kill();
        m_server.waitForFinished(5000);
    }

    // The environment of a program shown on this desktop.
    const QProcessEnvironment &env() const { return m_env; }
    const QString &display() const { return m_display; }

private:
    XDesktop() = default;

    static inline QString s_why;
    QProcess m_server;
    QProcess m_manager;
    QString m_display;
    QProcessEnvironment m_env = QProcessEnvironment::systemEnvironment();
};

// The desktop a window test program shows its windows on, when its environment names a screen
// size (QEB_TEST_X_SCREEN=1366x768); the test main starts it before the application.
inline std::unique_ptr<XDesktop> &testDesktop()
{
    static std::unique_ptr<XDesktop> desktop;
    return desktop;
}

// The screen size named in QEB_TEST_X_SCREEN; nothing when it names none or no sane one.
inline std::optional<QSize> testScreenSize()
{
    const QStringList parts =
        qEnvironmentVariable("QEB_TEST_X_SCREEN").split(QLatin1Char('x'));
    if (parts.size() != 2)
        return std::nullopt;
    bool wide = false;
    bool high = false;
    const QSize size(parts[0].toInt(&wide), parts[1].toInt(&high));
    constexpr int kLargest = 8192;
    if (!wide || !high || size.width() < 320 || size.height() < 200 ||
        size.width() > kLargest || size.height() > kLargest)
        return std::nullopt;
    return size;
}

} // namespace qeb::test
