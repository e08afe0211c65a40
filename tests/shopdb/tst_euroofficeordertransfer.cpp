// The order document written into EuroOffice after sending, on the SQLite
// stand-in for the shop's SQL Server.

#include "platform/sql/DbError.h"
#include "shopdb/EuroOfficeOrderTransfer.h"
#include "shopdb/ShopDb.h"
#include "sqldialect/TSqlDialect.h"
#include "support/EuroOfficeStandIn.h"
#include "support/ServicesFixture.h"

#include <QSqlDriver>
#include <QTest>

#include <sqlite3.h>

#include <thread>

using namespace zef;
using namespace zef::test;

namespace {

// The partner every parameter row and order item belongs to; init sets the state to it.
constexpr int kPartner = 12345;

// Renders rows as text, fields joined by |, NULL for null values and rows by newlines, so a whole
// table compares as one string.
QString joined(const QList<QVariantList> &rows)
{
    QStringList lines;
    for (const QVariantList &row : rows) {
        QStringList fields;
        for (const QVariant &v : row)
            fields << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        lines << fields.join(u'|');
    }
    return lines.join(u'\n');
}

} // namespace

class TestEuroOfficeOrderTransfer : public QObject {
    Q_OBJECT

    std::unique_ptr<ServicesFixture> h;
    // Both fixtures are recreated for each test in init and dropped in cleanup, so no test sees
    // another's data.
    std::unique_ptr<EuroOfficeStandIn> eo;

    // Every parameter is written as the partner's own row, which wins over any default.
    void setParam(const QString &name, const QString &value) { h->fx.setIni(name, value, kPartner); }

    // A central card with its barcode (none when ean is empty) and a working-order item.
    void addItem(int id, int kodId, const QString &intKod, const QString &ean, int pocet,
                 const QVariant &cena)
    {
        // Central card kodId with code intKod and name Tovar followed by the id.
        h->fx.addCard(kodId, intKod, QStringLiteral("Tovar %1").arg(kodId));
        if (!ean.isEmpty())
            h->fx.addBarcode(kodId, ean);
        // Working-order item with quantity pocet and price cena, which may be null.
        h->fx.execNative(
            QStringLiteral("INSERT INTO obj (partner, id, kod_id, pocet, cena) VALUES (?, ?, ?, ?, ?)"),
            {kPartner, id, kodId, pocet, cena});
    }

    // Headers ordered by warehouse, then id, so the expected string lists warehouse 1 before
    // warehouse 2.
    QString headers()
    {
        return joined(eo->sqlite(QStringLiteral(
            "SELECT id, rid, partner, cislo_int, kod_op, datum_p, id_sklad, vystavil, datum_i FROM objd_l "
            "ORDER BY id_sklad, id")));
    }
    // The lines by the central item they copy; their own ids apart.
    QString lines()
    {
        return joined(eo->sqlite(
            QStringLiteral("SELECT id_r, sk_id, mnozstvo, rid_o, dph, cena_s FROM objd_o ORDER BY id_r")));
    }
    // Line ids on their own, to check they are numbered from 1 without gaps.
    QVariantList lineIds()
    {
        QVariantList ids;
        for (const QVariantList &row : eo->sqlite(QStringLiteral("SELECT id FROM objd_o ORDER BY id")))
            ids << row.first();
        return ids;
    }
    int rowsOf(const QString &table)
    {
        // The table name is appended unquoted, so callers pass fixed table names.
        return eo->sqlite(QStringLiteral("SELECT count(*) FROM ") + table).first().first().toInt();
    }

