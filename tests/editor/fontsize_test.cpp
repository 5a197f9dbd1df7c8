// Every window at three desktop font sizes, in English and in German: no text is cut off and no
// control covers another; the listing and the push list keep a fixed-pitch face at the
// desktop's fixed-font size.

#include "editor/listingview.h"
#include "editor/mainwindow.h"
#include "extras/aboutwindow.h"
#include "extras/pushlistwindow.h"
#include "core/recordingportlines.h"
#include "logic/common.h"
#include "sim/simwindow.h"
#include "tests/support/desktop_look.h"
#include "tests/support/layoutcheck.h"
#include "tests/support/scripted_dialogs.h"
#include "uicommon/fixedpitch.h"
#include "uicommon/fontscale.h"
#include "uicommon/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace qeb::test {
namespace {

const std::vector<std::string> kProgram = {"00  13  Port 3", "01  28  Wait 500 ms",
                                           "02  1c  Port 12", "03  28  Wait 500 ms",
                                           "04  34  Jump -4"};
// Inside the first command nibble's wait of a programming run, and inside a simulated Wait.
constexpr Millis kDuringRun = 1500;

// The windows made for one case, with what they need; shown is the one to look at.
struct Scene
{
    ScriptedDialogs dialogs;
    VirtualScheduler clock;
    RecordingPortLines port{clock};
    QTemporaryDir dir;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<QWidget> window;
    QWidget *shown = nullptr;
    QList<Overlay> overlays;

