#include "platform/workbook/xlsx/XlsxPackage.h"

#include "platform/workbook/WorkbookProblem.h"

#include <QDir>
#include <QUrl>

#include <quazip.h>
#include <quazipfile.h>

namespace zef::workbook {

XlsxPackage::XlsxPackage(const QString &path) : m_zip(std::make_unique<QuaZip>(path))
{
    if (!m_zip->open(QuaZip::mdUnzip))
        damaged();
}

XlsxPackage::~XlsxPackage() = default;

bool XlsxPackage::contains(const QString &partName) const
{
    return m_zip->setCurrentFile(partName, QuaZip::csInsensitive);
}

void XlsxPackage::readXml(const QString &partName, const std::function<void(QXmlStreamReader &)> &parse) const
{
    if (!m_zip->setCurrentFile(partName, QuaZip::csInsensitive))
        damaged();
    QuaZipFile file(m_zip.get());
    if (!file.open(QIODevice::ReadOnly))
        damaged();
    QXmlStreamReader xml(&file);
    parse(xml);
    if (xml.hasError())
        damaged();
    file.close();
    // A checksum that does not match the data read shows on closing.
    if (file.getZipError() != UNZ_OK)
        damaged();
}

QList<XlsxPackage::Relationship> XlsxPackage::relationships(const QString &partName) const
{
    const qsizetype slash = partName.lastIndexOf(u'/');
    const QString folder = partName.left(slash + 1);
    const QString relsPart =
        folder + QStringLiteral("_rels/") + partName.mid(slash + 1) + QStringLiteral(".rels");
    QList<Relationship> list;
    if (!contains(relsPart))
        return list;
    readXml(relsPart, [&](QXmlStreamReader &xml) {
        while (nextToken(xml) != QXmlStreamReader::EndDocument) {
            if (!xml.isStartElement() || xml.name() != u"Relationship")
                continue;
            const QXmlStreamAttributes attributes = xml.attributes();
            if (attributes.value(QLatin1StringView("TargetMode")) == u"External")
                continue;
            QString target =
                QUrl::fromPercentEncoding(attributes.value(QLatin1StringView("Target")).toUtf8());
            target = target.startsWith(u'/') ? target.mid(1) : QDir::cleanPath(folder + target);
            list.append({attributes.value(QLatin1StringView("Id")).toString(),
                         attributes.value(QLatin1StringView("Type")).toString(), target});
        }
    });
    return list;
}

QXmlStreamReader::TokenType nextToken(QXmlStreamReader &xml)
{
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::DTD)
        damaged();
    return token;
}

QString readStringItem(QXmlStreamReader &xml)
{
    QString text;
    int depth = 0;
    for (;;) {
        const QXmlStreamReader::TokenType token = nextToken(xml);
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"t") {
                text += xml.readElementText();
                if (xml.hasError())
                    damaged();
            } else if (xml.name() == u"rPh" || xml.name() == u"phoneticPr") {
                xml.skipCurrentElement();
            } else {
                ++depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 0)
                break;
            --depth;
        } else if (token == QXmlStreamReader::EndDocument) {
            damaged();
        }
    }
    return decodeEscapes(text);
}

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

QString decodeEscapes(const QString &text)
{
    qsizetype at = text.indexOf(QLatin1StringView("_x"));
    if (at < 0)
        return text;
    QString decoded;
    decoded.reserve(text.size());
    qsizetype done = 0;
    for (; at >= 0; at = text.indexOf(QLatin1StringView("_x"), at + 1)) {
        if (at < done || at + 7 > text.size() || text.at(at + 6) != u'_')
            continue;
        int code = 0;
        for (int i = 2; i < 6 && code >= 0; ++i) {
            const int digit = hexValue(text.at(at + i));
            code = digit < 0 ? -1 : code * 16 + digit;
        }
        if (code < 0)
            continue;
        decoded += QStringView(text).sliced(done, at - done);
        decoded += QChar(char16_t(code));
        done = at + 7;
    }
    decoded += QStringView(text).sliced(done);
    return decoded;
}

} // namespace zef::workbook
