#pragma once

// The style's standard icons, looked up only when first drawn: finding one in the desktop's
// icon theme reads the theme's folders, which a window built at start-up but shown later need
// not pay for before the main window is up.

#include <QIcon>
#include <QStyle>

class QWidget;

namespace qeb {

// The icon owner's style gives for which; owner may go before the icon.
QIcon standardIconWhenDrawn(const QWidget *owner, QStyle::StandardPixmap which);

} // namespace qeb
