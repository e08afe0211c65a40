#pragma once

#include "platform/workbook/Workbook.h"

#include <memory>
#include <vector>

namespace zef::workbook {

class XlsxPackage;

// An Office Open XML workbook (.xlsx, .xlsm): the workbook part, its shared
// strings and its date styles read at opening, a sheet's cells when asked
// for. Formula cells give the result the file keeps for them.
class XlsxWorkbook final : public Workbook {
public:
    // Throws Fault.
    explicit XlsxWorkbook(const QString &path);
    ~XlsxWorkbook() override;

    QString filePath() const override { return m_path; }
    QList<WorksheetInfo> worksheets() const override;
    Worksheet readWorksheet(int index) const override;

private:
    struct Sheet {
        WorksheetInfo info;
        QString part; // "": a broken entry, or one after it (read as damaged)
    };

    QString workbookPart() const;
    void readWorkbook(const QString &part);
    void readSharedStrings(const QString &part);
    void readStyles(const QString &part);
    Worksheet readSheet(const Sheet &sheet) const;

    QString m_path;
    std::unique_ptr<XlsxPackage> m_package;
    std::vector<Sheet> m_sheets;
    QStringList m_sharedStrings;
    std::vector<bool> m_dateXf;
    bool m_date1904 = false;
};

} // namespace zef::workbook
