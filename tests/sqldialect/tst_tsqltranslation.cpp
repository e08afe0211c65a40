// T-SQL that the program sends to EuroOffice, translated and run on the
// SQLite stand-in: every EuroOffice statement of the synchronisation, the
// stock-card creation and the order transfer (the program's own constants),
// SQL Server's rules the stand-in keeps, and what it refuses.

#include "platform/Error.h"
#include "platform/sql/DbError.h"
#include "shopdb/EuroOfficeStatements.h"
#include "sqldialect/TSqlDialect.h"
#include "support/EuroOfficeStandIn.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using zef::sqldialect::translateTSql;
using zef::test::EuroOfficeStandIn;

namespace {

using namespace zef::euroofficestatements;

// A card whose price the statement writes as a text literal.
const QString kInsertCardZeroPrice =
    "insert into sklad_karty (id,nazov,int_kod,dph,jednotka_p,dod_kod,jednotka_m,"
    "obal,zlomky_skala,c_1,dodavatel) values (:id,:nazov,:int_kod,20,:pj,"
    ":int_kod,:pj,NULL,0,'0.00',:dodavatel)";

// Used as a check query: each recorded procedure call with its argument; lines() sorts the result,
// so the seq order matters only where calls() is compared directly.
const QString kCalls = "SELECT proc, arg FROM standin_calls ORDER BY seq";

// NULL is written as the word NULL so it differs from an empty text, which leaves an empty cell,
// as in "x||0".
QString cell(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("NULL") : value.toString();
}

// Rows as "a|b|c", sorted: SQL Server promises no order without ORDER BY.
QStringList lines(const QList<QVariantList> &rows)
{
    QStringList result;
    for (const QVariantList &row : rows) {
        QStringList cells;
        for (const QVariant &value : row)
            cells << cell(value);
        result << cells.join(u'|');
    }
    // Sorting makes the comparison independent of row order, since the statements without ORDER BY
    // may return rows in any order.
    result.sort();
    return result;
}

// Expected lists are sorted the same way, so they can be written in any order and still compare
// with lines().
QStringList sorted(QStringList rows)
{
    rows.sort();
    return rows;
}

// Bind names are given without the colon, as rows() and exec() take them; a repeated name keeps
// its last value because QVariantMap::insert replaces.
QVariantMap binds(std::initializer_list<std::pair<QString, QVariant>> values)
{
    QVariantMap map;
    for (const auto &[name, value] : values)
        map.insert(name, value);
    return map;
}

} // namespace

// Runs T-SQL through translateTSql on a SQLite database of shop tables, checking the rows, the
// stored values, the exact translated text and the refusals.
class TestTSqlTranslation : public QObject {
    Q_OBJECT

private slots:
    // Qt calls init before each test function and each data row, so every row starts from a new
    // database holding only addShop's data.
    void init();
    // Destroying the database object after each row keeps one row's writes from reaching the next.
    void cleanup();

    void everyShopStatementPrepares_data();
    void everyShopStatementPrepares();
    void shopStatements_data();
    void shopStatements();
    void constructs_data();
    void constructs();
    void groupingIgnoresCase();
    void translations_data();
    void translations();
    void dateColumnsKeepOneForm_data();
    void dateColumnsKeepOneForm();
    void emptyTextStaysText();
    void sqlServerErrors_data();
    void sqlServerErrors();
    void refusesWhatItDoesNotKnow_data();
    void refusesWhatItDoesNotKnow();
    void bindNamesKeepTheirOrder();
    void literalsAreNeverRewritten();
    void recalculationRunsOnceAStatement();
    void anotherConnectionOnTheFile();
    void registrationNeedsAnOpenSqliteConnection();

private:
    void addShop();
    // Owned here and rebuilt by init for every row.
    std::unique_ptr<EuroOfficeStandIn> m_shop;
};

void TestTSqlTranslation::init()
{
    m_shop = std::make_unique<EuroOfficeStandIn>();
    addShop();
}

void TestTSqlTranslation::cleanup()
{
    m_shop.reset();
}

// A shop with two warehouses; the clock stands at 2024-03-01 10:00.
void TestTSqlTranslation::addShop()
{
    EuroOfficeStandIn &s = *m_shop;
    // The fourth argument is what kCardByBarcode and kCardByCode return after the id, as in "2|10"
    // for card 2.
    s.addCard(1, QStringLiteral("Mlieko"), QStringLiteral("K1001"), 20);
    s.addCard(2, QStringLiteral("Chlieb"), QStringLiteral("K1002"), 10);
    s.addCard(3, QStringLiteral("Syr"), QStringLiteral("k1003"), 20); // the code typed in lower case
    s.addCard(4, QStringLiteral("Jogurt"), QStringLiteral("K1004"), 20);
    s.addBarcode(1, QStringLiteral("8586000000011"));
    s.addBarcode(1, QStringLiteral("12345678"));
    s.addBarcode(1, QStringLiteral("87654321  ")); // trailing blanks: LEN counts 8
    s.addBarcode(2, QStringLiteral("8586000000028"));
    s.addBarcode(2, QStringLiteral("123456789")); // 9 characters: not a shop code
    s.addBarcode(3, QStringLiteral("8586000000035"));
    s.addBarcode(4, QStringLiteral("1234"));
    s.addBarcode(4, QString()); // NULL
    // Stock is given as card, warehouse and quantity; card 4 has stock but no barcode of 8 or 13
    // characters, so kStock never lists it.
    s.addStock(1, 1, 12.5);
    s.addStock(2, 1, QVariant()); // never counted
    s.addStock(3, 2, 7);
    s.addStock(4, 1, 3);
    // Registers 1 and 2 serve warehouse 1 and register 3 serves warehouse 2, which is how receipts
    // reach a warehouse.
    s.addCashRegister(1, 1);
    s.addCashRegister(2, 1);
    s.addCashRegister(3, 2);
    // Receipts are given as id, register and time; the short form without leading zeros must read
    // as the same kind of time as the full form.
    s.addReceipt(1, 1, QStringLiteral("2024-3-1 8:15"));
    s.addReceipt(6, 1, QStringLiteral("2024-03-01 09:30:00"));
    s.addReceipt(2, 2, QStringLiteral("2024-02-29 23:59:00"));
    s.addReceipt(3, 1, QStringLiteral("2024-02-26 00:00:00")); // four days ago: still in
    s.addReceipt(4, 1, QStringLiteral("2024-02-25 23:59:59")); // five days ago: out
    s.addReceipt(5, 3, QStringLiteral("2024-03-01 09:00:00")); // a register of warehouse 2
    // Lines are given as receipt, card and quantity; on the clock's day card 1 sells 2 on receipt
    // 1 and 3 on receipt 6, totalling 5.
    s.addReceiptLine(1, 1, 2);
    s.addReceiptLine(6, 1, 3);
    // A line without a quantity: card 2's sales on that day sum to 0, not NULL.
    s.addReceiptLine(1, 2, QVariant());
    s.addReceiptLine(1, 4, 1);
    s.addReceiptLine(2, 1, 1.5);
    s.addReceiptLine(3, 2, 4);
    s.addReceiptLine(4, 1, 100);
    s.addReceiptLine(5, 3, 50);
    // Orders are given as id, key and warehouse; warehouse 1's last order is 7, the higher id,
    // though 3 is added after it.
    s.addOrder(7, QStringLiteral("005240010007"), 1);
    s.addOrder(3, QStringLiteral("005240010003"), 1);
    s.addOrder(9, QStringLiteral("005240020009"), 2);
}