    // A new transfer object per call, working on the fixture's services.
    void transfer() { EuroOfficeOrderTransfer(h->services).VlozenieObjednavkyDoExternalDB(); }

private slots:
    void init()
    {
        h = std::make_unique<ServicesFixture>();
        eo = std::make_unique<EuroOfficeStandIn>();
        h->state.Partner = QString::number(kPartner);
        // Central and shop clocks are set to the same moment, so document and issue times are
        // predictable.
        h->fx.clock().setNow(QDateTime(QDate(2025, 3, 7), QTime(9, 30)));
        eo->clock().setNow(QDateTime(QDate(2025, 3, 7), QTime(9, 30)));
        // MSSQL2005 is the type under which the transfer uses the SQL Server connection set up
        // below.
        setParam(QStringLiteral("ExternalDB_Typ"), QStringLiteral("MSSQL2005"));
        setParam(QStringLiteral("ExternalDB_IP"), QStringLiteral("eo-server"));
        setParam(QStringLiteral("ExternalDB_Sklad"), QStringLiteral("1"));
        setParam(QStringLiteral("ExternalDB_Password"), QStringLiteral("tajne-heslo"));
        // The database name contains a closing bracket, so it must be quoted correctly wherever
        // the transfer switches back to it.
        setParam(QStringLiteral("ExternalDB_Database"), QStringLiteral("EO_Predajna]1"));
        // The SQL Server connection is served by eo's SQLite file: each connection gets the T-SQL
        // functions tied to eo's clock, statements go through eo's translator, and
        // sqlServerErrorCodes maps the errors.
        h->shopDb.setMssqlStandIn(ShopDb::MssqlStandIn{
            eo->databaseFile(),
            [this](QSqlDatabase &db) {
                sqldialect::registerTSqlFunctions(db, [this] { return eo->clock().now(); });
            },
            eo->translator(), EuroOfficeStandIn::sqlServerErrorCodes});
    }
    void cleanup()
    {
        h.reset();
        eo.reset();
    }

