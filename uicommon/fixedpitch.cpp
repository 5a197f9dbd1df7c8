#include "uicommon/fixedpitch.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace qeb {
namespace {

// Narrow, wide, blank, punctuation and digit glyphs: a proportional face differs somewhere.
constexpr const char *kProbeGlyphs = "iWm .1-";

// Monospaced families a Linux desktop usually has, best first; the last is fontconfig's alias.
constexpr const char *kFallbackFamilies[] = {"DejaVu Sans Mono", "Liberation Mono",
                                             "Noto Sans Mono", "Monospace"};

std::optional<QFont> &overriddenFixedFont()
{
    static std::optional<QFont> font;
    return font;
}

QFont sizedLike(const QString &family, const QFont &model)
{
    QFont font(family);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    if (model.pointSizeF() > 0)
        font.setPointSizeF(model.pointSizeF());
    else
        font.setPixelSize(model.pixelSize());
    return font;
}

} // namespace

bool lettersAlign(const QFont &font)
{
    const QFontMetricsF metrics(font);
    const QString probe = QString::fromLatin1(kProbeGlyphs);
    const qreal advance = metrics.horizontalAdvance(probe.front());
    for (const QChar glyph : probe) {
        if (metrics.horizontalAdvance(glyph) != advance)
            return false;
    }
    return advance > 0;
}

QFont desktopFixedFont()
{
    const std::optional<QFont> &font = overriddenFixedFont();
    return font ? *font : QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

void setDesktopFixedFont(const std::optional<QFont> &font)
{
    overriddenFixedFont() = font;
}

QFont fixedPitchFont()
{
    return fixedPitchFont(desktopFixedFont());
}

QFont fixedPitchFont(const QFont &desktopFixed)
{
    if (lettersAlign(desktopFixed))
        return desktopFixed;
    for (const char *family : kFallbackFamilies) {
        const QFont font = sizedLike(QString::fromLatin1(family), desktopFixed);
        if (lettersAlign(font))
            return font;
    }
    // Nothing aligns: the style hint is the last say left to fontconfig.
    return sizedLike(QString(), desktopFixed);
}

} // namespace qeb