// One row per statement from all(), named by its number and first 50 characters so a failing
// statement can be found.
void TestTSqlTranslation::everyShopStatementPrepares_data()
{
    QTest::addColumn<QString>("tsql");
    const QStringList statements = zef::euroofficestatements::all();
    for (int i = 0; i < statements.size(); ++i)
        QTest::addRow("%d %s", i + 1, qPrintable(statements.at(i).left(50).simplified())) << statements.at(i);
}

// Preparing checks that SQLite accepts the translated text with the tables and registered
// functions it names; any zef::Error thrown fails the row with its message.
void TestTSqlTranslation::everyShopStatementPrepares()
{
    QFETCH(QString, tsql);
    try {
        QSqlQuery query(m_shop->db());
        const QString sql = translateTSql(tsql);
        QVERIFY2(query.prepare(sql), qPrintable(query.lastError().text() + " in: " + sql));
    } catch (const zef::Error &e) {
        QFAIL(qPrintable(e.message()));
    }
}

void TestTSqlTranslation::shopStatements_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QVariantMap>("values");
    // When empty, the statement's own rows are compared; otherwise the statement runs for its
    // effect and this query's rows are compared.
    QTest::addColumn<QString>("check"); // a plain SQLite query read afterwards; empty: the statement's rows
    QTest::addColumn<QStringList>("expected");

    // Sales rows begin with the day at midnight, so these prefixes shorten the expected lines.
    const QString today = QStringLiteral("2024-03-01 00:00:00|");
    const QString yesterday = QStringLiteral("2024-02-29 00:00:00|");
    // Each barcode of 8 or 13 characters gives its own row with the card's stock; card 2's
    // never-counted stock shows as NULL, and 123456789 and card 4's barcodes are absent.
    QTest::newRow("stock of warehouse 1")
        << kStock << binds({{"sklad", 1}}) << QString()
        << QStringList{"8586000000011|12.5", "12345678|12.5", "87654321  |12.5", "8586000000028|NULL"};
    // The warehouse bound as the text "2" still matches the stored number.
    QTest::newRow("stock of warehouse 2 bound as text")
        << kStock << binds({{"sklad", "2"}}) << QString() << QStringList{"8586000000035|7"};
    // Card 1 shows 5 for the clock's day and 1.5 for the day before, once per valid barcode;
    // receipt 4 falls outside the window and receipt 5 belongs to warehouse 2.
    QTest::newRow("sales of warehouse 1")
        << kSales << binds({{"sklad", 1}}) << QString()
        << QStringList{today + "8586000000011|5",       today + "12345678|5",
                       today + "87654321  |5",          today + "8586000000028|0",
                       yesterday + "8586000000011|1.5", yesterday + "12345678|1.5",
                       yesterday + "87654321  |1.5",    "2024-02-26 00:00:00|8586000000028|4"};
    QTest::newRow("sales of warehouse 2")
        << kSales << binds({{"sklad", 2}}) << QString() << QStringList{today + "8586000000035|50"};

    QTest::newRow("barcode count") << kCardBarcodeCount << binds({{"ean", "8586000000011"}}) << QString()
                                   << QStringList{"1"};
    QTest::newRow("barcode count, unknown")
        << kCardBarcodeCount << binds({{"ean", "8586000000999"}}) << QString() << QStringList{"0"};
    QTest::newRow("code count") << kCardCodeCount << binds({{"int_kod", "K1001"}}) << QString()
                                << QStringList{"1"};
    // The card's code is stored as k1003, yet the bound K1003 counts it.
    QTest::newRow("code count ignores case")
        << kCardCodeCount << binds({{"int_kod", "K1003"}}) << QString() << QStringList{"1"};
    QTest::newRow("code count ignores trailing blanks")
        << kCardCodeCount << binds({{"int_kod", "K1001  "}}) << QString() << QStringList{"1"};
    // The last card is the highest id, 4.
    QTest::newRow("last card") << kLastCard << QVariantMap() << QString() << QStringList{"4"};
    // The price bound as the text "1.25" must be stored as a real, which typeof(c_1) checks; the
    // accented name with asterisks is stored unchanged.
    QTest::newRow("new card with a price bound as text")
        << kInsertCard
        << binds({{"id", 5},
                  {"nazov", "Rožok *biely*"},
                  {"int_kod", "K1005"},
                  {"pj", "ks"},
                  {"cena", "1.25"},
                  {"dodavatel", -1}})
        << "SELECT id, nazov, int_kod, dph, jednotka_p, dod_kod, jednotka_m, obal, zlomky_skala, c_1, "
           "typeof(c_1), dodavatel FROM sklad_karty WHERE id=5"
        << QStringList{"5|Rožok *biely*|K1005|20|ks|K1005|ks|NULL|0|1.25|real|-1"};
    // The literal '0.00' written in the statement is stored as the integer 0, and dodavatel bound
    // as the text "-1" is stored as the number -1.
    QTest::newRow("new card at the price '0.00'")
        << kInsertCardZeroPrice
        << binds({{"id", 5}, {"nazov", "Rožok"}, {"int_kod", "K1005"}, {"pj", "kg"}, {"dodavatel", "-1"}})
        << "SELECT id, jednotka_p, jednotka_m, c_1, typeof(c_1), dodavatel FROM sklad_karty WHERE id=5"
        << QStringList{"5|kg|kg|0|integer|-1"};
    // Reading back shows balenie as 1 and id_sklad and skala as NULL, none of them bound.
    QTest::newRow("new barcode")
        << kInsertCardBarcode << binds({{"id", 5}, {"ean", "8586000000059"}})
        << "SELECT sk_id, ck, balenie, id_sklad, skala FROM ciarove_kody WHERE sk_id=5"
        << QStringList{"5|8586000000059|1|NULL|NULL"};

    QTest::newRow("last order of warehouse 1")
        << kLastDocument << binds({{"id_sklad", 1}}) << QString() << QStringList{"7|005240010007"};
    QTest::newRow("last order of warehouse 2")
        << kLastDocument << binds({{"id_sklad", 2}}) << QString() << QStringList{"9|005240020009"};
    // An unknown warehouse returns no row at all, not a row of NULLs.
    QTest::newRow("no order in the warehouse")
        << kLastDocument << binds({{"id_sklad", 5}}) << QString() << QStringList{};
    // The short date bound for datum_p is stored with zero padding and a zero time, datum_i takes
    // the clock's time, and kod_op comes out as 10 though it is not bound.
    QTest::newRow("new order header")
        << kInsertHeader
        << binds({{"id", 8},
                  {"rid", "005240010008"},
                  {"partner", -1},
                  {"cislo_int", "8/24"},
                  {"datum_p", "2024-3-1"},
                  {"id_sklad", 1},
                  {"vystavil", 0}})
        << "SELECT id, rid, partner, cislo_int, kod_op, datum_p, id_sklad, vystavil, datum_i FROM objd_l "
           "WHERE rid='005240010008'"
        << QStringList{"8|005240010008|-1|8/24|10|2024-03-01 00:00:00|1|0|2024-03-01 10:00:00"};
    // Barcode and code must point to the same card; the next row pairs card 1's barcode with card
    // 2's code and finds nothing.
    QTest::newRow("card by barcode and code")
        << kCardByBoth << binds({{"ck", "8586000000011"}, {"dod_kod", "K1001"}}) << QString()
        << QStringList{"1|20"};
    QTest::newRow("barcode and code of different cards")
        << kCardByBoth << binds({{"ck", "8586000000011"}, {"dod_kod", "K1002"}}) << QString()
        << QStringList{};
    QTest::newRow("card by barcode") << kCardByBarcode << binds({{"ck", "8586000000028"}}) << QString()
                                     << QStringList{"2|10"};
    // Bound without the blanks the stored barcode ends with, and still matched.
    QTest::newRow("card by a barcode with trailing blanks")
        << kCardByBarcode << binds({{"ck", "87654321"}}) << QString() << QStringList{"1|20"};
    // The lower-case k1002 finds card 2, stored as K1002.
    QTest::newRow("card by code") << kCardByCode << binds({{"dod_kod", "k1002"}}) << QString()
                                  << QStringList{"2|10"};
    // With objd_o empty the statement still returns one row holding NULL.
    QTest::newRow("last line of no order") << kLastLine << QVariantMap() << QString() << QStringList{"NULL"};
    // The check reads all of objd_o, which is empty until this insert, so only the new line
    // appears.
    QTest::newRow("new order line") << kInsertLine
                                    << binds({{"id_r", 101},
                                              {"sk_id", 1},
                                              {"mnozstvo", 6},
                                              {"rid_o", "005240010008"},
                                              {"id", 1},
                                              {"dph", 20},
                                              {"cena_s", "12.5"}})
                                    << "SELECT id_r, sk_id, mnozstvo, rid_o, id, dph, cena_s FROM objd_o"
                                    << QStringList{"101|1|6|005240010008|1|20|12.5"};
    QTest::newRow("new order line without a card")
        << kInsertLine
        << binds({{"id_r", 102},
                  {"sk_id", 0},
                  {"mnozstvo", 1},
                  {"rid_o", "005240010008"},
                  {"id", 2},
                  {"dph", 0},
                  {"cena_s", "0.89"}})
        << "SELECT id_r, sk_id, dph, cena_s FROM objd_o" << QStringList{"102|0|0|0.89"};
    // Switching the database runs nothing, so the call table stays empty.
    QTest::newRow("use EKASA does nothing") << kUseEkasa << QVariantMap() << kCalls << QStringList{};
    QTest::newRow("recalculation") << kRecalculate << binds({{"rid", "005240010008"}}) << kCalls
                                   << QStringList{"pOBJD_Prepocitaj|005240010008"};
    // A literal key records the same call as a bound one.
    QTest::newRow("recalculation with the key as a literal")
        << "exec dbo.pOBJD_Prepocitaj '005240010008'" << QVariantMap() << kCalls
        << QStringList{"pOBJD_Prepocitaj|005240010008"};
    // The batch records one call, the same as the plain recalculation.
    QTest::newRow("recalculation batch") << kRecalculateBatch << binds({{"rid", "005240010008"}}) << kCalls
                                         << QStringList{"pOBJD_Prepocitaj|005240010008"};
}

