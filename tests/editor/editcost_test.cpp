// What following an edit of a long listing costs the window: the rows whose texts the views,
// the jump gutter and the program check read again stay a handful however long the listing
// is, for every operation of the line editor, its undo and its redo.

#include "tests/editor/form_fixture.h"

#include "editor/jumpgutter.h"
#include "editor/listingmodel.h"
#include "editor/programchecker.h"

#include <QAction>
#include <QToolButton>

#include <functional>

namespace qeb::test {
namespace {

// Far longer than the rows in sight, and than the controller holds, as a file may bring it.
constexpr int kLines = 20000;
constexpr int kEdited = kLines / 2;
// Rows an edit may read again: those in sight, painted anew, and a few around the edit.
constexpr long long kRowsPerEdit = 120;
// Rows the check may look at again: the edited one and the marked ones renumbering mended.
constexpr long long kChecksPerEdit = 8;

struct Work
{
    long long shown = 0;   // texts and jump codes the model handed out
    long long gutter = 0;  // jump codes the gutter read
    long long checked = 0; // rows the program check looked at
};

class EditCost : public FormTest
{
public:
    EditCost()
    {
        std::vector<std::string> lines;
        static const char *const kCycle[] = {"  13  Port 3", "  28  Wait 500 ms", "  1c  Port 12",
                                             "  28  Wait 500 ms", "  34  Jump -4"};
        for (int i = 0; i < kLines; ++i)
            lines.push_back(addressText(i) + kCycle[i % 5]);
        // A few addresses out of turn after the edited line: marked, and mended by the
        // renumbering of an edit, so the check has marks to look at again.
        for (int row : {kEdited + 40, kEdited + 400, kLines - 3})
            lines[static_cast<std::size_t>(row)].replace(0, 2, "7F");
        loadLines(lines);
        clickLine(kEdited);
    }

    Work work() const
    {
        return {form.ListBox1->listingModel()->rowsRead(),
                form.findChild<JumpGutter *>(QStringLiteral("JumpGutter"))->rowsRead(),
                form.findChild<ProgramChecker *>()->rowsChecked()};
    }

    QAction *item(const char *name) const { return form.findChild<QAction *>(QLatin1String(name)); }
};

struct EditCase
{
    std::string name;
    std::function<void(EditCost &)> edit;
};

class EveryEdit : public EditCost, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(EveryEdit, ReadsAHandfulOfRowsAgain)
{
    QApplication::processEvents();
    const Work before = work();
    const std::vector<std::string> linesBefore = form.lines();
    GetParam().edit(*this);
    QApplication::processEvents();
    const Work after = work();
    EXPECT_LE(after.shown - before.shown, kRowsPerEdit);
    EXPECT_LE(after.gutter - before.gutter, 2);
    EXPECT_LE(after.checked - before.checked, kChecksPerEdit);
    // The edit did happen (a click changes no line).
    if (GetParam().name != "Click" && GetParam().name != "F9") {
        EXPECT_NE(form.lines(), linesBefore);
    }
}

void replace(EditCost &t)
{
    t.choose(t.form.CommandBox, 0);
    t.choose(t.form.ValueBox, 9);
    t.click(t.form.ReplaceBtn);
}

INSTANTIATE_TEST_SUITE_P(
    LongListing, EveryEdit,
    ::testing::Values(EditCase{"Click", [](EditCost &f) { f.clickLine(kEdited + 1); }},
                      EditCase{"Replace", replace},
                      EditCase{"Remove", [](EditCost &f) { f.click(f.form.RemoveBtn); }},
                      EditCase{"Up", [](EditCost &f) { f.click(f.form.UpBtn); }},
                      EditCase{"Down", [](EditCost &f) { f.click(f.form.DownBtn); }},
                      EditCase{"F9",
                               [](EditCost &f) {
                                   f.form.ListBox1->setFocus();
                                   QTest::keyClick(f.form.ListBox1, Qt::Key_F9);
                               }}),
    CaseName());

// Undo and redo of a Remove: each brings back or takes away one row, the marks with it.
TEST_F(EditCost, UndoAndRedoReadAHandfulOfRowsToo)
{
    click(form.RemoveBtn);
    for (const char *name : {"Undo1", "Redo1", "Undo1"}) {
        SCOPED_TRACE(name);
        QApplication::processEvents();
        const Work before = work();
        item(name)->trigger();
        QApplication::processEvents();
        const Work after = work();
        EXPECT_LE(after.shown - before.shown, kRowsPerEdit);
        EXPECT_LE(after.gutter - before.gutter, 2);
        EXPECT_LE(after.checked - before.checked, kChecksPerEdit);
    }
    EXPECT_EQ(form.lines().size(), static_cast<std::size_t>(kLines));
}

} // namespace
} // namespace qeb::test
