// The listing document as Qt's views see it: every change reaches them as a consistent model
// change, so a copy kept only from the model's signals stays the document row for row, and
// each kind of change names the roles it touched.

#include "editor/listingmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <random>

namespace qeb {
namespace {

// The rows as a view learns them: from the model's signals alone.
class SignalMirror
{
public:
    // The connections hold a bare pointer to this object and no receiver that would end them, so
    // the mirror must stay in place and live until the model's last change.
    explicit SignalMirror(const ListingModel &model) : m_model(model)
    {
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { readAll(); });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex &, int first, int last) {
                             // Going upwards puts each new row at its final index, as the rows
                             // before it are already there.
                             for (int row = first; row <= last; ++row)
                                 rows.insert(rows.begin() + row, read(row));
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                         [this](const QModelIndex &, int first, int last) {
                             // The signal's last row is included, while erase stops before its
                             // end, hence the + 1.
                             rows.erase(rows.begin() + first, rows.begin() + last + 1);
                         });
        QObject::connect(
            &model, &QAbstractItemModel::rowsMoved,
            [this](const QModelIndex &, int first, int last, const QModelIndex &, int to) {
                // The target is the row before which the block lands, counted before the move.
                // Moving row 1 down to row 3 gives to = 4 and rotates rows 1 to 3; moving row 3 up
                // to row 1 gives to = 1 and rotates the same rows the other way.
                const auto begin = rows.begin();
                if (to < first)
                    std::rotate(begin + to, begin + first, begin + last + 1);
                else
                    std::rotate(begin + first, begin + last + 1, begin + to);
            });
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex &top, const QModelIndex &bottom) {
                             for (int row = top.row(); row <= bottom.row(); ++row)
                                 rows[static_cast<std::size_t>(row)] = read(row);
                         });
        readAll();
    }

    struct Row
    {
        std::string text;
        int code;
        bool breakpoint;
        bool finding;
        bool operator==(const Row &other) const
        {
            return text == other.text && code == other.code && breakpoint == other.breakpoint &&
                   finding == other.finding;
        }
    };
    std::vector<Row> rows;

    // Both the mirror and the comparison read through this function, so they differ only where a
    // signal was missing or named the wrong rows.
    Row read(int row) const
    {
        const QModelIndex index = m_model.index(row);
        return {index.data().toString().toStdString(),
                index.data(ListingModel::JumpCodeRole).toInt(),
                index.data(ListingModel::BreakpointRole).toBool(),
                index.data(ListingModel::FindingRole).toBool()};
    }

private:
    void readAll()
    {
        rows.clear();
        for (int row = 0; row < m_model.rowCount(); ++row)
            rows.push_back(read(row));
    }

    const ListingModel &m_model;
};

TEST(ListingModel, EveryDocumentChangeReachesTheViewsAsAConsistentModelChange)
{
    ListingDocument document;
    ListingModel model(document);
    // Qt's own check of the model's signals against its data, fatal on a fault.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    SignalMirror mirror(model);
    // Reads each row afresh from the model and leaves the mirror's own copy alone, which is what
    // makes the comparison mean something.
    const auto document_rows = [&model, &mirror] {
        std::vector<SignalMirror::Row> rows;
        for (int row = 0; row < model.rowCount(); ++row)
            rows.push_back(mirror.read(row));
        return rows;
    };

    document.load({"00  13  Port 3", "01  34  Jump -4", "7F  95  Jump 5", "03  82  Page 2"});
    // The fixed seed gives the same changes on each run, so the number in a failure message can be
    // reached again.
    std::mt19937 random(3);
    for (int n = 0; n < 300; ++n) {
        const int rows = document.count();
        // Row 0 stands in for an empty listing, since a remainder by zero is undefined.
        const int row = rows > 0 ? static_cast<int>(random() % static_cast<unsigned>(rows)) : 0;
        switch (random() % 7) {
        case 0:
            // The address is left blank. For n = 47 the line is "    37  Jump -7", so later
            // renumbering has something to fill in.
            document.insert(row,
                            "    3" + std::to_string(n % 10) + "  Jump -" + std::to_string(n % 10));
            break;
        case 1:
            // Keeps at least two rows, so the changes that follow have a row to work on.
            if (rows > 2)
                document.remove(row);
            break;
        case 2:
            // Alternates between a call and a port line, so the jump code changes along with the
            // text.
            document.replace(row, addressText(row) + (n % 2 ? "  d3  Call 3" : "  13  Port 3"));
            break;
        case 3:
            document.move(row,
                          static_cast<int>(random() % static_cast<unsigned>(std::max(rows, 1))));
            break;
        case 4:
            document.renumber();
            break;
        case 5:
            document.setMarks(row, n % 2 ? kBreakpointMark : kFindingMark, random() % 2);
            break;
        default:
            // Reloading resets the model and shortens the listing to two rows, so it is kept rare
            // to let the other changes build up.
            if (n % 50 == 0)
                document.load({"00  13  Port 3", "01  31  Jump -1"});
        }
        ASSERT_EQ(mirror.rows, document_rows()) << "after change " << n;
    }
}

TEST(ListingModel, EachChangeNamesTheRolesItTouched)
{
    ListingDocument document;
    // Loaded before the model exists, so the spy starts empty. Only the last address, 05 in row 2,
    // is out of order, which is why renumbering below reports that row alone.
    document.load({"00  13  Port 3", "01  34  Jump -4", "05  13  Port 3"});
    ListingModel model(document);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    // Takes the signal out of the spy, so the final isEmpty check proves that each change sent
    // exactly one.
    const auto last = [&changes] {
        const QList<QVariant> change = changes.takeLast();
        return std::make_tuple(change.at(0).toModelIndex().row(), change.at(1).toModelIndex().row(),
                               change.at(2).value<QList<int>>());
    };

    document.replace(1, "01  32  Jump -2");
    EXPECT_EQ(last(),
              std::make_tuple(1, 1, QList<int>{Qt::DisplayRole, ListingModel::JumpCodeRole}));
    // What the jumps read stays as it was: the gutter need not read it again.
    document.renumber();
    EXPECT_EQ(last(), std::make_tuple(2, 2, QList<int>{Qt::DisplayRole}));
    // Setting one mark names both mark roles, whichever of the two has changed.
    document.setMarks(0, kBreakpointMark, true);
    EXPECT_EQ(
        last(),
        std::make_tuple(0, 0, QList<int>{ListingModel::BreakpointRole, ListingModel::FindingRole}));
    EXPECT_TRUE(changes.isEmpty());
    // The role gives the two code digits as one hex number, so "32" is 0x32, or 50.
    EXPECT_EQ(model.index(1).data(ListingModel::JumpCodeRole).toInt(), 0x32);
    EXPECT_EQ(model.index(0).data(ListingModel::JumpCodeRole).toInt(), 0); // no jump
}

} // namespace
} // namespace qeb
