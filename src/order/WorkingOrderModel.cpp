#include "order/WorkingOrderModel.h"

#include "platform/RegionalFormat.h"

namespace zef {

WorkingOrderModel::WorkingOrderModel(const RegionalFormat &regional, QObject *parent)
    : QAbstractTableModel(parent), m_regional(regional) {}
void WorkingOrderModel::setRows(SqlRows rows) { beginResetModel(); m_rows = std::move(rows); endResetModel(); }
QString WorkingOrderModel::fieldText(int, const QString &) const { return {}; }
int WorkingOrderModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows.count(); }
int WorkingOrderModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }
QVariant WorkingOrderModel::data(const QModelIndex &, int) const { return {}; }
QVariant WorkingOrderModel::headerData(int, Qt::Orientation, int) const { return {}; }

} // namespace zef
