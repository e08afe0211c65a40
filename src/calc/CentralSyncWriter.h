#pragma once

#include "platform/sql/SqlTransaction.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace zef {

class CentralDb;

// Stores one phase of the shop's figures in the central database: finds the
// wholesaler's card for each shop barcode and calls zef.SetZasoba or
// zef.SetPredaj for it. The calls are committed in batches of `batchRows`
// shop rows, so a long phase neither holds the database for minutes nor
// loses more than one batch to an interruption. A batch still open when the
// writer goes (a stop, a lost shop connection, a failed call) is rolled
// back; the phase's mark stays where it was and the next run sends the rows
// again, which the central routines take as replacing the figures.
class CentralSyncWriter {
public:
    CentralSyncWriter(CentralDb &db, const QString &partner, int batchRows);

    // The card's stock now. False when the barcode is no central barcode:
    // the row is skipped without a word.
    bool setZasoba(const QString &ean, double quantity);
    // The pieces of the card sold on that day.
    bool setPredaj(const QString &ean, const QDate &day, double quantity);

    // One shop row is through: commits when the batch is full.
    void rowDone();
    // The phase is through: commits what is open.
    void commit();

private:
    QVariant kodId(const QString &ean);
    void openBatch();

    CentralDb &m_db;
    QVariantMap m_lookupBinds, m_zasobaBinds, m_predajBinds;
    int m_batchRows;
    int m_rowsInBatch = 0;
    std::optional<SqlTransaction> m_batch;
};

} // namespace zef
