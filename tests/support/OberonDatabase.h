#pragma once

#include "shopdb/ShopLogin.h"
#include "support/MariaDbServer.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace zef::test {

class CentralDbFixture;

// A fresh Oberon database on the test MariaDB server, dropped again when the
// object goes: the tables and columns the client relies on, with types of
// our choosing (setColumnType() changes one). Per warehouse number S
// ("00001"; several per database) SkladoveKarty+S and skladpohyby+S; once
// SkladMain, skladobjprijate, skladobjvydane and their ...polozky,
// stock_cashregister_bill_headers_001 / _items_001, stock_extendedsalepricing
// and stock_extendedsalepricing_stockcarditems. No views: the client makes
// those itself. The server runs with lower_case_table_names=1, as Oberon's
// Windows servers do, so SkladoveKarty00001 and skladovekarty00001 are one.
class OberonDatabase {
public:
    struct Options {
        QStringList sklady = {QStringLiteral("00001")};
        // Older Oberon databases lack these two card columns (the client adds them).
        bool katalog = true;
        bool nazovDodavatel = true;
    };

    OberonDatabase();
    explicit OberonDatabase(Options options);
    virtual ~OberonDatabase();
    OberonDatabase(const OberonDatabase &) = delete;
    OberonDatabase &operator=(const OberonDatabase &) = delete;

    // The database's name (lower case).
    const QString &name() const { return m_name; }
    // The test user's login to this database, for ShopConnection::open().
    ShopLogin login() const;
    // The test's own connection to this database.
    MariaDbSession &session() { return *m_session; }
    int exec(const QString &sql, const QVariantMap &binds = {}) { return m_session->exec(sql, binds); }
    QVariant value(const QString &sql, const QVariantMap &binds = {}) { return m_session->value(sql, binds); }
    QStringList texts(const QString &sql, const QVariantMap &binds = {})
    {
        return m_session->texts(sql, binds);
    }

    // Schema.
    void addSklad(const QString &sklad); // SkladoveKarty+S and skladpohyby+S
    void setColumnType(const QString &table, const QString &column, const QString &type);
    void dropColumn(const QString &table, const QString &column);
    QStringList tables();                      // lower case, sorted
    QStringList columns(const QString &table); // in table order

    // Oberon's barcode list: "|a|" for one code, "|a||b|" for two.
    static QString eanList(const QStringList &codes);

    // One stock card; a null QVariant leaves the column NULL. idnum 0 takes
    // the next free number. Columns not named here go in extra.
    struct StockCard {
        int idnum = 0;
        QString ean{}; // stored as given: build it with eanList()
        QString nazov = QStringLiteral("Tovar");
        QVariant mnozstvoZostatok = 0;
        QVariant dateTimeLastUpdateAmount{}; // QDateTime or text
        QString kp{};
        QString cislo{};
        QVariant pokladnaKodPolozky{};
        int typKarty = 0;
        QVariant sadzbaDPH = 20;
        QVariant cenaPredajna1{};
        QVariant cenaPredajSDPH1{};
        QVariant selected{};
        QVariant customsTariffCode{};
        QVariantMap extra{};
    };
    // Returns the card's idnum.
    int addCard(const StockCard &card, const QString &sklad = QStringLiteral("00001"));
    // SkladMain's only row.
    void setNewIDSkladKarty(int next);

    // A till bill of cash register 001 with its items (stock card idnum, amount).
    struct BillItem {
        int stockCardIdnum = 0;
        QVariant amount = 1;
    };
    int addBill(const QDateTime &when, const QList<BillItem> &items);

    // An order document (received: skladobjprijate, issued: skladobjvydane)
    // with its lines (barcode, quantity).
    enum class Document { Prijate, Vydane };
    struct DocumentLine {
        QString barCode{};
        QVariant mnozstvo = 1;
    };
    int addDocument(Document kind, const QString &cislo, const QString &nazov, const QDateTime &datum,
                    const QList<DocumentLine> &lines);

    // A promotion rule and its items (barcode, prices without and with VAT).
    // An invalid begin or end leaves that date NULL.
    struct PricingItem {
        QString barCode{};
        QVariant withoutVat{};
        QVariant withVat{};
    };
    int addSalePricing(const QString &ruleName, int priority, const QDateTime &begin, const QDateTime &end,
                       const QList<PricingItem> &items);

    // A stock movement of skladpohyby+S.
    struct Movement {
        int idZKnihy = 3;
        int idSkladKarta = 0;
        QDateTime datum{};
        QVariant mnozstvoVydaj = 1;
        QVariant cenaSDPHBezZlavy{};
    };
    void addMovement(const Movement &movement, const QString &sklad = QStringLiteral("00001"));

    // The shop-database server parameters (ExternalDB_Typ "MYSQL", _IP,
    // _Port, _Database, _User, _Password, _Sklad) pointing at this database,
    // as the partner's rows (or the defaults without a partner). ExternalDB_Use
    // is left to the test.
    void writeShopParams(CentralDbFixture &central, std::optional<int> partner = std::nullopt,
                         const QString &sklad = QStringLiteral("00001")) const;

protected:
    explicit OberonDatabase(Options options, const QString &prefix);

private:
    void create();
    int nextIdnum(const QString &table);

    Options m_options;
    QString m_name;
    std::unique_ptr<MariaDbSession> m_server; // without a database: creates and drops it
    std::unique_ptr<MariaDbSession> m_session;
};

// The chain cloud database: an Oberon database too (the price update reads
// its skladovekarty00001), reached through the Sorba_Cloud_* parameters.
class CloudSorbaDatabase : public OberonDatabase {
public:
    CloudSorbaDatabase();

    // Sorba_Cloud_IP, _Port, _Database, _User, _Password pointing here.
    void writeCloudParams(CentralDbFixture &central, std::optional<int> partner = std::nullopt) const;
};

} // namespace zef::test
