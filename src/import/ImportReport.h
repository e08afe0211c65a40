#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <QStringList>
#include <optional>

namespace zef {

// Why a line did not become an order line, why a shop got no order, or why
// a file was not imported: fixed codes for a chain's IT that watches the
// report files, each with its Slovak text.
enum class ImportReason {
    None,
    UnknownCode,     // no goods card has the line's internal code
    NotOrderable,    // the card is excluded (ImportObjPlatneKarty) or no longer orderable
    NotAllowed,      // not on the partner's list of allowed goods
    Packaging,       // the goods are deposit packaging, which is never ordered by hand
    ZeroQuantity,    // the quantity comes to 0 pieces
    QuantityRefused, // the file rules refuse the quantity (the whole file is refused)
    NoIdentifier,    // a line without identifier in a file of shops: stays pending
    ShopRefused,     // the shop identifier is invalid: its lines stay pending
    NotTextFile,     // the file is not a text CSV file
    ImportPending,   // an earlier import was pending and was resumed instead
    Stopped,         // an error stopped the import
};

QString reasonCode(ImportReason reason);
QString reasonText(ImportReason reason);

// One line of the file (or, on a resume, one pending line).
struct ImportReportLine {
    int line = 0; // in the file, from 1; 0 for a pending line of an earlier run
    QString intKod;
    QString quantity; // as the file gave it
    QString kodId;    // the goods card found, empty when none
    QString name;
    ImportReason reason = ImportReason::None; // None: it became an order line
};

// One line of the order as it was (or would be) sent.
struct ImportReportItem {
    QString kodId;
    QString intKod;
    QString name;
    qint64 quantity = 0;  // pieces, after the package rounding
    bool deposit = false; // the deposit packaging line added for the goods
    // Per piece without VAT, the importing partner's price; read only with
    // online prices on, and empty when that read failed.
    std::optional<double> price;
};

// One shop of a bulk import, the single order of a file without
// identifiers, or the lines without identifier of a file of shops.
struct ImportReportShop {
    enum class Kind { Shop, SingleOrder, WithoutIdentifier };
    Kind kind = Kind::Shop;
    QString identifier;
    QString partner;
    QString name;
    ImportReason reason = ImportReason::None; // ShopRefused, NoIdentifier, Stopped
    QString reasonDetail;
    QString orderNumber; // the order sent, empty when none (and always in a dry run)
    QList<ImportReportLine> lines;
    QList<ImportReportItem> items;

    int orderedLines() const;
    int notOrderedLines() const { return int(lines.size()) - orderedLines(); }
    // The order's value without VAT, rounded to cents; empty when a price
    // of its items is not known.
    std::optional<double> value() const;
};

// What an import did, or what a dry run found it would do.
struct ImportReport {
    enum class Mode { DryRun, Manual, Resume, Automatic, AutomaticResume };
    Mode mode = Mode::Manual;
    QString file; // the file's name without folder; empty for a manual resume
    QString partner;
    QDateTime started;
    QDateTime finished;
    ImportReason fileReason = ImportReason::None; // the file refused or the run stopped
    QString fileReasonDetail;
    QList<ImportReportLine> refusedLines; // the lines the file rules refused
    QList<ImportReportShop> shops;
    // Where an unattended run parked the lines no shop got, and how many.
    QString parkedFile;
    int parkedLines = 0;

    bool dryRun() const { return mode == Mode::DryRun; }
    // 0 when everything was (would be) ordered, 2 when some lines or shops
    // were not, 1 when the file itself was refused or the run stopped.
    int exitCode() const;
    int sentOrders() const;
    int notOrderedLines() const;
    // Shops in identifier order, the single order or the lines without
    // identifier last, items by goods number: one order whoever built it.
    void sort();

    QJsonObject toJson() const;
    // "import-report-YYYYMMDD-HHMMSS.json" of the start.
    QString fileName() const;
    // Writes the JSON file into folder; returns its path. A second report of
    // the same second gets "-2", "-3", ... before ".json". Throws FileError.
    QString write(const QString &folder) const;
    // A line for the local log per line not ordered and per shop not sent,
    // then one summary line: nothing is left out in silence.
    QStringList logLines() const;
    // The summary line alone.
    QString summaryLine() const;
};

} // namespace zef
