#pragma once

#include <QList>
#include <QString>
#include <QXmlStreamReader>

#include <functional>
#include <memory>

class QuaZip;
class QIODevice;

namespace zef::workbook {

// One part's XML as the readers walk it: the stream reader with the limits
// of ReadLimits.h. A document type declaration (never in these files, and
// the way to entity bombs) or broken XML throws Problem::Damaged; elements
// nested too deep, a text too long or a part that unpacks too far throw
// Problem::TooLarge before they take the memory.
class XmlPart {
public:
    // device: the part's unpacked bytes, already bounded (see readXml).
    XmlPart(QIODevice *device, const QString &partName, const std::function<QString()> &exceeded);

    QXmlStreamReader::TokenType next();
    // At a start tag: reads on past its end tag.
    void skipElement();
    // At a start tag: the text up to its end tag; an element inside is damage.
    QString elementText();

    QStringView name() const { return m_xml.name(); }
    QStringView namespaceUri() const { return m_xml.namespaceUri(); }
    QXmlStreamAttributes attributes() const { return m_xml.attributes(); }
    QStringView text() const { return m_xml.text(); }
    bool isStartElement() const { return m_xml.isStartElement(); }
    bool isEndElement() const { return m_xml.isEndElement(); }
    bool hasError() const { return m_xml.hasError(); }
    const QString &partName() const { return m_partName; }
    // Throws TooLarge when the device stopped at a limit; otherwise Damaged.
    [[noreturn]] void broken() const;

private:
    QXmlStreamReader m_xml;
    QString m_partName;
    std::function<QString()> m_exceeded;
    int m_depth = 0;
};

// The ZIP package of an Office Open XML file: its parts (named without a
// leading "/", matched without regard to case) and the relationships that
// lead from one part to the next. Broken ZIP data or XML throws
// Problem::Damaged, and so does a package holding two entries of the same
// name: which of them is the part is anyone's guess.
class XlsxPackage {
public:
    explicit XlsxPackage(const QString &path);
    ~XlsxPackage();

    struct Relationship {
        QString id;
        QString type; // ends with "/worksheet", "/sharedStrings", ... in both the usual and the strict schema
        QString target; // a part name, resolved against the source part
    };

    bool contains(const QString &partName) const;
    // The relationships of a part ("" for the package); none when it has no relationship part.
    QList<Relationship> relationships(const QString &partName) const;
    // Streams a part through parse, entry by entry; never the whole part in
    // memory, and never more of it than kMaxPartBytes.
    void readXml(const QString &partName, const std::function<void(XmlPart &xml)> &parse) const;

private:
    std::unique_ptr<QuaZip> m_zip;
};

// The text of a string item (a shared string or an inline string), the
// reader at its start tag: rich-text runs joined, phonetic guides left out.
QString readStringItem(XmlPart &xml);
// Characters XML cannot carry are written as "_xHHHH_".
QString decodeEscapes(const QString &text);

} // namespace zef::workbook