    TForm1 &mainWindow()
    {
        form = std::make_unique<TForm1>();
        form->setPortForTesting(&port, &clock);
        form->show();
        const QString path = dir.filePath(QStringLiteral("program.qeb"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        for (const std::string &line : kProgram)
            file.write((line + "\r\n").c_str());
        file.close();
        EXPECT_TRUE(form->loadDocument(path));
        shown = form.get();
        return *form;
    }
};

struct WindowCase
{
    const char *name;
    std::function<void(Scene &)> show;
};

const WindowCase kWindows[] = {
    {"MainNarrow", [](Scene &s) { s.mainWindow(); }},
    {"MainWide", [](Scene &s) { s.mainWindow().CommandGridBtnClick(); }},
    {"MainWithHelp",
     [](Scene &s) {
         TForm1 &form = s.mainWindow();
         form.ComInfoBtnClick();
         form.resize(form.width(), form.minimumHeight());
     }},
    {"MainProgramming",
     [](Scene &s) {
         TForm1 &form = s.mainWindow();
         QTest::mouseClick(form.StartBtn, Qt::LeftButton);
         QTest::mouseClick(form.ProgBtn, Qt::LeftButton);
         s.clock.runUntil(kDuringRun);
         EXPECT_TRUE(form.Panel1->isVisible());
         // The progress panel covers the top of the listing while it is shown.
         s.overlays << Overlay{form.Panel1, {form.ListBox1}};
     }},
    // The panel's texts change as the run goes on: the headline and OK at its end.
    {"MainProgrammed",
     [](Scene &s) {
         TForm1 &form = s.mainWindow();
         QTest::mouseClick(form.StartBtn, Qt::LeftButton);
         QTest::mouseClick(form.ProgBtn, Qt::LeftButton);
         s.clock.runUntil();
         EXPECT_EQ(form.ProgressBar->value(), form.ProgressBar->maximum());
         s.overlays << Overlay{form.Panel1, {form.ListBox1}};
     }},
    {"SimulatorRunning",
     [](Scene &s) {
         TForm1 &form = s.mainWindow();
         auto sim = std::make_unique<TFormSim>(nullptr, form.simListing(), &s.clock);
         sim->show();
         QTest::mouseClick(sim->findChild<QPushButton *>(QStringLiteral("StartSimBtn")),
                           Qt::LeftButton);
         s.clock.runUntil(kDuringRun);
         EXPECT_TRUE(sim->running());
         s.shown = sim.get();
         s.window = std::move(sim);
     }},
    {"PushList",
     [](Scene &s) {
         auto list = std::make_unique<TFormPushList>();
         EXPECT_TRUE(list->showFor(kProgram));
         s.shown = list.get();
         s.window = std::move(list);
     }},
    {"About",
     [](Scene &s) {
         auto about = std::make_unique<TFormAbout>();
         about->show();
         s.shown = about.get();
         s.window = std::move(about);
     }},
    {"MessageBox",
     [](Scene &s) {
         std::unique_ptr<QMessageBox> box = messageBox(
             QStringLiteral("Save changes to \"program.qeb\""), QString::fromLatin1(kAppTitle),
             MsgKind::Information, MbYes | MbNo | MbCancel);
         box->show();
         s.shown = box.get();
         s.window = std::move(box);
     }},
};

const int kPointSizes[] = {9, 11, 14};

const char *const kLanguages[] = {"en", "de"};

class EveryWindow
    : public ::testing::TestWithParam<std::tuple<const char *, int, WindowCase>>
{
};

TEST_P(EveryWindow, ShowsEveryTextWholeAndNoControlOverAnother)
{
    const auto &[language, points, window] = GetParam();
    const DesktopLanguage texts(QString::fromLatin1(language));
    ASSERT_EQ(texts.installed(), language != std::string("en"));
    const DesktopFonts fonts(points);
    Scene scene;
    window.show(scene);
    ASSERT_TRUE(scene.shown);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(scene.shown));
    EXPECT_EQ(QFontInfo(scene.shown->font()).pointSize(), points);
    EXPECT_EQ(layoutProblems(scene.shown, scene.overlays).join('\n').toStdString(), "");
}

// Cases named after the window, the size and the language.
struct WindowSizeLanguage
{
    template <typename Info> std::string operator()(const Info &info) const
    {
        return std::get<2>(info.param).name + std::string("_") +
               std::to_string(std::get<1>(info.param)) + "pt_" + std::get<0>(info.param);
    }
};

INSTANTIATE_TEST_SUITE_P(Fonts, EveryWindow,
                         ::testing::Combine(::testing::ValuesIn(kLanguages),
                                            ::testing::ValuesIn(kPointSizes),
                                            ::testing::ValuesIn(kWindows)),
                         WindowSizeLanguage());

class FixedPitch : public ::testing::TestWithParam<int>
{
};

// The listing's rows are as tall as the fixed font needs, 16 pixels at the default size, and
// its face and the push list's line up their columns at the desktop's fixed-font size.
TEST_P(FixedPitch, ListingAndPushListFollowTheDesktopsFixedFont)
{
    const int points = GetParam();
    const DesktopFonts fonts(points);
    ScriptedDialogs dialogs;
    TForm1 form;
    TFormPushList list;
    for (const QFont &font : {form.ListBox1->font(), list.findChild<QPlainTextEdit *>()->font()}) {
        EXPECT_TRUE(lettersAlign(font)) << font.family().toStdString();
        EXPECT_EQ(QFontInfo(font).pointSize(), points);
    }
    const QFontMetrics metrics(form.ListBox1->font());
    form.selectLastLine();
    const int row = form.ListBox1->rowRect(0).height();
    EXPECT_GE(row, metrics.height());
    if (points == 9)
        EXPECT_EQ(row, kListingRowHeight);
    else
        EXPECT_GT(row, kListingRowHeight);
}

INSTANTIATE_TEST_SUITE_P(Fonts, FixedPitch, ::testing::ValuesIn(kPointSizes));

// A desktop whose fixed font is proportional gets a monospaced family at the same size.
TEST(FixedPitchFallback, AProportionalFixedFontIsReplacedAtItsSize)
{
    QFont proportional(QStringLiteral("DejaVu Sans"));
    proportional.setPointSize(13);
    ASSERT_FALSE(lettersAlign(proportional));
    const QFont chosen = fixedPitchFont(proportional);
    EXPECT_TRUE(lettersAlign(chosen)) << chosen.family().toStdString();
    EXPECT_EQ(QFontInfo(chosen).pointSize(), 13);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPointSize(10);
    EXPECT_EQ(fixedPitchFont(mono), mono);
}

// The rows that make room for texts longer than their design places (a translation): a row
// whose texts fit keeps its design places exactly; a longer caption grows, the selector right
// of it gives up its spare width, and what still does not fit moves the row's end.
TEST(FontScaleRows, ALongerTextPushesItsNeighboursOnlyAsFarAsItMust)
{
    QWidget parent;
    QLabel caption(&parent);
    QComboBox selector(&parent);
    selector.addItem(QStringLiteral("short"));
    QPushButton button(QStringLiteral("Go"), &parent);
    const std::vector<FontScale::Slot> row{{&caption, QRect(8, 0, 60, 14)},
                                           {&selector, QRect(70, 0, 120, 22), true},
                                           {&button, QRect(200, 0, 60, 24)}};
    const FontScale scale(QApplication::font());
    ASSERT_EQ(scale.factor(), 1.0);

    caption.setText(QStringLiteral("Fits"));
    std::vector<QRect> places = scale.row(row);
    for (std::size_t i = 0; i < row.size(); ++i)
        EXPECT_EQ(places[i], row[i].design) << i;

    caption.setText(QStringLiteral("A caption far longer than its place"));
    places = scale.row(row);
    EXPECT_GE(places[0].width(), caption.sizeHint().width());
    EXPECT_GT(places[1].left(), places[0].left() + places[0].width());
    EXPECT_GE(places[1].width(), selector.minimumSizeHint().width());
    EXPECT_LT(places[1].width(), row[1].design.width());
    EXPECT_GT(places[2].left(), places[1].left() + places[1].width());
    EXPECT_EQ(places[2].width(), row[2].design.width());
    EXPECT_EQ(FontScale::end(places), places[2].left() + places[2].width());
}

} // namespace
} // namespace qeb::test