// Rows of the statement are always fetched; with a check query they are discarded and the check's
// rows are compared instead, both sides sorted.
void TestTSqlTranslation::shopStatements()
{
    QFETCH(QString, tsql);
    QFETCH(QVariantMap, values);
    QFETCH(QString, check);
    QFETCH(QStringList, expected);
    try {
        const QList<QVariantList> rows = m_shop->rows(tsql, values);
        QCOMPARE(lines(check.isEmpty() ? rows : m_shop->sqlite(check)), sorted(expected));
    } catch (const zef::Error &e) {
        QFAIL(qPrintable(e.message()));
    }
}

void TestTSqlTranslation::constructs_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("expected");
    // The default clock for rows that do not test the clock itself.
    const QDateTime fixed(QDate(2024, 3, 1), QTime(10, 0));

    // len drops trailing blanks only: 'ab  ' gives 2 but '  ab' gives 4; a number counts its
    // digits, and NULL stays NULL.
    QTest::newRow("len ignores trailing blanks")
        << "select len('ab  '), len('  ab'), len(''), len(null), len(12345)" << QVariantMap() << fixed
        << QStringList{"2|4|0|NULL|5"};
    // isnull replaces only NULL: the empty text stays empty, hence the empty middle cell in
    // "x||0".
    QTest::newRow("isnull") << "select isnull(null,'x'), isnull('','x'), isnull(:v,0)"
                            << binds({{"v", QVariant()}}) << fixed << QStringList{"x||0"};
    // getdate returns the clock set for the row, whole seconds in the stored text form.
    QTest::newRow("getdate") << "select getdate()" << QVariantMap()
                             << QDateTime(QDate(2024, 2, 29), QTime(7, 5, 9))
                             << QStringList{"2024-02-29 07:05:09"};
    // datediff from day 0 counts whole days and dateadd adds them back to day 0, dropping the
    // time; the second column shows what day 0 is.
    QTest::newRow("start of the day")
        << "select dateadd(d,datediff(d,0,'2024-02-29 23:59:00'),0), dateadd(dd, 0, 0)" << QVariantMap()
        << fixed << QStringList{"2024-02-29 00:00:00|1900-01-01 00:00:00"};
    // Adding a day crosses the year end, and subtracting one crosses back into a leap day; a date
    // without a time gets midnight.
    QTest::newRow("dateadd into the next year")
        << "select dateadd(day, 1, '2023-12-31 10:30'), dateadd(day, -1, '2024-03-01')" << QVariantMap()
        << fixed << QStringList{"2024-01-01 10:30:00|2024-02-29 00:00:00"};
    // datediff counts midnights crossed, not 24-hour spans: two minutes across midnight give 1,
    // and reversed arguments give -1.
    QTest::newRow("datediff counts day boundaries")
        << "select DATEDIFF(day,'2024-01-01 23:59',GETDATE()), datediff(dd, getdate(), '2024-01-01')"
        << QVariantMap() << QDateTime(QDate(2024, 1, 2), QTime(0, 1)) << QStringList{"1|-1"};
    // MLIEKO matches Mlieko and 'syr   ' matches Syr, but the accented name does not match Chlieb,
    // so the count is 2.
    QTest::newRow("text = ignores case and trailing blanks, not accents")
        << "select count(*) from sklad_karty where nazov='MLIEKO' or nazov='syr   ' or nazov='Chliéb'"
        << QVariantMap() << fixed << QStringList{"2"};
    // Warehouse 2 owns only register 3, whose only receipt is 5.
    QTest::newRow("in (select ...)")
        << "select id from uhrady_l where kasa in (select id from kasy_popis where vydaj_sklad=:sklad)"
        << binds({{"sklad", 2}}) << fixed << QStringList{"5"};
    // 'K1003' matches the stored k1003 inside an IN list as well.
    QTest::newRow("in with a list of texts ignores case")
        << "select id from sklad_karty where dod_kod in ('K1003','x')" << QVariantMap() << fixed
        << QStringList{"3"};
    // Receipts 1, 6 and 5 share the clock's day, so that group counts 3 and every other day 1.
    QTest::newRow("group by an expression")
        << "select dateadd(d,datediff(d,0,datum),0) as den, count(*) as pocet from uhrady_l "
           "group by dateadd(d,datediff(d,0,datum),0)"
        << QVariantMap() << fixed
        << QStringList{"2024-02-25 00:00:00|1", "2024-02-26 00:00:00|1", "2024-02-29 00:00:00|1",
                       "2024-03-01 00:00:00|3"};
    QTest::newRow("top 1 at top level")
        << "select top 1 id from sklad_karty order by id desc" << QVariantMap() << fixed << QStringList{"4"};
    // The hints change no rows: the highest id below 4 is 3.
    QTest::newRow("update lock hints")
        << "select top 1 id from sklad_karty WITH (UPDLOCK, HOLDLOCK) where id<4 order by id desc"
        << QVariantMap() << fixed << QStringList{"3"};
    QTest::newRow("update lock hints on an aggregate")
        << "select max(id) as last_id from sklad_karty with (updlock, holdlock)" << QVariantMap() << fixed
        << QStringList{"4"};
    // TOP 1 limits the subquery: the highest sk_id with a non-NULL barcode is 4, from the barcode
    // 1234.
    QTest::newRow("top 1 in a scalar subquery")
        << "select id from sklad_karty where id=(select top 1 sk_id from ciarove_kody where ck is not null "
           "order by sk_id desc)"
        << QVariantMap() << fixed << QStringList{"4"};
    // Brackets, the dbo schema and a table alias are accepted together.
    QTest::newRow("brackets and dbo") << "select [id] from dbo.[sklad_karty] k where k.[dod_kod]=:kod"
                                      << binds({{"kod", "K1002"}}) << fixed << QStringList{"2"};
    // Both uses of :k take the one value; only card 3 matches, by its name.
    QTest::newRow("a bind used twice") << "select count(*) from sklad_karty where dod_kod=:k or nazov=:k"
                                       << binds({{"k", "Syr"}}) << fixed << QStringList{"1"};
    // Both text bounds are compared as dates: receipts at 8:15 and 9:00 fall inside, and 9:30 is
    // excluded by the strict less-than, giving 2.
    QTest::newRow("text compared with a date column is read as a date")
        << "select count(*) from uhrady_l where datum >= '2024-3-1' and datum < :koniec"
        << binds({{"koniec", "2024-3-1 9:30"}}) << fixed << QStringList{"2"};
    // Card 3 is the only stock of warehouse 2; the left join keeps its row whether or not a
    // register matches.
    QTest::newRow("join") << "select k.nazov from sklad_karty k inner join sklad_zasoby z on z.sk_id=k.id "
                             "left join kasy_popis p on p.id=z.id_sklad where z.id_sklad=2"
                          << QVariantMap() << fixed << QStringList{"Syr"};
    // Whole-number division truncates toward zero, so -7/2 gives -3, not -4; a decimal operand
    // gives 3.5.
    QTest::newRow("whole numbers divide to a whole number")
        << "select 7/2, 7.0/2, -7/2" << QVariantMap() << fixed << QStringList{"3|3.5|-3"};
    QTest::newRow("national text literal")
        << "select N'Rožok'" << QVariantMap() << fixed << QStringList{"Rožok"};
}

