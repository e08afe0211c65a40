#pragma once

#include <QList>
#include <QString>
#include <QXmlStreamReader>

#include <functional>
#include <memory>

class QuaZip;

namespace zef::workbook {

// The ZIP package of an Office Open XML file: its parts (named without a
// leading "/", matched without regard to case) and the relationships that
// lead from one part to the next. Broken ZIP data or XML throws
// Problem::Damaged.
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
    // Streams a part through parse, entry by entry; never the whole part in memory.
    void readXml(const QString &partName, const std::function<void(QXmlStreamReader &xml)> &parse) const;

private:
    std::unique_ptr<QuaZip> m_zip;
};

// The next token; a document type declaration (never in these files, and the
// way to entity bombs) counts as damage, as does broken XML.
QXmlStreamReader::TokenType nextToken(QXmlStreamReader &xml);
// The text of a string item (a shared string or an inline string), the
// reader at its start tag: rich-text runs joined, phonetic guides left out.
QString readStringItem(QXmlStreamReader &xml);
// Characters XML cannot carry are written as "_xHHHH_".
QString decodeEscapes(const QString &text);

} // namespace zef::workbook
