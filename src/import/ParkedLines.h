#pragma once

#include "import/ImportReportBuilder.h"

#include <QList>
#include <QString>

namespace zef {

// Lines an unattended import could not order (no identifier in a file of
// shops, an identifier the central database refuses, a shop a resume could
// not finish) are parked: written as an order file in the import's own
// format, beside the import reports, where a person finds them and can
// import them by hand as they are. Housekeeping leaves these files alone.
class ParkedLines {
public:
    // "odlozene-<name of the source file>-<8 digits of the lines' hash>.csv":
    // parking the same lines again (after a crash between writing the file
    // and removing the lines) replaces the file with the same content, never
    // a second copy a person could order twice.
    static QString fileName(const QString &sourceFile, const QList<ImportLine> &lines);
    // The lines as the file holds them: code;pieces;identifier;note, CR LF.
    static QString text(const QList<ImportLine> &lines);
    // Writes the file into folder as a whole and returns its path. Throws FileError.
    static QString write(const QString &folder, const QString &sourceFile, const QList<ImportLine> &lines);
};

} // namespace zef
