#include "shopdb/EuroOfficeOrderTransfer.h"

#include "platform/sql/DbError.h"
#include "platform/sql/NumberBind.h"
#include "platform/sql/SqlTransaction.h"
#include "services/Services.h"
#include "shopdb/EuroOfficeStatements.h"
#include "shopdb/ShopDb.h"
#include "shopdb/ShopDbStatements.h"
#include "shopdb/TakenKey.h"

#include <cmath>
#include <optional>

namespace zef {

namespace {

using namespace euroofficestatements;

// A document taken by a program that does not lock: start again with fresh
// numbers, a few times.
constexpr int kNumberAttempts = 5;

// A database name in T-SQL's brackets; a name that is empty or holds a
// control character is not one SQL Server could have.
std::optional<QString> useStatement(const QString &database)
{
    if (database.isEmpty() || database.size() > 128)
        return std::nullopt;
    for (const QChar c : database)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::nullopt;
    QString escaped = database;
    escaped.replace(u']', QStringLiteral("]]"));
    return QStringLiteral("use [") + escaped + u']';
}

// A rollback does not undo "use EKASA": once the recalculation switched the
// connection, it goes back to the shop's database when the unit has ended,
// also by an error. Where that fails, the connection is closed, so that
// nothing runs in EKASA by mistake.
class BackToShopDatabase {
public:
    BackToShopDatabase(ShopConnection &shop, QString database) : m_shop(shop), m_database(std::move(database))
    {
    }
    ~BackToShopDatabase()
    {
        if (!m_switched)
            return;
        const std::optional<QString> use = useStatement(m_database);
        try {
            if (use) {
                m_shop.exec(*use);
                return;
            }
        } catch (const Error &) {
        }
        m_shop.close();
    }
    BackToShopDatabase(const BackToShopDatabase &) = delete;
    BackToShopDatabase &operator=(const BackToShopDatabase &) = delete;

    void switched() { m_switched = true; }

private:
    ShopConnection &m_shop;
    QString m_database;
    bool m_switched = false;
};

qint64 wholeNumberOf(const QVariant &value)
{
    if (value.isNull())
        return 0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && std::isfinite(number) ? qint64(std::llround(number)) : 0;
}

// A server parameter that must be a whole number, or its default when empty.
qint64 wholeParameter(Services &services, const char *name, qint64 fallback)
{
    const QString text = services.GetINI(QLatin1String(name)).trimmed();
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        throw Error(QStringLiteral("Parameter %1 musí byť celé číslo, je \"%2\". Objednávka sa do EuroOffice "
                                   "nezapísala.")
                        .arg(QLatin1String(name), text));
    return value;
}

// The EuroOffice card of an order item and its VAT rate: by barcode and code
// together, by barcode, or by code; card 0 and VAT 0 without one.
void findCard(ShopConnection &shop, const QVariant &ean, const QVariant &intKod, EuroOfficeLine &line)
{
    const QVariantMap byBarcode = {{QStringLiteral("ck"), ean}};
    const QVariantMap byCode = {{QStringLiteral("dod_kod"), intKod}};
    const bool barcodeKnown = wholeNumberOf(shop.value(kBarcodeCount, byBarcode)) > 0;
    const bool codeKnown = wholeNumberOf(shop.value(kCodeCount, byCode)) > 0;
    QString statement;
    QVariantMap binds;
    if (barcodeKnown && codeKnown) {
        statement = kCardByBoth;
        binds = {{QStringLiteral("ck"), ean}, {QStringLiteral("dod_kod"), intKod}};
    } else if (barcodeKnown) {
        statement = kCardByBarcode;
        binds = byBarcode;
    } else if (codeKnown) {
        statement = kCardByCode;
        binds = byCode;
    } else {
        return;
    }
    ShopQuery card = shop.query(statement, binds);
    if (card.next()) {
        line.sk_id = wholeNumberOf(card.value(0));
        line.dph = wholeNumberOf(card.value(1));
    }
}

EuroOfficeDocumentNumber writeOnce(ShopConnection &shop, const EuroOfficeDocumentParties &parties,
                                   const QList<EuroOfficeLine> &lines, const QDate &date)
{
    // Ends after the unit: the switch back follows its commit or rollback.
    BackToShopDatabase back(shop, parties.database);
    ConnectionTransactions host = shop.transactions();
    SqlTransaction unit(host);

    ShopQuery last = shop.query(kLastDocument, {{QStringLiteral("id_sklad"), parties.warehouse}});
    const qint64 a = last.next() ? wholeNumberOf(last.value(0)) + 1 : 1;
    last.finish();
    const EuroOfficeDocumentNumber number = euroOfficeDocumentNumber(date, parties.warehouse, a);
    shop.exec(kInsertHeader, {{QStringLiteral("id"), a},
                              {QStringLiteral("rid"), number.rid},
                              {QStringLiteral("partner"), parties.supplier},
                              {QStringLiteral("cislo_int"), number.cislo_int},
                              {QStringLiteral("datum_p"), number.datum_p},
                              {QStringLiteral("id_sklad"), parties.warehouse},
                              {QStringLiteral("vystavil"), parties.operatorId}});
    for (const EuroOfficeLine &line : lines) {
        const qint64 id = wholeNumberOf(shop.value(kLastLine)) + 1;
        shop.exec(kInsertLine, {{QStringLiteral("id_r"), line.id_r},
                                {QStringLiteral("sk_id"), line.sk_id},
                                {QStringLiteral("mnozstvo"), line.mnozstvo},
                                {QStringLiteral("rid_o"), number.rid},
                                {QStringLiteral("id"), id},
                                {QStringLiteral("dph"), line.dph},
                                {QStringLiteral("cena_s"), line.cena_s}});
    }
    // EuroOffice's recalculation belongs to the document: a document it
    // could not recalculate is not left behind half done.
    back.switched();
    shop.exec(kUseEkasa);
    shop.exec(kRecalculate, {{QStringLiteral("rid"), number.rid}});
    shop.exec(kRecalculateBatch, {{QStringLiteral("rid"), number.rid}});
    unit.commit();
    return number;
}

} // namespace

EuroOfficeDocumentNumber euroOfficeDocumentNumber(const QDate &date, qint64 warehouse, qint64 a)
{
    const QString year = QString::number(date.year()).rightJustified(4, u'0');
    const QString yy = year.mid(2, 2);
    const QString sss = QString::number(warehouse + 1000).mid(1);
    EuroOfficeDocumentNumber number;
    number.rid = QStringLiteral("005") + yy + sss + QString::number(a);
    number.cislo_int = QString::number(a) + u'/' + yy;
    number.datum_p = QString::number(date.year()) + u'-' + QString::number(date.month()) + u'-' +
                     QString::number(date.day());
    return number;
}

EuroOfficeDocumentNumber writeEuroOfficeDocument(ShopConnection &shop,
                                                 const EuroOfficeDocumentParties &parties,
                                                 const QList<EuroOfficeLine> &lines, const QDate &date)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return writeOnce(shop, parties, lines, date);
        } catch (const DbError &e) {
            if (!isTakenKey(e) || attempt >= kNumberAttempts)
                throw;
        }
    }
}

