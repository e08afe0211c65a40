/*
 * Queues stock and sales calls for the central database and sends them in batches. setZasoba and
 * setPredaj queue a Call, rowDone counts shop rows and commits when the batch is full, and commit
 * sends what is queued. send() runs in one SqlTransaction: cardsOf maps each barcode to a card id,
 * then consecutive calls of one kind are grouped into arrays for execBatch, keeping the queued
 * order across kinds.
 */
#include "calc/CentralSyncWriter.h"

#include "calc/CalcStatements.h"
#include "centraldb/CentralDb.h"
#include "platform/sql/NumberBind.h"

#include <QSet>

#include <algorithm>

namespace zef {

namespace {

// The statement text is the same for every look-up (a short list repeats
// its first barcode), so both the database and the translation keep one.
const QString &barcodeLookup()
{
    static const QString sql = calcstatements::cardsByBarcodes(CentralSyncWriter::kBarcodesPerLookup);
    return sql;
}

} // namespace

// A batchRows below 1 is raised to 1, so each row counted commits at once.
CentralSyncWriter::CentralSyncWriter(CentralDb &db, const QString &partner, int batchRows)
    : m_db(db), m_partner(numberBind(partner)), m_batchRows(std::max(1, batchRows))
{
}

void CentralSyncWriter::add(Call call)
{
    m_calls.append(std::move(call));
}

void CentralSyncWriter::setZasoba(const QString &ean, double quantity)
{
    add({ean, QString(), quantity});
}

void CentralSyncWriter::setPredaj(const QString &ean, const QDate &day, double quantity)
{
    // Days go as dd.MM.yyyy text; an empty day is what marks a stock call in send().
    add({ean, day.toString(QStringLiteral("dd.MM.yyyy")), quantity});
}

void CentralSyncWriter::rowDone()
{
    // Rows count only while calls are queued, so leading rows that added nothing do not fill a
    // batch; with batchRows 2, rows "no call, call, no call" commit after the third.
    if (!m_calls.isEmpty() && ++m_rowsInBatch >= m_batchRows)
        commit();
}

void CentralSyncWriter::commit()
{
    if (!m_calls.isEmpty())
        send();
    // Reached only when send() returns; an exception leaves the queue and count as they were.
    m_calls.clear();
    m_rowsInBatch = 0;
}

QHash<QString, QVariant> CentralSyncWriter::cardsOf(const QList<Call> &calls)
{
    // A barcode may stand on more than one card; the first row found is taken.
    QHash<QString, QVariant> cards;
    // Without batching, one look-up per call, duplicates included; with it, each distinct barcode
    // is asked for once.
    if (!m_db.batching()) {
        for (const Call &call : calls) {
            const SqlRows rows =
                m_db.query(calcstatements::kCardByBarcode, {{QStringLiteral("ean"), call.ean}});
            cards.insert(call.ean, rows.isEmpty() ? QVariant() : rows.value(0, 0));
        }
        return cards;
    }
    QStringList eans;
    QSet<QString> seen;
    for (const Call &call : calls) {
        if (!seen.contains(call.ean)) {
            seen.insert(call.ean);
            eans << call.ean;
        }
    }
    // 1200 distinct barcodes give three look-ups of 500, 500 and 200; the last is padded to 500
    // binds with its own first barcode.
    for (qsizetype from = 0; from < eans.size(); from += kBarcodesPerLookup) {
        const QStringList part = eans.mid(from, kBarcodesPerLookup);
        QVariantMap binds;
        for (int i = 0; i < kBarcodesPerLookup; ++i)
            binds.insert(QStringLiteral("e%1").arg(i), part.value(i, part.first()));
        const SqlRows rows = m_db.query(barcodeLookup(), binds);
        for (int r = 0; r < rows.count(); ++r) {
            const QString ean = rows.text(r, 0);
            if (!cards.contains(ean))
                cards.insert(ean, rows.value(r, 1));
        }
    }
    return cards;
}

void CentralSyncWriter::send()
{
    SqlTransaction batch(m_db);
    const QHash<QString, QVariant> cards = cardsOf(m_calls);
    // Calls of one kind in a row go as one array; the order stays.
    QList<QVariantMap> stock, sales;
    auto flush = [&] {
        m_db.execBatch(calcstatements::kSetStock, stock);
        m_db.execBatch(calcstatements::kSetSales, sales);
        stock.clear();
        sales.clear();
    };
    for (const Call &call : std::as_const(m_calls)) {
        const QVariant card = cards.value(call.ean);
        // A barcode absent from the map and an empty look-up both give a null QVariant here.
        if (card.isNull())
            continue;
        QVariantMap binds{{QStringLiteral("partner"), m_partner},
                          {QStringLiteral("kod_id"), card},
                          {QStringLiteral("mnozstvo"), call.quantity}};
        if (call.day.isEmpty()) {
            // Switching kind flushes the other kind's array first: stock, stock, sale, stock sends
            // two stock, one sale, then the last stock at the final flush.
            if (!sales.isEmpty())
                flush();
            stock.append(binds);
        } else {
            if (!stock.isEmpty())
                flush();
            binds.insert(QStringLiteral("den"), call.day);
            sales.append(binds);
        }
    }
    flush();
    // Until this line the transaction stays uncommitted, so an exception leaves it to
    // SqlTransaction's destructor.
    batch.commit();
}

} // namespace zef
