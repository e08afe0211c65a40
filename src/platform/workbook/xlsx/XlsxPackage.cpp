/*
 * Reads parts of an XLSX ZIP package as XML streams held within limits. readXml selects an entry
 * regardless of case and wraps it in a BoundedDevice that stops at byte and text-run limits. It
 * then passes an XmlPart, which adds depth and text limits, to the caller's parse function. When
 * the reader fails, XmlPart asks the device through the exceeded callback whether a limit was hit,
 * so it can throw TooLarge rather than Damaged. relationships reads a part's .rels part into
 * resolved part names, and readStringItem with decodeEscapes turns a string item into plain text.
 */
#include "platform/workbook/xlsx/XlsxPackage.h"

#include "platform/workbook/ReadLimits.h"
#include "platform/workbook/WorkbookProblem.h"

#include <QDir>
#include <QIODevice>
#include <QSet>
#include <QUrl>

#include <quazip.h>
#include <quazipfile.h>
#include <string_view>

namespace zef::workbook {

namespace {

// A part's unpacked bytes, cut off at the limits: the whole part past
// kMaxPartBytes, a run of bytes without a tag (one text, an attribute, blanks)
// past kMaxXmlText. The stream reader holds such a run whole before it hands
// it out, so it is stopped here, while it is read.
class BoundedDevice final : public QIODevice {
public:
    // The device opens itself read-only at once so the XML reader can read from it.
    explicit BoundedDevice(QIODevice *source) : m_source(source) { open(QIODevice::ReadOnly); }