EuroOfficeOrderTransfer::EuroOfficeOrderTransfer(Services &services) : m_services(services)
{
}

void EuroOfficeOrderTransfer::VlozenieObjednavkyDoExternalDB()
{
    EuroOfficeDocumentParties parties;
    parties.warehouse = wholeParameter(m_services, "ExternalDB_Sklad", 1);
    parties.supplier = wholeParameter(m_services, "ExternalDB_Partner", -1);
    parties.operatorId = wholeParameter(m_services, "ExternalDB_Obsluha", 0);
    parties.database = m_services.GetINI(QStringLiteral("ExternalDB_Database"));

    const SqlRows items =
        m_services.db.query(shopdbstatements::kOrderForEuroOffice,
                            {{QStringLiteral("partner"), numberBind(m_services.state.Partner)}});
    if (items.isEmpty())
        return;

    m_services.shopDb.ConnectToExternalDB();
    ShopConnection &shop = m_services.shopDb.DB_Connect_External;
    if (!shop.isOpen())
        return;

    QList<EuroOfficeLine> lines;
    lines.reserve(items.count());
    for (int i = 0; i < items.count(); ++i) {
        EuroOfficeLine line;
        line.id_r = wholeNumberOf(items.value(i, QStringLiteral("id")));
        line.mnozstvo = wholeNumberOf(items.value(i, QStringLiteral("pocet")));
        // An item without the wholesaler's price is written with the price 0.
        const QVariant cena = items.value(i, QStringLiteral("cena"));
        line.cena_s = cena.isNull() ? QVariant(0) : QVariant(cena.toDouble());
        findCard(shop, items.value(i, QStringLiteral("ean")), items.value(i, QStringLiteral("int_kod")),
                 line);
        lines.append(line);
    }

    const EuroOfficeDocumentNumber number =
        writeEuroOfficeDocument(shop, parties, lines, m_services.clock.today());
    m_services.dialogs.inform(QStringLiteral("Objednávka na ") + QString::number(lines.size()) +
                              QStringLiteral(" položiek bola vložená do EuroOffice pod evidenčným číslom: ") +
                              number.cislo_int);
}

} // namespace zef
