#include "extras/appidentity.h"

#include <QApplication>

// Resources of a static library are registered by hand, outside any namespace.
static void initAppIconResource()
{
    Q_INIT_RESOURCE(appicon);
}

namespace qeb {

namespace {

// The sizes the build draws the icon at (extras/CMakeLists.txt).
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

} // namespace

QString applicationId()
{
    return QStringLiteral(QEB_APP_ID);
}

QIcon applicationIcon()
{
    static const bool registered = (initAppIconResource(), true);
    Q_UNUSED(registered);
    QIcon icon;
    for (const int size : kIconSizes)
        icon.addFile(QStringLiteral(":/app/icon-%1.png").arg(size));
    return icon;
}

void applyApplicationIdentity()
{
    QGuiApplication::setDesktopFileName(applicationId());
    QApplication::setWindowIcon(applicationIcon());
}

} // namespace qeb
