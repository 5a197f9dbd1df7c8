#pragma once

// A start that reports itself: with --self-test REPORT the desktop program starts as usual,
// and once its main window is on the screen writes to REPORT what it shows (the platform and
// style, one of Qt's texts and one of its own in the language they came out in, the file name
// label, the listing's lines, the port selector's entries, whether every picture button's
// picture has anything drawn) and closes the window as a user would, which runs the shut-down sequence and writes the settings. A
// test of a build it cannot look into (Windows under Wine) reads the report instead of the
// screen.

#include <QString>

class QWidget;

namespace qeb {

// Arms the report for window, which is about to be shown.
void startSelfTest(QWidget &window, const QString &reportPath);

} // namespace qeb
