// Every window on the small screens of a real X server with a window manager, at three desktop
// font sizes and in both languages: the frame lies wholly inside the screen's available area
// and no text is cut.
// The screen comes from the test program's desktop (QEB_TEST_X_SCREEN); without an X server
// the cases skip. A picture of the screen is left beside the test program for each case.

#include "editor/grid/commandgrid.h"
#include "editor/mainwindow.h"
#include "extras/helpwindow.h"
#include "extras/pushlistwindow.h"
#include "model/settingsstore.h"
#include "sim/simwindow.h"
#include "uicommon/owncolours.h"
#include "uicommon/placement.h"
#include "tests/support/dark_palette.h"
#include "tests/support/desktop_look.h"
#include "tests/support/layoutcheck.h"
#include "tests/support/x_desktop.h"
#include "uicommon/placement.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QElapsedTimer>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPixmap>
#include <QPushButton>
#include <QRawFont>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>


// Places in failure messages as "x,y".
inline void PrintTo(const QPoint &point, std::ostream *out)
{
    *out << point.x() << "," << point.y();
}

namespace qeb::test {
namespace {

// The program's windows as its start-up makes them.
struct Desktop
{
    TForm1 form;
    TFormPushList pushList{&form};
    TFormSim sim{&form, form.simListing()};
    Desktop()
    {
        form.setPushListWindow(&pushList);
        form.setSimWindow(&sim);
    }
};

// The frame as the windowing system tells it now (QWidget's own may lag behind).
QRect frameOf(const QWidget *window)
{
    return outerGeometry(window);
}

// The frame is known once the window manager has put one around the window. A loaded machine
// may take a while to get there; the wait ends as soon as it has.
bool framed(const QWidget *window)
{
    constexpr int kPatienceMs = 30000;
    return QTest::qWaitFor([&] { return isFramed(window); }, kPatienceMs);
}

// The window manager answers a resize or a move a moment later: the frame has settled once it
// has stayed put for a while.
bool settled(const QWidget *window)
{
    constexpr qint64 kStillMs = 300;
    QRect last = frameOf(window);
    QElapsedTimer still;
    still.start();
    return QTest::qWaitFor(
        [&] {
            if (frameOf(window) != last) {
                last = frameOf(window);
                still.restart();
            }
            return still.elapsed() >= kStillMs;
        },
        30000);
}

// A window fits itself to the screen once the window manager has framed it, which a loaded
// machine may answer late: the wait ends as soon as the frame lies inside the screen's
// available area, and the checks then look at what the window came to.
bool insideScreen(const QWidget *window)
{
    return QTest::qWaitFor(
        [&] {
            return window->screen() &&
                   window->screen()->availableGeometry().contains(frameOf(window));
        },
        30000);
}

struct WindowCase
{
    const char *name;
    // Opens the window from the shown main window and returns it.
    std::function<QWidget *(Desktop &)> open;
};

const WindowCase kWindows[] = {
    {"MainNarrow", [](Desktop &d) -> QWidget * { return &d.form; }},
    {"MainWide",
     [](Desktop &d) -> QWidget * {
         // From the screen's right edge, where the wider window would reach past it.
         const QRect area = d.form.screen()->availableGeometry();
         d.form.move(area.right() + 1 - frameOf(&d.form).width(), area.top());
         settled(&d.form);
         d.form.CommandGridBtnClick();
         return &d.form;
     }},
    {"MainWithHelp",
     [](Desktop &d) -> QWidget * {
         d.form.ComInfoBtnClick();
         return &d.form;
     }},
    {"SimulatorWithTimeline",
     [](Desktop &d) -> QWidget * {
         QTest::mouseClick(d.form.SimBtn, Qt::LeftButton);
         QTest::mouseClick(d.sim.findChild<QPushButton *>(QStringLiteral("TimelineBtn")),
                           Qt::LeftButton);
         return &d.sim;
     }},
    {"SimulatorWithTimelineAndRegisters",
     [](Desktop &d) -> QWidget * {
         QTest::mouseClick(d.form.SimBtn, Qt::LeftButton);
         for (const char *button : {"TimelineBtn", "HiddenBtn"})
             QTest::mouseClick(d.sim.findChild<QPushButton *>(QLatin1String(button)),
                               Qt::LeftButton);
         return &d.sim;
     }},
    {"SimulatorPausedWithTimeline",
     [](Desktop &d) -> QWidget * {
         // A few lines, the first run and paused after it: every status text at once.
         for (int i = 0; i < 3; ++i)
             d.form.AddBtnClick();
         QTest::mouseClick(d.form.SimBtn, Qt::LeftButton);
         d.sim.findChild<QCheckBox *>(QStringLiteral("CBLine"))->setChecked(true);
         QTest::mouseClick(d.sim.findChild<QPushButton *>(QStringLiteral("TimelineBtn")),
                           Qt::LeftButton);
         QTest::mouseClick(d.sim.findChild<QPushButton *>(QStringLiteral("StartSimBtn")),
                           Qt::LeftButton);
         EXPECT_FALSE(d.sim.findChild<QLabel *>(QStringLiteral("LPaused"))->text().isEmpty());
         return &d.sim;
     }},
    {"PushList",
     [](Desktop &d) -> QWidget * {
         QTest::mouseClick(d.form.TextBtn, Qt::LeftButton);
         return &d.pushList;
     }},
};

// The case's name in the test's name and in gtest's report.
void PrintTo(const WindowCase &window, std::ostream *out)
{
    *out << window.name;
}

const int kPointSizes[] = {9, 11, 14};
// German texts are the longer ones.
const char *const kLanguages[] = {"en", "de"};

class ScreenFit : public ::testing::TestWithParam<std::tuple<const char *, int, WindowCase>>
{
};

TEST_P(ScreenFit, EveryWindowLiesInsideTheScreenWithEveryTextWhole)
{
    const std::unique_ptr<XDesktop> &x = testDesktop();
    if (!x)
        GTEST_SKIP() << "no X server with a window manager: " << XDesktop::why().toStdString();
    const auto &[language, points, window] = GetParam();
    const DesktopLanguage texts(QString::fromLatin1(language));
    ASSERT_EQ(texts.installed(), language != std::string("en"));
    const DesktopFonts fonts(points);
    Desktop desktop;
    desktop.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desktop.form, 30000));
    ASSERT_TRUE(framed(&desktop.form)) << "the window manager put no frame around the window";
    QWidget *shown = window.open(desktop);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown, 30000));
    ASSERT_TRUE(framed(shown)) << "the window manager put no frame around " << window.name;
    ASSERT_TRUE(settled(shown)) << "the frame of " << window.name << " never came to rest";
    insideScreen(shown);

    const QRect area = shown->screen()->availableGeometry();
    const QString picture =
        QStringLiteral("%1/%2x%3/%4_%5pt_%6.png")
            .arg(QStringLiteral(QEB_SCREEN_PICTURES))
            .arg(area.width())
            .arg(area.height())
            .arg(QLatin1String(window.name))
            .arg(points)
            .arg(QLatin1String(language));
    QDir().mkpath(QFileInfo(picture).path());
    shown->screen()->grabWindow(0).save(picture);

    const QRect frame = frameOf(shown);
    // The window may be made no smaller than this; it has to fit too.
    const QSize least = shown->minimumSize() + (frame.size() - shown->size());
    EXPECT_LE(least.width(), area.width()) << window.name;
    EXPECT_LE(least.height(), area.height()) << window.name;
    EXPECT_TRUE(area.contains(frame))
        << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
        << frame.height() << " on " << area.width() << "x" << area.height() << " ("
        << picture.toStdString() << ")";
    EXPECT_EQ(layoutProblems(shown).join('\n').toStdString(), "");

    // Made as small as it may be, it still shows every text whole.
    shown->resize(shown->minimumSize());
    ASSERT_TRUE(settled(shown));
    EXPECT_EQ(layoutProblems(shown).join('\n').toStdString(), "")
        << "at the least size " << shown->width() << "x" << shown->height();
}

