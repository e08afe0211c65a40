#pragma once

#include "centraldb/CentralDb.h"

#include <QAbstractTableModel>

namespace zef::exports {

// The overviews the central table prehlady lists: columns ID and NAZOV.
// The page shows those in use by their display order; the automatic job
// counts its position in all of them by id. Nothing is kept between loads.
class OverviewListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Listing {
        InUse, // used NULL or 1, ordered by poradie then id
        All,   // every overview, ordered by id
    };

    using QAbstractTableModel::QAbstractTableModel;

    // Reads the list anew. Throws DbError; the old list then stays.
    void load(CentralDb &db, Listing listing);

    // The ID of row (from 0) as text; "" outside the list.
    QString idAt(int row) const;
    QString nameAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Overview {
        QString id;
        QString name;
    };
    QList<Overview> m_rows;
};

} // namespace zef::exports
