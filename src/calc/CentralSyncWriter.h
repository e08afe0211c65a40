#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace zef {

class CentralDb;

// Stores one phase of the shop's figures in the central database: finds the
// wholesaler's card for each shop barcode and calls zef.SetZasoba or
// zef.SetPredaj for it. The calls are committed in batches of `batchRows`
// shop rows, so a long phase neither holds the database for minutes nor
// loses more than one batch to an interruption. A batch still open when the
// writer goes (a stop, a lost shop connection, a failed call) is dropped or
// rolled back; the phase's mark stays where it was and the next run sends
// the rows again, which the central routines take as replacing the figures.
//
// Over the network each statement is a round trip: a batch is held until it
// is full, then its barcodes are looked up a few hundred at a time and its
// calls go as one array, in the order they were asked for.
class CentralSyncWriter {
public:
    CentralSyncWriter(CentralDb &db, const QString &partner, int batchRows);

    // The card's stock now. A barcode that is no central barcode is skipped
    // without a word.
    void setZasoba(const QString &ean, double quantity);
    // The pieces of the card sold on that day.
    void setPredaj(const QString &ean, const QDate &day, double quantity);

    // One shop row is through: sends and commits when the batch is full.
    void rowDone();
    // The phase is through: sends and commits what is open.
    void commit();

    // Barcodes a look-up statement asks for at once (Oracle takes at most
    // 1000 values in a list).
    static constexpr int kBarcodesPerLookup = 500;

private:
    struct Call {
        QString ean;
        QString day; // empty for the stock
        double quantity = 0;
    };
    void add(Call call);
    QHash<QString, QVariant> cardsOf(const QList<Call> &calls);
    void send();

    CentralDb &m_db;
    QVariant m_partner;
    int m_batchRows;
    int m_rowsInBatch = 0;
    QList<Call> m_calls;
};

} // namespace zef
