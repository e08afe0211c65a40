#pragma once

#include "centraldb/CentralDb.h"

#include <QAbstractTableModel>

namespace zef {

class RegionalFormat;

// The order proposal as the grid DBGridNavrh shows it, read-only: the card
// number (hidden by the grid) and the eleven columns of the proposal in
// their order, numbers in the regional form and right-aligned. The
// headings are the page's heading line.
class ProposalModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        KOD_ID,
        INT_KOD,
        NAZOV,
        VB,
        KS_PREDAJ,
        ZASOBA,
        PREDAJXDNI,
        ZASOBA_DNI,
        MIN,
        MOM,
        OBJEDNANE,
        TREBA_OBJEDNAT,
        ColumnCount
    };

    explicit ProposalModel(const RegionalFormat &regional, QObject *parent = nullptr);

    // The grid's width of a column (0 for the hidden card number).
    static int columnWidth(int column);

    void setRows(SqlRows rows);
    // An empty proposal (the query closed).
    void clear();
    const SqlRows &sqlRows() const { return m_rows; }
    // A field of a row by its query column name (NULL when absent).
    QVariant field(int row, const QString &column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const RegionalFormat &m_regional;
    SqlRows m_rows;
    QList<int> m_sourceColumn; // query column per grid column, -1 when absent
};

} // namespace zef
