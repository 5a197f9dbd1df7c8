// The contrast arithmetic behind the program's own colours on dark themes.

#include "uicommon/owncolours.h"

#include <gtest/gtest.h>

namespace qeb {
namespace {

// The ratio must not depend on the order of the two colours. Black and white give the largest one,
// 1.05 / 0.05 = 21, and equal colours give 1.
TEST(Contrast, RatiosOfKnownPairs)
{
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(QColor(128, 128, 128), QColor(128, 128, 128)), 1.0, 1e-9);
    // Pure blue on white, a classic link: 8.6:1.
    EXPECT_NEAR(contrastRatio(QColor(0, 0, 255), Qt::white), 8.59, 0.01);
}

// Only colour may be moved; background stays as it is, and name labels the case in a failure.
struct Adapt
{
    const char *name;
    QColor colour;
    QColor background;
};

TEST(Contrast, AColourIsMovedJustFarEnoughAndKeepsItsHue)
{
    // Each pair must start below kTextContrast: a colour that need not move would fail the check
    // for the smallest move. The greys have no hue, which Qt reports as -1, so they must stay
    // grey.
    const Adapt cases[] = {
        {"red on dark grey", QColor(255, 0, 0), QColor(53, 53, 53)},
        {"blue on dark grey", QColor(0, 0, 255), QColor(53, 53, 53)},
        {"grey on dark grey", QColor(128, 128, 128), QColor(53, 53, 53)},
        {"silver on silver", QColor(192, 192, 192), QColor(192, 192, 192)},
        {"red on light yellow", QColor(255, 0, 0), QColor(255, 255, 220)},
        {"white on a bright blue", QColor(42, 130, 218), Qt::white},
        {"black on black", Qt::black, Qt::black},
    };
    for (const Adapt &c : cases) {
        SCOPED_TRACE(c.name);
        const QColor adapted = withContrast(c.colour, c.background, kTextContrast);
        EXPECT_GE(contrastRatio(adapted, c.background), kTextContrast);
        EXPECT_EQ(adapted.hslHue(), c.colour.hslHue());
        EXPECT_NEAR(adapted.hslSaturationF(), c.colour.hslSaturationF(), 0.02);
        // As little as it takes: a slightly smaller move no longer reaches the ratio.
        const float lightness = c.colour.lightnessF();
        const float moved = adapted.lightnessF();
        // Goes 5% of the way back to the original lightness: a move from 0.50 to 0.70 is tried
        // again at 0.69. That must fall short of the ratio, which limits how far the result may
        // overshoot.
        const QColor less = QColor::fromHslF(c.colour.hslHueF(), c.colour.hslSaturationF(),
                                             moved + (lightness - moved) * 0.05f);
        EXPECT_LT(contrastRatio(less, c.background), kTextContrast);
    }
    // What already reads is left alone.
    EXPECT_EQ(withContrast(QColor(200, 0, 0), Qt::white, kTextContrast), QColor(200, 0, 0));
}

TEST(Contrast, AThemeIsDarkWhenItsWindowIsDarkerThanItsText)
{
    QPalette light(Qt::black, Qt::white, Qt::white, Qt::gray, Qt::gray, Qt::black, Qt::white);
    QPalette dark(Qt::white, Qt::black, Qt::gray, Qt::black, Qt::black, Qt::white, Qt::black);
    // Sets the window colour outright in every colour group, so the verdict rests on a known pair.
    // The dark window is grey rather than black, as it only has to be darker than the text.
    light.setColor(QPalette::Window, Qt::white);
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    EXPECT_FALSE(isDarkPalette(light));
    EXPECT_TRUE(isDarkPalette(dark));
}

} // namespace
} // namespace qeb
