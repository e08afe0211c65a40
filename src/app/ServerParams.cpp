/*
 * Reads server parameters and writes central log rows. GetINI looks a name up case-insensitively
 * in ini for the partner, then in ini_default, retrying once on the alternate alias. CentralLog
 * inserts one logy row per call. Failures they catch are told to the person with a fixed message;
 * GetINI then returns an empty string.
 */
#include "app/ServerParams.h"

#include "app/RunState.h"
#include "centraldb/CentralDb.h"
#include "platform/Dialogs.h"

namespace zef {

namespace {

const QString kParamsFailed = QStringLiteral(
    "Pri načítaní parametrov z databázy nastala chyba. Prosím skontrolujte, či máte aktívne spojenie do "
    "internetu, prípadne reštartujte Váš počítač. V prípade pretrvávajúcich problémov kontaktujte prosím "
    "support.");

const QString kLogFailed = QStringLiteral(
    "Pri vykonaní príkazu na vzdialenej databáze nastala chyba. Prosím skontrolujte, či máte aktívne "
    "spojenie do internetu, prípadne reštartujte Váš počítač. V prípade pretrvávajúcich problémov "
    "kontaktujte prosím support.");

const QString kPartnerValue =
    QStringLiteral("select val from ini where upper(ini)=upper(:nazov) and partner=:partner");
const QString kDefaultValue = QStringLiteral("select val from ini_default where upper(ini)=upper(:nazov)");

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
        // partnerStepDone keeps the retry from repeating a partner query that already succeeded:
        // if only the default query failed, the retry on the alternate alias runs just that one.
        if (!partnerStepDone) {
            value = m_db.query(kPartnerValue, {{QStringLiteral("nazov"), NazovINI},
                                               {QStringLiteral("partner"), m_state.Partner}})
                        .firstText();
            partnerStepDone = true;
        }
        // An empty result from the partner step falls back to the default, so an empty val in ini
        // cannot override one from ini_default.
        if (value.isEmpty())
            value = m_db.query(kDefaultValue, {{QStringLiteral("nazov"), NazovINI}}).firstText();
        return value;
    };
    try {
        return run();
    } catch (const Error &) {
        try {
            // Only one retry: a second failure on the alternate alias ends the lookup with the
            // message.
            m_db.switchToAlternateAlias();
            return run();
        } catch (const Error &) {
            m_dialogs.inform(kParamsFailed);
            return {};
        }
    }
}

CentralLog::CentralLog(CentralDb &db, RunState &state, Dialogs &dialogs)
    : m_db(db), m_state(state), m_dialogs(dialogs)
{
}

void CentralLog::Logovanie(const QString &Text)
{
    // The operation text is bound, so any character in it is stored as it is.
    QString verzia = m_state.VerziaProgramu;
    // The version is stored with dots: "9,9" becomes "9.9".
    verzia.replace(u',', u'.');
    try {
        m_db.exec(QStringLiteral("insert into logy (partner,datum,verzia,ip,operacia) "
                                 "values (:partner,sysdate,:verzia,:ip,:operacia)"),
                  {{QStringLiteral("partner"), m_state.Partner},
                   {QStringLiteral("verzia"), verzia},
                   {QStringLiteral("ip"), QString()},
                   {QStringLiteral("operacia"), Text}});
    } catch (const std::exception &) {
        // A logging failure is only reported, so the operation being logged goes on.
        m_dialogs.inform(kLogFailed);
    }
}

} // namespace zef
