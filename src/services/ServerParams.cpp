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

template <typename Read> auto ServerParams::withRetry(Read read) -> decltype(read())
{
    // When the database fails, the run moves to the alternate alias and the
    // statement is tried once more; then the person is told and nothing is read.
    try {
        return read();
    } catch (const Error &) {
        try {
            m_db.switchToAlternateAlias();
            return read();
        } catch (const Error &e) {
            if (m_failuresThrow)
                throw Error(QStringLiteral("Parametre zo servera sa nepodarilo načítať: ") + e.message());
            m_dialogs.inform(kParamsFailed);
            return {};
        }
    }
}

QHash<QString, QString> ServerParams::GetINIs(const QStringList &names)
{
    QHash<QString, QString> read = withRetry([&] {
        QVariantMap binds{{QStringLiteral("partner"), m_state.Partner}};
        for (int i = 0; i < names.size(); ++i) {
            binds.insert(QStringLiteral("n%1").arg(i), names.at(i));
            binds.insert(QStringLiteral("d%1").arg(i), names.at(i));
        }
        const SqlRows rows = m_db.query(servicestatements::parametersOf(int(names.size())), binds);
        // The first row of each kind per name, as the single reads take it.
        QHash<QString, QString> own, defaults;
        for (int r = 0; r < rows.count(); ++r) {
            const QString name = rows.text(r, 1);
            QHash<QString, QString> &kind = rows.value(r, 0).toInt() == 1 ? own : defaults;
            if (!kind.contains(name))
                kind.insert(name, rows.text(r, 2));
        }
        QHash<QString, QString> values;
        for (const QString &name : names) {
            const QString key = name.toUpper();
            const QString value = own.value(key);
            values.insert(name, value.isEmpty() ? defaults.value(key) : value);
        }
        return values;
    });
    // After a failure (already told) every name reads as "".
    for (const QString &name : names)
        if (!read.contains(name))
            read.insert(name, QString());
    return read;
}

QString ServerParams::GetINI(const QString &NazovINI)
{
    // The partner's own value, else the service-wide default: the first row
    // of each, read in one round trip. When the database fails, the run moves
    // to the alternate alias and the statement is tried once more.
    auto run = [&]() {
        const SqlRows rows =
            m_db.query(servicestatements::kParameter, {{QStringLiteral("nazov"), NazovINI},
                                                       {QStringLiteral("nazov2"), NazovINI},
                                                       {QStringLiteral("partner"), m_state.Partner}});
        QString partnerValue, defaultValue;
        bool partnerSeen = false, defaultSeen = false;
        for (int r = 0; r < rows.count(); ++r) {
            const bool own = rows.value(r, 0).toInt() == 1;
            if (own && !partnerSeen) {
                partnerValue = rows.text(r, 1);
                partnerSeen = true;
            } else if (!own && !defaultSeen) {
                defaultValue = rows.text(r, 1);
                defaultSeen = true;
            }
        }
        return partnerValue.isEmpty() ? defaultValue : partnerValue;
    };
    return withRetry(run);
}

} // namespace zef
