// Undo and redo of the listing through the Edit menu's items and the standard key sequences.

#include "tests/editor/grid_fixture.h"

#include "editor/history/listinghistory.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

#include <functional>

namespace qeb::test {
namespace {

// Address fields as another program may have written them: renumbering rewrites every one, so
// only a byte-for-byte undo brings them back.
const std::vector<std::string> kLoaded = {"07  13  Port 3", "07  28  Wait 500 ms",
                                          "07  1c  Port 12", "07  28  Wait 500 ms",
                                          "07  34  Jump -4"};

// Command selector index of Port.
constexpr int kPort = 0;

// What undo has to bring back.
struct Shown
{
    std::vector<std::string> lines;
    // Kept apart from current: the selected row and the line held by the editor can differ, and
    // undo has to restore both.
    int selected;
    int current;
    std::string command;
    std::string value;
    std::vector<std::string> rows;

    // Used by EXPECT_EQ on whole snapshots, so one comparison covers the listing, selection and
    // editor together. A new field must be added here too, or differences in it go unnoticed.
    bool operator==(const Shown &other) const
    {
        return lines == other.lines && selected == other.selected && current == other.current &&
               command == other.command && value == other.value && rows == other.rows;
    }
};

std::ostream &operator<<(std::ostream &out, const Shown &s)
{
    // GoogleTest prints both sides of a failed comparison with this operator. The rows are left
    // out, so two snapshots that print alike differ there.
    out << "selected " << s.selected << ", current " << s.current << ", editor \"" << s.command
        << "\" \"" << s.value << "\", lines:";
    for (const std::string &line : s.lines)
        out << " [" << line << "]";
    return out;
}

// Starts each test with kLoaded in an active window. Loading leaves nothing to undo and an
// unmodified listing, which the tests take as their starting point.
class Undo : public GridFormTest
{
public:
    Undo()
    {
        loadLines(kLoaded);
        form.activateWindow();
        // Qt delivers shortcuts to the active window only, and activation may arrive later, so the
        // key sequences need this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    QAction *undoItem() const { return form.findChild<QAction *>(QStringLiteral("Undo1")); }
    QAction *redoItem() const { return form.findChild<QAction *>(QStringLiteral("Redo1")); }

    // The standard key sequence, pressed in the listing where the user last clicked.
    void pressKeys(QKeySequence::StandardKey key)
    {
        // Key events go through the focused widget, and an earlier click on a button or grid cell
        // may have left the focus elsewhere.
        form.ListBox1->setFocus();
        QTest::keySequence(form.ListBox1, QKeySequence(key));
    }

    // Takes a copy by value, so a snapshot stays as it was while the form changes further.
    Shown shown() const
    {
        return {form.lines(),  form.selectedLine(), form.currentLine(),
                commandText(), valueText(),         shownLines()};
    }

    void contextMenuEntry(int column, int row, const char *objectName)
    {
        clickCell(column, row, Qt::RightButton);
        chooseMenuEntry(objectName);
    }
};

struct ChangeCase
{
    std::string name;
    int line; // selected before the change
    // Gets the fixture as an argument because the cases are built before any fixture exists; the
    // lambdas therefore capture nothing.
    std::function<void(Undo &)> change;
};

class EveryChange : public Undo, public ::testing::WithParamInterface<ChangeCase>
{
};

// Compares full snapshots around one change: undo by keys, redo by menu, undo by menu, redo by
// keys. The undo item must be disabled after a single undo, so every case has to amount to exactly
// one step, even when it also writes a pending edit.
TEST_P(EveryChange, UndoBringsBackTheListingAndRedoTheChange)
{
    clickLine(GetParam().line);
    // Taken after the click, so the line's selection and editor contents belong to the state undo
    // has to restore.
    const Shown before = shown();
    ASSERT_FALSE(undoItem()->isEnabled());

    GetParam().change(*this);
    const Shown after = shown();
    // Guards against a change that did nothing, for which the comparisons after undo would pass
    // without proving anything.
    ASSERT_NE(after.lines, before.lines);
    ASSERT_TRUE(undoItem()->isEnabled());
    ASSERT_FALSE(redoItem()->isEnabled());

    // By the keys, then by the menu items, and each once more the other way.
    pressKeys(QKeySequence::Undo);
    EXPECT_EQ(shown(), before);
    EXPECT_FALSE(undoItem()->isEnabled());
    EXPECT_TRUE(redoItem()->isEnabled());
    // The loaded listing counts as saved, so undoing the only change clears the modified flag as
    // well.
    EXPECT_FALSE(form.isModified());
    EXPECT_FALSE(form.hasPendingEdit());

    redoItem()->trigger();
    EXPECT_EQ(shown(), after);
    EXPECT_TRUE(form.isModified());
    EXPECT_FALSE(redoItem()->isEnabled());

    undoItem()->trigger();
    EXPECT_EQ(shown(), before);
    pressKeys(QKeySequence::Redo);
    EXPECT_EQ(shown(), after);
}

void editPort(Undo &t, int value)
{
    t.choose(t.form.CommandBox, kPort);
    t.choose(t.form.ValueBox, value);
}

// Selects whether a double click in the grid updates the current line or adds a new one.
void chooseMode(Undo &t, QRadioButton *mode)
{
    t.click(mode);
    ASSERT_TRUE(mode->isChecked());
}

INSTANTIATE_TEST_SUITE_P(
    Listing, EveryChange,
    ::testing::Values(ChangeCase{"AddButton", 2, [](Undo &f) { f.click(f.form.AddBtn); }},
                      ChangeCase{"AddWithPendingEdit", 2,
                                 [](Undo &f) {
                                     editPort(f, 6);
                                     f.form.Add1->trigger();
                                 }},
                      ChangeCase{"AddAtTheEnd", 4, [](Undo &f) { f.click(f.form.AddBtn); }},
                      ChangeCase{"ReplaceButton", 2,
                                 [](Undo &f) {
                                     editPort(f, 6);
                                     f.click(f.form.ReplaceBtn);
                                 }},
                      ChangeCase{"ReplaceMenu", 2,
                                 [](Undo &f) {
                                     editPort(f, 9);
                                     f.form.Replace1->trigger();
                                 }},
                      ChangeCase{"Remove", 2, [](Undo &f) { f.click(f.form.RemoveBtn); }},
                      ChangeCase{"MoveUp", 2, [](Undo &f) { f.click(f.form.UpBtn); }},
                      ChangeCase{"MoveDownWithPendingEdit", 2,
                                 [](Undo &f) {
                                     // The edit and the move have to be undone together: with two
                                     // steps the undo item would still be enabled after the first
                                     // undo.
                                     editPort(f, 1);
                                     f.click(f.form.DownBtn);
                                 }},
                      ChangeCase{"GridDoubleClickUpdates", 2,
                                 [](Undo &f) {
                                     chooseMode(f, f.form.RBUpdateLine);
                                     QTest::mouseDClick(f.window(), Qt::LeftButton, {}, f.at(2, 8));
                                 }},
                      ChangeCase{"GridDoubleClickAdds", 2,
                                 [](Undo &f) {
                                     chooseMode(f, f.form.RBAddLine);
                                     QTest::mouseDClick(f.window(), Qt::LeftButton, {}, f.at(2, 8));
                                 }},
                      ChangeCase{"ContextMenuReplaces", 2,
                                 [](Undo &f) { f.contextMenuEntry(3, 4, "ReplacecurrentLine1"); }},
                      ChangeCase{"ContextMenuAdds", 2,
                                 [](Undo &f) { f.contextMenuEntry(3, 4, "AddnewLine1"); }},
                      ChangeCase{"PendingEditWrittenBySelection", 2,
                                 [](Undo &f) {
                                     editPort(f, 5);
                                     f.clickLine(0);
                                 }}),
    CaseName());

// Walks through listings of 5, 4 and 3 lines. The first save is made at 4, so only that state is
// unmodified, whichever side it is reached from; the second save, at 3, moves the mark there.
TEST_F(Undo, TheModifiedFlagFollowsTheSavedState)
{
    const QString path = dir.filePath("saved.qeb");
    clickLine(1);
    click(form.RemoveBtn);
    dialogs.fileNames = {path};
    click(form.SaveAsBtn);
    ASSERT_FALSE(form.isModified());
    // Kept to show later that the second save really wrote different contents.
    const std::string saved = readBytes(path);

    click(form.RemoveBtn);
    ASSERT_TRUE(form.isModified());
    undoItem()->trigger(); // back at the saved state
    EXPECT_FALSE(form.isModified());
    EXPECT_FALSE(form.SaveBtn->isEnabled());
    EXPECT_FALSE(form.Save1->isEnabled());

    // Saving keeps the history: the removal made before the save can still be undone, giving 5
    // lines while the file holds 4.
    undoItem()->trigger(); // past it
    EXPECT_TRUE(form.isModified());
    EXPECT_TRUE(form.SaveBtn->isEnabled());
    redoItem()->trigger();
    EXPECT_FALSE(form.isModified());
    redoItem()->trigger();
    EXPECT_TRUE(form.isModified());

    // Saving here makes this the saved state: the one before it is modified now.
    click(form.SaveBtn);
    EXPECT_FALSE(form.isModified());
    // The file now holds 3 lines instead of 4, so its bytes must differ from those of the first
    // save.
    EXPECT_NE(readBytes(path), saved);
    undoItem()->trigger();
    EXPECT_TRUE(form.isModified());
    redoItem()->trigger();
    EXPECT_FALSE(form.isModified());
}

// No file is saved here; the loaded listing is the unmodified state. A new change after an undo
// replaces the undone one, and undoing it leads back to the loaded lines.
TEST_F(Undo, AChangeAfterUndoingPastTheSaveNeverComesBackToUnmodified)
{
    clickLine(1);
    click(form.RemoveBtn);
    undoItem()->trigger();
    ASSERT_FALSE(form.isModified());
    click(form.UpBtn);
    // The move sits one step from the loaded state, just as the dropped removal did, but it must
    // still count as a modification.
    EXPECT_TRUE(form.isModified());
    EXPECT_FALSE(redoItem()->isEnabled());
    undoItem()->trigger();
    EXPECT_FALSE(form.isModified());
    EXPECT_EQ(form.lines(), kLoaded);
}

TEST_F(Undo, NothingToUndoAfterNewAndOpen)
{
    const QString other = writeFile("other.qeb", {"00  21  Wait 2 ms", "01  30  Jump END"});
    for (const char *command : {"New", "Open"}) {
        SCOPED_TRACE(command);
        clickLine(0);
        click(form.AddBtn);
        ASSERT_TRUE(undoItem()->isEnabled());
        // The added line has left the listing modified; No lets New or Open discard it.
        dialogs.answers = {kResultNo};
        if (std::string(command) == "New") {
            click(form.NewBtn);
        } else {
            dialogs.fileNames = {other};
            click(form.LoadBtn);
        }
        EXPECT_FALSE(undoItem()->isEnabled());
        EXPECT_FALSE(redoItem()->isEnabled());
        const std::vector<std::string> fresh = form.lines();
        // Tried by key too, since a disabled menu item alone does not show that the shortcut has
        // no effect.
        pressKeys(QKeySequence::Undo);
        EXPECT_EQ(form.lines(), fresh);
        EXPECT_FALSE(form.isModified());
        // Gives the second pass the same starting listing as the first.
        loadLines(kLoaded);
    }
}

TEST_F(Undo, RedoKeepsTheLimitOfTheController)
{
    std::vector<std::string> full;
    // One line short of the limit, so the first click on AddBtn still succeeds and the second has
    // no room.
    for (int i = 0; i < kMaxLines - 1; ++i)
        full.push_back(addressText(i) + "  13  Port 3");
    loadLines(full);
    click(form.AddBtn);
    ASSERT_EQ(form.lines().size(), static_cast<std::size_t>(kMaxLines));
    click(form.AddBtn); // refused: no step either
    undoItem()->trigger();
    ASSERT_EQ(form.lines().size(), static_cast<std::size_t>(kMaxLines - 1));
    // One undo has emptied the history, which shows that the refused click recorded nothing.
    EXPECT_FALSE(undoItem()->isEnabled());

    redoItem()->trigger();
    EXPECT_EQ(form.lines().size(), static_cast<std::size_t>(kMaxLines));
    EXPECT_FALSE(redoItem()->isEnabled());
    // With nothing left to redo, a further key press must not push the listing beyond kMaxLines.
    pressKeys(QKeySequence::Redo);
    EXPECT_EQ(form.lines().size(), static_cast<std::size_t>(kMaxLines));
    EXPECT_FALSE(form.AddBtn->isEnabled());
}

TEST_F(Undo, UndoDropsAPendingEdit)
{
    clickLine(2);
    click(form.RemoveBtn);
    // Edits the line shown after the removal, so the edit belongs to a state that the undo takes
    // away.
    editPort(*this, 6);
    ASSERT_TRUE(form.hasPendingEdit());
    undoItem()->trigger();
    EXPECT_EQ(form.lines(), kLoaded);
    EXPECT_FALSE(form.hasPendingEdit());
    EXPECT_EQ(commandText(), "Port");
    EXPECT_EQ(valueText(), "12");
}

} // namespace
} // namespace qeb::test
