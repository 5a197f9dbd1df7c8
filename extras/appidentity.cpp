#include "extras/appidentity.h"

#include <QApplication>

// Resources of a static library are registered by hand, outside any namespace.
static void initAppIconResource()
{
    Q_INIT_RESOURCE(appicon);
}

namespace qeb {

QString applicationId()
{
    return QStringLiteral(QEB_APP_ID);
}

QIcon applicationIcon()
{
    initAppIconResource();
    return QIcon(QStringLiteral(":/app/icon.svg"));
}

void applyApplicationIdentity()
{
    QGuiApplication::setDesktopFileName(applicationId());
    QApplication::setWindowIcon(applicationIcon());
}

} // namespace qeb
