#include "editor/programmenu.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace qeb {

namespace {

// "Text<Tab>Key": a menu shows the key at the right without owning the shortcut, which stays
// with the control that has it.
QString withKey(const QString &text, const QKeySequence &key)
{
    return text + QLatin1Char('\t') + key.toString(QKeySequence::NativeText);
}

} // namespace

ProgramMenu::ProgramMenu(QMenuBar *bar, QAction *before, QAbstractButton *simulate,
                         QAbstractButton *program, std::function<void()> toggleBreakpoint)
    : QObject(bar)
{
    QMenu *menu = new QMenu(tr("&Program"), bar);
    menu->setObjectName(QStringLiteral("Program1"));
    bar->insertMenu(before, menu);
    const auto item = [menu](const char *name, const QString &text) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    QAction *simulateItem = item("Simulate1", withKey(tr("Simulate"), simulate->shortcut()));
    connect(simulateItem, &QAction::triggered, simulate, &QAbstractButton::click);
    QAction *programItem =
        item("StartProgram1", withKey(tr("Start Programing"), program->shortcut()));
    connect(programItem, &QAction::triggered, program, &QAbstractButton::click);
    menu->addSeparator();
    QAction *breakpointItem =
        item("ToggleBreakpoint1", withKey(tr("Toggle breakpoint"), QKeySequence(Qt::Key_F9)));
    connect(breakpointItem, &QAction::triggered, this, std::move(toggleBreakpoint));
}

} // namespace qeb