// The clock is set before the statement runs, so getdate and the date functions see the row's
// time.
void TestTSqlTranslation::constructs()
{
    QFETCH(QString, tsql);
    QFETCH(QVariantMap, values);
    QFETCH(QDateTime, now);
    QFETCH(QStringList, expected);
    // Set before the try so that every row, even one that fails, runs at its own time.
    m_shop->clock().setNow(now);
    try {
        QCOMPARE(lines(m_shop->rows(tsql, values)), sorted(expected));
    } catch (const zef::Error &e) {
        QFAIL(qPrintable(e.message()));
    }
}

// Cards 3 and 5 have codes differing only in case and trailing blanks and form one group of 2;
// card 4 alone gives 1.
void TestTSqlTranslation::groupingIgnoresCase()
{
    // Codes that differ only in case or trailing blanks make one group, as on SQL Server.
    m_shop->addCard(5, QStringLiteral("Syr"), QStringLiteral("K1003  "), 20);
    const QList<QVariantList> rows =
        m_shop->rows("select count(*) as pocet from sklad_karty where id>=3 group by dod_kod");
    QCOMPARE(lines(rows), (QStringList{"1", "2"}));
}

// Compares the exact SQLite text the translation writes, not its rows.
void TestTSqlTranslation::translations_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("sqlite");
    // TOP 1 becomes LIMIT 1 after ORDER BY, and text comparisons and the ordering get the tsql_ci
    // collation.
    QTest::newRow("top goes after order by")
        << kLastDocument
        << "SELECT id, rid FROM objd_l WHERE (id_sklad COLLATE tsql_ci = :id_sklad) ORDER BY id "
           "COLLATE tsql_ci DESC LIMIT 1";
    // The LIMIT stays inside the parenthesised subquery it came from instead of moving to the
    // outer query.
    QTest::newRow("top stays in its subquery")
        << kCardByBarcode
        << "SELECT sklad_karty.id, sklad_karty.dph FROM sklad_karty WHERE (sklad_karty.id COLLATE tsql_ci = "
           "(SELECT sk_id FROM ciarove_kody WHERE (ck COLLATE tsql_ci = :ck) LIMIT 1))";
    // A comparison with a number literal gets no collation; len becomes tsql_len, and each binary
    // operation is wrapped in parentheses.
    QTest::newRow("a number needs no collation")
        << "select count(*) from ciarove_kody where len(ck) in (8,13) and sk_id=1"
        << "SELECT count(*) FROM ciarove_kody WHERE ((tsql_len(ck) IN (8, 13)) AND (sk_id = 1))";
    // A value written into a date column is wrapped in tsql_datetime, and getdate becomes
    // tsql_getdate.
    QTest::newRow("a date column takes a date")
        << "insert into objd_l (id,rid,datum_p,datum_i) values (1,'r',:d,getdate())"
        << "INSERT INTO objd_l (id, rid, datum_p, datum_i) VALUES (1, 'r', tsql_datetime(:d), "
           "tsql_getdate())";
    // USE of the shop's own database becomes a statement that returns no rows.
    QTest::newRow("use alone") << "USE [EKASA];"
                               << "SELECT NULL WHERE 0";
    // The procedure call becomes an insert that records its name and argument.
    QTest::newRow("the procedure records its call")
        << kRecalculateBatch << "INSERT INTO standin_calls (proc, arg) VALUES ('pOBJD_Prepocitaj', :rid)";
    // The brackets are kept, so SQLite reads its keywords as names.
    QTest::newRow("an SQLite keyword as a name") << "select [order], [key] from t"
                                                 << "SELECT [order], [key] FROM t";
    // Unary plus is dropped and each minus gets its own parentheses, so no "--" appears for SQLite
    // to read as a comment.
    QTest::newRow("minus before a minus") << "select -+-2, - -x from t"
                                          << "SELECT (-(-2)), (-(-x)) FROM t";
    // Up to 38 digits on either side of the point pass unchanged, leading zeros included; 41
    // digits, or 39 after the point, are refused further below.
    QTest::newRow("38 digits") << "select 000" + QString(38, u'9') + ", 0." + QString(38, u'1')
                               << "SELECT 000" + QString(38, u'9') + ", 0." + QString(38, u'1');
    QTest::newRow("a column inside a grouped expression")
        << "select dateadd(d,datediff(d,0,datum),0), count(*) from uhrady_l group by "
           "dateadd(d,datediff(d,0,datum),0)"
        << "SELECT tsql_dateadd('day', tsql_datediff('day', 0, datum), 0), count(*) FROM uhrady_l GROUP BY "
           "tsql_dateadd('day', tsql_datediff('day', 0, datum), 0)";
    // Long chains: written in time linear in their length, each operation around what came before.
    const int terms = 64000;
    // For n terms the text is n-1 opening parentheses, then 1, then n-1 times " + 1)": for 3
    // terms, "((1 + 1) + 1)".
    QTest::newRow("64000 ones") << "select " + QStringList(terms, QStringLiteral("1")).join(u'+')
                                << "SELECT " + QString(terms - 1, u'(') + "1" +
                                       QStringLiteral(" + 1)").repeated(terms - 1);
    // The same left-nested form for AND, each comparison in its own parentheses.
    QTest::newRow("64000 conditions")
        << "select 1 where " + QStringList(terms, QStringLiteral("1=1")).join(QStringLiteral(" and "))
        << "SELECT 1 WHERE " + QString(terms - 1, u'(') + "(1 = 1)" +
               QStringLiteral(" AND (1 = 1))").repeated(terms - 1);
}

