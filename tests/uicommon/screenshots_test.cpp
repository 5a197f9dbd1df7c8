// Pictures of the windows as a German user with a dark theme and a 14-point desktop font sees
// them: the main window with its command table, the simulator during a run and the About
// window. They are written to the build folder for people to look at; each must also show its
// texts whole and in German.

#include "editor/mainwindow.h"
#include "extras/aboutwindow.h"
#include "logic/timing.h"
#include "sim/simwindow.h"
#include "tests/support/dark_palette.h"
#include "tests/support/desktop_look.h"
#include "tests/support/layoutcheck.h"
#include "tests/support/scripted_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>

namespace qeb::test {
namespace {

constexpr int kPoints = 14;
// Inside the first Wait of the example: the lamps show Port 3.
constexpr Millis kDuringRun = 300;

// Fusion with a dark palette, for as long as it lives.
class DarkFusion
{
public:
    DarkFusion() : m_palette(QApplication::palette())
    {
        m_style = QApplication::style()->name();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(darkPalette(false));
    }
    ~DarkFusion()
    {
        QApplication::setStyle(QStyleFactory::create(m_style));
        QApplication::setPalette(m_palette);
    }
    DarkFusion(const DarkFusion &) = delete;
    DarkFusion &operator=(const DarkFusion &) = delete;

private:
    QString m_style;
    QPalette m_palette;
};

struct Shot
{
    const char *file;
    // Shows the window to take; the main window exists already.
    std::function<QWidget *(TForm1 &, VirtualScheduler &, std::unique_ptr<QWidget> &)> show;
};

const Shot kShots[] = {
    {"main-window-wide.png",
     [](TForm1 &form, VirtualScheduler &, std::unique_ptr<QWidget> &) -> QWidget * {
         form.CommandGridBtnClick();
         return &form;
     }},
    {"simulator.png",
     [](TForm1 &form, VirtualScheduler &clock, std::unique_ptr<QWidget> &keep) -> QWidget * {
         auto sim = std::make_unique<TFormSim>(nullptr, form.simListing(), &clock);
         sim->show();
         QTest::mouseClick(sim->findChild<QPushButton *>(QStringLiteral("StartSimBtn")),
                           Qt::LeftButton);
         clock.runUntil(kDuringRun);
         EXPECT_TRUE(sim->running());
         keep = std::move(sim);
         return keep.get();
     }},
    {"about.png",
     [](TForm1 &, VirtualScheduler &, std::unique_ptr<QWidget> &keep) -> QWidget * {
         keep = std::make_unique<TFormAbout>();
         keep->show();
         return keep.get();
     }},
};

class Screenshot : public ::testing::TestWithParam<Shot>
{
};

TEST_P(Screenshot, GermanDarkAndLargeShowsEveryTextWhole)
{
    const DesktopLanguage german(QStringLiteral("de"));
    ASSERT_TRUE(german.installed());
    const DarkFusion theme;
    const DesktopFonts fonts(kPoints);
    ScriptedDialogs dialogs;
    VirtualScheduler clock;
    TForm1 form;
    form.show();
    ASSERT_TRUE(form.loadDocument(QStringLiteral(QEB_EXAMPLES_DIR "/blink.qeb")));
    // German captions, not the English source texts.
    EXPECT_NE(form.SimBtn->text(), QStringLiteral("Simulate"));
    EXPECT_EQ(form.SimBtn->text(), TForm1::tr("Simulate"));

    std::unique_ptr<QWidget> other;
    QWidget *window = GetParam().show(form, clock, other);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(layoutProblems(window).join('\n').toStdString(), "");

    const QString folder = QStringLiteral(QEB_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QString::fromLatin1(GetParam().file));
    const QImage picture = window->grab().toImage();
    ASSERT_TRUE(picture.save(path));
    const QImage saved(path);
    EXPECT_EQ(saved.size(), window->size() * window->devicePixelRatio());
    // A dark window: its background pixel reads darker than mid-grey.
    EXPECT_LT(qGray(saved.pixel(2, saved.height() - 2)), 128) << path.toStdString();
    std::cout << "Screenshot: " << path.toStdString() << '\n';
}

INSTANTIATE_TEST_SUITE_P(GermanDark14pt, Screenshot, ::testing::ValuesIn(kShots),
                         [](const ::testing::TestParamInfo<Shot> &shot) {
                             std::string name = shot.param.file;
                             name = name.substr(0, name.find('.'));
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

} // namespace
} // namespace qeb::test
