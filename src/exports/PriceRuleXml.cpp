/*
 * Builds the lines of a price-rule import file as XML text: head() gives the header and the rule
 * taken from the first data row, item() gives one item block per row, and tail() gives the closing
 * lines. head() ends by opening the item list and tail() closes it and the document, so item
 * blocks belong between them. The job type chooses a PriceRuleKind, whose priority, notice and
 * loyalty flag fill the rule. Row values go through text() or dateText(), which give empty text
 * for a missing column, and through escaped() before entering an element. A row whose price or VAT
 * rate cannot be read throws PriceRuleRowError, which names the row counting from 1.
 */
#include "exports/PriceRuleXml.h"

#include "exports/ExportFieldText.h"

#include <QLocale>

namespace zef::exports {

namespace {

// The notice goes into a CDATA section unescaped. Types "5" and "6" share the second text.
const QString kFlyerNotice = QStringLiteral("Sorba Letak, export z aplikacie ZEF Objednavanie, ZEF s.r.o.");
const QString kExtraNotice =
    QStringLiteral("Sorba Letak EXTRA, export z aplikacie ZEF Objednavanie, ZEF s.r.o.");

// Indents by count tab characters: tabs(2, "<X>") is two tabs, then "<X>".
QString tabs(int count, const QString &text)
{
    return QString(count, u'\t') + text;
}

} // namespace

std::optional<PriceRuleKind> priceRuleKind(const QString &typ)
{
    // Type "2" gets priority 50, which lies inside the priority<=50 rules that the cloud price
    // statements clean up and reprice. Types "5" and "6" get 55 and 60, which lie outside them.
    if (typ == QLatin1String("2"))
        return PriceRuleKind{50, kFlyerNotice, false};
    if (typ == QLatin1String("5"))
        return PriceRuleKind{55, kExtraNotice, false};
    // Only type "6" sets LoyaltySystemApplyTo to 1.
    if (typ == QLatin1String("6"))
        return PriceRuleKind{60, kExtraNotice, true};
    return std::nullopt;
}

QString PriceRuleXml::escaped(QString text)
{
    // '&' must go first: if it were done after '<', the '&' of "&lt;" would become "&amp;lt;".
    text.replace(u'&', QStringLiteral("&amp;"));
    text.replace(u'<', QStringLiteral("&lt;"));
    text.replace(u'>', QStringLiteral("&gt;"));
    return text;
}

QString PriceRuleXml::text(const QVariantList &row, int column) const
{
    // A short row gives empty text rather than an out-of-range read.
    return column < row.size() ? exportFieldText(row.at(column), m_regional) : QString();
}

QString PriceRuleXml::dateText(const QVariantList &row, int column) const
{
    if (column >= row.size())
        return {};
    const QVariant &value = row.at(column);
    // Oberon reads day.month.year; a date value is written so, whatever
    // time it carries. A text the query built goes as it is.
    if (value.typeId() == QMetaType::QDateTime && !value.isNull())
        return value.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    // A plain date is written in the same form. Any other value, including a null date or
    // datetime, goes through text().
    if (value.typeId() == QMetaType::QDate && !value.isNull())
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return text(row, column);
}

QStringList PriceRuleXml::head(const QDateTime &documentTime, const QDate &evidenceDate,
                               const QString &programVersion, const QVariantList *firstRow) const
{
    // Without a first row, columns 4, 5 and 6 are read from an empty list, so Name, DateBegin and
    // DateEnd are written empty.
    const QVariantList none;
    const QVariantList &first = firstRow ? *firstRow : none;
    return {
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"),
        QStringLiteral("<OBERON>"),
        tabs(1, QStringLiteral("<Header>")),
        tabs(2, QStringLiteral("<DocumentType>220</DocumentType>")),
        tabs(2, QStringLiteral("<DocumentTypeText>Export/import záznamov z evidencie Pravidlá rozšírenej "
                               "cenotvorby</DocumentTypeText>")),
        tabs(2, QStringLiteral("<DocumentDateTime>") +
                    documentTime.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) +
                    QStringLiteral("</DocumentDateTime>")),
        tabs(2, QStringLiteral("<CompanyName>ZEF s.r.o.</CompanyName>")),
        tabs(2, QStringLiteral("<User>Admin</User>")),
        tabs(2, QStringLiteral("<OBERONVersion>ZEF s.r.o.</OBERONVersion>")),
        tabs(2, QStringLiteral("<OBERONVersionDB>") + escaped(programVersion) +
                    QStringLiteral("</OBERONVersionDB>")),
        tabs(2, QStringLiteral("<Description/>")),
        tabs(1, QStringLiteral("</Header>")),
        tabs(1, QStringLiteral("<Data>")),
        tabs(2, QStringLiteral("<!--Pravidlá rozšírenej cenotvorby-->")),
        tabs(2, QStringLiteral("<ExtendedSalePricing>")),
        tabs(3, QStringLiteral("<Record IDNum=\"30\">")),
        tabs(4, QStringLiteral("<Disabled>0</Disabled>")),
        tabs(4, QStringLiteral("<DateEvidence>") + evidenceDate.toString(QStringLiteral("dd.MM.yyyy")) +
                    QStringLiteral("</DateEvidence>")),
        tabs(4, QStringLiteral("<Name>") + escaped(text(first, 4)) + QStringLiteral("</Name>")),
        tabs(4, QStringLiteral("<Type Value=\"60\">PromoFlyer</Type>")),
        tabs(4, QStringLiteral("<DateBegin>") + escaped(dateText(first, 5)) + QStringLiteral("</DateBegin>")),
        tabs(4, QStringLiteral("<DateEnd>") + escaped(dateText(first, 6)) + QStringLiteral("</DateEnd>")),
        tabs(4, QStringLiteral("<TimeIntervalBegin/>")),
        tabs(4, QStringLiteral("<TimeIntervalEnd/>")),
        tabs(4, QStringLiteral("<Priority>%1</Priority>").arg(m_kind.priority)),
        tabs(4, QStringLiteral("<Notice>")),
        tabs(5, QStringLiteral("<![CDATA[") + m_kind.notice + QStringLiteral("]]>")),
        tabs(4, QStringLiteral("</Notice>")),
        tabs(4, QStringLiteral("<SalePrice_PriceLevel>1</SalePrice_PriceLevel>")),
        tabs(4, QStringLiteral("<SalePrice_DiscoutPercento>0</SalePrice_DiscoutPercento>")),
        tabs(4, QStringLiteral("<CalendarData/>")),
        tabs(4, QStringLiteral("<StockCardsDocumentItemShowDiscount>1</StockCardsDocumentItemShowDiscount>")),
        tabs(4, QStringLiteral("<StockCardsDocumentItemShowDiscountFromPriceLevel>0</"
                               "StockCardsDocumentItemShowDiscountFromPriceLevel>")),
        tabs(4,
             QStringLiteral(
                 "<StockCardsDocumentItemIgnoreOtherDiscount>1</StockCardsDocumentItemIgnoreOtherDiscount>")),
        tabs(4, QStringLiteral("<StockCardsDocumentItemMark>1</StockCardsDocumentItemMark>")),
        tabs(4, QStringLiteral("<StockCardsSynchroField Value=\"2\">Barcode</StockCardsSynchroField>")),
        tabs(4, QStringLiteral("<eShopApplyTo>0</eShopApplyTo>")),
        tabs(4, QStringLiteral("<LoyaltySystemApplyTo>%1</LoyaltySystemApplyTo>")
                    .arg(m_kind.loyaltySystem ? 1 : 0)),
        tabs(4, QStringLiteral("<StockName>*** Všetky sklady ***</StockName>")),
        tabs(4, QStringLiteral("<StockCardsApplyTo Value=\"2\">SelectedStockCard</StockCardsApplyTo>")),
        tabs(4, QStringLiteral("<StockCardItems>")),
    };
}