void TestTSqlTranslation::translations()
{
    QFETCH(QString, tsql);
    QFETCH(QString, sqlite);
    // The translation must equal the expected SQLite text character for character.
    QCOMPARE(translateTSql(tsql), sqlite);
}

// Every form of bound date must be stored in one text form, so comparisons and sorting in SQLite
// agree.
void TestTSqlTranslation::dateColumnsKeepOneForm_data()
{
    QTest::addColumn<QVariant>("datum");
    QTest::addColumn<QString>("stored");
    QTest::newRow("y-m-d") << QVariant("2025-3-7") << "2025-03-07 00:00:00";
    QTest::newRow("with a time") << QVariant("2025-3-7 8:05") << "2025-03-07 08:05:00";
    // The T separator and milliseconds become a space and whole seconds.
    QTest::newRow("as Qt binds a QDateTime") << QVariant("2025-03-07T08:05:09.123") << "2025-03-07 08:05:09";
    QTest::newRow("compact") << QVariant("20250307") << "2025-03-07 00:00:00";
    QTest::newRow("a QDate") << QVariant(QDate(2025, 3, 7)) << "2025-03-07 00:00:00";
    // A NULL bind must stay NULL instead of turning into a date.
    QTest::newRow("NULL stays NULL") << QVariant() << "NULL";
}

