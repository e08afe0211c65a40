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
    : m_db(db), m_batchRows(std::max(1, batchRows))
{
    // The value maps are kept and refilled: a phase makes two calls a row.
    const QVariant partnerValue = numberBind(partner);
    m_lookupBinds.insert(QStringLiteral("ean"), QVariant());
    for (QVariantMap *binds : {&m_zasobaBinds, &m_predajBinds}) {
        binds->insert(QStringLiteral("partner"), partnerValue);
        binds->insert(QStringLiteral("kod_id"), QVariant());
        binds->insert(QStringLiteral("mnozstvo"), QVariant());
    }
    m_predajBinds.insert(QStringLiteral("den"), QVariant());
}

QVariant CentralSyncWriter::kodId(const QString &ean)
{
    // A barcode may stand on more than one card; the first found is taken.
    m_lookupBinds[QStringLiteral("ean")] = ean;
    const SqlRows rows = m_db.query(kKodId, m_lookupBinds);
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
    m_zasobaBinds[QStringLiteral("kod_id")] = card;
    m_zasobaBinds[QStringLiteral("mnozstvo")] = quantity;
    m_db.exec(kSetZasoba, m_zasobaBinds);
    return true;
}

bool CentralSyncWriter::setPredaj(const QString &ean, const QDate &day, double quantity)
{
    openBatch();
    const QVariant card = kodId(ean);
    if (card.isNull())
        return false;
    m_predajBinds[QStringLiteral("den")] = day.toString(QStringLiteral("dd.MM.yyyy"));
    m_predajBinds[QStringLiteral("kod_id")] = card;
    m_predajBinds[QStringLiteral("mnozstvo")] = quantity;
    m_db.exec(kSetPredaj, m_predajBinds);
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
