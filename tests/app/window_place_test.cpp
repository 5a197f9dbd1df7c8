// The main window's place across restarts of the desktop program under a real X server and
// window manager: the frame's top left corner is stored at close and must come back exactly,
// however often the program starts. Offscreen windows have no frame, so only a window manager
// shows a window that climbs by its title bar at every start.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "tests/support/x_desktop.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using qeb::test::XDesktop;
using qeb::test::xdesktop::run;
using qeb::test::xdesktop::waitFor;

constexpr int kRestarts = 5;
constexpr QSize kScreen(1280, 1024);
const QStringList kTools = {"xdotool", "xwininfo"};

// One start of the desktop program with a settings folder of the test's own.
class Program
{
public:
    Program(const QProcessEnvironment &desktop, const QString &configHome)
    {
        QProcessEnvironment env = desktop;
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        m_env = env;
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(QEB_DESKTOP_PROGRAM), {});
    }
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // The main window once it is mapped.
    bool findWindow()
    {
        const QString pid = QString::number(m_process.processId());
        return waitFor([&] {
            const auto found =
                run("xdotool", {"search", "--onlyvisible", "--pid", pid, "--name", "QEB"}, m_env);
            if (!found || found->trimmed().isEmpty())
                return false;
            m_window = found->split('\n').first().trimmed();
            return true;
        });
    }

    // The frame's top left corner on the screen: the client's place less its place in the frame.
    std::optional<QPoint> framePlace()
    {
        const auto info = run("xwininfo", {"-id", m_window}, m_env);
        if (!info)
            return std::nullopt;
        auto field = [&](const char *name) {
            const int at = info->indexOf(QLatin1String(name));
            return at < 0 ? 0 : info->mid(at + int(qstrlen(name))).section('\n', 0, 0).toInt();
        };
        const QPoint place(field("Absolute upper-left X:") - field("Relative upper-left X:"),
                           field("Absolute upper-left Y:") - field("Relative upper-left Y:"));
        // Settled once two readings agree.
        const std::optional<QPoint> previous = m_lastFrame;
        m_lastFrame = place;
        if (previous != place)
            return std::nullopt;
        return place;
    }

    // Drags the title bar by offset, as a user moves the window.
    bool dragBy(const QPoint &from, const QPoint &offset)
    {
        const QPoint grip = from + QPoint(150, 8);
        const QPoint half = grip + QPoint(offset.x() / 2, offset.y() / 2);
        const QPoint to = grip + offset;
        // Paced like a hand, so the window manager sees a press, a drag and a release.
        return run("xdotool",
                   {"mousemove", QString::number(grip.x()), QString::number(grip.y()), "sleep",
                    "0.2", "mousedown", "1", "sleep", "0.2", "mousemove",
                    QString::number(half.x()), QString::number(half.y()), "sleep", "0.2",
                    "mousemove", QString::number(to.x()), QString::number(to.y()), "sleep", "0.2",
                    "mouseup", "1"},
                   m_env)
            .has_value();
    }

    // Closes the window through the window manager, as the title bar's close button does.
    bool close()
    {
        return run("wmctrl", {"-i", "-c", m_window}, m_env) &&
               m_process.waitForFinished(30000) && m_process.exitCode() == 0;
    }

    std::optional<QPoint> settledPlace()
    {
        std::optional<QPoint> place;
        waitFor([&] { return (place = framePlace()).has_value(); });
        return place;
    }

private:
    QProcess m_process;
    QProcessEnvironment m_env;
    QString m_window;
    std::optional<QPoint> m_lastFrame;
};

struct PlaceCase
{
    const char *name;
    const char *settings; // what the settings file holds before the first start
};

class WindowPlace : public ::testing::TestWithParam<PlaceCase>
{
protected:
    static void SetUpTestSuite() { s_desktop = XDesktop::start(kScreen, kTools); }
    static void TearDownTestSuite() { s_desktop.reset(); }

    static inline std::unique_ptr<XDesktop> s_desktop;
};

TEST_P(WindowPlace, StaysWhereItWasLeftAcrossRestarts)
{
    if (!s_desktop)
        GTEST_SKIP() << "no X server with a window manager: " << XDesktop::why().toStdString();
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("QEBProgrammer")));
    QFile settings(config.filePath(QStringLiteral("QEBProgrammer/QEBProgrammer.conf")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(GetParam().settings);
    settings.close();

    std::optional<QPoint> left;
    {
        Program first(s_desktop->env(), config.path());
        ASSERT_TRUE(first.findWindow()) << "the main window did not appear";
        const auto placed = first.settledPlace();
        ASSERT_TRUE(placed);
        // A window manager still busy framing the new window may not take the first drag.
        for (int attempt = 0; attempt < 5 && (!left || *left == *placed); ++attempt) {
            ASSERT_TRUE(first.dragBy(*placed, QPoint(137, 91)));
            left = first.settledPlace();
            ASSERT_TRUE(left);
        }
        ASSERT_NE(*left, *placed) << "the drag did not move the window";
        ASSERT_TRUE(first.close());
    }
    for (int start = 1; start <= kRestarts; ++start) {
        Program again(s_desktop->env(), config.path());
        ASSERT_TRUE(again.findWindow()) << "start " << start;
        const auto place = again.settledPlace();
        ASSERT_TRUE(place);
        EXPECT_EQ(*place, *left) << "start " << start << " came up at " << place->x() << ","
                                 << place->y() << " instead of " << left->x() << ","
                                 << left->y();
        ASSERT_TRUE(again.close());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, WindowPlace,
    ::testing::Values(PlaceCase{"FirstStart", ""},
                      // Stay on top recreates the native window during start-up.
                      PlaceCase{"StayOnTopWide",
                                "[General]\nStayOnTop=1\nShowCommandTable=1\nLeft=40\nTop=60\n"}),
    [](const auto &param) { return std::string(param.param.name); });

} // namespace
