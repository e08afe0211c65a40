/*
 * Identifies the partner. identifyFirstRun asks for the identifier, checks its length and form,
 * and hands it to the run state's splitIdentifier. It accepts it only when kPartnerByLogin, bound
 * to the resulting Partner and Heslo, returns exactly one row. confirmPartner repeats that query
 * for an already identified partner. Both failures go through rejectIdentifier, which resets
 * Partner and Heslo to "0" and removes the stored identifier.
 */
#include "app/PartnerLogin.h"

#include "services/ServiceStatements.h"
#include "services/Services.h"
#include "services/SettingsLoader.h"

namespace zef {

namespace {

const QString kIdentifierInvalid =
    QStringLiteral("Váš ZEF identifikátor je neplatný. Kontaktujte prosím support.");
constexpr int kIdentifierLength = 10;

} // namespace

QString PartnerRow::nazovLine() const
{
    // Example: ext_cislo "12", nazov "Shop", ulica "Main 1" give "(12) Shop, Main 1".
    return u'(' + ext_cislo + QStringLiteral(") ") + nazov + QStringLiteral(", ") + ulica;
}

PartnerLogin::PartnerLogin(Services &services) : m_services(services)
{
}

bool PartnerLogin::identifyFirstRun()
{
    // Cancelling gives an empty answer too, so the question comes back until
    // something is typed.
    // Headless, nobody can type it: the question ends after the first asking.
    QString answer;
    do {
        answer =
            m_services.dialogs.inputBox(QStringLiteral("Prvé spustenie programu"),
                                        QStringLiteral("Zadajte prosím Váš ZEF identifikátor:"), QString());
    } while (answer.isEmpty() && m_services.dialogs.attended());
    if (answer.isEmpty()) {
        m_services.LogovanieSubor(kNoIdentifierLogLine);
        return false;
    }

    // A wrong length is only reported: the run state has not been split yet and the stored
    // identifier is kept.
    if (answer.size() != kIdentifierLength) {
        m_services.dialogs.inform(QStringLiteral("Identifikátor bol zadaný nesprávne !"));
        return false;
    }

    if (!RunState::isWellFormedIdentifier(answer)) {
        rejectIdentifier();
        return false;
    }
    m_services.state.splitIdentifier(answer);
    // No row means the database rejects the pair; two or more rows are rejected as well.
    if (partnerRows().size() != 1) {
        rejectIdentifier();
        return false;
    }
    // Saved only after the database accepted it, so a rejected identifier is never written.
    m_services.settings.saveIdentifikator(answer);
    m_services.dialogs.inform(
        QStringLiteral("Váš identifikátor bol spracovaný, môžete pokračovať v objednávke."));
    NacitajCenyOnlineAMiestoDodania(m_services);
    return true;
}

std::optional<PartnerRow> PartnerLogin::confirmPartner()
{
    const QList<PartnerRow> rows = partnerRows();
    if (rows.isEmpty()) {
        rejectIdentifier();
        return std::nullopt;
    }
    // Several rows are not rejected here; the first one is taken.
    return rows.first();
}

QList<PartnerRow> PartnerLogin::partnerRows()
{
    const SqlRows rows = m_services.db.query(servicestatements::kPartnerByLogin,
                                             {{QStringLiteral("id"), m_services.state.Partner},
                                              {QStringLiteral("heslo"), m_services.state.Heslo}});
    QList<PartnerRow> partners;
    // Columns are read by name, so the order of the statement's select list does not matter.
    for (int r = 0; r < rows.count(); ++r)
        partners.append({rows.text(r, QStringLiteral("id")), rows.text(r, QStringLiteral("ext_id")),
                         rows.text(r, QStringLiteral("nazov")), rows.text(r, QStringLiteral("ulica")),
                         rows.text(r, QStringLiteral("ext_cislo"))});
    return partners;
}

void PartnerLogin::rejectIdentifier()
{
    m_services.dialogs.inform(kIdentifierInvalid);
    // Back to "0", the same not-identified values that Startup::resetRunState sets.
    m_services.state.Partner = QStringLiteral("0");
    m_services.state.Heslo = QStringLiteral("0");
    // Only the identifier goes: the same file holds the central database's
    // account and the workstation's settings, which a mistyped identifier
    // must not cost the shop.
    m_services.settings.forgetIdentifikator();
}

} // namespace zef
