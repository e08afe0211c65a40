/*
 * Presents the proposal query's rows as a read-only table for the grid. kColumns fixes each grid
 * column's query field, width, heading and whether it is a number. setRows resolves every field to
 * its position in the new rows once, so data finds values by grid column without searching names.
 * Number columns are right-aligned and formatted by the regional form. field serves callers that
 * ask for a column by its query name.
 */
#include "calc/ProposalModel.h"

#include "platform/RegionalFormat.h"

namespace zef {

namespace {

// number selects right alignment and regional formatting of the column's values.
struct ColumnSpec {
    const char *field;
    int width;
    const char *heading;
    bool number;
};

// The grid's columns: the query column, width and heading of each.
const ColumnSpec kColumns[ProposalModel::ColumnCount] = {
    {"kod_id", 0, "", true},
    {"int_kod", 50, "Int.kód", false},
    {"nazov", 400, "Názov tovaru", false},
    {"vb", 30, "Bal.", true},
    {"ks_predaj", 30, "ks pr.", false},
    {"zasoba", 60, "Zásoba (ks)", true},
    {"predajxdni", 60, "Predaj", true},
    {"zasoba_dni", 60, "Zásoba (D)", true},
    {"min", 60, "Minimum", true},
    {"mom", 60, "Zaokr.Obj.", true},
    {"objednane", 60, "Objednané", true},
    {"treba_objednat", 60, "Návrh obj.", true},
};

} // namespace

ProposalModel::ProposalModel(const RegionalFormat &regional, QObject *parent)
    : QAbstractTableModel(parent), m_regional(regional)
{
}

int ProposalModel::columnWidth(int column)
{
    // A column out of range gets width 0, the same as the hidden card number.
    return column >= 0 && column < ColumnCount ? kColumns[column].width : 0;
}

void ProposalModel::setRows(SqlRows rows)
{
    // The reset brackets both the row swap and the rebuilt position list, so views never see rows
    // with stale column positions.
    beginResetModel();
    m_rows = std::move(rows);
    m_sourceColumn.clear();
    for (const ColumnSpec &spec : kColumns)
        m_sourceColumn << m_rows.columnIndex(QString::fromLatin1(spec.field));
    endResetModel();
}

void ProposalModel::clear()
{
    setRows(SqlRows());
}

QVariant ProposalModel::field(int row, const QString &column) const
{
    // The name is looked up on every call, unlike in data, so this also reaches query columns the
    // grid does not show.
    const int source = m_rows.columnIndex(column);
    if (row < 0 || row >= m_rows.count() || source < 0)
        return {};
    return m_rows.value(row, source);
}

int ProposalModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.count();
}

int ProposalModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProposalModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes that are out of range or have a parent; the table is flat.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ColumnSpec &spec = kColumns[index.column()];
    if (role == Qt::TextAlignmentRole)
        return int((spec.number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    // The default of -1 also covers a call made before any setRows filled the list.
    const int source = m_sourceColumn.value(index.column(), -1);
    if (source < 0)
        return {};
    const QVariant value = m_rows.value(index.row(), source);
    return spec.number ? m_regional.fieldText(value) : m_rows.text(index.row(), source);
}

QVariant ProposalModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections outside the columns fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The tooltip repeats the heading, which helps where a narrow column cuts it off.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return QString::fromUtf8(kColumns[section].heading);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

} // namespace zef