    // rid is 005, the two-digit year, the warehouse padded to three digits, then the number
    // unpadded: number 123 in warehouse 12 in year 25 gives 005 25 012 123. cislo_int is
    // number/year, and datum_p has no zero padding in month or day.
    void documentNumbers_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<qint64>("warehouse");
        QTest::addColumn<qint64>("a");
        QTest::addColumn<QString>("rid");
        QTest::addColumn<QString>("cislo_int");
        QTest::addColumn<QString>("datum_p");
        QTest::newRow("2025, warehouse 1") << QDate(2025, 3, 7) << qint64(1) << qint64(123) << "00525001123"
                                           << "123/25"
                                           << "2025-3-7";
        QTest::newRow("warehouse 12") << QDate(2025, 11, 20) << qint64(12) << qint64(123) << "00525012123"
                                      << "123/25"
                                      << "2025-11-20";
        QTest::newRow("first document") << QDate(2009, 1, 5) << qint64(1) << qint64(1) << "005090011"
                                        << "1/09"
                                        << "2009-1-5";
        // Warehouse 0 still takes three digits, 000.
        QTest::newRow("warehouse 0") << QDate(2030, 12, 31) << qint64(0) << qint64(7) << "005300007"
                                     << "7/30"
                                     << "2030-12-31";
    }
    void documentNumbers()
    {
        QFETCH(QDate, date);
        QFETCH(qint64, warehouse);
        QFETCH(qint64, a);
        const EuroOfficeDocumentNumber number = euroOfficeDocumentNumber(date, warehouse, a);
        QTEST(number.rid, "rid");
        QTEST(number.cislo_int, "cislo_int");
        QTEST(number.datum_p, "datum_p");
    }

    void writesTheDocumentWithItsCardsAndRecalculates()
    {
        // Existing document 122 in warehouse 1 makes the new one 123 there; document 400 is in
        // warehouse 2 and is not counted.
        eo->addOrder(122, QStringLiteral("00524001122"), 1);
        eo->addOrder(400, QStringLiteral("00524002400"), 2); // another warehouse counts apart
        // EuroOffice's cards: 1 by barcode and code, 2 by barcode only, 3 by
        // code only, 4 and 5 where barcode and code lead to different cards,
        // 6 without a VAT rate.
        eo->addCard(1, QStringLiteral("Mlieko"), QStringLiteral("100"), 20);
        eo->addBarcode(1, QStringLiteral("8580000000011"));
        eo->addCard(2, QStringLiteral("Chlieb"), QStringLiteral("x-200"), 10);
        eo->addBarcode(2, QStringLiteral("8580000000022"));
        eo->addCard(3, QStringLiteral("Maslo"), QStringLiteral("300"), 5);
        eo->addCard(4, QStringLiteral("Syr A"), QStringLiteral("x-500"), 20);
        eo->addBarcode(4, QStringLiteral("8580000000055"));
        eo->addCard(5, QStringLiteral("Syr B"), QStringLiteral("500"), 20);
        eo->addCard(6, QStringLiteral("Voda"), QStringLiteral("600"), QVariant());

        // Item 4 matches no card by barcode or code and has no price; item 5's barcode leads to
        // card 4 while its code leads to card 5.
        addItem(1, 1001, QStringLiteral("100"), QStringLiteral("8580000000011"), 6, 12.5);
        addItem(2, 1002, QStringLiteral("200"), QStringLiteral("8580000000022"), 2, 0.89);
        addItem(3, 1003, QStringLiteral("300"), QStringLiteral("8580000000033"), 1, 3);
        addItem(4, 1004, QStringLiteral("400"), QStringLiteral("8580000000044"), 4, QVariant());
        addItem(5, 1005, QStringLiteral("500"), QStringLiteral("8580000000055"), 3, 1.2);
        addItem(6, 1006, QStringLiteral("600"), QString(), 12, 0.35);

        transfer();

        // Six items are reported together with the new cislo_int.
        QCOMPARE(h->dialogs.shown,
                 QStringList{QStringLiteral("inform: Objednávka na 6 položiek bola vložená do EuroOffice pod "
                                            "evidenčným číslom: 123/25")});
        // Without supplier or operator parameters the new header has partner -1 and vystavil 0;
        // kod_op is 10, datum_p is the day at midnight and datum_i the clock's time.
        QCOMPARE(headers(),
                 QStringLiteral("122|00524001122|-1|122/24|10|2024-01-01 00:00:00|1|0|2024-01-01 00:00:00\n"
                                "123|00525001123|-1|123/25|10|2025-03-07 00:00:00|1|0|2025-03-07 09:30:00\n"
                                "400|00524002400|-1|400/24|10|2024-01-01 00:00:00|2|0|2024-01-01 00:00:00"));
        // Columns id_r, sk_id, mnozstvo, rid_o, dph, cena_s: a card found by barcode (2) or by
        // code (3) is used, barcode and code leading to different cards gives 0 (item 5), a
        // missing VAT rate gives 0 (item 6) and a null price gives 0 (item 4).
        QCOMPARE(lines(), QStringLiteral("1|1|6|00525001123|20|12.5\n"
                                         "2|2|2|00525001123|10|0.89\n"
                                         "3|3|1|00525001123|5|3\n"
                                         "4|0|4|00525001123|0|0\n"
                                         "5|0|3|00525001123|0|1.2\n"
                                         "6|6|12|00525001123|0|0.35"));
        QCOMPARE(lineIds(), (QVariantList{1, 2, 3, 4, 5, 6}));
        const QList<EuroOfficeStandIn::Call> recalculated = {
            {QStringLiteral("pOBJD_Prepocitaj"), QStringLiteral("00525001123")},
            {QStringLiteral("pOBJD_Prepocitaj"), QStringLiteral("00525001123")}};
        // pOBJD_Prepocitaj is called twice, each time with the new rid.
        QCOMPARE(eo->calls(), recalculated);
        // The recalculation runs in EKASA; the connection then goes back.
        QCOMPARE(eo->uses(), (QStringList{QStringLiteral("EKASA"), QStringLiteral("EKASA"),
                                          QStringLiteral("EO_Predajna]1")}));
    }

    void partiesFromTheServerParameters()
    {
        // Warehouse 12, supplier 77 and operator 5 come from the parameters and appear in the
        // header.
        setParam(QStringLiteral("ExternalDB_Sklad"), QStringLiteral("12"));
        setParam(QStringLiteral("ExternalDB_Partner"), QStringLiteral("77"));
        setParam(QStringLiteral("ExternalDB_Obsluha"), QStringLiteral("5"));
        // Document 3 is in warehouse 1, so warehouse 12 still starts at 1.
        eo->addOrder(3, QStringLiteral("005240013"), 1);
        addItem(1, 1001, QStringLiteral("100"), QStringLiteral("8580000000011"), 1, 1);

        transfer();

        // No earlier document in warehouse 12: the first one.
        QCOMPARE(
            h->dialogs.texts(QStringLiteral("inform")),
            QStringList{QStringLiteral("Objednávka na 1 položiek bola vložená do EuroOffice pod evidenčným "
                                       "číslom: 1/25")});
        QVERIFY(headers().contains(
            QStringLiteral("1|005250121|77|1/25|10|2025-03-07 00:00:00|12|5|2025-03-07 09:30:00")));
        // No card exists in the shop database here, so sk_id is 0.
        QCOMPARE(lines(), QStringLiteral("1|0|1|005250121|0|1"));
    }

    // Each row makes the shop database refuse one insert: the third order line, a header with the
    // default supplier -1, or the recorded recalculation call. uses lists the databases switched
    // to before the failure.
    void refusedDocumentLeavesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("uses");
        QTest::newRow("the third line")
            << "objd_o"
            << "(SELECT count(*) FROM objd_o WHERE rid_o = NEW.rid_o) >= 2" << QStringList();
        QTest::newRow("an unknown supplier") << "objd_l"
                                             << "NEW.partner = -1" << QStringList();
        // A rollback does not undo USE: the connection is switched back.
        QTest::newRow("the recalculation") << QString::fromLatin1(sqldialect::kStandInCallsTable) << "1 = 1"
                                           << QStringList{"EKASA", "EO_Predajna]1"};
    }
    void refusedDocumentLeavesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, condition);
        QFETCH(QStringList, uses);
        // Four items, so a third line is reached.
        for (int i = 1; i <= 4; ++i)
            addItem(i, 1000 + i, QString::number(100 + i), QString(), i, 1);
        eo->refuseInsert(table, condition, QStringLiteral("EuroOffice odmietol doklad"));

        // The refusal must reach the caller as DbError carrying the database's text.
        try {
            transfer();
            QFAIL("the refusal did not reach the caller");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("EuroOffice odmietol doklad")),
                     qPrintable(e.message()));
        }
        // Nothing remains: headers, lines and calls are all rolled back, and no success is
        // reported.
        QCOMPARE(rowsOf(QStringLiteral("objd_l")), 0);
        QCOMPARE(rowsOf(QStringLiteral("objd_o")), 0);
        QVERIFY(eo->calls().isEmpty());
        QVERIFY(h->dialogs.shown.isEmpty());
        QCOMPARE(eo->uses(), uses);
    }

    void keyTakenMeanwhileStartsTheDocumentAgain()
    {
        // EuroOffice's own program does not lock: the first try of the
        // header meets a key it took meanwhile. The document starts again
        // from its numbers and is written once, whole.
        static int tries = 0;
        // Static so the captureless SQLite callback can reach it; reset so a repeated run starts
        // at zero.
        tries = 0;
        h->shopDb.setMssqlStandIn(ShopDb::MssqlStandIn{
            eo->databaseFile(),
            [](QSqlDatabase &db) {
                sqldialect::registerTSqlFunctions(db);
                // The raw sqlite3 handle from the Qt driver, used to register a function the Qt
                // API does not offer.
                sqlite3 *handle = *static_cast<sqlite3 *const *>(db.driver()->handle().constData());
                // first_try() is 1 on its first evaluation and 0 afterwards, so only the first
                // header insert is refused.
                sqlite3_create_function_v2(
                    handle, "first_try", 0, SQLITE_UTF8, nullptr,
                    [](sqlite3_context *context, int, sqlite3_value **) {
                        sqlite3_result_int(context, ++tries == 1);
                    },
                    nullptr, nullptr, nullptr);
            },
            eo->translator(), EuroOfficeStandIn::sqlServerErrorCodes});
        // Refused with the text of a unique-key violation, which makes the transfer start the
        // document again.
        eo->refuseInsert(QStringLiteral("objd_l"), QStringLiteral("first_try()"),
                         QStringLiteral("UNIQUE constraint failed: objd_l.rid"));
        addItem(1, 1001, QStringLiteral("100"), QString(), 2, 1);
        addItem(2, 1002, QStringLiteral("200"), QString(), 3, 1);

        transfer();

        QCOMPARE(tries, 2);
        QCOMPARE(rowsOf(QStringLiteral("objd_l")), 1);
        QCOMPARE(lineIds(), (QVariantList{1, 2}));
        QCOMPARE(eo->calls().size(), 2);
        QCOMPARE(
            h->dialogs.texts(QStringLiteral("inform")),
            QStringList{QStringLiteral("Objednávka na 2 položiek bola vložená do EuroOffice pod evidenčným "
                                       "číslom: 1/25")});
    }

    // Each value is not a whole number; the error must name both the parameter and the value, and
    // nothing may be written.
    void parameterThatIsNoWholeNumber_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("warehouse") << "ExternalDB_Sklad"
                                   << "1a";
        QTest::newRow("supplier") << "ExternalDB_Partner"
                                  << "KELTO";
        QTest::newRow("operator") << "ExternalDB_Obsluha"
                                  << "2,5";
    }
    void parameterThatIsNoWholeNumber()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        setParam(name, value);
        addItem(1, 1001, QStringLiteral("100"), QString(), 1, 1);
        try {
            transfer();
            QFAIL("a wrong parameter was taken");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains(name) && e.message().contains(value), qPrintable(e.message()));
        }
        QCOMPARE(rowsOf(QStringLiteral("objd_l")), 0);
    }

    void nothingWrittenWithoutConnectionOrItems()
    {
        // An empty working order writes no document.
        transfer();
        QCOMPARE(rowsOf(QStringLiteral("objd_l")), 0);
        QVERIFY(h->dialogs.shown.isEmpty());

        // A connection that did not open: the connect routine's message only.
        addItem(1, 1001, QStringLiteral("100"), QString(), 1, 1);
        // A database file that is not there, so the connection fails to open.
        h->shopDb.setMssqlStandIn(ShopDb::MssqlStandIn{h->dir.filePath(QStringLiteral("nie-je.db")), {}, {}});
        transfer();
        QCOMPARE(
            h->dialogs.texts(QStringLiteral("inform")),
            QStringList{QStringLiteral("Nepodarilo sa pripojiť na Vašu databázu MSSQL. Prosím skúste reštart "
                                       "počítača, na ktorom beží databáza.")});
        QCOMPARE(rowsOf(QStringLiteral("objd_l")), 0);
    }

    void twoTransfersAtOnceTakeDistinctIds()
    {
        // Two workstations writing documents at the same moment, each on its
        // own connection: every document and line gets its own id.
        constexpr int kDocuments = 15;
        const QString file = eo->databaseFile();
        // Each thread opens its own connection on the same file and writes kDocuments documents
        // directly with writeEuroOfficeDocument.
        auto workstation = [file](int supplier, QStringList *errors) {
            ShopConnection shop(QStringLiteral("DB_Connect_External"));
            ShopLogin login;
            login.driver = ShopLogin::Driver::SqliteStandIn;
            login.database = file;
            if (!shop.open(login)) {
                errors->append(shop.lastError());
                return;
            }
            sqldialect::registerTSqlFunctions(shop.database());
            // Each document returns to the shop's database, which the stand-in is.
            shop.setTranslate([](const QString &tsql) {
                // USE statements become a query returning no rows, since the SQLite file has no
                // other database to switch to.
                return tsql.startsWith(QLatin1String("use [")) ? QStringLiteral("SELECT NULL WHERE 0")
                                                               : sqldialect::translateTSql(tsql);
            });
            EuroOfficeDocumentParties parties;
            parties.supplier = supplier;
            parties.database = QStringLiteral("EO");
            // Two lines per document, so the line table must end with twice as many rows as the
            // header table.
            const QList<EuroOfficeLine> lines = {{1, 0, 2, 0, 1.5}, {2, 0, 3, 0, 2.5}};
            for (int i = 0; i < kDocuments; ++i) {
                try {
                    writeEuroOfficeDocument(shop, parties, lines, QDate(2025, 3, 7));
                } catch (const Error &e) {
                    errors->append(e.message());
                }
            }
        };
        // Separate lists per thread, so neither appends to the other's.
        QStringList errorsA, errorsB;
        std::thread a(workstation, 1, &errorsA);
        std::thread b(workstation, 2, &errorsB);
        a.join();
        b.join();
        // No error on either side.
        QCOMPARE(errorsA + errorsB, QStringList());
        QCOMPARE(rowsOf(QStringLiteral("objd_l")), 2 * kDocuments);
        // 30 headers with ids 1 to 30 and 60 lines with ids 1 to 60: every id distinct and none
        // skipped.
        QCOMPARE(eo->sqlite(QStringLiteral("SELECT count(DISTINCT id), max(id) FROM objd_l")).first(),
                 (QVariantList{2 * kDocuments, 2 * kDocuments}));
        QCOMPARE(eo->sqlite(QStringLiteral("SELECT count(DISTINCT id), max(id) FROM objd_o")).first(),
                 (QVariantList{4 * kDocuments, 4 * kDocuments}));
        // Each document whole: its two lines under its own key.
        QCOMPARE(
            eo->sqlite(QStringLiteral("SELECT count(*) FROM objd_l l WHERE (SELECT count(*) FROM objd_o o "
                                      "WHERE o.rid_o = l.rid) = 2"))
                .first()
                .first()
                .toInt(),
            2 * kDocuments);
    }
};

QTEST_GUILESS_MAIN(TestEuroOfficeOrderTransfer)
#include "tst_euroofficeordertransfer.moc"
