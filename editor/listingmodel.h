#pragma once

// The listing document as Qt's views and the strips beside the listing read it: one row per
// code line, its text for display and, as roles of their own, what the line means to the jumps
// and the marks it carries. Every change of the document reaches the views as the rows it
// changed, in one batch each.

#include "logic/listingdocument.h"

#include <QAbstractListModel>

namespace qeb {

class ListingModel final : public QAbstractListModel, private ListingObserver
{
    Q_OBJECT

public:
    enum Role {
        // The line's jump code (jumpCode): an int.
        JumpCodeRole = Qt::UserRole + 1,
        // The line carries a breakpoint, a check finding: bools.
        BreakpointRole,
        FindingRole,
    };

    // document outlives the model.
    explicit ListingModel(ListingDocument &document, QObject *parent = nullptr);
    ~ListingModel() override;

    ListingDocument &document() const { return m_document; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Texts and jump codes handed out so far: what following the edits costs.
    long long rowsRead() const { return m_rowsRead; }

private:
    void aboutToChange(const ListingChange &change) override;
    void changed(const ListingChange &change) override;

    ListingDocument &m_document;
    mutable long long m_rowsRead = 0;
};

} // namespace qeb
