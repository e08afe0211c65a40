#pragma once

#include "centraldb/CentralDb.h"
#include "platform/Clock.h"

#include <QTemporaryDir>
#include <QVariant>

#include <memory>
#include <optional>

namespace zef::test {

// A fresh embedded central database in a temporary folder: the schema and no
// rows (or the small demo data set), a fixed clock (2024-03-01 10:00 unless
// set), and helpers that write the rows a test needs. Rows are written
// straight into SQLite, so a test of a statement does not lean on the
// statement layer to set up its data.
class CentralDbFixture {
public:
    enum class Data { Empty, Demo };

    explicit CentralDbFixture(Data data = Data::Empty);
    ~CentralDbFixture();
    CentralDbFixture(const CentralDbFixture &) = delete;
    CentralDbFixture &operator=(const CentralDbFixture &) = delete;

    CentralDb &db() { return *m_db; }
    FixedClock &clock() { return m_clock; }
    QString databaseFile() const;
    QString folder() const { return m_dir.path(); }
    CentralDbConfig config() const;

    // partneri.
    void addPartner(int id, const QString &heslo, const QString &extId = {}, const QString &nazov = {},
                    const QString &ulica = {}, const QString &extCislo = {});

    struct Card {
        int kodId = 0;
        QString intKod;
        QString nazov;
        double vb = 1;
        int predajNaVb = 0;
        int used = 1;
        int kodIdObalu = 0;
        double zasoba = 0; // the wholesaler's stock
        QVariant c1 = 1.0; // base price
        double dph = 20;
        QString pj = QStringLiteral("ks");
        QVariant cena = QVariant(); // the wholesaler's price (all levels); c1 when empty
    };
    // karty, and the wholesaler's card sklad_karta with the same id.
    void addCard(const Card &card);
    void addCard(int kodId, const QString &intKod, const QString &nazov, double vb = 1, int predajNaVb = 0,
                 int used = 1, int kodIdObalu = 0, double zasoba = 0, double c1 = 1.0, double dph = 20);
    // ciarove_kody and the wholesaler's b_kod_u.
    void addBarcode(int kodId, const QString &ean, int bal = 1);
    // miesta_dodania@kelto.
    void addDeliveryPlace(const QString &rid, int idPartner, const QString &nazov = {}, int priceLevel = 1);
    // A server parameter: the partner's row in ini, or without a partner the
    // default in ini_default; replaces an earlier value.
    void setIni(const QString &name, const QString &value, std::optional<int> partner = std::nullopt);

    // Oracle-dialect statements through the central connection.
    int exec(const QString &oracleSql, const QVariantMap &binds = {}) { return m_db->exec(oracleSql, binds); }
    SqlRows query(const QString &oracleSql, const QVariantMap &binds = {})
    {
        return m_db->query(oracleSql, binds);
    }
    // A SQLite statement with positional values ('' is written as NULL);
    // kelto tables are "kelto.name".
    void execNative(const QString &sqliteSql, const QVariantList &values = {});

private:
    QTemporaryDir m_dir;
    FixedClock m_clock;
    std::unique_ptr<CentralDb> m_db;
};

} // namespace zef::test