// At a large font the command table is larger than these screens: it scrolls inside the window,
// and a cell chosen by key comes into sight.
TEST(ScreenFitTable, TheCommandTableScrollsToTheCellChosenByKey)
{
    const std::unique_ptr<XDesktop> &x = testDesktop();
    if (!x)
        GTEST_SKIP() << "no X server with a window manager: " << XDesktop::why().toStdString();
    const DesktopFonts fonts(14);
    Desktop desktop;
    desktop.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desktop.form, 30000));
    ASSERT_TRUE(framed(&desktop.form));
    desktop.form.CommandGridBtnClick();
    ASSERT_TRUE(settled(&desktop.form));

    CommandGrid *grid = desktop.form.commandGrid();
    auto *area = desktop.form.findChild<QScrollArea *>(QStringLiteral("CommandTableArea"));
    ASSERT_NE(area, nullptr);
    ASSERT_LT(area->viewport()->width(), grid->width()) << "the table fits: nothing to scroll";
    ASSERT_LT(area->viewport()->height(), grid->height()) << "the table fits: nothing to scroll";
    const auto cellInSight = [&] {
        const GridCell cell = grid->selectedCell();
        const QRect rect = grid->cellRect(cell.column, cell.row);
        return area->viewport()->rect().contains(
            QRect(grid->mapTo(area->viewport(), rect.topLeft()), rect.size()));
    };
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(2, 3).center());
    ASSERT_EQ(grid->selectedCell(), (GridCell{2, 3}));
    for (int i = 0; i < kGridColumnCount; ++i)
        QTest::keyClick(grid, Qt::Key_Right);
    for (int i = 0; i < kGridRowCount; ++i)
        QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->selectedCell(), (GridCell{kGridColumnCount - 1, kGridRowCount - 1}));
    EXPECT_TRUE(cellInSight());
    for (int i = 0; i < kGridColumnCount; ++i)
        QTest::keyClick(grid, Qt::Key_Left);
    for (int i = 0; i < kGridRowCount; ++i)
        QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_TRUE(cellInSight());
}

