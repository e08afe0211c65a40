#pragma once

#include "shopdb/OberonCardInsert.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace zef {

class RegionalFormat;
struct CardCreationSettings;

// One row of the ordered goods read for Oberon (the union of goods with piece
// barcodes and goods with a 5-character code), as the central query gives it.
struct OrderedGoodsRow {
    QString ean;
    QString int_kod;
    QString nazov;
    QVariant cena; // purchase price per unit; NULL without online prices (counts as 0)
    QString pj;
    QString KSEany; // the goods' codes in Oberon's list form
    QVariant dph;   // the wholesaler's VAT rate
    QVariant hmotnost_netto;
    QString JC_Jednotka;
    QString TypTovaru; // "Tabak" or "Other"
    QVariant MOC;      // fixed retail price with VAT of tobacco goods
    QVariant mnozstvo_alkoholu;
    QVariant objem_netto;
    QString obal; // internal code of the deposit packaging, "0" for none
};

// The goods' VAT rate as a whole number; empty when the wholesaler's card
// has none or a fraction (such goods get no card).
// True when tobacco goods have a fixed retail price to sell at: a number
// above 0 (a missing or unreadable one would put the goods on the till at 0).
bool hasFixedPrice(const QVariant &moc, const RegionalFormat &regional);

std::optional<qint64> wholeVatRate(const QVariant &dph);

// The new Oberon card for ordered goods that the shop lacks: the sale price
// from the purchase price, the margin and VAT (exact decimals, a half to the
// even cent; tobacco at its fixed price), the purchase price and VAT rate by
// the shop's VAT status, the comparison coefficient from the net weight.
// log receives the lines that explain the prices and the VAT rate.
NewOberonCard newCardForOrderedGoods(const OrderedGoodsRow &row, qint64 vatRate, qint64 marginPercent,
                                     const CardCreationSettings &settings, const RegionalFormat &regional,
                                     const std::function<void(const QString &)> &log);

} // namespace zef
