#pragma once

// How the desktop knows the program: its application id, which names the desktop entry, the
// icon, the MIME type and the AppStream data, and its icon.

#include <QIcon>
#include <QString>

namespace qeb {

QString applicationId();
// The program's own icon, drawn from its SVG at build time at the sizes desktops ask for.
QIcon applicationIcon();
// Names the desktop entry for the window manager and gives every window the icon; called
// once, right after the application object exists.
void applyApplicationIdentity();

} // namespace qeb