// Warehouse 3 has no orders in addShop, so the two inserts cannot collide with its keys.
void TestTSqlTranslation::dateColumnsKeepOneForm()
{
    QFETCH(QVariant, datum);
    QFETCH(QString, stored);
    m_shop->exec("insert into objd_l (id,rid,id_sklad,datum_p) values (1,'r',3,:d)", binds({{"d", datum}}));
    // A literal written into the statement is stored in the same form as a bound value.
    m_shop->exec("insert into objd_l (id,rid,id_sklad,datum_p) values (2,'s',3,'2025-3-7')");
    QCOMPARE(lines(m_shop->sqlite("SELECT datum_p FROM objd_l WHERE rid='r'")), QStringList{stored});
    QCOMPARE(lines(m_shop->sqlite("SELECT datum_p FROM objd_l WHERE rid='s'")),
             QStringList{"2025-03-07 00:00:00"});
    // What the program reads back is a date and time Qt understands.
    const QVariant read = m_shop->rows("select datum_p from objd_l where rid='s'").value(0).value(0);
    // Read through rows(), the stored text converts to a QDateTime at midnight.
    QCOMPARE(read.toDateTime(), QDateTime(QDate(2025, 3, 7), QTime(0, 0)));
}

// An empty text, written as a literal or bound, must be stored as empty text, not NULL, with
// length 0.
void TestTSqlTranslation::emptyTextStaysText()
{
    m_shop->exec("insert into sklad_karty (id,nazov,int_kod,dod_kod) values (9,'',:kod,'')",
                 binds({{"kod", QStringLiteral("")}}));
    QCOMPARE(lines(m_shop->sqlite("SELECT nazov IS NULL, int_kod IS NULL, dod_kod IS NULL, length(nazov) "
                                  "FROM sklad_karty WHERE id=9")),
             QStringList{"0|0|0|0"});
    // Empty texts compare equal to empty texts, as a literal and as a bind.
    QCOMPARE(lines(m_shop->rows("select id from sklad_karty where nazov='' and int_kod=:e",
                                binds({{"e", QStringLiteral("")}}))),
             QStringList{"9"});
}

void TestTSqlTranslation::sqlServerErrors_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("message");
    // '12,5' is not a number, and the check on cena_s refuses it.
    QTest::newRow("a decimal comma into a number")
        << "insert into objd_o (id_r,sk_id,mnozstvo,rid_o,id,dph,cena_s) values (1,1,1,'r',1,20,'12,5')"
        << "CHECK constraint failed";
    QTest::newRow("a day the month lacks")
        << "insert into objd_l (id,rid,id_sklad,datum_p) values (1,'r',1,'2025-2-30')"
        << "out-of-range value";
    QTest::newRow("text that is no date")
        << "insert into objd_l (id,rid,id_sklad,datum_p) values (1,'r',1,'zajtra')"
        << "Conversion failed when converting date";
    // A whole-number division by zero must raise an error instead of returning NULL.
    QTest::newRow("division by zero") << "select 1/0"
                                      << "Divide by zero";
    // The key is already held by order 7 from addShop.
    QTest::newRow("a document key twice")
        << "insert into objd_l (id,rid,id_sklad) values (8,'005240010007',1)"
        << "UNIQUE constraint failed";
    // Line id 1 is inserted by sqlServerErrors before each row, so this insert repeats it.
    QTest::newRow("a line id twice")
        << "insert into objd_o (id_r,sk_id,mnozstvo,rid_o,id,dph,cena_s) values (2,1,1,'r',1,20,1)"
        << "UNIQUE constraint failed";
}

void TestTSqlTranslation::sqlServerErrors()
{
    QFETCH(QString, tsql);
    QFETCH(QString, message);
    // Written through plain SQLite so that the duplicate line row has something to collide with.
    m_shop->sqlite("INSERT INTO objd_o (id_r, sk_id, mnozstvo, rid_o, id, dph, cena_s) "
                   "VALUES (1, 1, 1, '005240010007', 1, 20, 1)");
    // Stays "(no error)" if the statement runs, and that text then fails the check.
    QString failure = QStringLiteral("(no error)");
    try {
        m_shop->rows(tsql);
    } catch (const zef::DbError &e) {
        failure = e.message();
    }
    // Only a fragment of the message is checked, since the database's full wording also includes
    // other text.
    QVERIFY2(failure.contains(message), qPrintable(failure));
}

