#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zef {

// Anything the CSV reader can copy its table into: a string grid on a window,
// or the plain in-memory grid below.
class StringTable {
public:
    virtual ~StringTable() = default;
    virtual void setColumnCount(int columns) = 0;
    virtual void setRowCount(int rows) = 0;
    virtual void setFixedColumnCount(int columns) = 0;
    virtual void setCell(int column, int row, const QString &text) = 0;
};

// A string grid without a window. Cells keep their text while the grid is
// resized, as a grid control does; cells outside the grid read as empty.
class StringGrid : public StringTable {
public:
    void setColumnCount(int columns) override;
    void setRowCount(int rows) override;
    void setFixedColumnCount(int columns) override { m_fixedColumns = columns; }
    void setCell(int column, int row, const QString &text) override;

    int columnCount() const { return m_columns; }
    int rowCount() const { return int(m_rows.size()); }
    int fixedColumnCount() const { return m_fixedColumns; }
    QString cell(int column, int row) const;

private:
    int m_columns = 1;
    int m_fixedColumns = 0;
    QList<QStringList> m_rows{QStringList{QString()}};
};

} // namespace zef
