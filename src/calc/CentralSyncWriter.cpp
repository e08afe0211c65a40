#include "calc/CentralSyncWriter.h"

#include "centraldb/CentralDb.h"
#include "platform/sql/NumberBind.h"

#include <algorithm>

namespace zef {

namespace {

const QString kKodId = QStringLiteral("select kod_id from ciarove_kody where ean=:ean");
const QString kSetZasoba = QStringLiteral("begin\nzef.SetZasoba(:partner,:kod_id,:mnozstvo);\nend;");
const QString kSetPredaj =
    QStringLiteral("begin\nzef.SetPredaj(:partner,to_date(:den,'DD.MM.YYYY'),:kod_id,:mnozstvo);\nend;");

} // namespace

CentralSyncWriter::CentralSyncWriter(CentralDb &db, const QString &partner, int batchRows)
    : m_db(db), m_partner(numberBind(partner)), m_batchRows(std::max(1, batchRows))
{
}

QVariant CentralSyncWriter::kodId(const QString &ean)
{
    // A barcode may stand on more than one card; the first found is taken.
    const SqlRows rows = m_db.query(kKodId, {{QStringLiteral("ean"), ean}});
    return rows.isEmpty() ? QVariant() : rows.value(0, 0);
}

void CentralSyncWriter::openBatch()
{
    if (!m_batch)
        m_batch.emplace(m_db);
}

bool CentralSyncWriter::setZasoba(const QString &ean, double quantity)
{
    openBatch();
    const QVariant card = kodId(ean);
    if (card.isNull())
        return false;
    m_db.exec(kSetZasoba, {{QStringLiteral("partner"), m_partner},
                           {QStringLiteral("kod_id"), card},
                           {QStringLiteral("mnozstvo"), quantity}});
    return true;
}

bool CentralSyncWriter::setPredaj(const QString &ean, const QDate &day, double quantity)
{
    openBatch();
    const QVariant card = kodId(ean);
    if (card.isNull())
        return false;
    m_db.exec(kSetPredaj, {{QStringLiteral("partner"), m_partner},
                           {QStringLiteral("den"), day.toString(QStringLiteral("dd.MM.yyyy"))},
                           {QStringLiteral("kod_id"), card},
                           {QStringLiteral("mnozstvo"), quantity}});
    return true;
}

void CentralSyncWriter::rowDone()
{
    if (m_batch && ++m_rowsInBatch >= m_batchRows)
        commit();
}

void CentralSyncWriter::commit()
{
    if (m_batch) {
        m_batch->commit();
        m_batch.reset();
    }
    m_rowsInBatch = 0;
}

} // namespace zef
