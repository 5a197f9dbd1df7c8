#pragma once

// The buttons' pictures, drawn from their SVG sources at build time as PNG at the design size
// and at twice that for high-density screens, so no platform needs an SVG plugin to show them.

#include <QIcon>

namespace qeb {

// The picture called name ("pin0", "grid_crossed", ...), at 1x and 2x.
QIcon glyphIcon(const char *name);

} // namespace qeb
