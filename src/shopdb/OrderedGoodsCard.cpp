/*
 * Turns a row of ordered goods into the fields of a new Oberon card. Numbers arrive as QVariants,
 * either as decimal strings with a point or as other types. The helpers turn them into regional
 * text for the card, into point text for exact price arithmetic, or into doubles.
 * newCardForOrderedGoods picks the sale price by setting and goods type, and the purchase price
 * and VAT rate by the shop's VAT status. It passes a line explaining each choice to log.
 */
#include "shopdb/OrderedGoodsCard.h"

#include "platform/Error.h"
#include "platform/RegionalFormat.h"
#include "shopdb/CardCreationSettings.h"
#include "shopdb/SalePrice.h"

#include <cmath>

namespace zef {

namespace {

// A number from the central database in the regional format ("" for NULL).
QString regionalText(const QVariant &value, const RegionalFormat &regional)
{
    // A string is written with a point, so only that point is swapped for the regional separator,
    // keeping the digits as read.
    if (value.typeId() == QMetaType::QString)
        return value.toString().replace(u'.', regional.decimalSeparator());
    return regional.fieldText(value);
}

// The same number with a decimal point, as exact decimals read it; NULL is 0.
QString pointText(const QVariant &value, const RegionalFormat &regional)
{
    if (value.isNull() || !value.isValid())
        return QStringLiteral("0");
    // A string "12.50" comes back unchanged; other types pass through fieldText first, and their
    // regional separator turns into a point.
    return regionalText(value, regional).replace(regional.decimalSeparator(), u'.');
}

double numberOf(const QVariant &value, const RegionalFormat &regional)
{
    double number = 0;
    if (value.isNull() || !value.isValid())
        return 0;
    if (value.typeId() == QMetaType::QString) {
        // Text the regional parser cannot read counts as 0, like a NULL.
        if (!regional.toDouble(regionalText(value, regional), &number))
            return 0;
        return number;
    }
    return value.toDouble();
}

QString toRegional(QString pointDecimal, const RegionalFormat &regional)
{
    return pointDecimal.replace(u'.', regional.decimalSeparator());
}

// To whole cents, a half to the even cent, from exact decimals.
QString exactCents(const QString &pointDecimal, qint64 marginPercent, qint64 vatPercent)
{
    const std::optional<QString> price = exactSalePrice(pointDecimal, marginPercent, vatPercent);
    // exactSalePrice gives nothing for a price it cannot read, so card creation stops with an
    // Error naming the price.
    if (!price)
        throw Error(QStringLiteral("Cenu novej karty nie je možné vypočítať z nákupnej ceny: ") +
                    pointDecimal);
    return *price;
}

} // namespace

bool hasFixedPrice(const QVariant &moc, const RegionalFormat &regional)
{
    if (moc.isNull() || !moc.isValid())
        return false;
    double number = 0;
    // A string is parsed in the regional format; any other type is taken as a double and counts as
    // read.
    const bool read = moc.typeId() == QMetaType::QString
                          ? regional.toDouble(regionalText(moc, regional), &number)
                          : (number = moc.toDouble(), true);
    // NaN, infinity, 0 and negative prices all fail.
    return read && std::isfinite(number) && number > 0;
}

std::optional<qint64> wholeVatRate(const QVariant &dph)
{
    if (dph.isNull() || !dph.isValid())
        return std::nullopt;
    bool ok = false;
    // A comma decimal is accepted: "20,0" gives 20, while "20.5" gives nothing because it is not
    // whole.
    const double value = dph.toString().replace(u',', u'.').toDouble(&ok);
    // The bound of 1000 is the same VAT limit that exactSalePrice accepts.
    if (!ok || value != std::floor(value) || std::abs(value) > 1000)
        return std::nullopt;
    return qint64(value);
}

NewOberonCard newCardForOrderedGoods(const OrderedGoodsRow &row, qint64 vatRate, qint64 marginPercent,
                                     const CardCreationSettings &settings, const RegionalFormat &regional,
                                     const std::function<void(const QString &)> &log)
{
    NewOberonCard card;
    const QString cenaText = row.cena.isNull() ? QStringLiteral("0") : regionalText(row.cena, regional);
    const QString cenaPoint = pointText(row.cena, regional);

    // Grams to the comparison unit (500 g gives 0.5).
    const double grams = std::round(numberOf(row.hmotnost_netto, regional));
    // Grams are rounded first: 499.6 becomes 500 and the coefficient 0.5. Any comma in the
    // formatted number becomes a point.
    card.MJ_Koeficient = regional.formatNumber(grams / 1000.0).replace(u',', u'.');

    QString salePrice;
    // A setting of "0" writes a zero sale price, whatever the purchase price or goods type.
    if (settings.INI_ExternalDB_GetCenaMO == QLatin1String("0")) {
        salePrice = QStringLiteral("0.00");
        log(QStringLiteral("Nastavujem predajnú cenu: 0.00"));
    } else if (row.TypTovaru == QLatin1String("Tabak")) {
        // Tobacco sells at its fixed retail price, never with the shop's margin.
        salePrice = regional.formatNumber(numberOf(row.MOC, regional));
        log(QStringLiteral("Nastavujem pevnú predajnú cenu (TABAK): ") + salePrice +
            QStringLiteral(" (MOC: ") + regionalText(row.MOC, regional) + u')');
    } else {
        // Example: purchase "10" at margin 20 and VAT 20 gives "14.4", then the regional
        // separator.
        salePrice = toRegional(exactCents(cenaPoint, marginPercent, vatRate), regional);
        log(QStringLiteral("Nastavujem predajnú cenu: ") + salePrice + QStringLiteral(" (Nákup: ") +
            cenaText + QStringLiteral(", marža: ") + settings.INI_ExternalDB_GetCenaMO + u')');
    }

    QString purchasePrice = cenaText;
    if (settings.INI_NeplatcaDPH == QLatin1String("1")) {
        // A shop that pays no VAT cannot claim it back: its cost includes it.
        purchasePrice = toRegional(exactCents(cenaPoint, 0, vatRate), regional);
        log(QStringLiteral("Neplatca DPH, nastavujem nakupnu cenu na novej karte zvysenu o DPH."));
    }
    // The zero and tobacco prices come from a literal or formatNumber with a point; this puts the
    // regional separator in every branch.
    salePrice.replace(u'.', regional.decimalSeparator());

    card.DPH = QString::number(vatRate);
    // The VAT status overrides the rate: "1" writes 0 %, "2" writes 5 %, and anything else keeps
    // vatRate.
    if (settings.INI_NeplatcaDPH == QLatin1String("1")) {
        card.DPH = QStringLiteral("0");
        log(QStringLiteral("Neplatca DPH, nastavujem sadzbu DPH na novej karte na 0 %"));
    } else if (settings.INI_NeplatcaDPH == QLatin1String("2")) {
        card.DPH = QStringLiteral("5");
        log(QStringLiteral("Platca DPH so zvyhodnenim (telesne postihnuti), nastavujem sadzbu DPH na novej "
                           "karte na 5 %"));
    }

    // Apostrophes become '*' before the name is cut to 50 characters.
    card.nazov = QString(row.nazov).replace(u'\'', u'*').left(50);
    card.MJ = row.pj;
    card.EAN = row.KSEany;
    card.KatalogoveCislo = row.int_kod;
    // A card needs a weight; goods the wholesaler gave none weigh 0 g.
    card.MJ_Vaha =
        row.hmotnost_netto.isNull() ? QStringLiteral("0") : regionalText(row.hmotnost_netto, regional);
    card.MJ_PorovnanieCeny = row.JC_Jednotka;
    card.Cena = salePrice;
    card.NakupnaCena = purchasePrice;
    card.KodPolozky = QString();
    card.Mnozstvo_Alkoholu = regionalText(row.mnozstvo_alkoholu, regional);
    card.Objem_Netto = regionalText(row.objem_netto, regional);
    card.Obal = row.obal;
    return card;
}

} // namespace zef
