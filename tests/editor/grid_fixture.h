#pragma once

// The main window with its command table built and shown, and the user's gestures on the table.

#include "editor/grid/commandgrid.h"
#include "tests/editor/form_fixture.h"

#include <QMenu>
#include <QToolButton>
#include <QToolTip>

namespace qeb::test {

class GridFormTest : public FormTest
{
public:
    GridFormTest()
    {
        form.buildCommandTable();
        if (!form.commandTableShown())
            click(form.CommandGridBtn);
    }

    ~GridFormTest() override
    {
        QToolTip::hideText();
        if (QMenu *menu = popupMenu())
            menu->hide();
    }

    CommandGrid *grid() const { return form.commandGrid(); }
    QWindow *window() { return form.windowHandle(); }
    // Centre of a cell in the window's coordinates, where mouse events arrive.
    QPoint at(int column, int row) const
    {
        return grid()->mapTo(&form, grid()->cellRect(column, row).center());
    }
    QMenu *popupMenu() const { return grid()->findChild<QMenu *>(QStringLiteral("PopupMenuGrid")); }

    void clickCell(int column, int row, Qt::MouseButton button = Qt::LeftButton,
                   Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(window(), button, modifiers, at(column, row));
    }

    // An entry of the context menu the right button has opened.
    void chooseMenuEntry(const char *objectName)
    {
        QMenu *menu = popupMenu();
        ASSERT_TRUE(menu->isVisible());
        auto *entry = menu->findChild<QAction *>(QLatin1String(objectName));
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        QTRY_VERIFY(!menu->isVisible());
    }
};

} // namespace qeb::test
