#include "uicommon/glyphs.h"

#include <QString>

// The pictures live in a static library: their registration has to be pulled in by name.
static void initGlyphResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace qeb {

QIcon glyphIcon(const char *name)
{
    static const bool registered = (initGlyphResources(), true);
    Q_UNUSED(registered);
    const QString base = QStringLiteral(":/icons/") + QLatin1String(name);
    QIcon icon;
    icon.addFile(base + QStringLiteral(".png"));
    icon.addFile(base + QStringLiteral("@2x.png"));
    return icon;
}

} // namespace qeb
