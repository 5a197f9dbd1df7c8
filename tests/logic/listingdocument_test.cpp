// The listing document: marks move with their lines, every operation reports the rows it
// changed, and the journal takes every operation back byte for byte and does it again.

#include "logic/documenthistory.h"
#include "logic/listingdocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace qeb {
namespace {

using Kind = ListingChange::Kind;

// What observers were told, before and after each change.
struct Recorder final : ListingObserver
{
    // Both callbacks append here, so the order of the entries also proves that each announcement
    // comes before its change.
    std::vector<std::string> told;
    static std::string text(const char *when, const ListingChange &c)
    {
        // Indexed by the numeric value of the kind, so the order must match the enumerators of
        // ListingChange::Kind; a kind added in the middle would shift the names.
        static const char *const kNames[] = {"reset", "inserted",   "removed", "replaced",
                                             "moved", "renumbered", "marked"};
        return std::string(when) + kNames[static_cast<int>(c.kind)] + " " +
               std::to_string(c.first) + ".." + std::to_string(c.last) +
               (c.kind == Kind::Moved ? " to " + std::to_string(c.to) : "");
    }
    void aboutToChange(const ListingChange &c) override { told.push_back(text("before ", c)); }
    void changed(const ListingChange &c) override { told.push_back(text("", c)); }
};

Lines numbered(int count)
{
    // The value digit and the port number both follow the row modulo 16, so neighbouring rows
    // differ in more than their address and a misplaced line shows up.
    Lines lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(addressText(i) + "  1" + "0123456789abcdef"[i % 16] + "  Port " +
                        std::to_string(i % 16));
    return lines;
}

TEST(ListingDocument, MarksMoveWithTheirLines)
{
    struct Case
    {
        const char *name;
        std::function<void(ListingDocument &)> change;
        std::vector<int> after; // marks were on rows 1, 3 and 5 of rows 0..6
    };
    const Case cases[] = {
        {"insert before all",
         [](ListingDocument &d) {
             // Each insert at the top pushes every mark down by one, so two of them turn 1, 3, 5
             // into 3, 5, 7.
             d.insert(0, "a");
             d.insert(0, "b");
         },
         {3, 5, 7}},
        {"insert between", [](ListingDocument &d) { d.insert(2, "a"); }, {1, 4, 6}},
        {"insert at a marked row", [](ListingDocument &d) { d.insert(3, "a"); }, {1, 4, 6}},
        {"append", [](ListingDocument &d) { d.insert(7, "a"); }, {1, 3, 5}},
        {"remove a marked row", [](ListingDocument &d) { d.remove(3); }, {1, 4}},
        {"remove several",
         [](ListingDocument &d) {
             // Removing row 0 four times takes the original rows 0 to 3 with the marks on 1 and 3;
             // the mark from row 5 ends on row 1.
             for (int i = 0; i < 4; ++i)
                 d.remove(0);
         },
         {1}},
        {"move a marked row down", [](ListingDocument &d) { d.move(3, 4); }, {1, 4, 5}},
        {"move a marked row up", [](ListingDocument &d) { d.move(3, 2); }, {1, 2, 5}},
        {"move two rows to the top",
         [](ListingDocument &d) {
             // The first move turns the marks 1, 3, 5 into 2, 4, 5, the second into 3, 5, 1. The
             // row numbers come out as they were although each mark has travelled, so only the
             // finding check below can tell this from marks that stayed put.
             d.move(4, 0);
             d.move(5, 1);
         },
         {1, 3, 5}},
        {"move past a marked row", [](ListingDocument &d) { d.move(0, 1); }, {0, 3, 5}},
        {"replace and renumber keep them",
         [](ListingDocument &d) {
             // The wrong address 77 is put right by the renumbering; the rest of the text is the
             // same as before, which the comparison of tails below relies on.
             d.replace(3, "77  13  Port 3");
             d.renumber();
         },
         {1, 3, 5}},
        {"load", [](ListingDocument &d) { d.load({"x"}); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ListingDocument document;
        document.load(numbered(7));
        for (int row : {1, 3, 5})
            document.setMarks(row, kBreakpointMark, true);
        // A second kind of mark on row 3 only, so that one particular line can be followed through
        // the change.
        document.setMarks(3, kFindingMark, true);
        // Taken before the change. The comparison leaves out the two address characters, because
        // renumbering may rewrite them. When the change drops row 3 or loads a new listing, there
        // is no finding left and the loop has nothing to compare.
        const std::string marked = document.line(3);
        c.change(document);
        EXPECT_EQ(document.markedRows(kBreakpointMark), c.after);
        EXPECT_EQ(document.markCount(kBreakpointMark), static_cast<int>(c.after.size()));
        // The finding stays with its line wherever it went.
        for (int row : document.markedRows(kFindingMark))
            EXPECT_EQ(document.line(row).substr(2), marked.substr(2));
    }
}

// An operation announces itself once before and once after with the same range, and says nothing
// when it would change nothing. Marks on separate rows are reported as one range from the first to
// the last, so rows 0 and 4 give 0..4.
TEST(ListingDocument, ReportsTheRowsEachOperationChanged)
{
    ListingDocument document;
    Recorder recorder;
    document.addObserver(&recorder);
    document.load(numbered(6));
    document.replace(2, "02  15  Port 5");
    document.replace(2, "02  15  Port 5"); // the same text: no change
    document.insert(1, "    13  Port 3");
    document.move(4, 2);
    // The rows now carry the addresses blank, 03, 01, 02, 04 and 05. The last two are already
    // right, so the renumbering that follows reports 0..3 and not the whole listing.
    document.remove(0);
    // Renumbering after the removal rewrites the rows it moved, in one range.
    EXPECT_TRUE(document.renumber());
    EXPECT_FALSE(document.renumber());
    document.setMarks(2, kFindingMark, true);
    document.setMarks(2, kFindingMark, true); // already there
    document.addMarks({0, 4}, kBreakpointMark);
    document.clearMarks(kBreakpointMark | kFindingMark);
    EXPECT_EQ(recorder.told,
              (std::vector<std::string>{
                  "before reset 0..5", "reset 0..5", "before replaced 2..2", "replaced 2..2",
                  "before inserted 1..1", "inserted 1..1", "before moved 4..4 to 2",
                  "moved 4..4 to 2", "before removed 0..0", "removed 0..0",
                  "before renumbered 0..3", "renumbered 0..3", "before marked 2..2", "marked 2..2",
                  "before marked 0..4", "marked 0..4", "before marked 0..4", "marked 0..4"}));
    EXPECT_EQ(document.lines(), (Lines{"00  13  Port 3", "01  13  Port 3", "02  11  Port 1",
                                       "03  15  Port 5", "04  14  Port 4", "05  15  Port 5"}));
    // The recorder is a local object, so it is taken off before it goes out of scope.
    document.removeObserver(&recorder);
}

TEST(ListingDocument, RenumberingRewritesOnlyWrongAddressesAndCutsLongTails)
{
    const std::string longTail(150, 'x');
    ListingDocument document;
    // Rows 1 and 2 have wrong addresses, row 3 has the right one but a tail that is too long. Rows
    // 0, 4 and 5 need no rewriting, which is why the reported range is 1..3.
    document.load({"00  13  Port 3", "7", "0a  13  Port 3", "03" + longTail, "04  13  Port 3",
                   "05  13  Port 3"});
    Recorder recorder;
    document.addObserver(&recorder);
    ASSERT_TRUE(document.renumber());
    EXPECT_EQ(document.lines(),
              (Lines{"00  13  Port 3", "01", "02  13  Port 3",
                     "03" + longTail.substr(0, kMaxLineTail), "04  13  Port 3", "05  13  Port 3"}));
    EXPECT_EQ(recorder.told,
              (std::vector<std::string>{"before renumbered 1..3", "renumbered 1..3"}));
    document.removeObserver(&recorder);
}

// Operations of every kind at random places, as the editor and the check make them.
void randomEdits(ListingDocument &document, std::mt19937 &random, int count)
{
    for (int n = 0; n < count; ++n) {
        const int rows = document.count();
        // An emptied document gives row 0, so the operations are also tried with no line to work
        // on. With lines present, the row is an existing one.
        const int row = rows > 0 ? static_cast<int>(random() % static_cast<unsigned>(rows)) : 0;
        switch (random() % 8) {
        case 0:
            // The marks 0 to 3 give a new line any combination of the two lowest mark bits.
            document.insert(row, "  " + std::to_string(n) + "  13  Port 3",
                            static_cast<std::uint8_t>(random() % 4));
            break;
        case 1:
            document.remove(row);
            break;
        case 2:
            // The address is three rows off on purpose, which gives a later renumbering something
            // to rewrite. The tail grows by 0, 60 or 120 characters, depending on n modulo 3.
            document.replace(row,
                             addressText(row + 3) + "  1c  Port 12" + std::string(n % 3 * 60, 'y'));
            break;
        case 3:
            // The target is drawn separately and may equal the row itself, which makes the move an
            // empty one.
            document.move(row,
                          rows > 0 ? static_cast<int>(random() % static_cast<unsigned>(rows)) : 0);
            break;
        case 4:
            document.renumber();
            break;
        case 5:
            // The second and third row can lie past the last line, so the call is also tried with
            // rows that do not exist.
            document.setMarks({row, row + 2, row + 5}, kFindingMark, random() % 2);
            break;
        case 6:
            // Restricted to every tenth operation, so that marks last long enough for the other
            // operations to carry them along.
            if (n % 10 == 0)
                document.clearMarks(kFindingMark);
            break;
        default:
            document.setMarks(row, static_cast<std::uint8_t>(1u << (random() % 2)), random() % 2);
        }
    }
}

TEST(ListingDocument, TheJournalTakesEveryOperationBackAndDoesItAgain)
{
    // The fixed seed repeats the same edits on each run, so a failing round can be found again by
    // its number.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        ListingDocument document;
        // Addresses out of turn and tails too long, as another program may write them.
        Lines start = numbered(12);
        start[3] = "7F" + std::string(120, 'z');
        // Shorter than an address. Renumbering cannot rebuild this text from the row number, so
        // undo depends on what the journal kept of it.
        start[5] = "5";
        start[8] = "b0  13  Port 3";
        document.load(start);
        document.setMarks(4, kBreakpointMark, true);
        // Takes one number for each row, zeros included, so that the comparison covers the rows
        // without marks as well.
        const auto marksOf = [&document] {
            std::vector<int> marks;
            for (int row = 0; row < document.count(); ++row)
                marks.push_back(document.marks(row));
            return marks;
        };
        const std::vector<int> marksBefore = marksOf();
        std::vector<ListingEdit> journal;
        // Attached only now: the load and the first mark stay out of the journal, and undo must
        // stop at the state they left.
        document.setJournal(&journal);
        randomEdits(document, random, 30);
        // Detached before the same vector is handed to undo and redo.
        document.setJournal(nullptr);
        const Lines after = document.lines();
        const std::vector<int> marksAfter = marksOf();

        document.undo(journal);
        EXPECT_EQ(document.lines(), start);
        EXPECT_EQ(marksOf(), marksBefore);
        // Redo starts from the state undo restored, so it also shows that undo left the journal
        // usable.
        document.redo(journal);
        EXPECT_EQ(document.lines(), after);
        EXPECT_EQ(marksOf(), marksAfter);
    }
}

TEST(DocumentHistory, KeepsTheNewestStepsEachOnlyWhatChanged)
{
    ListingDocument document;
    Lines lines;
    for (int i = 0; i < kMaxLines; ++i)
        lines.push_back(addressText(i) + (i % 2 ? "  28  Wait 500 ms" : "  13  Port 3"));
    document.load(lines);
    DocumentHistory history(document);
    // Steps made beyond the limit, so that exactly this many of the oldest ones have to be
    // dropped.
    constexpr std::size_t kMore = 50;
    Lines oldestKept;
    for (std::size_t n = 0; n < DocumentHistory::kMaxSteps + kMore; ++n) {
        // The state before step 50, with steps 0 to 49 already done. Those 50 are the dropped
        // ones, so this is as far back as undo can lead.
        if (n == kMore)
            oldestKept = document.lines();
        history.begin("Remove or add", 0);
        // Every address after the line changes.
        const int row = static_cast<int>(n % 100);
        // Removing on even and inserting on odd steps keeps the listing between one line short and
        // full, so its size never grows over the loop.
        if (n % 2)
            document.insert(row,
                            "    1" + std::to_string(n % 10) + "  Port " + std::to_string(n % 10));
        else
            document.remove(row);
        document.renumber();
        history.end(row);
    }
    EXPECT_EQ(history.steps(), DocumentHistory::kMaxSteps);
    // A step of a 128-line listing keeps a line and how the addresses moved, not the listing.
    EXPECT_LT(history.bytes() / history.steps(), 1024u);
    EXPECT_EQ(history.undoName(), "Remove or add");

    const Lines newest = document.lines();
    std::size_t undone = 0;
    // No step uses -2 as its selection, so the 0 checked later must have come from undo. It is the
    // row each step gave to begin, not the one given to end.
    int selected = -2;
    while (history.undo(selected))
        ++undone;
    EXPECT_EQ(undone, DocumentHistory::kMaxSteps);
    EXPECT_EQ(document.lines(), oldestKept);
    EXPECT_EQ(selected, 0);
    // The saved state was the first one, dropped with the oldest steps.
    EXPECT_FALSE(history.isAtSavedState());
    // Runs until no step is left; the listing must then equal the one saved before the undoing.
    while (history.redo(selected))
        ;
    EXPECT_EQ(document.lines(), newest);
}

// A step is kept only if a line changed between begin and end; marks alone do not count. Once the
// lines are changed outside such a pair, the kept steps no longer describe the document and are
// given up.
TEST(DocumentHistory, AnOperationThatChangesNoLineIsNoStepAndAChangeOutsideEndsTheSteps)
{
    ListingDocument document;
    document.load(numbered(4));
    DocumentHistory history(document);
    // A click, and a mark the check takes off: no step.
    history.begin("Replace", 1);
    document.setMarks(1, kFindingMark, true);
    history.end(1);
    EXPECT_FALSE(history.canUndo());
    EXPECT_TRUE(history.isAtSavedState());

    history.begin("Remove", 2);
    document.remove(2);
    history.end(2);
    ASSERT_TRUE(history.canUndo());
    EXPECT_FALSE(history.isAtSavedState());
    // Nested brackets make one step.
    history.begin("Add", 0);
    // The inner end does not close the step: the insert after it still belongs to "Add". With
    // "Remove" before it that makes two steps, not three.
    history.begin("Replace", 0);
    document.replace(0, "00  1f  Port 15");
    history.end(0);
    document.insert(1, "01  13  Port 3");
    history.end(1);
    EXPECT_EQ(history.steps(), 2u);

    // Changed with no step: the steps no longer fit, and undo does nothing.
    document.replace(0, "00  10  Port 0");
    const Lines now = document.lines();
    int selected = -2;
    EXPECT_FALSE(history.undo(selected));
    EXPECT_EQ(document.lines(), now);
    EXPECT_FALSE(history.canUndo());
    // A refused undo leaves the caller's selection as it was.
    EXPECT_EQ(selected, -2);
}

} // namespace
} // namespace qeb
