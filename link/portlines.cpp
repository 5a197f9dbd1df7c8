#include "link/portlines.h"

namespace qeb {

QString buttonName(ButtonLine line)
{
    switch (line) {
    case ButtonLine::Reset:
        return QStringLiteral("Reset");
    case ButtonLine::S1:
        return QStringLiteral("S1");
    case ButtonLine::S2:
        return QStringLiteral("S2");
    }
    return {};
}

QString portText(const QString &name, const QString &device)
{
    if (device.isEmpty())
        return name;
    if (name.isEmpty() || name == device)
        return device;
    return name + QStringLiteral(" (") + device + QStringLiteral(")");
}

bool PortLines::releaseAll()
{
    bool ok = true;
    QString firstError;
    for (ButtonLine line : {ButtonLine::Reset, ButtonLine::S1, ButtonLine::S2}) {
        if (!release(line) && ok) {
            ok = false;
            firstError = errorText();
        }
    }
    if (!ok)
        setError(firstError);
    return ok;
}

bool PortLines::openReleased(const QString &device, const QString &name)
{
    if (!open(device, name))
        return false;
    if (releaseAll())
        return true;
    const QString why = errorText();
    close();
    setError(why);
    return false;
}

} // namespace qeb
