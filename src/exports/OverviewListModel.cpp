/*
 * Fills a two-column table model (id, name) from the central list of overviews, either those in
 * use or all of them, and serves it to views. idAt and nameAt give the same values by row, and
 * empty text outside the range.
 */
#include "exports/OverviewListModel.h"

#include "exports/ExportStatements.h"

namespace zef::exports {

void OverviewListModel::load(CentralDb &db, Listing listing)
{
    const SqlRows rows =
        db.query(listing == Listing::InUse ? exportstatements::kOverviews : exportstatements::kAllOverviews);
    QList<Overview> overviews;
    overviews.reserve(rows.count());
    for (int row = 0; row < rows.count(); ++row)
        overviews.append({rows.text(row, 0), rows.text(row, 1)});
    // The rows are read in full before the reset, so views never see a half-filled list while the
    // query runs.
    beginResetModel();
    m_rows = std::move(overviews);
    endResetModel();
}

QString OverviewListModel::idAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).id : QString();
}

QString OverviewListModel::nameAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).name : QString();
}

int OverviewListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int OverviewListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant OverviewListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() > 1)
        return {};
    // The tooltip shows the same text as the cell; any other role, such as edit, gets nothing.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const Overview &overview = m_rows.at(index.row());
    return index.column() == 0 ? overview.id : overview.name;
}

QVariant OverviewListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0)
        return QStringLiteral("ID");
    if (section == 1)
        return QStringLiteral("NAZOV");
    return {};
}

} // namespace zef::exports
