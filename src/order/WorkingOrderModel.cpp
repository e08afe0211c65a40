/*
 * Presents the working order's query rows as an eight-column read-only table model for the order
 * grid. setRows swaps in new rows inside a model reset and maps each grid column to its query
 * column by name once. data then reads through that map, giving text in the regional form and
 * right alignment for the numeric columns.
 */
#include "order/WorkingOrderModel.h"

#include "platform/RegionalFormat.h"

namespace zef {

namespace {

// The query column behind each grid column, in the grid's order.
const char *const kFields[WorkingOrderModel::ColumnCount] = {
    "oznacenie", "int_kod", "nazov", "c_1", "akcie", "pocet", "cena", "celkom",
};

} // namespace

WorkingOrderModel::WorkingOrderModel(const RegionalFormat &regional, QObject *parent)
    : QAbstractTableModel(parent), m_regional(regional)
{
}

void WorkingOrderModel::setRows(SqlRows rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_sourceColumn.clear();
    for (const char *field : kFields)
        m_sourceColumn << m_rows.columnIndex(QLatin1String(field));
    endResetModel();
}

QString WorkingOrderModel::fieldText(int row, const QString &column) const
{
    const int index = m_rows.columnIndex(column);
    if (row < 0 || row >= m_rows.count() || index < 0)
        return {};
    return m_regional.fieldText(m_rows.value(row, index));
}

int WorkingOrderModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.count();
}

int WorkingOrderModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WorkingOrderModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // A column beyond the map also yields -1 and an empty cell.
    const int source = m_sourceColumn.value(index.column(), -1);
    switch (role) {
    case Qt::DisplayRole:
        return source < 0 ? QString() : m_regional.fieldText(m_rows.value(index.row(), source));
    case Qt::TextAlignmentRole:
        switch (index.column()) {
        case C_1:
        case POCET:
        case CENA:
        case CELKOM:
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default:
        return {};
    }
}

QVariant WorkingOrderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal && section >= 0 && section < ColumnCount)
        return QString::fromLatin1(kFields[section]).toUpper();
    if (orientation == Qt::Vertical && section >= 0 && section < rowCount())
        return section + 1;
    return {};
}

} // namespace zef
