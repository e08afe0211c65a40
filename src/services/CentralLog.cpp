#include "services/CentralLog.h"

#include "centraldb/CentralDb.h"
#include "platform/Dialogs.h"
#include "services/RunState.h"
#include "services/ServiceStatements.h"

namespace zef {

namespace {

const QString kLogFailed = QStringLiteral(
    "Pri vykonaní príkazu na vzdialenej databáze nastala chyba. Prosím skontrolujte, či máte aktívne "
    "spojenie do internetu, prípadne reštartujte Váš počítač. V prípade pretrvávajúcich problémov "
    "kontaktujte prosím support.");

const QString kRolledBack = QStringLiteral(" [vratene - neuskutocnene]");

bool isPartnerNumber(const QString &partner)
{
    if (partner.isEmpty() || partner.size() > 18)
        return false;
    for (const QChar c : partner)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

CentralLog::CentralLog(CentralDb &db, RunState &state, Dialogs &dialogs)
    : m_db(db), m_state(state), m_dialogs(dialogs)
{
    m_db.addUnitEndListener(this);
}

CentralLog::~CentralLog()
{
    m_db.removeUnitEndListener(this);
}

void CentralLog::Logovanie(const QString &Text)
{
    QString verzia = m_state.VerziaProgramu;
    verzia.replace(u',', u'.');
    // The partner column is a number: a partner that is not one (a shop
    // identifier with letters in it) is logged as partner 0 with its text in
    // the operation, so the row is written all the same.
    Row row{0, verzia, Text};
    if (isPartnerNumber(m_state.Partner))
        row.partner = m_state.Partner.toLongLong();
    else
        row.operacia = Text + QStringLiteral(" [partner: ") + m_state.Partner + u']';
    write(row);
    if (m_db.unitDepth() > 0)
        m_rowsInUnit.append(row);
}

void CentralLog::write(const Row &row)
{
    // The operation text is bound, so any character in it is stored as it is.
    try {
        m_db.exec(servicestatements::kCentralLogRow, {{QStringLiteral("partner"), row.partner},
                                                      {QStringLiteral("verzia"), row.verzia},
                                                      {QStringLiteral("ip"), QString()},
                                                      {QStringLiteral("operacia"), row.operacia}});
    } catch (const std::exception &) {
        m_dialogs.inform(kLogFailed);
    }
}

void CentralLog::outermostUnitEnded(bool committed)
{
    const QList<Row> rows = std::exchange(m_rowsInUnit, {});
    if (committed)
        return;
    // The unit took its log rows with it: what was tried is written now,
    // outside any unit, marked as undone, so no row claims an order or a
    // change that was rolled back.
    for (Row row : rows) {
        row.operacia += kRolledBack;
        write(row);
    }
}

} // namespace zef
