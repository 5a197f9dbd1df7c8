#pragma once

// The main window's "Program" menu: Simulate, Start Programing and Toggle breakpoint, the
// commands the window's buttons and the listing's margin already offer, gathered where a
// user looks for them with their keys. The keys stay with the buttons and the margin; the
// menu only shows them.

#include <QObject>

#include <functional>

class QAbstractButton;
class QAction;
class QMenuBar;

namespace qeb {

class ProgramMenu final : public QObject
{
    Q_OBJECT
public:
    // The menu goes into bar before the menu of before.
    ProgramMenu(QMenuBar *bar, QAction *before, QAbstractButton *simulate,
                QAbstractButton *program, std::function<void()> toggleBreakpoint);
};

} // namespace qeb
