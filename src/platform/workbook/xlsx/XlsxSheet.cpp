/*
 * Reads a worksheet part's XML into a WorksheetBuilder. SheetReader walks the start tags, follows
 * the current row from row elements and the column from each cell, taken from an r attribute or
 * counted on from the last one. For each cell it reads the style, type and children. A value is
 * then stored as shared text, text, boolean, error, date or number, and a cell without one is only
 * touched. Number cells become dates through the style's dateXf entry, shifted by kDate1904Offset
 * in a 1904 workbook; readSheetCells is the entry point.
 */
#include "platform/workbook/xlsx/XlsxSheet.h"

#include "platform/workbook/CellReference.h"
#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/WorkbookProblem.h"
#include "platform/workbook/WorksheetBuilder.h"
#include "platform/workbook/xlsx/XlsxPackage.h"

#include <QDateTime>

namespace zef::workbook {

namespace {

// Days since 30.12.1899 of an ISO 8601 date cell ("2024-03-01T10:30:00").
bool isoDays(QStringView text, double *days)
{
    // For example, "2024-03-01T12:00:00" gives 45352 days plus 0.5. A date with no time falls back
    // to QDate at midnight.
    QDateTime at = QDateTime::fromString(text.toString(), Qt::ISODate);
    if (!at.isValid()) {
        const QDate date = QDate::fromString(text.toString(), Qt::ISODate);
        if (!date.isValid())
            return false;
        at = QDateTime(date, QTime(0, 0));
    }
    *days = double(QDate(1899, 12, 30).daysTo(at.date())) + at.time().msecsSinceStartOfDay() / 86400000.0;
    return true;
}

// The cell's t attribute.
enum class ValueType { Number, SharedText, FormulaText, InlineText, Boolean, Error, IsoDate };

ValueType valueType(QStringView t)
{
    if (t == u"s")
        return ValueType::SharedText;
    if (t == u"str")
        return ValueType::FormulaText;
    if (t == u"inlineStr")
        return ValueType::InlineText;
    if (t == u"b")
        return ValueType::Boolean;
    if (t == u"e")
        return ValueType::Error;
    if (t == u"d")
        return ValueType::IsoDate;
    // A missing or unknown t reads as a number.
    return ValueType::Number;
}

class SheetReader {
public:
    SheetReader(XmlPart &xml, const XlsxCellStyles &styles, WorksheetBuilder &cells)
        : m_xml(xml), m_styles(styles), m_cells(cells)
    {
    }

    void read()
    {
        bool root = true;
        while (m_xml.next() != QXmlStreamReader::EndDocument) {
            if (!m_xml.isStartElement())
                continue;
            const QStringView name = m_xml.name();
            // A relationship that leads to another part (the shared strings,
            // a chart) would read as an empty sheet.
            if (root && name != u"worksheet")
                damaged();
            root = false;
            if (name == u"row")
                startRow();
            else if (name == u"c")
                readCell();
        }
    }

private:
    void startRow()
    {
        const QStringView number = m_xml.attributes().value(QLatin1StringView("r"));
        // A row without r follows the previous one, so the first such row is row 1.
        if (number.isNull()) {
            ++m_row;
        } else {
            bool ok = false;
            m_row = number.toInt(&ok);
            if (!ok)
                damaged();
        }
        if (m_row < 1 || m_row > kMaxSheetRows)
            damaged();
        // Column 0 makes the row's first cell without r land in column 1.
        m_column = 0;
    }

