#include "shopdb/EuroOfficeStockCard.h"

#include "platform/sql/DbError.h"
#include "platform/sql/SqlTransaction.h"
#include "shopdb/EuroOfficeStatements.h"
#include "shopdb/ShopConnection.h"
#include "shopdb/TakenKey.h"

namespace zef {

namespace {

// Ids taken by EuroOffice itself between our read and our insert are rare;
// more than this many in a row means something else is wrong.
constexpr int kMaxIdAttempts = 5;

// EuroOffice's text columns take an empty text, never a NULL for it.
QString asWritten(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

bool createEuroOfficeCardIfMissing(ShopConnection &shop, const EuroOfficeStockCard &card)
{
    const auto exists = [&shop, &card] {
        const qint64 byBarcode = shop.value(euroofficestatements::kCardBarcodeCount,
                                            {{QStringLiteral("ean"), asWritten(card.ean)}})
                                     .toLongLong();
        const qint64 byCode = shop.value(euroofficestatements::kCardCodeCount,
                                         {{QStringLiteral("int_kod"), asWritten(card.int_kod)}})
                                  .toLongLong();
        return byBarcode != 0 || byCode != 0;
    };
    if (exists())
        return false;

    ConnectionTransactions host = shop.transactions();
    SqlTransaction unit(host);
    qint64 id = 0;
    for (int attempt = 1;; ++attempt) {
        id = shop.value(euroofficestatements::kLastCard).toLongLong() + 1;
        // Under the counter's lock the look-up sees a card another
        // workstation created for the same goods since the first one.
        if (exists())
            return false;
        try {
            shop.exec(euroofficestatements::kInsertCard,
                      {{QStringLiteral("id"), id},
                       {QStringLiteral("nazov"), asWritten(QString(card.nazov).replace(u'\'', u'*'))},
                       {QStringLiteral("int_kod"), asWritten(card.int_kod)},
                       {QStringLiteral("pj"), asWritten(card.pj)},
                       {QStringLiteral("cena"), card.cena},
                       {QStringLiteral("dodavatel"), card.dodavatel}});
            break;
        } catch (const DbError &e) {
            if (!isTakenKey(e) || attempt >= kMaxIdAttempts)
                throw;
        }
    }
    shop.exec(euroofficestatements::kInsertCardBarcode,
              {{QStringLiteral("id"), id}, {QStringLiteral("ean"), asWritten(card.ean)}});
    unit.commit();
    return true;
}

} // namespace zef
