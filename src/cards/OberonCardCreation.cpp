#include "cards/OberonCardCreation.h"

#include "platform/sql/DbError.h"
#include "services/Services.h"
#include "shopdb/CardCreationSettings.h"
#include "shopdb/OberonCardColumns.h"
#include "shopdb/OberonCardInsert.h"
#include "shopdb/OberonTables.h"
#include "shopdb/ShopDb.h"

namespace zef {

namespace {

QString orZero(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("0") : text;
}

// The page's fields completed as Oberon needs them.
NewOberonCard completed(const CardFields &f)
{
    NewOberonCard card;
    card.nazov = f.nazov.isEmpty() ? QStringLiteral("Nezadany nazov karty pri zalozeni karty") : f.nazov;
    card.nazov.replace(u'\'', u'*');
    card.nazov = card.nazov.left(50);
    card.DPH = f.dph;
    card.MJ = f.mj;
    card.EAN = f.ean.isEmpty() ? QString() : u'|' + f.ean + u'|';
    card.KatalogoveCislo = f.dodKod;
    card.MJ_Vaha = orZero(f.hmotnost);
    card.MJ_PorovnanieCeny = f.jcMj;
    card.MJ_Koeficient = orZero(f.jcKoeficient).replace(u',', u'.');
    card.Cena = orZero(f.cena).replace(u'.', u',');
    card.NakupnaCena = orZero(f.nakup);
    card.KodPolozky = f.kodPolozky;
    card.Mnozstvo_Alkoholu = QString();
    card.Objem_Netto = QString();
    card.Obal = QStringLiteral("0");
    return card;
}

} // namespace

OberonCardCreation::Outcome OberonCardCreation::ZalozitSkladovuKartuVOberone(const CardFields &f)
{
    m_services.GetINI(QStringLiteral("ExternalDB_Sklad"));
    m_services.shopDb.ConnectToExternalDB();
    ShopConnection &shop = m_services.shopDb.DB_Connect_External;
    if (!shop.isOpen())
        return Outcome::NotConnected;
    if (m_services.GetINI(QStringLiteral("ExternalDB_Typ")) != QLatin1String("MYSQL"))
        return Outcome::Done;

    const CardCreationSettings settings = loadCardCreationSettings(m_services);
    m_services.LogovanieSubor(QStringLiteral("Start: Zakladam kartu z ZEF Ciselnika"));
    m_services.LogovanieSubor(QStringLiteral("Vloženie karty, názov tovaru: ") + f.nazov +
                              QStringLiteral(" (KS Ean: ") + f.ean + u')');

    const NewOberonCard card = completed(f);
    try {
        oberonTable(QStringLiteral("SkladoveKarty"), settings.INI_ExternalDB_Sklad);
        checkNewOberonCard(m_services, card);
    } catch (const DbError &) {
        throw;
    } catch (const Error &e) {
        m_services.dialogs.inform(e.message());
        return Outcome::Refused;
    }
    // The insert names Katalog and NazovDodavatel, which older databases lack.
    ensureOberonCardColumns(m_services, settings);

    const QString table = oberonTable(QStringLiteral("SkladoveKarty"), settings.INI_ExternalDB_Sklad);
    // The message about a card that is there already; empty when there is none.
    const auto existingCard = [&](ShopConnection &connection) {
        QString message;
        if (!card.EAN.isEmpty()) {
            ShopQuery found =
                connection.query(QStringLiteral("select nazov,pokladnakodpolozky from ") + table +
                                     QStringLiteral(" where ean like :ean"),
                                 {{QStringLiteral("ean"), u'%' + likeLiteral(card.EAN) + u'%'}});
            if (found.next())
                message = QStringLiteral(
                              "Tovar s danym ean kodom uz mate v zozname skladovych kariet pod nazvom: ") +
                          found.text(QStringLiteral("nazov"));
            found.finish();
        }
        if (message.isEmpty() && !f.kodPolozky.isEmpty()) {
            ShopQuery found = connection.query(QStringLiteral("select nazov,pokladnakodpolozky from ") +
                                                   table + QStringLiteral(" where PokladnaKodPolozky = :kod"),
                                               {{QStringLiteral("kod"), f.kodPolozky}});
            if (found.next())
                message =
                    QStringLiteral(
                        "Tovar s danym kodom polozky uz mate v zozname skladovych kariet pod nazvom: ") +
                    found.text(QStringLiteral("nazov"));
            found.finish();
        }
        return message;
    };
    QString existing = existingCard(shop);
    if (existing.isEmpty()) {
        // Another workstation may be saving the same goods right now: the
        // look-up is repeated under the counter's lock, inside the card's unit.
        const int created = VlozenieNovejKartyDoOberonu(m_services, settings, card, [&](ShopConnection &c) {
            existing = existingCard(c);
            return !existing.isEmpty();
        });
        if (created != 0)
            m_services.dialogs.inform(
                QStringLiteral("Vami zadaná skladová karta sa vložila do systému AVU/Oberon."));
    }
    if (!existing.isEmpty())
        m_services.dialogs.inform(existing);
    return Outcome::Done;
}

} // namespace zef
