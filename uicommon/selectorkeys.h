#pragma once

class QWidget;

namespace qeb {

// Alt+Down and Alt+Up open the list of a drop-down selector below root that has the focus,
// as desktops do (Qt itself opens it on Alt+Down only).
void openListsWithAltArrows(QWidget &root);

} // namespace qeb