    void readCell()
    {
        // The attributes are taken before the children are read, which replaces them.
        const QXmlStreamAttributes &attributes = m_xml.attributes();
        const QStringView reference = attributes.value(QLatin1StringView("r"));
        if (reference.isNull()) {
            ++m_column;
            // m_row < 1 catches a cell that comes before any row element.
            if (m_row < 1 || m_column > kMaxSheetColumns)
                damaged();
        } else if (!parseCellName(reference, &m_row, &m_column)) {
            damaged();
        }
        // A missing or unreadable s reads as 0, so such a cell takes XF 0's date flag.
        const int style = attributes.value(QLatin1StringView("s")).toInt();
        const bool date =
            style >= 0 && size_t(style) < m_styles.dateXf.size() && m_styles.dateXf[size_t(style)];
        const ValueType type = valueType(attributes.value(QLatin1StringView("t")));

        bool hasValue = false;
        QString inlineText;
        bool hasInlineText = false;
        // Each child is consumed up to its own end tag, so the first end tag seen here is the
        // cell's.
        while (m_xml.next() != QXmlStreamReader::EndElement) {
            if (!m_xml.isStartElement())
                continue;
            if (m_xml.name() == u"v") {
                readValue();
                hasValue = true;
            } else if (m_xml.name() == u"is") {
                inlineText = readStringItem(m_xml);
                hasInlineText = true;
            } else {
                m_xml.skipElement(); // the formula; its result is the value
            }
        }
        // Inline text is used only when t is inlineStr and an is element was read; otherwise the
        // value decides, and with neither the cell is only touched.
        if (type == ValueType::InlineText && hasInlineText) {
            m_cells.addText(m_row, m_column, inlineText);
        } else if (hasValue) {
            store(type, date);
        } else {
            m_cells.touch(m_row, m_column);
        }
    }

    // The text of a <v> into m_value, whose room is reused from cell to cell.
    void readValue()
    {
        m_value.resize(0);
        for (;;) {
            const QXmlStreamReader::TokenType token = m_xml.next();
            if (token == QXmlStreamReader::Characters)
                m_value.append(m_xml.text());
            else if (token == QXmlStreamReader::EndElement)
                return;
            else if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::EndDocument)
                damaged();
        }
    }

    void store(ValueType type, bool date)
    {
        // Surrounding blanks are dropped for the checks and non-text types, while text types store
        // the untrimmed m_value.
        const QStringView value = QStringView(m_value).trimmed();
        // An empty <v/> holds no value (a text formula's empty result aside):
        // the cell is empty, whatever its type says.
        if (value.isEmpty() && type != ValueType::FormulaText && type != ValueType::InlineText) {
            m_cells.touch(m_row, m_column);
            return;
        }
        switch (type) {
        case ValueType::SharedText: {
            bool ok = false;
            const int index = value.toInt(&ok);
            // The index must fall within the strings the shared-string part actually held.
            if (!ok || index < 0 || index >= m_cells.sharedStringCount())
                damaged();
            m_cells.addSharedText(m_row, m_column, index);
            break;
        }
        case ValueType::FormulaText:
        case ValueType::InlineText: // an inline string some writers put into <v> instead of <is>
            m_cells.addText(m_row, m_column, decodeEscapes(m_value));
            break;
        case ValueType::Boolean:
            // Any other value, such as "0" or "false", gives false.
            m_cells.addBoolean(m_row, m_column, value == u"1" || value == u"true");
            break;
        case ValueType::Error:
            m_cells.addError(m_row, m_column, value.toString());
            break;
        case ValueType::IsoDate: {
            double days = 0;
            // A text that is not an ISO date is kept as text, not treated as damage.
            if (isoDays(value, &days))
                m_cells.addDate(m_row, m_column, days);
            else
                m_cells.addText(m_row, m_column, m_value);
            break;
        }
        case ValueType::Number: {
            // Numbers are written with a point whatever the workstation's settings.
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (!ok)
                damaged();
            if (date)
                m_cells.addDate(m_row, m_column, m_styles.date1904 ? number + kDate1904Offset : number);
            else
                m_cells.addNumber(m_row, m_column, number);
            break;
        }
        }
    }

    XmlPart &m_xml;
    const XlsxCellStyles &m_styles;
    WorksheetBuilder &m_cells;
    int m_row = 0;
    int m_column = 0;
    QString m_value;
};

} // namespace

void readSheetCells(XmlPart &xml, const XlsxCellStyles &styles, WorksheetBuilder &cells)
{
    // The reader keeps references to its arguments only for this call.
    SheetReader(xml, styles, cells).read();
}

} // namespace zef::workbook
