#pragma once

#include "platform/Clock.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>

namespace zef::test {

// A fresh EuroOffice shop database for one test: a SQLite file in a temporary
// folder with EuroOffice's tables (sklad_karty, ciarove_kody, sklad_zasoby,
// uhrady_l, uhrady_o, kasy_popis, objd_l, objd_o) and the table in which the
// stand-in's procedures record their calls, opened on one QSQLITE connection
// with the T-SQL functions registered. Code under test opens databaseFile()
// on its own connection, registers the functions there
// (zef::sqldialect::registerTSqlFunctions) and sends each statement through
// zef::sqldialect::translateTSql.
//
// Columns take SQL Server's types: numbers refuse text that is not a number
// ('0.00' is stored as 0, '12,5' fails), dates are text 'YYYY-MM-DD HH:MM:SS'
// and refuse any other form, '' is an empty text, not NULL.
class EuroOfficeStandIn {
public:
    EuroOfficeStandIn();
    ~EuroOfficeStandIn();
    EuroOfficeStandIn(const EuroOfficeStandIn &) = delete;
    EuroOfficeStandIn &operator=(const EuroOfficeStandIn &) = delete;

    QString databaseFile() const;
    QSqlDatabase &db() { return m_db; }
    // What GETDATE() reads on this connection: 2024-03-01 10:00 until set.
    FixedClock &clock() { return m_clock; }

    // A T-SQL statement (or batch) through the translator, binds by name
    // without ':'. Throws zef::Error when the translator refuses the text,
    // zef::DbError when SQLite fails. The query is left positioned before its
    // first row.
    QSqlQuery exec(const QString &tsql, const QVariantMap &binds = {});
    // All rows of a T-SQL query.
    QList<QVariantList> rows(const QString &tsql, const QVariantMap &binds = {});
    // A plain SQLite statement (no translation) with binds by name, for
    // checks; all rows it returns.
    QList<QVariantList> sqlite(const QString &sqliteSql, const QVariantMap &binds = {});

    // Rows, written straight into SQLite. A QVariant() is NULL.
    struct Card {
        int id = 0;
        QString nazov;
        QString intKod;
        QVariant dph = 20;
        QString jednotkaP = QStringLiteral("ks");
        QString dodKod;
        QString jednotkaM = QStringLiteral("ks");
        QVariant obal;
        QVariant zlomkySkala = 0;
        QVariant c1 = 0; // sale price
        QVariant dodavatel = -1;
    };
    void addCard(const Card &card);
    // sklad_karty: a card with the supplier's code dod_kod (int_kod the same).
    void addCard(int id, const QString &nazov, const QString &dodKod, const QVariant &dph = 20);
    // ciarove_kody: a barcode of card skId (balenie 1).
    void addBarcode(int skId, const QString &ck, const QVariant &idSklad = {});
    // sklad_zasoby: the card's stock in a warehouse.
    void addStock(int skId, int idSklad, const QVariant &mnozstvo);
    // kasy_popis: a cash register issuing from warehouse vydajSklad.
    void addCashRegister(int id, int vydajSklad);
    // uhrady_l: a till receipt; datum in any form SQL Server reads ('2024-3-1 8:15').
    void addReceipt(int id, int kasa, const QString &datum);
    // uhrady_o: a line of a till receipt.
    void addReceiptLine(int idDokl, int skId, const QVariant &mnozstvo);
    // objd_l: an order document of warehouse idSklad.
    void addOrder(int id, const QString &rid, int idSklad,
                  const QString &datumP = QStringLiteral("2024-01-01"));

    // Makes EuroOffice refuse some inserts into table: each row for which
    // condition (SQLite over NEW, "NEW.partner = 99") holds fails with
    // message, as a trigger of EuroOffice's own would. Rows of the table
    // name their refusal "refuse_<table>_<n>".
    void refuseInsert(const QString &table, const QString &condition, const QString &message);

    // SQLite's error as SQL Server reports it through the ODBC driver: a
    // taken primary key or unique value as 2627 followed by 3621 ("The
    // statement has been terminated."), joined by ";" as newer Qt versions
    // join the codes of all records; any other error with SQLite's own code.
    static QString sqlServerErrorCodes(const QSqlError &error);

    // What the shop connection of the code under test sends its statements
    // through (ShopDb::MssqlStandIn::translate): T-SQL to SQLite, with every
    // USE recorded. The stand-in is one database, so a USE of the shop's own
    // database, alone in its batch, runs and does nothing.
    std::function<QString(const QString &)> translator();
    // The databases the code switched to with USE, oldest first.
    QStringList uses() const { return m_uses; }

    // The stored-procedure calls recorded so far, oldest first.
    struct Call {
        QString proc;
        QString arg;
        bool operator==(const Call &other) const { return proc == other.proc && arg == other.arg; }
    };
    QList<Call> calls();

private:
    void write(const QString &sqliteSql, const QVariantMap &binds);

    QTemporaryDir m_dir;
    FixedClock m_clock;
    QString m_connectionName;
    QSqlDatabase m_db;
    QStringList m_uses;
};

} // namespace zef::test
