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

// The page's own fields completed as Oberon needs them: the person sees
// what was sent (a price of "0", the barcode between bars).
void completeOnPage(CardFields &f)
{
    f.cena = orZero(f.cena).replace(u'.', u',');
    f.nakup = orZero(f.nakup);
    f.jcKoeficient = orZero(f.jcKoeficient).replace(u',', u'.');
    f.hmotnost = orZero(f.hmotnost);
    if (f.nazov.isEmpty())
        f.nazov = QStringLiteral("Nezadany nazov karty pri zalozeni karty");
    // Once: the completed fields stay on the page after a refusal, and a
    // second press must not send the barcode between two pairs of bars.
    if (!f.ean.isEmpty() && !(f.ean.startsWith(u'|') && f.ean.endsWith(u'|')))
        f.ean = u'|' + f.ean + u'|';
}

// The new card from the completed fields.
NewOberonCard newCard(const CardFields &f)
{
    NewOberonCard card;
    card.nazov = f.nazov;
    card.nazov.replace(u'\'', u'*');
    card.nazov = card.nazov.left(50);
    card.DPH = f.dph;
    card.MJ = f.mj;
    card.EAN = f.ean;
    card.KatalogoveCislo = f.dodKod;
    card.MJ_Vaha = f.hmotnost;
    card.MJ_PorovnanieCeny = f.jcMj;
    card.MJ_Koeficient = f.jcKoeficient;
    card.Cena = f.cena;
    card.NakupnaCena = f.nakup;
    card.KodPolozky = f.kodPolozky;
    card.Mnozstvo_Alkoholu = QString();
    card.Objem_Netto = QString();
    card.Obal = QStringLiteral("0");
    return card;
}

} // namespace

OberonCardCreation::Outcome OberonCardCreation::ZalozitSkladovuKartuVOberone(CardFields &f)
{
    // The parameters are read at the press: an administrator may switch the
    // link while the page is open.
    if (m_services.GetINI(QStringLiteral("ExternalDB_Use")) != QLatin1String("1")) {
        m_services.dialogs.inform(QStringLiteral("Prepojenie na informačný systém predajne je vypnuté, "
                                                 "kartu v Oberone nie je možné založiť."));
        return Outcome::NotConnected;
    }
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

    completeOnPage(f);
    QString table;
    try {
        table = oberonTable(QStringLiteral("SkladoveKarty"), settings.INI_ExternalDB_Sklad);
    } catch (const Error &e) {
        m_services.dialogs.inform(e.message());
        return Outcome::Refused;
    }
    // A card Oberon already has is told first: its values are not this
    // card's concern, and the page is cleared as after any creation.
    if (!f.ean.isEmpty()) {
        ShopQuery found = shop.query(QStringLiteral("select nazov,pokladnakodpolozky from ") + table +
                                         QStringLiteral(" where ean like :ean"),
                                     {{QStringLiteral("ean"), u'%' + likeLiteral(f.ean) + u'%'}});
        if (found.next()) {
            m_services.dialogs.inform(
                QStringLiteral("Tovar s danym ean kodom uz mate v zozname skladovych kariet pod nazvom: ") +
                found.text(QStringLiteral("nazov")));
            return Outcome::Done;
        }
        found.finish();
    }
    if (!f.kodPolozky.isEmpty()) {
        ShopQuery found = shop.query(QStringLiteral("select nazov,pokladnakodpolozky from ") + table +
                                         QStringLiteral(" where PokladnaKodPolozky = :kod"),
                                     {{QStringLiteral("kod"), f.kodPolozky}});
        if (found.next()) {
            m_services.dialogs.inform(
                QStringLiteral(
                    "Tovar s danym kodom polozky uz mate v zozname skladovych kariet pod nazvom: ") +
                found.text(QStringLiteral("nazov")));
            return Outcome::Done;
        }
        found.finish();
    }

    const NewOberonCard card = newCard(f);
    try {
        checkNewOberonCard(m_services, card);
    } catch (const DbError &) {
        throw;
    } catch (const Error &e) {
        m_services.dialogs.inform(e.message());
        return Outcome::Refused;
    }
    // The insert names Katalog and NazovDodavatel, which older databases lack.
    ensureOberonCardColumns(m_services, settings);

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
    // Another workstation may be saving the same goods right now: the
    // look-ups are repeated under the counter's lock, inside the card's unit.
    QString existing;
    const int created = VlozenieNovejKartyDoOberonu(m_services, settings, card, [&](ShopConnection &c) {
        existing = existingCard(c);
        return !existing.isEmpty();
    });
    if (!existing.isEmpty())
        m_services.dialogs.inform(existing);
    else if (created != 0)
        m_services.dialogs.inform(
            QStringLiteral("Vami zadaná skladová karta sa vložila do systému AVU/Oberon."));
    return Outcome::Done;
}

} // namespace zef
