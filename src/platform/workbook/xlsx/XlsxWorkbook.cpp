/*
 * Opens an Office Open XML package, finds its workbook part through the package's root
 * relationships, and reads the sheet list and date system from it. It then follows the workbook's
 * own relationships to its shared strings and styles. The shared string list, the per-cell-format
 * date flags and the 1904 switch are kept in members and handed to readSheetCells each time a
 * sheet's cells are asked for. The workbook part must be found first, since every other part is
 * reached from it.
 */
#include "platform/workbook/xlsx/XlsxWorkbook.h"

#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/ReadLimits.h"
#include "platform/workbook/SheetList.h"
#include "platform/workbook/WorkbookProblem.h"
#include "platform/workbook/WorksheetBuilder.h"
#include "platform/workbook/xlsx/XlsxPackage.h"
#include "platform/workbook/xlsx/XlsxSheet.h"

#include <QHash>

namespace zef::workbook {

namespace {

// Relationship types are full URIs, so matching on the trailing kind accepts the kind whatever
// namespace comes before it; "/worksheet" still does not match a chart sheet's type.
bool isType(const XlsxPackage::Relationship &relationship, QLatin1StringView kind)
{
    return relationship.type.endsWith(kind);
}

// These are the two spellings of an XML true; anything else, an absent attribute included, reads
// as false.
bool isTrue(QStringView value)
{
    return value == u"1" || value == u"true";
}

} // namespace

XlsxWorkbook::XlsxWorkbook(const QString &path) : m_path(path), m_package(std::make_unique<XlsxPackage>(path))
{
    const QString part = workbookPart();
    readWorkbook(part);
    // A target that the package lacks is skipped, which leaves no shared strings or no date
    // formats rather than failing the open.
    for (const XlsxPackage::Relationship &relationship : m_package->relationships(part)) {
        if (isType(relationship, QLatin1StringView("/sharedStrings")) &&
            m_package->contains(relationship.target))
            readSharedStrings(relationship.target);
        else if (isType(relationship, QLatin1StringView("/styles")) &&
                 m_package->contains(relationship.target))
            readStyles(relationship.target);
    }
}

XlsxWorkbook::~XlsxWorkbook() = default;

QString XlsxWorkbook::workbookPart() const
{
    QString part;
    // When several root relationships name an office document, the last one wins.
    for (const XlsxPackage::Relationship &relationship : m_package->relationships(QString())) {
        if (isType(relationship, QLatin1StringView("/officeDocument")))
            part = relationship.target;
    }
    // A package without an office document relationship still opens if the usual workbook path is
    // present.
    if (part.isEmpty() && m_package->contains(QStringLiteral("xl/workbook.xml")))
        part = QStringLiteral("xl/workbook.xml");
    // This check comes before the existence test, so a binary workbook ends with Problem::Binary
    // rather than Problem::NotWorkbook, whether its relationship names it or it sits at the usual
    // place.
    if (part.endsWith(QLatin1StringView(".bin"), Qt::CaseInsensitive) ||
        (part.isEmpty() && m_package->contains(QStringLiteral("xl/workbook.bin"))))
        fail(Problem::Binary);
    if (part.isEmpty() || !m_package->contains(part))
        fail(Problem::NotWorkbook);
    return part;
}

void XlsxWorkbook::readWorkbook(const QString &part)
{
    struct Listed {
        WorksheetInfo info;
        QString relationshipId;
    };
    QList<Listed> listed;
    m_package->readXml(part, [&](XmlPart &xml) {
        // Only the workbook's own elements count, in its namespace and right
        // under it: an extension list repeats local names (Excel 2013 and
        // later write an x15:workbookPr of their own there).
        QString mainNamespace;
        // Depth counts open elements: 1 is the root, 2 its children such as workbookPr, 3 their
        // children such as sheets/sheet. An end element lowers it before the start-element test,
        // so siblings land on the same depth.
        int depth = 0;
        while (xml.next() != QXmlStreamReader::EndDocument) {
            if (xml.isEndElement())
                --depth;
            if (!xml.isStartElement())
                continue;
            ++depth;
            // A word processing or presentation document has another root.
            if (depth == 1) {
                if (xml.name() != u"workbook")
                    fail(Problem::NotWorkbook);
                mainNamespace = xml.namespaceUri().toString();
                continue;
            }
            // Elements in any other namespace are skipped at every depth, together with their
            // attributes.
            if (xml.namespaceUri() != mainNamespace)
                continue;
            const QXmlStreamAttributes attributes = xml.attributes();
            if (depth == 2 && xml.name() == u"workbookPr") {
                m_date1904 = isTrue(attributes.value(QLatin1StringView("date1904")));
            } else if (depth == 3 && xml.name() == u"sheet") {
                Listed sheet;
                sheet.info.name = attributes.value(QLatin1StringView("name")).toString();
                const QStringView state = attributes.value(QLatin1StringView("state"));
                sheet.info.hidden = state == u"hidden" || state == u"veryHidden";
                // The relationship id is any namespaced attribute named id, so the prefix bound to
                // that namespace does not matter; if there are several, the last one counts.
                for (const QXmlStreamAttribute &attribute : attributes) {
                    if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty())
                        sheet.relationshipId = attribute.value().toString();
                }
                listed.append(sheet);
            }
        }
    });

