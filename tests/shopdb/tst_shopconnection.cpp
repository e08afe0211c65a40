/*
 * Runs statements through ShopConnection against an OberonDatabase test server: named binds,
 * reading columns by name or by index, exact decimal text, wall-clock times, the details a DbError
 * carries, the password hidden in error text, and a session killed by the server or never opened.
 * failureOf wraps one statement so that a test reads its failure as the message, with the driver's
 * code and the failed statement when asked. Each test opens its own connection to a fresh
 * OberonDatabase.
 */
#include "platform/sql/DbError.h"
#include "shopdb/ShopConnection.h"
#include "support/OberonDatabase.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

// Returns the DbError's message and fills the out-parameters that are not null, or returns an
// empty text when the statement throws nothing; exceptions of other types pass through.
QString failureOf(const std::function<void()> &statement, QString *nativeCode = nullptr,
                  QString *failedStatement = nullptr)
{
    try {
        statement();
    } catch (const DbError &e) {
        if (nativeCode)
            *nativeCode = e.nativeCode();
        if (failedStatement)
            *failedStatement = e.statement();
        return e.message();
    }
    return QString();
}

} // namespace

// Statements on a shop connection: binds, rows, errors, a lost connection.
class TestShopConnection : public QObject {
    Q_OBJECT

private slots:
    void rowsAreReadWithBindsAndExactNumbers()
    {
        OberonDatabase shop;
        // eanList puts bars around each code, so these EAN columns are 15, 30 and 15 characters
        // long.
        shop.addCard(
            {.ean = OberonDatabase::eanList({"8581000000011"}), .mnozstvoZostatok = QStringLiteral("12.5")});
        shop.addCard({.ean = OberonDatabase::eanList({"8581000000028", "8581000000035"}),
                      .mnozstvoZostatok = QVariant()});
        shop.addCard(
            {.ean = OberonDatabase::eanList({"8581000000042"}), .mnozstvoZostatok = QStringLiteral("0.1")});

        ShopConnection connection(QStringLiteral("DB_Connect_External"));
        QVERIFY2(connection.open(shop.login()), qPrintable(connection.lastError()));
        // One name used twice, and a colon inside quoted text.
        ShopQuery rows = connection.query(
            QStringLiteral("select idnum, substring(ean,2,length(ean)-2) as external_ean, MnozstvoZostatok "
                           "as external_zasoba, '10:30' as t from SkladoveKarty00001 "
                           "where length(ean) in (:one, :two) or idnum = :one order by idnum"),
            {{QStringLiteral("one"), 15}, {QStringLiteral("two"), 30}});
        // :one is 15 and :two is 30, so the length test selects all three cards, and idnum = :one
        // reuses the same bind a second time.
        QCOMPARE(rows.size(), 3);
        QStringList seen;
        // The alias is asked for in upper case, so look-up by name ignores case; a NULL reads as
        // the empty text, and isNull tells it apart.
        while (rows.next())
            seen << rows.text(QStringLiteral("EXTERNAL_EAN")) + u'=' +
                        rows.text(QStringLiteral("external_zasoba")) +
                        (rows.isNull(QStringLiteral("external_zasoba")) ? QStringLiteral("(null)")
                                                                        : QString()) +
                        u' ' + rows.text(QStringLiteral("t"));
        // The quantities come back as exact text with four decimals (12.5 gives 12.5000), and the
        // outer bars are gone.
        QCOMPARE(seen,
                 (QStringList{"8581000000011=12.5000 10:30", "8581000000028||8581000000035=(null) 10:30",
                              "8581000000042=0.1000 10:30"}));
    }

    void timesAreBoundAsTheShopsWallClock()
    {
        OberonDatabase shop;
        ShopConnection connection(QStringLiteral("DB_Connect_External"));
        QVERIFY(connection.open(shop.login()));
        const QDateTime moment(QDate(2024, 3, 31), QTime(2, 30)); // the night the clocks go forward
        connection.exec(QStringLiteral("insert into SkladoveKarty00001 (idnum, DateTime_LastUpdate_Amount) "
                                       "values (1, :t)"),
                        {{QStringLiteral("t"), moment}});
        // The stored value must be the same wall-clock time, not moved by any time-zone
        // conversion.
        QCOMPARE(
            shop.value(QStringLiteral("select date_format(DateTime_LastUpdate_Amount, '%Y-%m-%d %H:%i:%s') "
                                      "from SkladoveKarty00001"))
                .toString(),
            QStringLiteral("2024-03-31 02:30:00"));
        ShopQuery rows =
            connection.query(QStringLiteral("select DateTime_LastUpdate_Amount from SkladoveKarty00001"));
        QVERIFY(rows.next());
        // Reading the value back by column index gives the same wall-clock text, with a space
        // between the date and the time.
        QCOMPARE(rows.text(0), QStringLiteral("2024-03-31 02:30:00"));
    }