void TestTSqlTranslation::refusesWhatItDoesNotKnow_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("message");
    // A text holding only a comment counts as empty.
    QTest::newRow("empty") << "  -- nothing\n"
                           << "empty statement";
    QTest::newRow("top in parentheses") << "select top (1) id from objd_l"
                                        << "TOP with parentheses";
    QTest::newRow("top percent") << "select top 50 percent id from objd_l"
                                 << "PERCENT";
    QTest::newRow("top with ties") << "select top 1 with ties id from objd_l order by id"
                                   << "WITH TIES";
    QTest::newRow("alias = expression") << "select pocet = count(*) from objd_l"
                                        << "alias = expression";
    // A comparison in the select list is read as alias = expression and refused the same way.
    QTest::newRow("comparison as a column") << "select id = 1 from objd_l"
                                            << "alias = expression";
    QTest::newRow("update") << "update sklad_karty set c_1=1"
                            << "statement \"update\"";
    QTest::newRow("delete") << "delete from objd_o"
                            << "statement \"delete\"";
    QTest::newRow("drop") << "drop table objd_o"
                          << "statement \"drop\"";
    QTest::newRow("unknown procedure") << "exec dbo.xp_cmdshell 'dir'"
                                       << "procedure xp_cmdshell";
    // The recalculation procedure needs its one argument.
    QTest::newRow("procedure without its argument") << "exec dbo.pOBJD_Prepocitaj"
                                                    << "with 0 arguments";
    QTest::newRow("procedure of another schema") << "exec sys.pOBJD_Prepocitaj 'x'"
                                                 << "schema sys";
    QTest::newRow("another database") << "use master"
                                      << "USE of database master";
    QTest::newRow("variable") << "select @pocet"
                              << "variable @pocet";
    QTest::newRow("temporary table") << "select * from #docasna"
                                     << "temporary table";
    QTest::newRow("cast") << "select cast(1 as int)"
                          << "unknown function cast()";
    QTest::newRow("convert") << "select convert(varchar, getdate(), 104)"
                             << "unknown function convert()";
    QTest::newRow("month date part") << "select dateadd(m, 1, getdate())"
                                     << "date part m";
    QTest::newRow("two statements") << "select 1 select 2"
                                    << "more than one statement";
    QTest::newRow("two statements with ;") << "insert into kasy_popis (id) values (1); select 2"
                                           << "more than one statement";
    QTest::newRow("table hint") << "select * from sklad_karty with (nolock)"
                                << "table hint";
    QTest::newRow("lock hint beside another") << "select max(id) from sklad_karty with (updlock, nolock)"
                                              << "table hint";
    QTest::newRow("texts joined with +") << "select 'a' + 'b'"
                                         << "text operand";
    QTest::newRow("columns joined with +") << "select nazov + dod_kod from sklad_karty"
                                           << "may be texts";
    QTest::newRow("date plus days") << "select getdate() + 1"
                                    << "date arithmetic";
    QTest::newRow("insert without columns") << "insert into objd_o values (1)"
                                            << "without a column list";
    QTest::newRow("insert of several rows") << "insert into kasy_popis (id) values (1), (2)"
                                            << "several rows";
    QTest::newRow("insert ... select") << "insert into kasy_popis (id) select id from objd_l"
                                       << "INSERT ... SELECT";
    QTest::newRow("insert with fewer values") << "insert into kasy_popis (id,vydaj_sklad) values (1)"
                                              << "2 columns and 1 values";
    QTest::newRow("full join") << "select * from sklad_karty a full join ciarove_kody b on a.id=b.sk_id"
                               << "FULL JOIN";
    QTest::newRow("three-part name") << "select * from EKASA.dbo.sklad_karty"
                                     << "schema or database EKASA";
    QTest::newRow("union") << "select 1 union select 2"
                           << "UNION";
    QTest::newRow("unterminated literal") << "select 'abc"
                                          << "unterminated text literal";
    QTest::newRow("current_timestamp") << "select current_timestamp"
                                       << "current_timestamp as a value";
    QTest::newRow("like") << "select id from sklad_karty where nazov like '[MS]%'"
                          << "LIKE";
    QTest::newRow("batch separator") << "select 1\ngo"
                                     << "statement \"go\"";
    QTest::newRow("value as a condition") << "select id from sklad_karty where id"
                                          << "where a condition belongs";
    QTest::newRow("len with two arguments") << "select len('a','b')"
                                            << "len with 2 arguments";
    QTest::newRow("user function") << "select dbo.cena(1)"
                                   << "user function dbo.cena()";
    QTest::newRow("select into") << "select * into kopia from sklad_karty"
                                 << "SELECT ... INTO";
    QTest::newRow("for xml") << "select id from sklad_karty for xml auto"
                             << "SELECT ... FOR";
    QTest::newRow("alias as a text") << "select id 'cislo' from sklad_karty"
                                     << "alias written as a text";
    // Nesting 150 parentheses exceeds the translator's depth limit.
    QTest::newRow("nesting beyond reason")
        << "select " + QString(150, u'(') + "1" + QString(150, u')') << "nesting deeper than";
    QTest::newRow("simple case") << "select case id when 1 then 'a' end from sklad_karty"
                                 << "CASE with an input";
    // What SQL Server itself refuses and SQLite would run.
    QTest::newRow("column beside an aggregate") << "select sk_id, count(*) from ciarove_kody"
                                                << "Msg 8120: Column 'sk_id' is invalid in the select list";
    // Columns are named as written, with their table alias.
    QTest::newRow("column not grouped by")
        << "select ck.sk_id, max(ck.balenie), ck.ck from ciarove_kody ck group by ck.sk_id"
        << "Msg 8120: Column 'ck.ck'";
    QTest::newRow("column beside an aggregate in a subquery")
        << "select id from sklad_karty where id in (select sk_id from ciarove_kody having count(*) > 1)"
        << "Msg 8120: Column 'sk_id'";
    QTest::newRow("41 digits") << "select " + QString(41, u'9')
                               << "Msg 1007: The number '" + QString(41, u'9');
    QTest::newRow("39 digits after the point") << "select 0." + QString(39, u'1') << "Msg 1007";
    // The row name gives the character's kind; a digit outside ASCII inside a number is refused.
    QTest::newRow("a digit of another script in a number")
        << QStringLiteral("select 77.1 / 77%1.0").arg(QChar(0x07C7)) << "malformed number";
    // SQLite ends a statement's text at a NUL: the stand-in could not run it as written.
    QTest::newRow("NUL inside a literal")
        << QStringLiteral("insert into standin_calls (proc) values ('pOBJD_Pr%1Gocitaj')").arg(QChar(0))
        << "NUL character inside a text literal";
}