// The simulator opens centred over the main window until the user moves it, then where the
// user left it, also after a restart; the window manager's own moves (framing, placing) are no
// move of the user's. The user's move is the window manager's, asked for as a drag asks.
TEST(ScreenPlace, TheSimulatorOpensCentredUntilTheUserMovesItThenWhereTheUserLeftIt)
{
    const std::unique_ptr<XDesktop> &x = testDesktop();
    if (!x)
        GTEST_SKIP() << "no X server with a window manager: " << XDesktop::why().toStdString();
    const QString key = QString::fromLatin1(kSettingsKey);
    const QString name = QString::fromLatin1(kSimPlaceSetting);
    const auto stored = [&] { return RegReadString(key, name, QString()).toStdString(); };
    // The main window's frame as the simulator opened over it.
    QRect mainFrame;
    const auto open = [&mainFrame](Desktop &d) {
        mainFrame = frameOf(&d.form);
        QTest::mouseClick(d.form.SimBtn, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d.sim, 30000));
        EXPECT_TRUE(framed(&d.sim));
        EXPECT_TRUE(settled(&d.sim));
        return frameOf(&d.sim).topLeft();
    };
    const auto close = [](Desktop &d) {
        d.sim.CloseBtnClick();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.sim.isVisible(); }, 30000));
    };
    const auto centred = [&mainFrame](Desktop &d) {
        const QPoint middle = mainFrame.center();
        const QSize size = frameOf(&d.sim).size();
        return keptOnScreen(middle - QPoint(size.width() / 2, size.height() / 2), size,
                            d.sim.screen()->availableGeometry());
    };
    const auto near = [](const QPoint &a, const QPoint &b) {
        // Centring rounds the halves of both windows.
        return (a - b).manhattanLength() <= 2;
    };
    const auto moveMain = [](Desktop &d, const QPoint &to) {
        d.form.move(to);
        EXPECT_TRUE(settled(&d.form));
    };

    QPoint left;
    {
        Desktop d;
        d.form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d.form, 30000));
        ASSERT_TRUE(framed(&d.form));
        for (const QPoint &mainAt : {QPoint(40, 30), QPoint(400, 120)}) {
            moveMain(d, mainAt);
            const QPoint at = open(d);
            EXPECT_TRUE(near(at, centred(d))) << at.x() << "," << at.y();
            EXPECT_EQ(stored(), "");
            close(d);
        }
        open(d);
        const QPoint dragTo = d.sim.screen()->availableGeometry().topLeft() + QPoint(120, 260);
        ASSERT_TRUE(xdesktop::run(QStringLiteral("wmctrl"),
                                  {"-i", "-r", QString::number(d.sim.winId()), "-e",
                                   QStringLiteral("0,%1,%2,-1,-1").arg(dragTo.x()).arg(dragTo.y())},
                                  x->env()));
        const QPoint before = frameOf(&d.sim).topLeft();
        ASSERT_TRUE(QTest::qWaitFor([&] { return frameOf(&d.sim).topLeft() != before; },
                                    30000));
        ASSERT_TRUE(settled(&d.sim));
        left = frameOf(&d.sim).topLeft();
        close(d);
        EXPECT_EQ(stored(), QStringLiteral("%1,%2").arg(left.x()).arg(left.y()).toStdString());
        moveMain(d, QPoint(60, 50));
        EXPECT_EQ(open(d), left);
        close(d);
    }
    Desktop restarted;
    restarted.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&restarted.form, 30000));
    ASSERT_TRUE(framed(&restarted.form));
    EXPECT_EQ(open(restarted), left);
    EXPECT_EQ(stored(), QStringLiteral("%1,%2").arg(left.x()).arg(left.y()).toStdString());
}