    void failuresCarryTheDriversTextAndNumber_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantMap>("binds");
        QTest::addColumn<QString>("nativeCode");
        // The same native code is expected whether the statement runs directly or prepared with a
        // bind.
        QTest::newRow("no such table") << "select * from zef_predaje_sum" << QVariantMap() << "1146";
        QTest::newRow("no such table, prepared")
            << "select * from zef_predaje_sum where ean=:e" << QVariantMap{{"e", "1"}} << "1146";
        QTest::newRow("text into a number") << "insert into SkladMain (IDNum, NewIDSkladKarty) values (2, :n)"
                                            << QVariantMap{{"n", "12,5"}} << "1265";
        // A bind that the statement names but the map lacks still throws, with an empty native
        // code.
        QTest::newRow("forgotten bind") << "select * from SkladMain where IDNum=:i" << QVariantMap() << "";
    }
    void failuresCarryTheDriversTextAndNumber()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantMap, binds);
        QFETCH(QString, nativeCode);
        OberonDatabase shop;
        ShopConnection connection(QStringLiteral("DB_Connect_External"));
        QVERIFY(connection.open(shop.login()));
        QString code;
        QString statement;
        const QString message = failureOf([&] { connection.exec(sql, binds); }, &code, &statement);
        QVERIFY2(!message.isEmpty(), "the statement should have failed");
        QCOMPARE(code, nativeCode);
        // The error keeps the statement as it was given, with its bind names still in it.
        QCOMPARE(statement, sql);
    }

    void noErrorShowsThePassword()
    {
        OberonDatabase shop;
        ShopConnection connection(QStringLiteral("DB_Connect_External"));
        const ShopLogin login = shop.login();
        QVERIFY(connection.open(login));
        // MySQL quotes the statement near a syntax error.
        const QString message = failureOf(
            [&] { connection.exec(QStringLiteral("selec 1 from dual where x='%1'").arg(login.password)); });
        // The password is spliced into a statement with bad syntax so that the server's message
        // would quote it; the message must still report the syntax error, with *** in place of the
        // password.
        QVERIFY2(message.contains(QStringLiteral("syntax")), qPrintable(message));
        QVERIFY2(!message.contains(login.password), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("***")), qPrintable(message));
    }

    void lostConnectionIsAnErrorAndStaysLost()
    {
        OberonDatabase shop;
        ShopConnection connection(QStringLiteral("DB_Connect_External"));
        QVERIFY(connection.open(shop.login()));
        // The session's own id lets the fixture's separate connection kill exactly this session.
        const qint64 id = connection.value(QStringLiteral("select connection_id()")).toLongLong();
        shop.exec(QStringLiteral("kill connection %1").arg(id));

        QString code;
        const QString message =
            failureOf([&] { connection.value(QStringLiteral("select count(*) from SkladMain")); }, &code);
        QVERIFY2(!message.isEmpty(), "a statement on a killed connection must fail");
        // Either of two client codes is accepted for a session that the server ended.
        QVERIFY2(code == QLatin1String("2006") || code == QLatin1String("2013"),
                 qPrintable(code + u' ' + message));
        // No quiet reconnect into a new session.
        const QString again =
            failureOf([&] { connection.value(QStringLiteral("select count(*) from SkladMain")); }, &code);
        QVERIFY2(!again.isEmpty(), "the connection came back by itself");
    }

    void closedConnectionRefusesStatements()
    {
        ShopConnection connection(QStringLiteral("DB_Connect_External"));
        QVERIFY(!connection.isOpen());
        // A connection that was never opened throws a DbError instead of running the statement.
        QVERIFY(!failureOf([&] { connection.exec(QStringLiteral("select 1")); }).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestShopConnection)
#include "tst_shopconnection.moc"
