// Colours the program sets itself, on the desktop's dark themes: every text it colours reads
// at 4.5:1 or better against what lies behind it, in every window and every state of a
// programming run, and a switch back to the light theme gives exactly the light colours again.

#include "tests/editor/grid_fixture.h"

#include "editor/grid/commandgrid.h"
#include "extras/aboutwindow.h"
#include "core/recordingportlines.h"
#include "logic/timing.h"
#include "sim/simwindow.h"
#include "uicommon/owncolours.h"
#include "tests/support/dark_palette.h"

#include <QApplication>
#include <QLabel>
#include <QStyleFactory>

#include <map>

namespace qeb::test {
namespace {

// What lies behind a text role.
constexpr std::pair<QPalette::ColorRole, QPalette::ColorRole> kTextOn[] = {
    {QPalette::WindowText, QPalette::Window},
    {QPalette::ButtonText, QPalette::Button},
    {QPalette::Text, QPalette::Base},
};

bool setByProgram(const QPalette &palette, QPalette::ColorRole role)
{
    return palette.resolveMask() &
           (QPalette::ResolveMask(1) << (role + QPalette::NColorRoles * QPalette::Active));
}

// Every widget the program colours itself, with the colours it shows.
std::map<std::string, QColor> ownColours(const std::vector<QWidget *> &windows)
{
    std::map<std::string, QColor> seen;
    for (QWidget *window : windows) {
        QList<QWidget *> widgets = window->findChildren<QWidget *>();
        widgets.prepend(window);
        int unnamed = 0;
        for (QWidget *widget : widgets) {
            if (!widget->findChild<OwnColours *>(QString(), Qt::FindDirectChildrenOnly))
                continue;
            const std::string name =
                (window->objectName() + '/' +
                 (widget->objectName().isEmpty() ? QString::number(++unnamed)
                                                 : widget->objectName()))
                    .toStdString();
            for (const auto &[text, behind] : kTextOn) {
                if (!setByProgram(widget->palette(), text) &&
                    !setByProgram(widget->palette(), behind))
                    continue;
                seen[name + " text " + std::to_string(text)] = widget->palette().color(text);
                seen[name + " behind " + std::to_string(text)] = widget->palette().color(behind);
            }
        }
    }
    return seen;
}

class DarkTheme : public GridFormTest
{
public:
    DarkTheme() : m_palette(QApplication::palette())
    {
        form.setPortForTesting(&port, &clock);
        form.setSimWindow(&sim);
    }
    ~DarkTheme() override { QApplication::setPalette(m_palette); }

    // Checks every self-coloured text of the open windows against the dark palettes, then
    // switches back and expects the light colours unchanged.
    void checkThemes(const std::string &state)
    {
        const std::vector<QWidget *> windows{&form, &sim, &about};
        const auto light = ownColours(windows);
        ASSERT_FALSE(light.empty());
        const auto lightCells = cellColours();
        ASSERT_EQ(lightCells.at("selected").background,
                  grid()->palette().color(QPalette::Active, QPalette::Highlight));
        for (const bool lightTooltips : {false, true}) {
            SCOPED_TRACE(state + (lightTooltips ? ", light tooltips" : ", dark tooltips"));
            QApplication::setPalette(darkPalette(lightTooltips));
            QCoreApplication::processEvents();
            const auto dark = ownColours(windows);
            for (const auto &[name, colour] : dark) {
                const auto at = name.find(" text ");
                if (at == std::string::npos)
                    continue;
                const std::string behind = name.substr(0, at) + " behind " + name.substr(at + 6);
                EXPECT_GE(contrastRatio(colour, dark.at(behind)), kTextContrast)
                    << name << ' ' << colour.name().toStdString() << " on "
                    << dark.at(behind).name().toStdString();
            }
            for (const auto &[cell, colours] : cellColours())
                EXPECT_GE(contrastRatio(colours.text, colours.background), kTextContrast) << cell;
            QApplication::setPalette(m_palette);
            // Widgets hear of the application's palette through posted events.
            QCoreApplication::processEvents();
            EXPECT_EQ(ownColours(windows), light);
            EXPECT_EQ(cellColours(), lightCells);
        }
    }

    std::map<std::string, CommandGrid::CellColours> cellColours() const
    {
        std::map<std::string, CommandGrid::CellColours> cells;
        // A header cell, a value cell and the selected one, on its highlight.
        const GridCell selected = grid()->selectedCell();
        const GridCell value = selected == GridCell{3, 5} ? GridCell{4, 5} : GridCell{3, 5};
        for (const auto &[name, cell] : {std::pair{"header", GridCell{0, 0}},
                                         std::pair{"value", value},
                                         std::pair{"selected", selected}})
            cells[name] = grid()->cellColours(cell.column, cell.row);
        return cells;
    }

    VirtualScheduler clock;
    RecordingPortLines port{clock};
    TFormSim sim{&form, form.simListing(), &clock};
    TFormAbout about{&form};

private:
    QPalette m_palette;
};

TEST_F(DarkTheme, EveryOwnColourReadsInEveryStateAndTheLightOnesComeBack)
{
    about.show();
    sim.show();
    loadLines({"00  13  Port 3", "01  28  Wait 500 ms", "02  34  Jump -2"});
    checkThemes("port closed");

    click(form.StartBtn);
    ASSERT_TRUE(port.isOpen());
    click(form.ProgBtn);
    ASSERT_TRUE(form.Panel1->isVisible());
    // Waiting, writing the command, writing the value: each highlights other labels.
    for (const Millis at : {1500, 2315, 2710}) {
        clock.runUntil(at);
        checkThemes("running at " + std::to_string(at) + " ms");
    }
    clock.runUntil();
    checkThemes("completed");
}

} // namespace
} // namespace qeb::test
