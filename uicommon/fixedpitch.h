#pragma once

// The fixed-pitch face of the listing and the push list, whose columns must line up.

#include <QFont>

#include <optional>

namespace qeb {

// Judged by the glyphs: some faces declare themselves fixed-pitch and are not, some monospaced
// ones do not declare it.
bool lettersAlign(const QFont &font);

// The desktop's fixed font, or the one set in its place by setDesktopFixedFont.
QFont desktopFixedFont();
// Windows made after this use the given face as the desktop's fixed font; nullopt goes back to
// the desktop's own. Tests render the windows at other sizes with it.
void setDesktopFixedFont(const std::optional<QFont> &font);

// The desktop's fixed font when its letters align, else the first known monospaced family
// whose letters do, at the desktop's fixed-font size.
QFont fixedPitchFont();
QFont fixedPitchFont(const QFont &desktopFixed);

} // namespace qeb
