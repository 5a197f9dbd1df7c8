/*
 * Builds a menu whose items hold no logic of their own: two pass their trigger on to a button's
 * click, the third runs a callback.
 */
#include "editor/programmenu.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace qeb {

namespace {

// The menu shows the key; the key stays the control's: bound to the menu alone, the item's
// shortcut never competes with the button's or the margin's.
void showKey(QAction *action, const QKeySequence &key)
{
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetShortcut);
}

} // namespace

// Both this object and the menu are children of bar, which deletes them, so the caller need not
// keep the pointer.
ProgramMenu::ProgramMenu(QMenuBar *bar, QAction *before, QAbstractButton *simulate,
                         QAbstractButton *program, std::function<void()> toggleBreakpoint)
    : QObject(bar)
{
    QMenu *menu = new QMenu(tr("&Program"), bar);
    menu->setObjectName(QStringLiteral("Program1"));
    bar->insertMenu(before, menu);
    const auto item = [menu](const char *name, const QString &text, const QKeySequence &key) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        showKey(action, key);
        return action;
    };
    // The key is read once, so the buttons need their shortcuts before this runs.
    QAction *simulateItem = item("Simulate1", tr("Simulate"), simulate->shortcut());
    // A disabled button ignores click(), so the item then does nothing.
    connect(simulateItem, &QAction::triggered, simulate, &QAbstractButton::click);
    QAction *programItem = item("StartProgram1", tr("Start Programing"), program->shortcut());
    connect(programItem, &QAction::triggered, program, &QAbstractButton::click);
    menu->addSeparator();
    QAction *breakpointItem =
        item("ToggleBreakpoint1", tr("Toggle breakpoint"), QKeySequence(Qt::Key_F9));
    // With this as context, the callback is cut off when this object goes.
    connect(breakpointItem, &QAction::triggered, this, std::move(toggleBreakpoint));
}

} // namespace qeb
