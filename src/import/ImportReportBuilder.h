#pragma once

#include "import/ImportReport.h"
#include "order/OrderEntry.h"
#include "platform/sql/SqlRows.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace zef {

struct Services;

// One line to import: read from the file, or pending from an earlier run.
struct ImportLine {
    int line = 0; // in the file, from 1; 0 for a pending line
    QString intKod;
    QString quantity;
    qint64 pocet = 0;
    QString identifier;
    QString note;
};

// Builds the report of one import or dry run. Both read the same things the
// same way (the goods card of each line, the shop's name, prices): only
// what became of each goods card and what the order holds comes from the
// run itself, from the working order a real run built, or from the entry
// rules a dry run asked.
class ImportReportBuilder {
public:
    ImportReportBuilder(Services &services, ImportReport::Mode mode, const QString &file);

    // The lines of the run: a file of identifiers becomes one shop per
    // identifier (and the lines without one), a file without identifiers the
    // single order. Each line's goods card is looked up.
    void setLines(const QList<ImportLine> &lines);

    // The file refused as a whole (and the lines the file rules refused);
    // nothing of it is ordered.
    void refuseFile(ImportReason reason, const QString &detail, const QList<ImportLine> &refused = {});
    // The run stopped by an error (or, for ImportPending, did not import its file).
    void stop(ImportReason reason, const QString &detail);

    ImportReason fileReason() const { return m_report.fileReason; }
    // The lines no shop got were parked in this file (an unattended run).
    void parked(const QString &path, int lines)
    {
        m_report.parkedFile = path;
        m_report.parkedLines = lines;
    }

    // The shop's identifier was checked: valid (with the name the central
    // database knows) or refused.
    void shopChecked(const QString &identifier, bool valid, const QString &partner, const QString &name);
    // What the entry rules did (or would do) with a goods card of a shop;
    // an empty identifier is the single order.
    void entered(const QString &identifier, const QString &kodId, const OrderEntry::Plan &plan);
    // The shop's order as it was sent (the working order read before sending).
    void orderRead(const QString &identifier, const QList<QPair<QString, qint64>> &items);
    // The order built from the entries, for a dry run: goods items and the
    // deposit packaging lines the entries would add.
    void orderFromEntries(const QString &identifier);
    void sent(const QString &identifier, const QString &orderNumber);

    // The shop's lines that reach the entry rules, summed per goods card as
    // the processing sums them, in order of the goods number.
    QList<QPair<QString, qint64>> orderableCards(const QString &identifier) const;

    // The finished report, sorted.
    ImportReport finish();

private:
    struct Card {
        QString kodId;
        QString name;
        bool importable = false; // passes the import's goods condition
    };
    const Card *card(const QString &intKod);
    // Looks up the cards of the codes not known yet, many per round trip.
    void readCards(const QStringList &intKods);
    // One card query's rows into the cards of their codes.
    void takeCards(const SqlRows &rows);
    ImportReportShop *shopOf(const QString &identifier);
    ImportReportItem item(const QString &kodId, qint64 quantity);
    // The importing partner's prices of every item, only with online prices
    // on; a failed read leaves them empty, the report goes on.
    void readPrices();

    Services &m_services;
    ImportReport m_report;
    QHash<QString, std::optional<Card>> m_cards;
    QHash<QString, QPair<QString, QString>> m_names; // kod_id -> int_kod, nazov
    std::optional<QSet<QString>> m_packaging;
    // Per shop identifier: kod_id -> what the entry rules did.
    QHash<QString, QHash<QString, OrderEntry::Plan>> m_entries;
    QHash<QString, QList<ImportLine>> m_lines;
};

} // namespace zef