// A place stored beyond the screen's lower right corner brings the whole frame back, its
// borders and title included.
TEST(ScreenPlace, TheSimulatorStoredBeyondTheScreenOpensWhollyOnIt)
{
    const std::unique_ptr<XDesktop> &x = testDesktop();
    if (!x)
        GTEST_SKIP() << "no X server with a window manager: " << XDesktop::why().toStdString();
    RegWriteString(QString::fromLatin1(kSettingsKey), QString::fromLatin1(kSimPlaceSetting),
                   QStringLiteral("5000,5000"));
    Desktop d;
    d.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d.form, 30000));
    ASSERT_TRUE(framed(&d.form));
    QTest::mouseClick(d.form.SimBtn, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d.sim, 30000));
    ASSERT_TRUE(framed(&d.sim));
    ASSERT_TRUE(settled(&d.sim));
    const QRect area = d.sim.screen()->availableGeometry();
    const QRect frame = frameOf(&d.sim);
    EXPECT_EQ(frame.bottomRight(), area.bottomRight())
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}

// The wiring page's diagrams are tables of text: they are found by the part they all name.
QList<QTextTable *> diagrams(QTextDocument *document)
{
    QList<QTextTable *> found;
    QList<QTextFrame *> frames{document->rootFrame()};
    while (!frames.isEmpty()) {
        QTextFrame *frame = frames.takeFirst();
        frames += frame->childFrames();
        auto *table = qobject_cast<QTextTable *>(frame);
        if (!table)
            continue;
        QTextCursor all(document);
        all.setPosition(table->firstPosition());
        all.setPosition(table->lastPosition(), QTextCursor::KeepAnchor);
        if (all.selectedText().contains(QLatin1String("PC817")))
            found << table;
    }
    return found;
}

// Every block of text inside a table, its nested tables' too.
QList<QTextBlock> blocksOf(const QTextTable *table)
{
    QList<QTextBlock> blocks;
    for (QTextBlock block = table->document()->findBlock(table->firstPosition());
         block.isValid() && block.position() <= table->lastPosition(); block = block.next())
        blocks << block;
    return blocks;
}

// The pixel size most of the page's running text outside tables is drawn at.
int bodyPixelSize(QTextDocument *document)
{
    std::map<int, int> characters;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (QTextCursor(block).currentTable())
            continue;
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            for (const QGlyphRun &run : fragment.fragment().glyphRuns())
                characters[int(run.rawFont().pixelSize())] += int(run.glyphIndexes().size());
    }
    int most = 0;
    int size = 0;
    for (const auto &[pixels, count] : characters)
        if (count > most)
            std::tie(most, size) = std::tie(count, pixels);
    return size;
}

// A dark desktop theme for as long as it lives.
class Theme
{
public:
    explicit Theme(bool dark) : m_palette(QApplication::palette())
    {
        if (dark)
            QApplication::setPalette(darkPalette(false));
    }
    ~Theme() { QApplication::setPalette(m_palette); }
    Theme(const Theme &) = delete;
    Theme &operator=(const Theme &) = delete;

private:
    QPalette m_palette;
};

class WiringPage : public ::testing::TestWithParam<std::tuple<const char *, int, bool>>
{
};