// translateTSql must throw SqlDialectError whose message holds the fragment; if it returns, the
// row fails and shows the translation.
void TestTSqlTranslation::refusesWhatItDoesNotKnow()
{
    QFETCH(QString, tsql);
    QFETCH(QString, message);
    try {
        const QString sql = translateTSql(tsql);
        QFAIL(qPrintable(QStringLiteral("translated to: ") + sql));
    } catch (const zef::sqldialect::SqlDialectError &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
}

// Each bind appears in the translation in its original order, and :b keeps both of its places.
void TestTSqlTranslation::bindNamesKeepTheirOrder()
{
    const QString sql =
        translateTSql("select :b as b, :a as a from objd_l where datum_p > :c and id in (:d, :b)");
    // Each search includes the character after the name, so the first :b is told apart from the
    // last and :c from the others.
    const QList<qsizetype> positions{sql.indexOf(":b "), sql.indexOf(":a "), sql.indexOf(":c)"),
                                     sql.indexOf(":d,"), sql.lastIndexOf(":b)")};
    for (int i = 0; i < positions.size(); ++i) {
        // A missing bind fails the check before the order is compared.
        QVERIFY2(positions.at(i) >= 0, qPrintable(sql));
        if (i > 0)
            QVERIFY2(positions.at(i - 1) < positions.at(i), qPrintable(sql));
    }
}

// The comment is removed, including its quote and the word note, while every literal keeps its
// text, markers and brackets included.
void TestTSqlTranslation::literalsAreNeverRewritten()
{
    const QString sql = translateTSql(
        "select 'it''s', '--', ':x', '/* no */', '[a]', 'len(x)' -- a note: 'y'\n from sklad_karty");
    QVERIFY2(!sql.contains(QLatin1String("note")), qPrintable(sql));
    // :note sits in a comment, so it is not a bind and needs no value.
    QCOMPARE(lines(m_shop->rows("select top 1 'it''s', '--', ':x', '/* no */', '[a]', 'len(x)' -- :note\n"
                                "from sklad_karty")),
             QStringList{"it's|--|:x|/* no */|[a]|len(x)"});
}

// The switch records nothing and each recalculation records one call, so two calls result.
void TestTSqlTranslation::recalculationRunsOnceAStatement()
{
    // The order transfer's sequence: switch, recalculate, then the batch that does both.
    m_shop->exec(kUseEkasa);
    m_shop->exec(kRecalculate, binds({{"rid", "005240010008"}}));
    m_shop->exec(kRecalculateBatch, binds({{"rid", "005240010008"}}));
    const QList<EuroOfficeStandIn::Call> expected{{"pOBJD_Prepocitaj", "005240010008"},
                                                  {"pOBJD_Prepocitaj", "005240010008"}};
    QCOMPARE(m_shop->calls(), expected);
}

// A second QSQLITE connection on the database file with its own clock: the header's datum_i takes
// that clock, not the shop's.
void TestTSqlTranslation::anotherConnectionOnTheFile()
{
    // The code under test opens the stand-in by its path, as it would open EuroOffice.
    const QString name = QStringLiteral("tsql-second-connection");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_shop->databaseFile());
        QVERIFY(db.open());
        // The functions are registered per connection, so this connection needs its own before it
        // prepares translated statements.
        zef::sqldialect::registerTSqlFunctions(db, [] { return QDateTime(QDate(2024, 3, 5), QTime(12, 0)); });
        QSqlQuery reading = m_shop->exec("select id from sklad_karty");
        // The write below must succeed while this read is still in progress on the other
        // connection.
        QVERIFY(reading.next()); // a read stays open on the stand-in's connection meanwhile
        QSqlQuery query(db);
        QVERIFY(query.prepare(translateTSql(kInsertHeader)));
        for (const auto &[bind, value] :
             std::initializer_list<std::pair<QString, QVariant>>{{":id", 1},
                                                                 {":rid", "005240050001"},
                                                                 {":partner", -1},
                                                                 {":cislo_int", "1/24"},
                                                                 {":datum_p", "2024-3-5"},
                                                                 {":id_sklad", 5},
                                                                 {":vystavil", 0}})
            query.bindValue(bind, value);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        // exec with a text takes no binds, so the key is written into the statement as a literal.
        QVERIFY(query.exec(translateTSql(QString(kRecalculateBatch).replace(":rid", "'005240050001'"))));
    }
    QSqlDatabase::removeDatabase(name);
    // Warehouse 5 has no orders in addShop, so the one row is the new header.
    QCOMPARE(lines(m_shop->sqlite("SELECT datum_i FROM objd_l WHERE id_sklad=5")),
             QStringList{"2024-03-05 12:00:00"});
    // The batch recorded exactly one call, seen from the shop's own connection.
    QCOMPARE(m_shop->calls().size(), 1);
}

// Registering on a QSQLITE connection that was added but never opened throws SqlDialectError.
void TestTSqlTranslation::registrationNeedsAnOpenSqliteConnection()
{
    const QString name = QStringLiteral("tsql-closed-connection");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        QVERIFY_THROWS_EXCEPTION(zef::sqldialect::SqlDialectError,
                                 zef::sqldialect::registerTSqlFunctions(db));
    }
    // Called after the scope, once no QSqlDatabase copy of the connection remains.
    QSqlDatabase::removeDatabase(name);
}

QTEST_GUILESS_MAIN(TestTSqlTranslation)
#include "tst_tsqltranslation.moc"
