#pragma once

#include "platform/RegionalFormat.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace zef::exports {

// What tells the three price-rule jobs apart: the rule's priority, its
// notice and whether the loyalty system applies it.
struct PriceRuleKind {
    int priority = 50;
    QString notice;
    bool loyaltySystem = false;
};
// Types "2", "5" and "6"; any other type is no price-rule job.
std::optional<PriceRuleKind> priceRuleKind(const QString &typ);

// A row of the data query the file cannot take (a price that is no number,
// a VAT rate that is not whole): the message names the row and the value.
struct PriceRuleRowError {
    QString message;
};

// The lines of an Oberon price-rule import file (one rule with one item per
// article of the flyer). Values are made safe for an XML parser: "&", "<"
// and ">" become entities; the article name's "&" and "'" become blanks first.
class PriceRuleXml {
public:
    PriceRuleXml(PriceRuleKind kind, const RegionalFormat &regional)
        : m_kind(std::move(kind)), m_regional(regional)
    {
    }

    // Lines 1 to 41: the header with the document time and the evidence date
    // (read from the clock separately), the rule's name and dates from the
    // first row (none without a row).
    QStringList head(const QDateTime &documentTime, const QDate &evidenceDate, const QString &programVersion,
                     const QVariantList *firstRow) const;
    // The item block of row k (from 0). Throws PriceRuleRowError.
    QStringList item(qint64 k, const QVariantList &row) const;
    // Lines 42 to 50.
    QStringList tail() const;

    // The price without VAT: price / (rate / 100 + 1) in the shortest form up
    // to 15 significant digits, with a point. The price is read with the
    // regional separator or a point, the rate as a whole number. Throws
    // PriceRuleRowError naming row (from 1).
    QString priceWithoutVat(const QString &price, const QString &rate, qint64 row) const;

    static QString escaped(QString text);

private:
    QString text(const QVariantList &row, int column) const;
    QString dateText(const QVariantList &row, int column) const;

    PriceRuleKind m_kind;
    const RegionalFormat &m_regional;
};

} // namespace zef::exports