// The help window shows the wiring page whole at every font size and theme: no sideways
// scrolling, the diagrams' labels at least as large as the running text, readable against
// their background, and in the windows' language.
TEST_P(WiringPage, FitsTheHelpWindowAndReadsInEveryThemeAndLanguage)
{
    const std::unique_ptr<XDesktop> &x = testDesktop();
    if (!x)
        GTEST_SKIP() << "no X server with a window manager: " << XDesktop::why().toStdString();
    const auto &[language, points, dark] = GetParam();
    const bool german = language == std::string("de");
    const DesktopLanguage texts(QString::fromLatin1(language));
    ASSERT_EQ(texts.installed(), german);
    const DesktopFonts fonts(points);
    const Theme theme(dark);
    Desktop desktop;
    desktop.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desktop.form, 30000));
    HelpWindow &help = desktop.form.helpWindow();
    help.showPage("wiring.html");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help, 30000));
    ASSERT_TRUE(framed(&help));
    ASSERT_TRUE(settled(&help));
    auto *browser = help.findChild<QTextBrowser *>(QStringLiteral("HelpBrowser"));
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(help.page().toLocalFile().endsWith(QLatin1String("/de/wiring.html")), german);

    QTextDocument *document = browser->document();
    EXPECT_EQ(browser->horizontalScrollBar()->maximum(), 0)
        << "the page is " << document->size().width() << " px wide in a view of "
        << browser->viewport()->width() << " px";
    const QList<QTextTable *> tables = diagrams(document);
    ASSERT_GE(tables.size(), 2) << "the circuit and the optocoupler's pins";
    // The picture shows the circuit.
    browser->verticalScrollBar()->setValue(
        int(document->documentLayout()->frameBoundingRect(tables[0]).top()));
    const QString picture = QStringLiteral("%1/wiring/%2pt_%3_%4.png")
                                .arg(QStringLiteral(QEB_SCREEN_PICTURES))
                                .arg(points)
                                .arg(QLatin1String(language))
                                .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
    QDir().mkpath(QFileInfo(picture).path());
    help.grab().save(picture);
    const int body = bodyPixelSize(document);
    ASSERT_GT(body, 0);
    const QPalette palette = browser->palette();
    QString words;
    for (QTextTable *table : tables) {
        const QColor lines = table->format().borderBrush().color();
        EXPECT_GE(contrastRatio(lines, palette.color(QPalette::Base)), kShapeContrast)
            << "the diagram's lines " << lines.name().toStdString();
        for (const QTextBlock &block : blocksOf(table)) {
            words += block.text() + QLatin1Char(' ');
            const QTextTableCell cell = table->cellAt(block.position());
            const QBrush cellBrush = cell.format().background();
            const QColor ground = cellBrush.style() != Qt::NoBrush
                                      ? cellBrush.color()
                                      : palette.color(QPalette::Base);
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.text().trimmed().isEmpty())
                    continue;
                const QBrush ink = fragment.charFormat().foreground();
                const QColor text =
                    ink.style() != Qt::NoBrush ? ink.color() : palette.color(QPalette::Text);
                EXPECT_GE(contrastRatio(text, ground), kTextContrast)
                    << fragment.text().toStdString() << ": " << text.name().toStdString()
                    << " on " << ground.name().toStdString();
                for (const QGlyphRun &run : fragment.glyphRuns())
                    EXPECT_GE(run.rawFont().pixelSize(), body)
                        << fragment.text().toStdString() << " against running text of " << body
                        << " px";
            }
        }
    }
    // The labels speak the page's language.
    for (const char *english : {"anode", "cathode", "collector", "emitter", "resistor",
                                "contact", "solder side", "socket"})
        EXPECT_NE(words.contains(QLatin1String(english)), german) << english;
    for (const char *deutsch : {"Anode", "Kathode", "Kollektor", "Emitter", "Widerstand",
                                "Kontakt", "Lötseite", "Buchse"})
        EXPECT_EQ(words.contains(QString::fromUtf8(deutsch)), german) << deutsch;
}

INSTANTIATE_TEST_SUITE_P(Fonts, WiringPage,
                         ::testing::Combine(::testing::ValuesIn(kLanguages),
                                            ::testing::ValuesIn(kPointSizes), ::testing::Bool()),
                         [](const auto &param) {
                             return std::to_string(std::get<1>(param.param)) + "pt_" +
                                    std::get<0>(param.param) +
                                    (std::get<2>(param.param) ? "_dark" : "_light");
                         });

INSTANTIATE_TEST_SUITE_P(Fonts, ScreenFit,
                         ::testing::Combine(::testing::ValuesIn(kLanguages),
                                            ::testing::ValuesIn(kPointSizes),
                                            ::testing::ValuesIn(kWindows)),
                         [](const auto &param) {
                             return std::get<2>(param.param).name + std::string("_") +
                                    std::to_string(std::get<1>(param.param)) + "pt_" +
                                    std::get<0>(param.param);
                         });

} // namespace
} // namespace qeb::test
