#include "services/ServerParams.h"

#include "centraldb/CentralDb.h"
#include "platform/Dialogs.h"
#include "services/RunState.h"
#include "services/ServiceStatements.h"

namespace zef {

namespace {

const QString kParamsFailed = QStringLiteral(
    "Pri načítaní parametrov z databázy nastala chyba. Prosím skontrolujte, či máte aktívne spojenie do "
    "internetu, prípadne reštartujte Váš počítač. V prípade pretrvávajúcich problémov kontaktujte prosím "
    "support.");

} // namespace

ServerParams::ServerParams(CentralDb &db, RunState &state, Dialogs &dialogs)
    : m_db(db), m_state(state), m_dialogs(dialogs)
{
}

QString ServerParams::GetINI(const QString &NazovINI)
{
    // The partner's own value, else the service-wide default. When the
    // database fails, the run moves to the alternate alias and the statement
    // that failed is tried once more from where it stopped.
    bool partnerStepDone = false;
    auto run = [&]() {
        QString value;
        if (!partnerStepDone) {
            value = m_db.query(servicestatements::kPartnerParameter,
                               {{QStringLiteral("nazov"), NazovINI},
                                {QStringLiteral("partner"), m_state.Partner}})
                        .firstText();
            partnerStepDone = true;
        }
        if (value.isEmpty())
            value = m_db.query(servicestatements::kDefaultParameter, {{QStringLiteral("nazov"), NazovINI}})
                        .firstText();
        return value;
    };
    try {
        return run();
    } catch (const Error &) {
        try {
            m_db.switchToAlternateAlias();
            return run();
        } catch (const Error &) {
            m_dialogs.inform(kParamsFailed);
            return {};
        }
    }
}

} // namespace zef
