#include "core/settingsstore.h"
#include "core/portdevices.h"
#include "tests/support/x_desktop.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives every test a settings store of its own in a temporary folder: showing and closing the
// main window reads and writes the settings, which must never reach the user's real ones nor
// carry one test's window state into the next.
class FreshSettings final : public ::testing::EmptyTestEventListener
{
public:
    explicit FreshSettings(const QString &folder) : m_folder(folder) {}

    void OnTestStart(const ::testing::TestInfo &) override
    {
        qeb::setSettingsFile(QStringLiteral("%1/settings-%2.ini").arg(m_folder).arg(++m_tests));
    }

private:
    QString m_folder;
    int m_tests = 0;
};

// The offscreen platform says what it cannot do (size hints, raising, grabbing the keyboard)
// every time a window asks; it tells nothing about a test and buries what does.
QtMessageHandler g_qtMessages = nullptr;
void dropPlatformNotices(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (g_qtMessages)
        g_qtMessages(type, context, text);
}

// The offscreen platform's own screen is 800 pixels wide, smaller than most desktops: the
// windows would rightly shrink to it. The tests get a common desktop screen; the screen-fit
// tests bring small screens of their own.
bool useDesktopSizedScreen(const QTemporaryDir &folder)
{
    QFile config(folder.filePath(QStringLiteral("offscreen.json")));
    const QByteArray text = R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true,
        "screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    if (!config.open(QIODevice::WriteOnly) || config.write(text) != text.size())
        return false;
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Window tests never need a display, unless they ask for a desktop of their own.
    if (const auto screen = qeb::test::testScreenSize()) {
        auto &desktop = qeb::test::testDesktop();
        desktop = qeb::test::XDesktop::start(*screen);
        if (desktop) {
            qputenv("DISPLAY", desktop->display().toLocal8Bit());
            qputenv("QT_QPA_PLATFORM", "xcb");
        }
    }
    QTemporaryDir settings;
    if (!settings.isValid())
        return EXIT_FAILURE;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        if (!useDesktopSizedScreen(settings))
            return EXIT_FAILURE;
    }
    g_qtMessages = qInstallMessageHandler(dropPlatformNotices);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);

    qeb::setSettingsFile(settings.filePath(QStringLiteral("settings.ini")));
    // Windows list no serial device of this machine unless a test gives them some.
    QFile noDevices(settings.filePath(QStringLiteral("no-devices.json")));
    if (!noDevices.open(QIODevice::WriteOnly) || noDevices.write("[]") != 2)
        return EXIT_FAILURE;
    noDevices.close();
    qputenv(qeb::kDeviceListVariable, noDevices.fileName().toLocal8Bit());
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSettings(settings.path()));
    return RUN_ALL_TESTS();
}
