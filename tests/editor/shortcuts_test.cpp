// Keyboard shortcuts of the main window, pressed as real key events in the control that has
// the keyboard focus.

#include "tests/editor/form_fixture.h"

#include "editor/grid/commandgrid.h"
#include "extras/aboutwindow.h"
#include "extras/helpwindow.h"
#include "extras/pushlistwindow.h"

#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QUrl>

namespace qeb::test {
namespace {

// The tests here load nothing, so they expect the listing to start with these five lines: address,
// code byte, text. A jump counts from its own line, so -4 at 04 leads to 00.
const std::vector<std::string> kInitial = {"00  13  Port 3", "01  28  Wait 500 ms",
                                           "02  1c  Port 12", "03  28  Wait 500 ms",
                                           "04  34  Jump -4"};

// A test selects a line, presses a key in a chosen control through press() and then reads the
// listing, the selection or the scripted dialogs to see what the key did.
class Shortcuts : public FormTest
{
protected:
    Shortcuts()
    {
        form.setPushListWindow(&pushList);
        form.activateWindow();
        // Activation is asynchronous and Qt matches shortcuts for the active window, so a key
        // pressed earlier could be lost. EXPECT is used because ASSERT returns from the function
        // in a way a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // The key goes where the user's keyboard goes: to the focused control of the active window.
    static void press(QWidget *focus, int key, Qt::KeyboardModifiers modifiers = {})
    {
        focus->activateWindow();
        focus->setFocus(Qt::OtherFocusReason);
        // Activation and focus arrive through events, so this polls while they are processed;
        // otherwise the shortcut could be matched while another control still has the focus.
        QTRY_COMPARE(QApplication::focusWidget(), focus);
        ASSERT_EQ(QApplication::focusWidget(), focus);
        QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    }

    TFormPushList pushList{&form};
};

// Each key pressed in the listing, where the user works, reaches its command.
TEST_F(Shortcuts, TheKeysReachTheirCommandsOnEveryDesktop)
{
    TFormAbout about(&form);
    QList<QUrl> opened;
    // Records links and reports success without starting a browser; the empty list below shows
    // that F1 brings up the help window instead.
    about.setUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    form.setAboutWindow(&about);
    clickLine(2);

    press(form.ListBox1, Qt::Key_Insert);
    EXPECT_EQ(form.lines().size(), kInitial.size() + 1);
    EXPECT_EQ(form.selectedLine(), 3);

    choose(form.ValueBox, 5);
    press(form.ListBox1, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(form.lines()[3], "03  15  Port 5");
    EXPECT_FALSE(form.hasPendingEdit());

    press(form.ListBox1, Qt::Key_F1);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(form.helpWindow().isVisible());
    EXPECT_TRUE(form.helpWindow().page().toLocalFile().endsWith("/index.html"))
        << form.helpWindow().page().toString().toStdString();
    form.helpWindow().close();

    // F5 has to act as a click of the button, which may come only after the key press returns;
    // hence the spy and the wait.
    QSignalSpy simulate(form.SimBtn, &QPushButton::clicked);
    press(form.ListBox1, Qt::Key_F5);
    QTRY_COMPARE(simulate.count(), 1);
    EXPECT_EQ(simulate.count(), 1);

    dialogs.clear();
    QSignalSpy program(form.ProgBtn, &QPushButton::clicked);
    press(form.ListBox1, Qt::Key_U, Qt::ControlModifier);
    QTRY_COMPARE(program.count(), 1);
    EXPECT_EQ(program.count(), 1);
    EXPECT_EQ(dialogs.messages.size(), 1u); // the port is not started

    dialogs.clear();
    press(form.ListBox1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(dialogs.dialogs.size(), 1u);
    EXPECT_EQ(dialogs.dialogs[0].request, ScriptedDialogs::FileRequest::Save);

    // The steps above changed the listing, so No is queued before the key for a question about
    // saving. Quitting comes last because it hides the window.
    dialogs.answers = {kResultNo};
    press(form.ListBox1, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form.isVisible());
}

// Ctrl+Y redoes as Ctrl+Shift+Z does; Alt+Up and Alt+Down move lines in the listing and open
// the list of the selector that has the focus.
TEST_F(Shortcuts, RedoAndTheAltArrowsReachWhatHasTheFocus)
{
    clickLine(4);
    press(form.ListBox1, Qt::Key_Delete);
    ASSERT_EQ(form.lines().size(), kInitial.size() - 1);
    // Each pass undoes the deletion and redoes it, 4 to 5 to 4 lines, so the second key pair
    // starts from the same state as the first.
    for (const QKeyCombination redo : {Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}) {
        press(form.ListBox1, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(form.lines().size(), kInitial.size());
        press(form.ListBox1, redo.key(), redo.keyboardModifiers());
        EXPECT_EQ(form.lines().size(), kInitial.size() - 1) << QKeySequence(redo).toString().toStdString();
    }

    clickLine(2);
    // The addresses stay in order while the line moves: Port 12 goes from 02 to 01 and, with
    // Alt+Down, back to 02.
    press(form.ListBox1, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(form.lines()[1], "01  1c  Port 12");
    press(form.ListBox1, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(form.lines()[2], "02  1c  Port 12");

    const Lines before = form.lines();
    for (QComboBox *selector : {form.CommandBox, form.ValueBox, form.CBCOMPort, form.CBTransSpeed}) {
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
            SCOPED_TRACE(selector->objectName().toStdString() + (key == Qt::Key_Up ? " up" : " down"));
            press(selector, key, Qt::AltModifier);
            // The view sits in a top-level popup of its own. It has to be gone before the next
            // key, since an open popup takes the keyboard input.
            QWidget *list = selector->view()->window();
            QTRY_VERIFY(list->isVisible());
            selector->hidePopup();
            QTRY_VERIFY(!list->isVisible());
            EXPECT_EQ(form.lines(), before);
        }
    }
}

TEST_F(Shortcuts, AreShownWhereTheCommandIs)
{
    const auto shown = [](const QAction *item) {
        return item->shortcut().toString(QKeySequence::PortableText).toStdString();
    };
    EXPECT_EQ(shown(form.Saveas1), "Ctrl+Shift+S");
    EXPECT_EQ(shown(form.Exit1), "Ctrl+Q");
    EXPECT_EQ(shown(form.Add1), "Ins");
    EXPECT_EQ(shown(form.Replace1), "Ctrl+R");
    EXPECT_EQ(shown(form.Manual1), "F1");
    EXPECT_EQ(form.SimBtn->toolTip(), "Simulate (F5)");
    EXPECT_EQ(form.ProgBtn->toolTip(), "Start Programing (Ctrl+U)");
    // The captions keep their letters; the menus get their access keys.
    for (QMenu *menu : {form.File1, form.Edit1, form.View1, form.Help1}) {
        const QString title = menu->title();
        // The access key has to be the first letter: in "&File" title[1] is F, so Alt+F is
        // expected. Qt's letter key codes equal the upper-case characters, which makes the
        // conversion work.
        EXPECT_EQ(QKeySequence::mnemonic(title),
                  QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(title[1].unicode()))))
            << title.toStdString();
    }
    EXPECT_EQ(form.File1->title(), "&File");
    EXPECT_EQ(form.Help1->title(), "&Help");
}

struct DeleteCase
{
    // Chooses the focused control in the test body. A name without a branch there leaves the focus
    // null and fails the ASSERT before the key press.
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
        // The lines behind the removed one are renumbered, 03 to 02 and 04 to 03, while the jump
        // keeps its text. The selection stays at row 2, now the second wait.
        EXPECT_EQ(form.lines(),
                  (std::vector<std::string>{"00  13  Port 3", "01  28  Wait 500 ms",
                                            "02  28  Wait 500 ms", "03  34  Jump -4"}));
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
