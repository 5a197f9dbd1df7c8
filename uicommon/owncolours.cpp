/*
 * Turns colours chosen for a light theme into ones that contrast enough on a dark palette, and
 * keeps them set on widgets as palettes change. The free functions measure contrast from relative
 * luminance and search along HSL lightness for the nearest colour that passes. An OwnColours
 * object holds one rule per palette role; its event filter passes palette changes to apply(),
 * which runs the rules again and writes the results into the widget's palette. That write raises a
 * palette change itself, so the order of steps in apply() and clear() matters.
 */
#include "uicommon/owncolours.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cmath>

namespace qeb {

namespace {

// Undoes the sRGB curve so that channels can be summed as light: 0.5 becomes about 0.214.
double linear(double channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

// Lightness 0 gives black and 1 gives white whatever the hue; withContrast() relies on this for
// its two ends.
QColor withLightness(const QColor &colour, double lightness)
{
    const QColor hsl = colour.toHsl();
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), float(lightness),
                            hsl.alphaF())
        .toRgb();
}

// Steps of the search for the least change of lightness; finer than one step of 8-bit colour.
constexpr int kSearchSteps = 16;

// The lightness nearest `from`, towards `to`, at which the colour reaches the ratio; `to`
// itself when even that does not.
double lightnessReaching(const QColor &colour, const QColor &background, double ratio,
                         double from, double to)
{
    // Bisection: `far` moves only to a lightness that passes, so returning it keeps the ratio.
    // From 0.4 towards 1.0 the first middle is 0.7; if that passes, the next is 0.55.
    double near = from;
    double far = to;
    for (int step = 0; step < kSearchSteps; ++step) {
        const double middle = (near + far) / 2;
        if (contrastRatio(withLightness(colour, middle), background) >= ratio)
            far = middle;
        else
            near = middle;
    }
    return far;
}

// A palette remembers which of its colours were set, one bit for each group and role.
QPalette::ResolveMask roleBit(QPalette::ColorGroup group, QPalette::ColorRole role)
{
    // The 1 is widened before the shift because the later groups' roles lie beyond the bits of an
    // int.
    return QPalette::ResolveMask(1) << (role + QPalette::NColorRoles * group);
}

QPalette::ColorRole backgroundOf(QPalette::ColorRole textRole)
{
    switch (textRole) {
    case QPalette::ButtonText:
        return QPalette::Button;
    case QPalette::Text:
        return QPalette::Base;
    case QPalette::ToolTipText:
        return QPalette::ToolTipBase;
    case QPalette::HighlightedText:
        return QPalette::Highlight;
    default:
        return QPalette::Window;
    }
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 keeps black from dividing by zero; white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isDarkPalette(const QPalette &palette)
{
    return luminance(palette.color(QPalette::Window)) <
           luminance(palette.color(QPalette::WindowText));
}

bool darkTheme()
{
    return isDarkPalette(QApplication::palette());
}

QColor withContrast(const QColor &colour, const QColor &background, double ratio)
{
    if (contrastRatio(colour, background) >= ratio)
        return colour;
    const double lightness = colour.toHsl().lightnessF();
    // Away from the background first: lighter on a dark one, darker on a light one.
    const bool lighterFirst = luminance(background) < luminance(colour) ||
                              (luminance(background) <= 0.18 && luminance(colour) <= 0.18);
    // With both dark, the colour goes lighter even if it is the darker one: on a background of
    // luminance 0.05, black reaches only 0.10 / 0.05 = 2, white 1.05 / 0.10 = 10.5.
    for (const bool lighter : {lighterFirst, !lighterFirst}) {
        const double end = lighter ? 1.0 : 0.0;
        if (contrastRatio(withLightness(colour, end), background) >= ratio)
            return withLightness(colour,
                                 lightnessReaching(colour, background, ratio, lightness, end));
    }
    // Neither end passes. The ratios of white and black multiply to 21, so the better is at least
    // about 4.58, and only a ratio above that gets here.
    const QColor white = withLightness(colour, 1.0);
    const QColor black = withLightness(colour, 0.0);
    return contrastRatio(white, background) > contrastRatio(black, background) ? white : black;
}

// The application's palette decides, not `background`: on a light theme `light` is kept even over
// a dark background.
QColor ownTextColour(const QColor &light, const QColor &background, double ratio)
{
    return darkTheme() ? withContrast(light, background, ratio) : light;
}

QColor ownBackground(const QColor &light, const QColor &text, double ratio)
{
    if (!darkTheme())
        return light;
    // Lightness 0.75 becomes 0.25. The background is then the colour that moves, with the text
    // held fixed.
    const QColor mirrored = withLightness(light, 1.0 - light.toHsl().lightnessF());
    return withContrast(mirrored, text, ratio);
}

QColor readableBackground(const QColor &background, const QColor &text, double ratio)
{
    return darkTheme() ? withContrast(background, text, ratio) : background;
}

OwnColours::OwnColours(QWidget *widget) : QObject(widget), m_widget(widget)
{
    setObjectName(QStringLiteral("OwnColours"));
    widget->installEventFilter(this);
}

OwnColours &OwnColours::of(QWidget *widget)
{
    if (auto *existing = widget->findChild<OwnColours *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    // The widget owns the keeper as its child and deletes it.
    return *new OwnColours(widget);
}

void OwnColours::set(QPalette::ColorRole role, Rule rule)
{
    m_rules[role] = std::move(rule);
    apply();
}

void OwnColours::clear(QPalette::ColorRole role)
{
    // The rule goes first: setPalette() below triggers apply(), which would otherwise set the role
    // again.
    if (m_rules.erase(role) == 0)
        return;
    // Drop the role from the widget's own palette so it is inherited again.
    QPalette palette = m_widget->palette();
    QPalette::ResolveMask mask = palette.resolveMask();
    // apply() sets a role in every group, so every group's bit has to go.
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        mask &= ~roleBit(QPalette::ColorGroup(group), role);
    palette.setResolveMask(mask);
    m_widget->setPalette(palette);
}

bool OwnColours::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget && (event->type() == QEvent::ApplicationPaletteChange ||
                                event->type() == QEvent::PaletteChange))
        apply();
    return QObject::eventFilter(watched, event);
}

void OwnColours::apply()
{
    // Setting a colour sends the widget a palette change of its own.
    if (m_applying || m_rules.empty())
        return;
    m_applying = true;
    QPalette palette = m_widget->palette();
    bool changed = false;
    for (const auto &[role, rule] : m_rules) {
        // Rules read the widget's palette as it was before this pass; new colours gather in the
        // copy until the single setPalette().
        const QColor colour = rule(*m_widget);
        // Active stands for all groups, since setColor() writes them together. A colour that
        // matches but is merely inherited is still set, or it would change with the parent's.
        if (palette.color(QPalette::Active, role) != colour ||
            !(palette.resolveMask() & roleBit(QPalette::Active, role))) {
            palette.setColor(role, colour);
            changed = true;
        }
    }
    if (changed)
        m_widget->setPalette(palette);
    m_applying = false;
}

void setOwnTextColour(QWidget *widget, QPalette::ColorRole textRole, const QColor &light)
{
    const QPalette::ColorRole behind = backgroundOf(textRole);
    // The background is looked up on each run, so the text colour follows a new palette.
    OwnColours::of(widget).set(textRole, [light, behind](const QWidget &w) {
        return ownTextColour(light, w.palette().color(behind));
    });
}

} // namespace qeb
