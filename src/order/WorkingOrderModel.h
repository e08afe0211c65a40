#pragma once

#include "centraldb/CentralDb.h"

#include <QAbstractTableModel>

namespace zef {

class RegionalFormat;

// The working order as the grid DBGrid1 shows it: one row per item, the
// eight columns of the grid, numbers in the regional text form.
class WorkingOrderModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { OZNACENIE, INT_KOD, NAZOV, C_1, AKCIE, POCET, CENA, CELKOM, ColumnCount };

    explicit WorkingOrderModel(const RegionalFormat &regional, QObject *parent = nullptr);

    void setRows(SqlRows rows);
    const SqlRows &sqlRows() const { return m_rows; }
    // A field of a row by its query column name ("" when absent).
    QString fieldText(int row, const QString &column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const RegionalFormat &m_regional;
    SqlRows m_rows;
    QList<int> m_sourceColumn; // query column per grid column
};

} // namespace zef