QString PriceRuleXml::priceWithoutVat(const QString &price, const QString &rate, qint64 row) const
{
    QString number = price.trimmed();
    // The regional decimal separator becomes a point and the text is read in the C locale, so
    // "12,30" under a comma locale and "12.30" both give 12.3.
    number.replace(m_regional.decimalSeparator(), u'.');
    bool priceOk = false;
    const double value = QLocale::c().toDouble(number, &priceOk);
    if (!priceOk)
        throw PriceRuleRowError{
            QStringLiteral("Riadok %1: cena \"%2\" nie je číslo; súbor sa nevytvoril.").arg(row).arg(price)};
    qint64 percent = 0;
    // A rate that toInt rejects throws; "20" gives the divisor 20 / 100 + 1 = 1.2.
    if (!m_regional.toInt(rate, &percent))
        throw PriceRuleRowError{
            QStringLiteral("Riadok %1: sadzba DPH \"%2\" nie je celé číslo; súbor sa nevytvoril.")
                .arg(row)
                .arg(rate)};
    // With price "12,30" and rate "20", 12.3 / 1.2 is printed to 15 significant digits and trimmed
    // below, giving "10.25".
    const double withoutVat = value / (double(percent) / 100.0 + 1.0);
    QString text = QString::number(withoutVat, 'g', 15);
    // Trailing zeros and a bare point are removed only when there is a point and no exponent,
    // since in "1e+20" the zeros belong to the exponent.
    if (text.contains(u'.') && !text.contains(u'e')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

QStringList PriceRuleXml::item(qint64 k, const QVariantList &row) const
{
    const QString price = text(row, 3);
    // Row numbers in messages count from 1, so item k reports row k + 1.
    const QString withoutVat = priceWithoutVat(price, text(row, 7), k + 1);
    QString name = text(row, 1);
    // '&' and the apostrophe become spaces before escaping, so a name never carries "&amp;". '<'
    // and '>' are still escaped.
    name.replace(u'&', u' ');
    name.replace(u'\'', u' ');
    // Row columns are 0 catalog, 1 name, 2 barcodes, 3 price with VAT and 7 VAT rate, and item
    // numbers start at 100001 for k = 0. The price with VAT is the row's own text with ',' turned
    // into '.'. The price without VAT is the computed number, written unescaped because it holds
    // no '&', '<' or '>'.
    return {
        tabs(5, QStringLiteral("<Item>")),
        tabs(6, QStringLiteral("<Name>") + escaped(name) + QStringLiteral("</Name>")),
        tabs(6, QStringLiteral("<Stock IDNum=\"1\">Hlavný sklad</Stock>")),
        tabs(6, QStringLiteral("<Number>%1</Number>").arg(100001 + k)),
        tabs(6, QStringLiteral("<Unit>ks</Unit>")),
        tabs(6, QStringLiteral("<VATRate>") + escaped(text(row, 7)) + QStringLiteral("</VATRate>")),
        tabs(6, QStringLiteral("<BarCodes>") + escaped(text(row, 2)) + QStringLiteral("</BarCodes>")),
        tabs(6, QStringLiteral("<Catalog>") + escaped(text(row, 0)) + QStringLiteral("</Catalog>")),
        tabs(6, QStringLiteral("<Text_Additional/>")),
        tabs(6, QStringLiteral("<Notice></Notice>")),
        tabs(6, QStringLiteral("<Price_Supply>0</Price_Supply>")),
        tabs(6, QStringLiteral("<Price_In>")),
        tabs(7, QStringLiteral("<Price_WithVAT_Unit>0</Price_WithVAT_Unit>")),
        tabs(7, QStringLiteral("<Price_WithoutVAT_Unit>0</Price_WithoutVAT_Unit>")),
        tabs(6, QStringLiteral("</Price_In>")),
        tabs(6, QStringLiteral("<Price_Out>")),
        tabs(7, QStringLiteral("<Price_WithVAT_Unit>") + escaped(QString(price).replace(u',', u'.')) +
                    QStringLiteral("</Price_WithVAT_Unit>")),
        tabs(7, QStringLiteral("<Price_WithoutVAT_Unit>") + withoutVat +
                    QStringLiteral("</Price_WithoutVAT_Unit>")),
        tabs(6, QStringLiteral("</Price_Out>")),
        tabs(5, QStringLiteral("</Item>")),
    };
}

QStringList PriceRuleXml::tail() const
{
    // Closes the item list opened at the end of head(), then the record, the data and the
    // document.
    return {
        tabs(4, QStringLiteral("</StockCardItems>")),
        tabs(4, QStringLiteral(
                    "<BusinessPartnersApplyTo Value=\"1\">AllBusinessPartner</BusinessPartnersApplyTo>")),
        tabs(4, QStringLiteral("<InvoiceDocumentTypesAll>1</InvoiceDocumentTypesAll>")),
        tabs(4, QStringLiteral("<MovementDocumentTypesAll>1</MovementDocumentTypesAll>")),
        tabs(4, QStringLiteral("<CashRegistersAll>1</CashRegistersAll>")),
        tabs(3, QStringLiteral("</Record>")),
        tabs(2, QStringLiteral("</ExtendedSalePricing>")),
        tabs(1, QStringLiteral("</Data>")),
        QStringLiteral("</OBERON>"),
    };
}

} // namespace zef::exports
