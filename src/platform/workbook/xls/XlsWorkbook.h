#pragma once

#include "platform/workbook/Workbook.h"

#include <QByteArray>

#include <vector>

namespace zef::workbook {

// An Excel 97-2003 workbook (BIFF8): the workbook stream, its string table
// and its date formats read at opening, a sheet's cells when asked for.
// Formula cells give the result the file keeps for them, as the spreadsheet
// shows it without recalculating.
class XlsWorkbook final : public Workbook {
public:
    // stream: the container's "Workbook" stream. Throws Fault.
    XlsWorkbook(const QString &path, QByteArray stream);

    QString filePath() const override { return m_path; }
    QList<WorksheetInfo> worksheets() const override;
    Worksheet readWorksheet(int index) const override;
    QStringList remarks() const override { return m_remarks; }

private:
    struct Sheet {
        WorksheetInfo info;
        qsizetype offset;
    };

    void readGlobals();
    Worksheet readSheet(const Sheet &sheet) const;
    bool isDateXf(int xf) const { return xf >= 0 && size_t(xf) < m_dateXf.size() && m_dateXf[size_t(xf)]; }

    QString m_path;
    QByteArray m_stream;
    std::vector<Sheet> m_sheets;
    QStringList m_sharedStrings;
    std::vector<bool> m_dateXf;
    bool m_date1904 = false;
    QStringList m_remarks;
};

} // namespace zef::workbook
