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

} // namespace

CentralLog::CentralLog(CentralDb &db, RunState &state, Dialogs &dialogs)
    : m_db(db), m_state(state), m_dialogs(dialogs)
{
}

void CentralLog::Logovanie(const QString &Text)
{
    // The operation text is bound, so any character in it is stored as it is.
    QString verzia = m_state.VerziaProgramu;
    verzia.replace(u',', u'.');
    try {
        m_db.exec(servicestatements::kCentralLogRow, {{QStringLiteral("partner"), m_state.Partner},
                                                      {QStringLiteral("verzia"), verzia},
                                                      {QStringLiteral("ip"), QString()},
                                                      {QStringLiteral("operacia"), Text}});
    } catch (const std::exception &) {
        m_dialogs.inform(kLogFailed);
    }
}

} // namespace zef
