/*
 * Serves the document's lines to Qt's views straight from the document, with no copy of the text.
 * The constructor registers the model as an observer, and each change then arrives as
 * aboutToChange before it and changed after it. Resets, insertions, removals and moves open a Qt
 * batch in the first call and close it in the second, so the two switches must stay paired.
 * Changes within rows need only dataChanged, with the roles they touch.
 */
#include "editor/listingmodel.h"

#include "logic/jumps.h"

#include <string_view>

namespace qeb {

namespace {

using Kind = ListingChange::Kind;

// Characters of a line up to and with its code byte.
constexpr std::size_t kCodeColumns = 6;

} // namespace

ListingModel::ListingModel(ListingDocument &document, QObject *parent)
    : QAbstractListModel(parent), m_document(document)
{
    m_document.addObserver(this);
}

ListingModel::~ListingModel()
{
    // The document outlives the model and would otherwise go on notifying a destroyed observer.
    m_document.removeObserver(this);
}

int ListingModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : m_document.count();
}

QVariant ListingModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row >= m_document.count())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        ++m_rowsRead;
        const std::string &line = m_document.line(row);
        return QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
    }
    case JumpCodeRole:
        ++m_rowsRead;
        // substr stops at the line's end, so a line shorter than six characters is passed whole.
        return int(
            jumpCode(std::string(std::string_view(m_document.line(row)).substr(0, kCodeColumns))));
    case BreakpointRole:
        return m_document.hasMark(row, kBreakpointMark);
    case FindingRole:
        return m_document.hasMark(row, kFindingMark);
    default:
        return {};
    }
}

void ListingModel::aboutToChange(const ListingChange &change)
{
    switch (change.kind) {
    case Kind::Reset:
        beginResetModel();
        break;
    case Kind::Inserted:
        beginInsertRows(QModelIndex(), change.first, change.last);
        break;
    case Kind::Removed:
        beginRemoveRows(QModelIndex(), change.first, change.last);
        break;
    // Moving row 2 to row 5 gives Qt 6; moving row 5 to row 2 gives it 2.
    case Kind::Moved:
        // Qt names the row the moved one goes before, as it stands before the move.
        beginMoveRows(QModelIndex(), change.first, change.last, QModelIndex(),
                      change.to > change.first ? change.to + 1 : change.to);
        break;
    // Replaced, Renumbered and Marked keep the rows in place, so there is no batch to open.
    default:
        break;
    }
}

void ListingModel::changed(const ListingChange &change)
{
    switch (change.kind) {
    case Kind::Reset:
        endResetModel();
        break;
    case Kind::Inserted:
        endInsertRows();
        break;
    case Kind::Removed:
        endRemoveRows();
        break;
    case Kind::Moved:
        endMoveRows();
        break;
    case Kind::Replaced:
        emit dataChanged(index(change.first), index(change.last), {Qt::DisplayRole, JumpCodeRole});
        break;
    case Kind::Renumbered:
        // The code bytes stand where they stood: what the jumps read stays.
        emit dataChanged(index(change.first), index(change.last), {Qt::DisplayRole});
        break;
    case Kind::Marked:
        emit dataChanged(index(change.first), index(change.last), {BreakpointRole, FindingRole});
        break;
    }
}

} // namespace qeb