    bool isSequential() const override { return true; }
    // "" while within the limits.
    const QString &exceeded() const { return m_exceeded; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Once a limit is passed, every later read fails too, so the reader cannot carry on past
        // it.
        if (!m_exceeded.isEmpty())
            return -1;
        const qint64 count = m_source->read(data, maxSize);
        if (count <= 0)
            return count;
        m_total += count;
        // The run of bytes since the last '<' (checked per chunk, as read).
        const size_t lastTag = std::string_view(data, size_t(count)).rfind('<');
        m_run = lastTag == std::string_view::npos ? m_run + count : count - 1 - qint64(lastTag);
        // The total is checked first, so when both limits are passed the part-size message wins.
        if (m_total > kMaxPartBytes)
            m_exceeded = QStringLiteral("má po rozbalení viac ako %1 bajtov").arg(kMaxPartBytes);
        else if (m_run > kMaxXmlText)
            m_exceeded = QStringLiteral("má text dlhší ako %1 bajtov").arg(kMaxXmlText);
        // Returning -1 makes the stream reader report an error; readXml then calls broken(), which
        // gets this message through exceeded().
        return m_exceeded.isEmpty() ? count : -1;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice *m_source;
    qint64 m_total = 0;
    qint64 m_run = 0;
    QString m_exceeded;
};

} // namespace

XmlPart::XmlPart(QIODevice *device, const QString &partName, const std::function<QString()> &exceeded)
    : m_xml(device), m_partName(partName), m_exceeded(exceeded)
{
}

void XmlPart::broken() const
{
    // With no callback, or no limit hit, the failure counts as damage.
    const QString what = m_exceeded ? m_exceeded() : QString();
    if (!what.isEmpty())
        tooLarge(QStringLiteral("časť %1 %2").arg(m_partName, what));
    damaged();
}

QXmlStreamReader::TokenType XmlPart::next()
{
    const QXmlStreamReader::TokenType token = m_xml.readNext();
    switch (token) {
    case QXmlStreamReader::Invalid:
    case QXmlStreamReader::DTD:
        // Both cases go to broken(), which never returns, so a device stopped at a limit still
        // shows as TooLarge.
        broken();
    case QXmlStreamReader::StartElement:
        // m_depth counts open elements and is checked at each start tag; the device's byte limit
        // does not cover nesting.
        if (++m_depth > kMaxXmlDepth)
            tooLarge(QStringLiteral("časť %1 má prvky vnorené hlbšie ako %2 úrovní")
                         .arg(m_partName)
                         .arg(kMaxXmlDepth));
        break;
    case QXmlStreamReader::EndElement:
        --m_depth;
        break;
    case QXmlStreamReader::Characters:
        // This limit counts characters of a single token, while BoundedDevice counts bytes between
        // tags.
        if (m_xml.text().size() > kMaxXmlText)
            tooLarge(QStringLiteral("časť %1 má text dlhší ako %2 znakov").arg(m_partName).arg(kMaxXmlText));
        break;
    default:
        break;
    }
    return token;
}

void XmlPart::skipElement()
{
    // Starting at depth 1 stands for the start tag already read, so the loop ends just after its
    // matching end tag.
    for (int depth = 1; depth > 0;) {
        const QXmlStreamReader::TokenType token = next();
        if (token == QXmlStreamReader::StartElement)
            ++depth;
        else if (token == QXmlStreamReader::EndElement)
            --depth;
        else if (token == QXmlStreamReader::EndDocument)
            damaged();
    }
}

QString XmlPart::elementText()
{
    QString text;
    for (;;) {
        const QXmlStreamReader::TokenType token = next();
        if (token == QXmlStreamReader::Characters || token == QXmlStreamReader::EntityReference) {
            // The combined length is checked before appending, so the text never grows past the
            // limit.
            if (text.size() + m_xml.text().size() > kMaxXmlText)
                tooLarge(
                    QStringLiteral("časť %1 má text dlhší ako %2 znakov").arg(m_partName).arg(kMaxXmlText));
            text += m_xml.text();
        } else if (token == QXmlStreamReader::EndElement) {
            return text;
        } else if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::EndDocument) {
            damaged();
        }
    }
}

XlsxPackage::XlsxPackage(const QString &path) : m_zip(std::make_unique<QuaZip>(path))
{
    if (!m_zip->open(QuaZip::mdUnzip))
        damaged();
    // Parts are matched without regard to case, so names differing only in case are the same part.
    QSet<QString> names;
    // For example, "xl/Styles.xml" and "xl/styles.xml" fold to the same key, and the package
    // counts as damaged.
    for (const QString &name : m_zip->getFileNameList()) {
        const QString key = name.toCaseFolded();
        if (names.contains(key))
            damaged();
        names.insert(key);
    }
}

XlsxPackage::~XlsxPackage() = default;

bool XlsxPackage::contains(const QString &partName) const
{
    // This also makes the part the current entry; readXml selects its part again, so calling
    // contains in between does no harm.
    return m_zip->setCurrentFile(partName, QuaZip::csInsensitive);
}

void XlsxPackage::readXml(const QString &partName, const std::function<void(XmlPart &)> &parse) const
{
    if (!m_zip->setCurrentFile(partName, QuaZip::csInsensitive))
        damaged();
    QuaZipFile file(m_zip.get());
    if (!file.open(QIODevice::ReadOnly))
        damaged();
    BoundedDevice bounded(&file);
    // The lambda refers to bounded, which lives until readXml returns, that is, through the whole
    // parse.
    XmlPart xml(&bounded, partName, [&bounded] { return bounded.exceeded(); });
    parse(xml);
    // This runs after parse, so a reader error the callback did not act on still throws.
    if (xml.hasError())
        xml.broken();
    file.close();
    // A checksum that does not match the data read shows on closing.
    if (file.getZipError() != UNZ_OK)
        damaged();
}

QList<XlsxPackage::Relationship> XlsxPackage::relationships(const QString &partName) const
{
    // "xl/workbook.xml" gives folder "xl/" and "xl/_rels/workbook.xml.rels". The package name ""
    // has slash -1, giving folder "" and "_rels/.rels".
    const qsizetype slash = partName.lastIndexOf(u'/');
    const QString folder = partName.left(slash + 1);
    const QString relsPart =
        folder + QStringLiteral("_rels/") + partName.mid(slash + 1) + QStringLiteral(".rels");
    QList<Relationship> list;
    if (!contains(relsPart))
        return list;
    readXml(relsPart, [&](XmlPart &xml) {
        while (xml.next() != QXmlStreamReader::EndDocument) {
            if (!xml.isStartElement() || xml.name() != u"Relationship")
                continue;
            const QXmlStreamAttributes attributes = xml.attributes();
            if (attributes.value(QLatin1StringView("TargetMode")) == u"External")
                continue;
            QString target =
                QUrl::fromPercentEncoding(attributes.value(QLatin1StringView("Target")).toUtf8());
            // A leading '/' names a part from the package root, and the slash is dropped.
            // Otherwise the target is taken relative to the folder and cleaned:
            // "worksheets/sheet1.xml" from "xl/" becomes "xl/worksheets/sheet1.xml", and
            // "../a.xml" becomes "a.xml".
            target = target.startsWith(u'/') ? target.mid(1) : QDir::cleanPath(folder + target);
            list.append({attributes.value(QLatin1StringView("Id")).toString(),
                         attributes.value(QLatin1StringView("Type")).toString(), target});
        }
    });
    return list;
}

QString readStringItem(XmlPart &xml)
{
    QString text;
    // depth counts open elements other than t, rPh and phoneticPr, such as r and rPr. An end tag
    // at depth 0 is the item's own.
    int depth = 0;
    for (;;) {
        const QXmlStreamReader::TokenType token = xml.next();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"t") {
                // elementText consumes the t element's end tag, so depth does not count it.
                text += xml.elementText();
                // The joined text is checked again, since elementText limits each t element only
                // on its own.
                if (text.size() > kMaxXmlText)
                    tooLarge(QStringLiteral("časť %1 má text dlhší ako %2 znakov")
                                 .arg(xml.partName())
                                 .arg(kMaxXmlText));
            } else if (xml.name() == u"rPh" || xml.name() == u"phoneticPr") {
                xml.skipElement();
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
    // Escapes are decoded once on the joined text.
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
    // -1 marks a character that is not a hex digit and stops the code loop.
    return -1;
}

} // namespace

QString decodeEscapes(const QString &text)
{
    qsizetype at = text.indexOf(QLatin1StringView("_x"));
    // Text without "_x" is returned as it is, with no copy built.
    if (at < 0)
        return text;
    QString decoded;
    decoded.reserve(text.size());
    qsizetype done = 0;
    for (; at >= 0; at = text.indexOf(QLatin1StringView("_x"), at + 1)) {
        // A match counts only if "_xHHHH_" fits in the text and does not start inside the last
        // escape decoded.
        if (at < done || at + 7 > text.size() || text.at(at + 6) != u'_')
            continue;
        int code = 0;
        for (int i = 2; i < 6 && code >= 0; ++i) {
            const int digit = hexValue(text.at(at + i));
            code = digit < 0 ? -1 : code * 16 + digit;
        }
        if (code < 0)
            continue;
        // For example, "a_x000D_b" copies "a", adds U+000D, and then appends "b" after the loop.
        decoded += QStringView(text).sliced(done, at - done);
        decoded += QChar(char16_t(code));
        // Skipping past the closing '_' stops it from starting another escape. In "_x005F_x0041_"
        // the first escape gives "_", the "_x" at 6 is skipped, and the rest stays literal:
        // "_x0041_".
        done = at + 7;
    }
    decoded += QStringView(text).sliced(done);
    return decoded;
}

} // namespace zef::workbook
