/*
 * Turns a typed or scanned code into the card to show on the register page, trying sources in a
 * fixed order: the partner's own card, the wholesaler's goods master, other partners' cards, and
 * finally a blank new card. Rows from the register pass through registerRow, which turns stored
 * point decimals into the regional form. Each path fills the same Result: whether a card is shown,
 * its twelve fields, a source label and which field takes the focus.
 */
#include "cards/CardLookup.h"

#include "cards/CardStatements.h"
#include "platform/sql/SqlRows.h"
#include "services/Services.h"

#include <QRegularExpression>

namespace zef {

namespace {

const QString kItemCodeNew = QStringLiteral(
    "Zadali ste kód tovaru, ktorý nie je EAN kód. Pod daným kódom si viete zaevidovať kartu na "
    "manuálny predaj. Zadajte údaje o tovare...");
const QString kNotFound = QStringLiteral("EAN kód nebol v databáze KELTO ani žiadnych AVU partnerov nájdený. "
                                         "Prosím zadajte informácie o tovare...");

// Saving writes the price, the coefficient, the quantity and the purchase
// price with a point; a card read back shows them in the regional form, as
// the other numbers of the page are shown.
QString regionalDecimal(const QString &stored, const RegionalFormat &regional)
{
    // Only plain point decimals are changed: "12.50" becomes "12,50" with a comma separator, while
    // "-5", "12" or "1e3" come back unchanged.
    static const QRegularExpression pointNumber(QStringLiteral("^-?[0-9]*\\.[0-9]+$"));
    if (!pointNumber.match(stored).hasMatch())
        return stored;
    QString shown = stored;
    shown.replace(u'.', regional.decimalSeparator());
    return shown;
}

CardFields registerRow(const SqlRows &rows, const RegionalFormat &regional)
{
    auto text = [&](const char *column) {
        // Always row 0: callers pass rows whose first row is the wanted card.
        return regional.fieldText(rows.value(0, QString::fromLatin1(column)));
    };
    auto number = [&](const char *column) { return regionalDecimal(text(column), regional); };
    CardFields f;
    f.nazov = text("Nazov");
    f.ean = text("Ean");
    f.kodPolozky = text("Kod_Polozky");
    f.mj = text("MJ");
    f.dph = text("DPH");
    f.cena = number("Cena");
    f.jcMj = text("JC_MJ");
    f.jcKoeficient = number("JC_Koeficient");
    f.dodKod = text("Dod_Kod");
    f.hmotnost = text("Hmotnost");
    f.mnozstvo = number("Mnozstvo");
    f.nakup = number("Nakup");
    return f;
}

// Only codes, unit and rate are set; name and price stay empty so the user fills them in.
CardFields newCard(const QString &ean, const QString &kod, const QString &dph)
{
    CardFields f;
    f.ean = ean;
    f.kodPolozky = kod;
    f.mj = QStringLiteral("ks");
    f.dph = dph;
    return f;
}

} // namespace

bool CardLookup::fromWholesaler(const QString &code, Result &result)
{
    const QVariantMap binds = {{QStringLiteral("kod"), code}};
    SqlRows rows;
    try {
        rows = m_services.db.query(cardstatements::kWholesalerCard, binds);
    } catch (const DbError &) {
        // A card whose url holds no number after "/": the same card without
        // its unit price.
        rows = m_services.db.query(cardstatements::kWholesalerCardWithoutUnitPrice, binds);
    }
    // Zero or several matches count as not found, and the caller goes on to the next source.
    if (rows.count() != 1)
        return false;
    auto text = [&](const char *column) {
        return m_services.regional.fieldText(rows.value(0, QString::fromLatin1(column)));
    };
    CardFields &f = result.fields;
    f.nazov = text("nazov");
    f.ean = text("ean");
    // A wholesaler card uses its barcode as the item code too; price, quantity and purchase stay
    // empty, so focus goes to the price.
    f.kodPolozky = f.ean;
    f.mj = text("MJ");
    f.dph = text("dph");
    f.jcMj = text("jc_mj");
    f.jcKoeficient = text("jc_koeficient");
    f.dodKod = text("int_kod");
    f.hmotnost = text("hmotnost");
    result.source = QStringLiteral("Číselník kariet KELTO s.r.o.");
    result.focus = Focus::Price;
    return true;
}

CardLookup::Result CardLookup::EB_EanLookup(const QString &code, const QString &partnerLabel, bool inventura)
{
    Result result;
    const QString partner = m_services.state.Partner;
    // An empty code returns the default Result, with najdene false and no message.
    if (code.isEmpty())
        return result;
    // Barcodes and till item codes are digits; the page's box lets nothing
    // else in, and the lookup does not rely on it.
    for (const QChar c : code) {
        if (c < u'0' || c > u'9') {
            m_services.dialogs.inform(QStringLiteral("Kód tovaru môže obsahovať iba číslice: ") + code);
            return result;
        }
    }
    // Short codes always end with a card shown: the partner's own card, or a new one with rate 20
    // and an empty barcode.
    if (code.size() < 8) {
        const SqlRows rows =
            m_services.db.query(cardstatements::kOwnCardByItemCode,
                                {{QStringLiteral("partner"), partner}, {QStringLiteral("kod"), code}});
        if (rows.count() == 1) {
            result.fields = registerRow(rows, m_services.regional);
            result.source = QStringLiteral("Evidovaná karta partnera: ") + partnerLabel;
        } else {
            m_services.dialogs.inform(kItemCodeNew);
            result.fields = newCard({}, code, QStringLiteral("20"));
            result.source = QStringLiteral("Nová karta partnera: ") + partnerLabel;
        }
        result.najdene = true;
        result.focus = Focus::Name;
    } else if (code.size() == 8 || code.size() == 13) {
        const SqlRows own =
            m_services.db.query(cardstatements::kOwnCardByBarcode,
                                {{QStringLiteral("partner"), partner}, {QStringLiteral("kod"), code}});
        if (own.count() == 1) {
            result.najdene = true;
            result.fields = registerRow(own, m_services.regional);
            result.source = partnerLabel;
            result.focus = Focus::Name;
        }
        if (!result.najdene)
            result.najdene = fromWholesaler(code, result);
        if (!result.najdene) {
            const SqlRows others =
                m_services.db.query(cardstatements::kOtherPartnersCard, {{QStringLiteral("kod"), code}});
            // Unlike the other sources, any number of matches is accepted, and the first row is
            // taken.
            if (!others.isEmpty()) {
                result.najdene = true;
                result.fields = registerRow(others, m_services.regional);
                result.source = QStringLiteral("Číselník kariet AVU partnera ") +
                                others.text(0, QStringLiteral("partner"));
                result.focus = Focus::Price;
            }
        }
        if (!result.najdene) {
            m_services.dialogs.inform(kNotFound);
            result.najdene = true;
            result.fields = newCard(code, code, QStringLiteral("23"));
            result.source = QStringLiteral("Nová karta partnera: ") + partnerLabel;
            result.focus = Focus::Name;
        }
    }
    // In stock-taking the quantity field takes the focus, whichever source the card came from.
    if (result.najdene && inventura)
        result.focus = Focus::Quantity;
    return result;
}

} // namespace zef
