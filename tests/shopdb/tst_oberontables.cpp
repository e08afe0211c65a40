/*
 * Tests three text builders used in shop SQL. oberonTable joins a table prefix with a warehouse
 * number and accepts only 1 to 9 ASCII digits; anything else throws an Error with a fixed message.
 * namedBindsIn lists the :name binds of a statement once each, in order of first use, skipping
 * quoted text, back-quoted names, comments and := assignments. mssqlConnectionString wraps every
 * value in braces, doubles a closing brace, and places the port where each ODBC driver expects it.
 */
#include "platform/Error.h"
#include "shopdb/MssqlConnectionString.h"
#include "shopdb/NamedBinds.h"
#include "shopdb/OberonTables.h"

#include <QTest>

using namespace zef;

// The pieces of shop SQL that are built as text: a warehouse's table name,
// the binds of a statement and the ODBC connection string.
class TestOberonTables : public QObject {
    Q_OBJECT

private slots:
    void tableName_data()
    {
        QTest::addColumn<QString>("sklad");
        // An empty expected table marks a warehouse value that must be refused.
        QTest::addColumn<QString>("table"); // "" = refused
        QTest::newRow("the usual warehouse") << "00001"
                                             << "SkladoveKarty00001";
        QTest::newRow("one digit") << "1"
                                   << "SkladoveKarty1";
        QTest::newRow("nine digits") << "123456789"
                                     << "SkladoveKarty123456789";
        QTest::newRow("ten digits") << "1234567890" << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("letters") << "0000A" << QString();
        // Leading blanks are refused rather than trimmed.
        QTest::newRow("blank around") << " 00001" << QString();
        // Anything after the digits is refused, so the warehouse value cannot add SQL to a
        // statement.
        QTest::newRow("statement after it") << "00001 where 1=1; drop table SkladMain" << QString();
        // Digits from other scripts are refused; only ASCII digits count.
        QTest::newRow("digits of another script") << QStringLiteral("٠٠٠٠١") << QString();
    }
    void tableName()
    {
        QFETCH(QString, sklad);
        QFETCH(QString, table);
        // Accepted values must give the expected name and pass isValidOberonSklad; refused values
        // must fail both checks, and oberonTable must throw.
        if (!table.isEmpty()) {
            QCOMPARE(oberonTable(QStringLiteral("SkladoveKarty"), sklad), table);
            QVERIFY(isValidOberonSklad(sklad));
            return;
        }
        QVERIFY(!isValidOberonSklad(sklad));
        try {
            oberonTable(QStringLiteral("SkladoveKarty"), sklad);
            QFAIL("a warehouse number that is not 1 to 9 digits was accepted");
        } catch (const Error &e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Číslo skladu (ExternalDB_Sklad) môže obsahovať iba číslice: ") + sklad);
        }
    }

    void namedBinds_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");
        // A repeated name (:ean) is listed once, at its first place.
        QTest::newRow("each name once, in order")
            << "select * from t where a=:ean and b=:kod or c=:ean" << QStringList{"ean", "kod"};
        QTest::newRow("a time in quotes is no bind")
            << "select * from t where d>'2024-03-01 10:30:00' and e=:x" << QStringList{"x"};
        // Both the backslash escape and the doubled quote keep the text open, so the :no inside is
        // not taken as a bind.
        QTest::newRow("escaped quote inside text") << "select 'it\\'s :no', :yes" << QStringList{"yes"};
        QTest::newRow("doubled quote inside text") << "select 'it''s :no', :yes" << QStringList{"yes"};
        QTest::newRow("back-quoted name") << "select `a:b` from t where x=:v" << QStringList{"v"};
        QTest::newRow("comments") << "select 1 -- :no\n, :a /* :no */" << QStringList{"a"};
        // The colon in := is not read as the start of a bind name.
        QTest::newRow("assignment") << "set @x := 5" << QStringList{};
        QTest::newRow("none") << "select now()" << QStringList{};
    }
    void namedBinds()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        QCOMPARE(namedBindsIn(sql), names);
    }

    void connectionString_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("pwdPart");
        QTest::newRow("plain") << "heslo"
                               << "PWD={heslo};";
        // Inside braces the semicolon stays part of the password and cannot start another keyword.
        QTest::newRow("semicolon cannot add a keyword") << "a;DATABASE=iny"
                                                        << "PWD={a;DATABASE=iny};";
        // A closing brace in the value is doubled, so it cannot end the braced value early.
        QTest::newRow("closing brace doubled") << "a}b"
                                               << "PWD={a}}b};";
        QTest::newRow("empty") << ""
                               << "PWD={};";
    }
    void connectionString()
    {
        QFETCH(QString, password);
        QFETCH(QString, pwdPart);
        ShopLogin login;
        login.driver = ShopLogin::Driver::MsSql;
        login.odbcDriver = QStringLiteral("FreeTDS");
        login.host = QStringLiteral("192.168.1.10");
        login.database = QStringLiteral("EKASA");
        login.user = QStringLiteral("sa");
        login.password = password;
        // FreeTDS strings end with TDS_Version=7.2; when no port is set, PORT is left out.
        QCOMPARE(mssqlConnectionString(login),
                 QStringLiteral("DRIVER={FreeTDS};SERVER={192.168.1.10};DATABASE={EKASA};"
                                "UID={sa};") +
                     pwdPart + QStringLiteral("TDS_Version=7.2;"));
    }

    // The port goes where each driver reads it.
    void connectionStringPerDriver_data()
    {
        QTest::addColumn<QString>("odbcDriver");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("expected");
        // FreeTDS gets the port as its own PORT keyword.
        QTest::newRow("FreeTDS with port")
            << "FreeTDS"
            << "1433"
            << "DRIVER={FreeTDS};SERVER={eo};PORT={1433};DATABASE={EKASA};UID={sa};PWD={x};TDS_Version=7.2;";
        // The other drivers take the port after a comma inside SERVER; with no port, SERVER holds
        // only the host.
        QTest::newRow("Windows driver with port")
            << "SQL Server"
            << "1433"
            << "DRIVER={SQL Server};SERVER={eo,1433};DATABASE={EKASA};UID={sa};PWD={x};";
        QTest::newRow("Windows driver without port")
            << "ODBC Driver 17 for SQL Server"
            << ""
            << "DRIVER={ODBC Driver 17 for SQL Server};SERVER={eo};DATABASE={EKASA};UID={sa};PWD={x};";
    }
    void connectionStringPerDriver()
    {
        QFETCH(QString, odbcDriver);
        QFETCH(QString, port);
        QFETCH(QString, expected);
        ShopLogin login;
        login.driver = ShopLogin::Driver::MsSql;
        login.odbcDriver = odbcDriver;
        login.host = QStringLiteral("eo");
        login.port = port;
        login.database = QStringLiteral("EKASA");
        login.user = QStringLiteral("sa");
        login.password = QStringLiteral("x");
        QCOMPARE(mssqlConnectionString(login), expected);
    }
};

QTEST_GUILESS_MAIN(TestOberonTables)
#include "tst_oberontables.moc"
