// Keyboard shortcuts of the main window, pressed as real key events in the control that has
// the keyboard focus.

#include "tests/editor/form_fixture.h"

#include "editor/grid/commandgrid.h"
#include "extras/pushlistwindow.h"

#include <QApplication>
#include <QPushButton>
#include <QToolButton>

namespace qeb::test {
namespace {

const std::vector<std::string> kInitial = {"00  13  Port 3", "01  28  Wait 500 ms",
                                           "02  1c  Port 12", "03  28  Wait 500 ms",
                                           "04  34  Jump -4"};

class Shortcuts : public FormTest
{
protected:
    Shortcuts()
    {
        form.setPushListWindow(&pushList);
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // The key goes where the user's keyboard goes: to the focused control of the active window.
    static void press(QWidget *focus, int key, Qt::KeyboardModifiers modifiers = {})
    {
        focus->activateWindow();
        focus->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), focus);
        QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    }

    TFormPushList pushList{&form};
};

struct DeleteCase
{
    std::string name;
    bool removes;
};

class DeleteKey : public Shortcuts, public ::testing::WithParamInterface<DeleteCase>
{
};

TEST_P(DeleteKey, RemovesALineOnlyFromTheFocusedListing)
{
    const DeleteCase c = GetParam();
    click(form.ComInfoBtn); // the help panel shown, as a user reading it has it
    clickLine(2);
    ASSERT_EQ(shownLines(), kInitial);

    QWidget *focus = nullptr;
    if (c.name == "Listing") {
        focus = form.ListBox1;
    } else if (c.name == "HelpPanel") {
        focus = form.Memo1;
    } else if (c.name == "CommandSelector") {
        focus = form.CommandBox;
    } else if (c.name == "CommandTable") {
        focus = form.StringGrid1;
    } else if (c.name == "PushList") {
        click(form.TextBtn);
        ASSERT_TRUE(pushList.isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&pushList));
        focus = pushList.findChild<QPlainTextEdit *>("Memo1");
    }
    ASSERT_NE(focus, nullptr);
    press(focus, Qt::Key_Delete);

    if (c.removes) {
        EXPECT_EQ(form.lines(), (std::vector<std::string>{"00  13  Port 3", "01  28  Wait 500 ms",
                                                          "02  28  Wait 500 ms",
                                                          "03  34  Jump -4"}));
        EXPECT_EQ(form.selectedLine(), 2);
    } else {
        EXPECT_EQ(form.lines(), kInitial);
        EXPECT_EQ(form.selectedLine(), 2);
        EXPECT_FALSE(form.isModified());
    }
}

INSTANTIATE_TEST_SUITE_P(Focus, DeleteKey,
                         ::testing::Values(DeleteCase{"Listing", true},
                                           DeleteCase{"HelpPanel", false},
                                           DeleteCase{"CommandSelector", false},
                                           DeleteCase{"CommandTable", false},
                                           DeleteCase{"PushList", false}),
                         CaseName());

} // namespace
} // namespace qeb::test
