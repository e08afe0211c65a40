/*
 * Renders a TestWorkbook as an .xlsx package. PackageWriter turns each sheet into worksheet XML
 * from its sorted cells, collecting texts into a shared-string list on the way. It then adds
 * styles, shared strings, the workbook part, relationships and content types, and zipBytes zips
 * every part. Document pairs a QXmlStreamWriter with the byte array it fills, and options choose
 * inline or shared strings, rich items, explicit references, stored entries and other constructs.
 */
#include "support/workbooks/XlsxWriter.h"

#include "platform/Error.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QXmlStreamWriter>

#include <quazip.h>
#include <quazipfile.h>

namespace zef::test {

namespace {

const QString kMain = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString kRelationshipNs =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kPackageRels = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString kTypeBase =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");

// Cell styles (indexes into cellXfs).
constexpr int kDateStyle = 1;
// These index the four cellXfs that styles() writes: 0 general, 1 date, 2 date and time, and 3 the
// money format, which is no date and is given to blanks.
constexpr int kDateTimeStyle = 2;
constexpr int kBlankStyle = 3;

// Characters XML cannot carry, and a "_x" that would read as one, escaped.
QString escaped(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Control characters other than tab, newline and carriage return become _xHHHH_ with
        // uppercase hex, and since toUpper also raises the x, it is lowered again; U+0001 becomes
        // _x0001_. An underscore directly before x becomes _x005F_, so "_x" turns into "_x005F_x".
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            out += QStringLiteral("_x%1_")
                       .arg(c.unicode(), 4, 16, QLatin1Char('0'))
                       .toUpper()
                       .replace(u'X', u'x');
        else if (c == u'_' && text.mid(i + 1, 1) == u"x")
            out += QStringLiteral("_x005F_");
        else
            out += c;
    }
    return out;
}

QString numberText(double value)
{
    // This gives the shortest 'g' text that reads back as the same double, e.g. 45292.5 stays
    // "45292.5".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

class Document {
public:
    // The writer fills bytes directly, and every part starts with an XML declaration marked
    // standalone.
    Document() : xml(&bytes) { xml.writeStartDocument(QStringLiteral("1.0"), true); }
    QByteArray finish()
    {
        // writeEndDocument closes any element still open, so bytes is complete only after this.
        xml.writeEndDocument();
        return bytes;
    }
    QByteArray bytes;
    QXmlStreamWriter xml;
};

QByteArray relationships(const QList<std::pair<QString, QString>> &typeAndTarget)
{
    Document d;
    d.xml.writeDefaultNamespace(kPackageRels);
    d.xml.writeStartElement(kPackageRels, QStringLiteral("Relationships"));
    // Ids run rId1, rId2 and on in list order, which workbookPart relies on through the positions
    // recorded in write().
    for (qsizetype i = 0; i < typeAndTarget.size(); ++i) {
        d.xml.writeEmptyElement(kPackageRels, QStringLiteral("Relationship"));
        d.xml.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId%1").arg(i + 1));
        d.xml.writeAttribute(QStringLiteral("Type"), kTypeBase + typeAndTarget[i].first);
        d.xml.writeAttribute(QStringLiteral("Target"), typeAndTarget[i].second);
    }
    d.xml.writeEndElement();
    return d.finish();
}

class PackageWriter {
public:
    PackageWriter(const TestWorkbook &workbook, const XlsxOptions &options)
        : m_book(workbook), m_options(options)
    {
    }

    QByteArray write()
    {
        QList<std::pair<QString, QByteArray>> parts;
        QList<std::pair<QString, QString>> workbookRels;
        QStringList overrides;
        int sheetNumber = 0;
        // Each listed sheet stores the size of workbookRels right after its own entry, i.e. its
        // 1-based position and so its rId; a leading chart sheet gets rId1 and the worksheets rId2
        // onward.
        QList<std::tuple<QString, bool, int>> listed; // name, hidden, relationship number
        if (m_book.chartSheetFirst) {
            parts.append({QStringLiteral("xl/chartsheets/sheet1.xml"), chartSheet()});
            workbookRels.append({QStringLiteral("chartsheet"), QStringLiteral("chartsheets/sheet1.xml")});
            listed.append({QStringLiteral("Graf1"), false, int(workbookRels.size())});
        }
        for (const TestSheet &sheet : m_book.sheets) {
            // Worksheet part names count from 1, apart from the chart sheet's own name.
            const QString part = QStringLiteral("worksheets/sheet%1.xml").arg(++sheetNumber);
            parts.append({QStringLiteral("xl/") + part, worksheet(sheet)});
            workbookRels.append({QStringLiteral("worksheet"), part});
            listed.append({sheet.name, sheet.hidden, int(workbookRels.size())});
        }
        workbookRels.append({QStringLiteral("styles"), QStringLiteral("styles.xml")});
        parts.append({QStringLiteral("xl/styles.xml"), styles()});
        // worksheet() has already filled m_strings by now, so the sheets must be rendered before
        // this check; the shared-strings part and its relationship exist only if some text cell
        // used them.
        if (!m_strings.isEmpty()) {
            workbookRels.append({QStringLiteral("sharedStrings"), QStringLiteral("sharedStrings.xml")});
            parts.append({QStringLiteral("xl/sharedStrings.xml"), sharedStrings()});
        }
        // Prepending in reverse gives the archive order [Content_Types].xml, _rels/.rels,
        // xl/workbook.xml and its relationships, then the sheets, styles and strings.
        parts.prepend({QStringLiteral("xl/_rels/workbook.xml.rels"), relationships(workbookRels)});
        parts.prepend({QStringLiteral("xl/workbook.xml"), workbookPart(listed)});
        parts.prepend({QStringLiteral("_rels/.rels"), relationships({{QStringLiteral("officeDocument"),
                                                                      QStringLiteral("xl/workbook.xml")}})});
        // contentTypes sees every part except itself, since it runs before being prepended.
        parts.prepend({QStringLiteral("[Content_Types].xml"), contentTypes(parts)});
        return zipBytes(parts, m_options.stored);
    }

private:
    static QByteArray contentTypes(const QList<std::pair<QString, QByteArray>> &parts)
    {
        const QString ns = QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types");
        const QString base = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.");
        Document d;
        d.xml.writeDefaultNamespace(ns);
        d.xml.writeStartElement(ns, QStringLiteral("Types"));
        d.xml.writeEmptyElement(ns, QStringLiteral("Default"));
        d.xml.writeAttribute(QStringLiteral("Extension"), QStringLiteral("rels"));
        d.xml.writeAttribute(QStringLiteral("ContentType"),
                             QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
        d.xml.writeEmptyElement(ns, QStringLiteral("Default"));
        d.xml.writeAttribute(QStringLiteral("Extension"), QStringLiteral("xml"));
        d.xml.writeAttribute(QStringLiteral("ContentType"), QStringLiteral("application/xml"));
        // Parts with no recognized name, the relationship files, get no override; the rels default
        // covers them.
        for (const auto &part : parts) {
            QString type;
            if (part.first == u"xl/workbook.xml")
                type = base + QStringLiteral("sheet.main+xml");
            else if (part.first.startsWith(u"xl/worksheets/"))
                type = base + QStringLiteral("worksheet+xml");
            else if (part.first.startsWith(u"xl/chartsheets/"))
                type = base + QStringLiteral("chartsheet+xml");
            else if (part.first == u"xl/styles.xml")
                type = base + QStringLiteral("styles+xml");
            else if (part.first == u"xl/sharedStrings.xml")
                type = base + QStringLiteral("sharedStrings+xml");
            if (type.isEmpty())
                continue;
            d.xml.writeEmptyElement(ns, QStringLiteral("Override"));
            d.xml.writeAttribute(QStringLiteral("PartName"), u'/' + part.first);
            d.xml.writeAttribute(QStringLiteral("ContentType"), type);
        }
        d.xml.writeEndElement();
        return d.finish();
    }

    QByteArray workbookPart(const QList<std::tuple<QString, bool, int>> &listed) const
    {
        Document d;
        d.xml.writeDefaultNamespace(kMain);
        d.xml.writeNamespace(kRelationshipNs, QStringLiteral("r"));
        d.xml.writeStartElement(kMain, QStringLiteral("workbook"));
        d.xml.writeEmptyElement(kMain, QStringLiteral("workbookPr"));
        if (m_book.date1904)
            d.xml.writeAttribute(QStringLiteral("date1904"), QStringLiteral("1"));
        d.xml.writeStartElement(kMain, QStringLiteral("sheets"));
        int id = 0;
        for (const auto &[name, hidden, relationship] : listed) {
            d.xml.writeEmptyElement(kMain, QStringLiteral("sheet"));
            d.xml.writeAttribute(QStringLiteral("name"), name);
            // sheetId counts 1, 2 and on in listed order, chart sheet included, and r:id links
            // each sheet to its relationship.
            d.xml.writeAttribute(QStringLiteral("sheetId"), QString::number(++id));
            if (hidden)
                d.xml.writeAttribute(QStringLiteral("state"), QStringLiteral("hidden"));
            d.xml.writeAttribute(kRelationshipNs, QStringLiteral("id"),
                                 QStringLiteral("rId%1").arg(relationship));
        }
        d.xml.writeEndElement();
        // This adds an extension list holding a workbookPr element in the x15 namespace, beside
        // the main workbookPr written above.
        if (m_options.extensionWorkbookPr) {
            const QString x15 =
                QStringLiteral("http://schemas.microsoft.com/office/spreadsheetml/2010/11/main");
            d.xml.writeStartElement(kMain, QStringLiteral("extLst"));
            d.xml.writeStartElement(kMain, QStringLiteral("ext"));
            d.xml.writeNamespace(x15, QStringLiteral("x15"));
            d.xml.writeAttribute(QStringLiteral("uri"),
                                 QStringLiteral("{140A7094-0E35-4892-8432-C4D2E57EDEB5}"));
            d.xml.writeEmptyElement(x15, QStringLiteral("workbookPr"));
            d.xml.writeAttribute(QStringLiteral("chartTrackingRefBase"), QStringLiteral("1"));
            d.xml.writeEndElement();
            d.xml.writeEndElement();
        }
        d.xml.writeEndElement();
        return d.finish();
    }

    static QByteArray chartSheet()
    {
        Document d;
        d.xml.writeDefaultNamespace(kMain);
        d.xml.writeStartElement(kMain, QStringLiteral("chartsheet"));
        d.xml.writeEmptyElement(kMain, QStringLiteral("sheetPr"));
        d.xml.writeEndElement();
        return d.finish();
    }

    static QByteArray styles()
    {
        Document d;
        QXmlStreamWriter &x = d.xml;
        x.writeDefaultNamespace(kMain);
        x.writeStartElement(kMain, QStringLiteral("styleSheet"));
        x.writeStartElement(kMain, QStringLiteral("numFmts"));
        x.writeEmptyElement(kMain, QStringLiteral("numFmt"));
        x.writeAttribute(QStringLiteral("numFmtId"), QStringLiteral("164"));
        x.writeAttribute(QStringLiteral("formatCode"), QStringLiteral("dd\\.mm\\.yyyy\\ hh:mm:ss"));
        x.writeEmptyElement(kMain, QStringLiteral("numFmt"));
        x.writeAttribute(QStringLiteral("numFmtId"), QStringLiteral("165"));
        x.writeAttribute(QStringLiteral("formatCode"), QStringLiteral("#,##0.00\\ \"€\""));
        x.writeEndElement();
        // A style format that is a date: only the cell formats below count.
        x.writeStartElement(kMain, QStringLiteral("cellStyleXfs"));
        x.writeEmptyElement(kMain, QStringLiteral("xf"));
        x.writeAttribute(QStringLiteral("numFmtId"), QStringLiteral("14"));
        x.writeEndElement();
        x.writeStartElement(kMain, QStringLiteral("cellXfs"));
        // This order gives the cellXfs indexes 0 to 3 that the style constants name, and every
        // entry points at style format 0.
        for (const char *format : {"0", "14", "164", "165"}) {
            x.writeEmptyElement(kMain, QStringLiteral("xf"));
            x.writeAttribute(QStringLiteral("numFmtId"), QString::fromLatin1(format));
            x.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
        }
        x.writeEndElement();
        // A differential format reusing number 164 for a plain number.
        x.writeStartElement(kMain, QStringLiteral("dxfs"));
        x.writeStartElement(kMain, QStringLiteral("dxf"));
        x.writeEmptyElement(kMain, QStringLiteral("numFmt"));
        x.writeAttribute(QStringLiteral("numFmtId"), QStringLiteral("164"));
        x.writeAttribute(QStringLiteral("formatCode"), QStringLiteral("0.00"));
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndElement();
        return d.finish();
    }

    int stringIndex(const QString &text)
    {
        const auto it = m_stringIndex.constFind(text);
        if (it != m_stringIndex.cend())
            return *it;
        m_strings.append(text);
        m_stringIndex.insert(text, int(m_strings.size() - 1));
        return int(m_strings.size() - 1);
    }

    // A string item: plain, or split into two formatted runs with a phonetic guide.
    void writeStringItem(QXmlStreamWriter &x, const QString &text) const
    {
        const auto writeText = [&](const QString &part) {
            x.writeStartElement(kMain, QStringLiteral("t"));
            // xml:space is written as a plain attribute name and keeps leading and trailing spaces
            // significant.
            x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            // escaped() handles control characters and "_x", and QXmlStreamWriter then escapes
            // markup characters itself.
            x.writeCharacters(escaped(part));
            x.writeEndElement();
        };
        if (!m_options.richText) {
            writeText(text);
            return;
        }
        // Rich mode splits at the middle: "abcde" gives a bold run "ab" and a plain run "cde", and
        // an empty text gives two empty runs.
        const qsizetype half = text.size() / 2;
        x.writeStartElement(kMain, QStringLiteral("r"));
        x.writeStartElement(kMain, QStringLiteral("rPr"));
        x.writeEmptyElement(kMain, QStringLiteral("b"));
        x.writeEndElement();
        writeText(text.left(half));
        x.writeEndElement();
        x.writeStartElement(kMain, QStringLiteral("r"));
        writeText(text.mid(half));
        x.writeEndElement();
        // The phonetic guide, with sb 0 and eb 1, is the same for every item, and its text
        // bypasses escaped().
        x.writeStartElement(kMain, QStringLiteral("rPh"));
        x.writeAttribute(QStringLiteral("sb"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("eb"), QStringLiteral("1"));
        x.writeTextElement(kMain, QStringLiteral("t"), QStringLiteral("フリガナ"));
        x.writeEndElement();
        x.writeEmptyElement(kMain, QStringLiteral("phoneticPr"));
        x.writeAttribute(QStringLiteral("fontId"), QStringLiteral("1"));
    }

    QByteArray sharedStrings() const
    {
        Document d;
        d.xml.writeDefaultNamespace(kMain);
        d.xml.writeStartElement(kMain, QStringLiteral("sst"));
        // Only uniqueCount is written, from the distinct strings the worksheets collected.
        d.xml.writeAttribute(QStringLiteral("uniqueCount"), QString::number(m_strings.size()));
        for (const QString &text : m_strings) {
            d.xml.writeStartElement(kMain, QStringLiteral("si"));
            writeStringItem(d.xml, text);
            d.xml.writeEndElement();
        }
        d.xml.writeEndElement();
        return d.finish();
    }

    QByteArray worksheet(const TestSheet &sheet)
    {
        Document d;
        QXmlStreamWriter &x = d.xml;
        x.writeDefaultNamespace(kMain);
        x.writeStartElement(kMain, QStringLiteral("worksheet"));
        x.writeEmptyElement(kMain, QStringLiteral("dimension"));
        // The dimension is A1 whatever cells the sheet holds.
        x.writeAttribute(QStringLiteral("ref"), QStringLiteral("A1"));
        x.writeStartElement(kMain, QStringLiteral("sheetData"));
        int row = 0;
        int column = 0;
        // The tracking below needs cells ordered by row, then column.
        for (const TestCell &cell : TestWorkbook::sorted(sheet)) {
            // row 0 means no row element is open yet, and a new row closes the previous one.
            if (cell.row != row) {
                if (row)
                    x.writeEndElement();
                x.writeStartElement(kMain, QStringLiteral("row"));
                // r is left out when the row directly follows the previous one, or is row 1 at the
                // start, unless cellReferences forces it. Example: A1, B1, D1 and A3 write row 1
                // with A1 and B1 unreferenced, D1 with r="D1", then row 3 with r="3" and A3
                // unreferenced.
                if (m_options.cellReferences || cell.row != row + 1)
                    x.writeAttribute(QStringLiteral("r"), QString::number(cell.row));
                row = cell.row;
                column = 0;
            }
            x.writeStartElement(kMain, QStringLiteral("c"));
            // The same rule holds for columns, and column resets to 0 at each row, so column A
            // needs no reference.
            if (m_options.cellReferences || cell.column != column + 1)
                x.writeAttribute(QStringLiteral("r"), reference(cell.row, cell.column));
            column = cell.column;
            // Attributes must precede child elements, which holds because writeCell sets s and t
            // before writing v, f or is.
            writeCell(x, cell);
            x.writeEndElement();
        }
        // This closes the last row; an empty sheet gets an empty sheetData.
        if (row)
            x.writeEndElement();
        x.writeEndElement();
        x.writeEndElement();
        return d.finish();
    }

    void writeCell(QXmlStreamWriter &x, const TestCell &cell)
    {
        const auto value = [&](const QString &text) { x.writeTextElement(kMain, QStringLiteral("v"), text); };
        const auto formula = [&](const QString &text) {
            x.writeTextElement(kMain, QStringLiteral("f"), text);
        };
        switch (cell.kind) {
        case TestCell::Kind::Number:
            value(numberText(cell.number));
            break;
        case TestCell::Kind::Date:
            // Dates are stored as serial numbers in the workbook's date system, and only the style
            // marks them as dates.
            x.writeAttribute(QStringLiteral("s"),
                             QString::number(cell.time.isValid() ? kDateTimeStyle : kDateStyle));
            value(numberText(m_book.serial(cell)));
            break;
        case TestCell::Kind::Text:
            // An inline string goes into the cell itself; otherwise the cell holds the
            // shared-string index, given in first-use order across sheets.
            if (m_options.inlineStrings) {
                x.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
                x.writeStartElement(kMain, QStringLiteral("is"));
                writeStringItem(x, cell.text);
                x.writeEndElement();
            } else {
                x.writeAttribute(QStringLiteral("t"), QStringLiteral("s"));
                value(QString::number(stringIndex(cell.text)));
            }
            break;
        case TestCell::Kind::Boolean:
            x.writeAttribute(QStringLiteral("t"), QStringLiteral("b"));
            value(cell.number != 0 ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case TestCell::Kind::Error:
            // An error cell carries a fixed formula plus the error text as its cached value.
            x.writeAttribute(QStringLiteral("t"), QStringLiteral("e"));
            formula(QStringLiteral("1/0"));
            value(cell.text);
            break;
        case TestCell::Kind::Blank:
            // Blanks get the money style, and with blanksAsEmptySharedStrings they also take
            // shared-string type with an empty value element.
            x.writeAttribute(QStringLiteral("s"), QString::number(kBlankStyle));
            if (m_options.blanksAsEmptySharedStrings) {
                x.writeAttribute(QStringLiteral("t"), QStringLiteral("s"));
                x.writeEmptyElement(kMain, QStringLiteral("v"));
            }
            break;
        case TestCell::Kind::NumberFormula:
            // Formula texts are fixed; only the cached result comes from the cell.
            formula(QStringLiteral("ROUND(A1*1.2,2)"));
            value(numberText(cell.number));
            break;
        case TestCell::Kind::TextFormula:
            // Type str marks a text result, which goes through escaped() like other texts.
            x.writeAttribute(QStringLiteral("t"), QStringLiteral("str"));
            formula(QStringLiteral("TRIM(A1)"));
            value(escaped(cell.text));
            break;
        }
    }

    static QString reference(int row, int column)
    {
        QString letters;
        // This is bijective base 26: 26 gives Z, and 28 gives (27 % 26) = B, then n = 1 gives A,
        // so AB.
        for (int n = column; n > 0; n = (n - 1) / 26)
            letters.prepend(QChar(u'A' + (n - 1) % 26));
        return letters + QString::number(row);
    }

    const TestWorkbook &m_book;
    const XlsxOptions &m_options;
    QStringList m_strings;
    QHash<QString, int> m_stringIndex;
};

} // namespace

QByteArray zipBytes(const QList<std::pair<QString, QByteArray>> &parts, bool stored)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        QuaZip archive(&buffer);
        archive.open(QuaZip::mdCreate);
        for (const auto &[name, data] : parts) {
            QuaZipFile file(&archive);
            // Each part becomes one entry in list order; method 0 stores it and Z_DEFLATED
            // compresses it, with no password and a CRC of 0 passed.
            file.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, stored ? 0 : Z_DEFLATED);
            file.write(data);
            file.close();
        }
        archive.close();
    }
    return buffer.data();
}

QByteArray xlsxBytes(const TestWorkbook &workbook, const XlsxOptions &options)
{
    return PackageWriter(workbook, options).write();
}

void writeWorkbookFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Any existing file is truncated, and a failed open or a short write throws FileError with a
    // message naming the path and the device's error string.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw FileError(QStringLiteral("Súbor %1 sa nedá zapísať: %2").arg(path, file.errorString()));
}

} // namespace zef::test
