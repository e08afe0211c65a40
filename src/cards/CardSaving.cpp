/*
 * Checks and saves one card of the register for the current partner, and counts the partner's
 * cards. UlozKartu first rejects an incomplete card or one that looks like a double scan, with a
 * message and a matching Outcome. It then inserts the card inside one transaction, and if the
 * insert fails it deletes the partner's card with the same codes and inserts again. savedRate maps
 * a typed VAT rate to one the register accepts, and savedRateNote explains that change to the
 * user.
 */
#include "cards/CardSaving.h"

#include "cards/CardStatements.h"
#include "platform/sql/SqlTransaction.h"
#include "services/Helpers.h"
#include "services/Services.h"

namespace zef {

namespace {

const QString kScannedTwice = QStringLiteral("Zoskenovali ste zrejme 2x čiarový kód za sebou, uloženie ani "
                                             "aktualizácia už zadanej karty sa nerealizuje.");
const QString kNameIsNumber =
    QStringLiteral("Názov tovaru je zadaný vo forme čísla, zoskenovali ste zrejme 2x čiarový kód za sebou. "
                   "Prosím zoskenujte a zadajte údaje na kartách korektne.");
const QString kMissing = QStringLiteral(
    "Na uloženie karty do číselníka je potrebný aspoň názov tovaru, EAN kód alebo kód položky, "
    "sadzbu DPH, mernú jednotku a predajnú cenu. Prosím opravte údaje.");

QString pointsForCommas(QString text)
{
    // Decimal commas become points for the database, e.g. "12,50" becomes "12.50".
    return text.replace(u',', u'.');
}

// Oracle keeps an empty text as NULL: bound so, a card without a barcode
// neither matches nor collides with other cards without one, on either database.
QVariant orNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

QString CardSaving::savedRate(const QString &typed)
{
    // The register knows the rates the shop can sell at. A reduced rate
    // typed from an old price list must stay reduced: turning 10 into the
    // standard rate would tax a food item at 23.
    static const QStringList rates = {QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("19"),
                                      QStringLiteral("23")};
    // e.g. "19" is kept, "10" becomes "5", and any other text, such as "7" or "abc", becomes "23".
    if (rates.contains(typed))
        return typed;
    if (typed == QLatin1String("10"))
        return QStringLiteral("5");
    return QStringLiteral("23");
}

QString CardSaving::savedRateNote(const QString &typed)
{
    // No note for an empty rate or one saved as typed, so the page can show the text only when it
    // says something.
    if (typed.isEmpty())
        return QString();
    const QString saved = savedRate(typed);
    if (saved == typed)
        return QString();
    return QStringLiteral("Uloží sa sadzba DPH %1 % (namiesto zadanej %2).").arg(saved, typed);
}

int CardSaving::pocetKariet()
{
    // Text that is not a number counts as 0.
    return m_services.db
        .query(cardstatements::kCardCount, {{QStringLiteral("partner"), m_services.state.Partner}})
        .firstText()
        .toInt();
}

CardSaving::Outcome CardSaving::UlozKartu(const CardFields &f)
{
    const bool complete = !f.nazov.isEmpty() && !f.mj.isEmpty() && !f.dph.isEmpty() && !f.cena.isEmpty() &&
                          (!f.ean.isEmpty() || !f.kodPolozky.isEmpty());
    if (complete) {
        // A price equal to a code, or a price of 8 or more characters such as "12345678", is taken
        // as a barcode scanned into the wrong field.
        if (f.nazov == f.ean || f.nazov == f.kodPolozky || f.cena == f.ean || f.cena == f.kodPolozky ||
            f.cena.size() >= 8) {
            m_services.dialogs.inform(kScannedTwice);
            return Outcome::ScannedTwice;
        }
        if (SkontrolujCiJeCislo(f.nazov, m_services.regional)) {
            m_services.dialogs.inform(kNameIsNumber);
            return Outcome::ScannedTwice;
        }
    } else {
        m_services.dialogs.inform(kMissing);
        return Outcome::MissingFields;
    }

    QString nazov = f.nazov;
    // Apostrophes in the name are saved as spaces.
    nazov.replace(u'\'', u' ');
    const QVariantMap binds = {{QStringLiteral("partner"), m_services.state.Partner},
                               {QStringLiteral("nazov"), orNull(nazov)},
                               {QStringLiteral("ean"), orNull(f.ean)},
                               {QStringLiteral("kod"), orNull(f.kodPolozky)},
                               {QStringLiteral("mj"), orNull(f.mj)},
                               {QStringLiteral("dph"), savedRate(f.dph)},
                               {QStringLiteral("cena"), orNull(pointsForCommas(f.cena))},
                               {QStringLiteral("jcmj"), orNull(f.jcMj)},
                               {QStringLiteral("jck"), orNull(pointsForCommas(f.jcKoeficient))},
                               {QStringLiteral("dod"), orNull(f.dodKod)},
                               {QStringLiteral("hm"), orNull(f.hmotnost)},
                               {QStringLiteral("mn"), orNull(pointsForCommas(f.mnozstvo))},
                               {QStringLiteral("nakup"), orNull(pointsForCommas(f.nakup))}};
    {
        // The inner transaction holds only the first insert, so its failure leaves the outer unit
        // open for the delete and the second insert.
        SqlTransaction unit(m_services.db);
        try {
            SqlTransaction attempt(m_services.db);
            m_services.db.exec(cardstatements::kInsertCard, binds);
            attempt.commit();
        } catch (const DbError &) {
            // The partner has a card with this barcode or item code already:
            // it is replaced, within the same unit.
            m_services.db.exec(cardstatements::kDeleteCardByCodes,
                               {{QStringLiteral("partner"), m_services.state.Partner},
                                {QStringLiteral("ean"), orNull(f.ean)},
                                {QStringLiteral("kod"), orNull(f.kodPolozky)}});
            // If this second insert fails too, the error leaves the method before unit.commit().
            m_services.db.exec(cardstatements::kInsertCard, binds);
        }
        unit.commit();
    }
    return Outcome::Saved;
}

} // namespace zef