    QHash<QString, XlsxPackage::Relationship> byId;
    for (const XlsxPackage::Relationship &relationship : m_package->relationships(part))
        byId.insert(relationship.id, relationship);
    // An entry that leads nowhere cannot be read; nor can the sheets after
    // it, whose numbers hang on whether it was a worksheet. The sheets
    // before it are read as usual (an import reads the first).
    bool broken = false;
    // For example, A a worksheet, B without an id and C a worksheet give A with its part, then B
    // and C with empty parts. A a worksheet, B a chart sheet and C a worksheet give only A and C.
    for (const Listed &sheet : listed) {
        const auto it = byId.constFind(sheet.relationshipId);
        // Once set, broken stays set for the rest of the list.
        broken = broken || sheet.relationshipId.isEmpty() || it == byId.cend();
        if (broken)
            m_sheets.push_back({sheet.info, QString()});
        // Chart sheets, dialog sheets and macro sheets are not worksheets.
        else if (isType(*it, QLatin1StringView("/worksheet")))
            m_sheets.push_back({sheet.info, it->target});
    }
}

void XlsxWorkbook::readSharedStrings(const QString &part)
{
    m_package->readXml(part, [&](XmlPart &xml) {
        while (xml.next() != QXmlStreamReader::EndDocument) {
            if (!xml.isStartElement() || xml.name() != u"si")
                continue;
            // The limit is checked before appending, so the table may hold exactly
            // kMaxSharedStrings items and only the next si ends the read.
            if (m_sharedStrings.size() >= kMaxSharedStrings)
                tooLarge(QStringLiteral("tabuľka textov má viac ako %1 položiek").arg(kMaxSharedStrings));
            m_sharedStrings.append(readStringItem(xml));
        }
    });
}

void XlsxWorkbook::readStyles(const QString &part)
{
    QHash<int, bool> dateFormats;
    std::vector<int> xfFormats;
    m_package->readXml(part, [&](XmlPart &xml) {
        // numFmt and xf also stand in differential and style formats; only
        // the lists of number formats and of cell formats count.
        QString containerName;
        // containerName names the list being read. The start tags of dxfs and cellStyleXfs set it
        // too, so their xf and numFmt children fall through; the container's own end tag clears
        // it.
        while (xml.next() != QXmlStreamReader::EndDocument) {
            if (xml.isStartElement()) {
                const QStringView name = xml.name();
                if (name == u"numFmts" || name == u"cellXfs" || name == u"cellStyleXfs" || name == u"dxfs") {
                    containerName = name.toString();
                } else if (name == u"numFmt" && containerName == u"numFmts") {
                    const QXmlStreamAttributes attributes = xml.attributes();
                    dateFormats.insert(attributes.value(QLatin1StringView("numFmtId")).toInt(),
                                       isDateFormatCode(attributes.value(QLatin1StringView("formatCode"))));
                } else if (name == u"xf" && containerName == u"cellXfs") {
                    // The position in this list is the style index that a cell's s attribute
                    // carries; an xf without numFmtId reads as 0.
                    xfFormats.push_back(xml.attributes().value(QLatin1StringView("numFmtId")).toInt());
                }
            } else if (xml.isEndElement() && xml.name() == containerName) {
                containerName.clear();
            }
        }
    });
    m_dateXf.reserve(xfFormats.size());
    // A custom format with the same id overrides the built-in one: an xf with numFmtId 164 and a
    // numFmt 164 takes isDateFormatCode of that code, while an id with no custom entry takes
    // isBuiltInDateFormat(id).
    for (const int id : xfFormats)
        m_dateXf.push_back(dateFormats.value(id, isBuiltInDateFormat(id)));
}

QList<WorksheetInfo> XlsxWorkbook::worksheets() const
{
    return sheetInfos(m_sheets);
}

Worksheet XlsxWorkbook::readWorksheet(int index) const
{
    // readSheet is handed to readNumberedSheet as the reader for one entry of m_sheets.
    return readNumberedSheet(m_sheets, index, m_path,
                             [this](const Sheet &sheet) { return readSheet(sheet); });
}

Worksheet XlsxWorkbook::readSheet(const Sheet &sheet) const
{
    // An empty part marks a broken entry or one after it, so such sheets read as damaged, and so
    // do parts missing from the package.
    if (sheet.part.isEmpty() || !m_package->contains(sheet.part))
        damaged();
    // The builder gets the shared string table to resolve string indexes; styles refers to
    // m_dateXf, which outlives the read.
    WorksheetBuilder cells(sheet.info.name, sheet.info.hidden, m_sharedStrings);
    const XlsxCellStyles styles{m_dateXf, m_date1904};
    m_package->readXml(sheet.part, [&](XmlPart &xml) { readSheetCells(xml, styles, cells); });
    return cells.build();
}

} // namespace zef::workbook
