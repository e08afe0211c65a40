// The package routines of the embedded central database, called as the
// client calls them: what each one means and what the client relies on.

#include "platform/sql/DbError.h"
#include "support/CentralDbFixture.h"

#include <QTest>

#include <optional>

using namespace zef;
using zef::test::CentralDbFixture;

namespace {

// Collects name/value pairs into a bind map; a name given twice keeps the later value, since
// QVariantMap::insert replaces.
QVariantMap binds(std::initializer_list<std::pair<QString, QVariant>> values)
{
    QVariantMap map;
    for (const auto &[name, value] : values)
        map.insert(name, value);
    return map;
}

// Runs a query and returns its first value as text, so every check compares the database's own
// number format, such as "3.5" or "0".
QString scalar(CentralDbFixture &fx, const QString &sql, const QVariantMap &values = {})
{
    return fx.query(sql, values).firstText();
}

// Wraps a call in an anonymous begin…end block so that procedures which return nothing can be run
// through exec; a failing call surfaces as DbError, which the tests below catch.
void block(CentralDbFixture &fx, const QString &call, const QVariantMap &values = {})
{
    fx.exec(QStringLiteral("begin\n") + call + QStringLiteral("\nend;"), values);
}

// The shop's figures for partner 1 and card 10, as the synchronisation and the
// calculation dialog leave them.
void setFigures(CentralDbFixture &fx, double stock, const QList<int> &dailySales, double minimum,
                double rounding)
{
    // Records the stock figure; its moment comes from the fixture's clock, which
    // alreadyOrderedCountsOrdersAfterTheStockFigure relies on by setting the clock to 08:00 first.
    block(fx, QStringLiteral("zef.SetZasoba(1,10,%1);").arg(stock));
    // Index 0 is 1 March 2024 and each next index is one day earlier, across the leap day: {1, 2,
    // 4} puts 1 on 1.3., 2 on 29.2. and 4 on 28.2.; an empty list writes no sales at all.
    for (int day = 0; day < dailySales.size(); ++day)
        block(fx, QStringLiteral("zef.SetPredaj(1,to_date('%1','DD.MM.YYYY'),10,%2);")
                      .arg(QDate(2024, 3, 1).addDays(-day).toString(QStringLiteral("dd.MM.yyyy")))
                      .arg(dailySales.at(day)));
    // The category is empty, so only the minimum is set; minimumAndCategory shows that an empty
    // category leaves an existing one in place.
    block(fx, QStringLiteral("zef.setminmax(1,10,%1,'');").arg(minimum));
    block(fx, QStringLiteral("zef.setobjround(1,10,%1);").arg(rounding));
}

} // namespace

// Each slot builds its own CentralDbFixture, so no test sees another's rows; each _data slot gives
// QTest the rows its namesake runs once each.
class TestRoutines : public QObject {
    Q_OBJECT

private slots:
    void repeatedSalesFigureReplacesTheDay();
    void salesCountTheLastDaysWithToday();
    void minimumAndCategory();
    void categoryMovesTheCard();
    void stockInDays_data();
    void stockInDays();
    void orderProposal_data();
    void orderProposal();
    void alreadyOrderedCountsOrdersAfterTheStockFigure();
    void handedOverOrderBecomesWholesalerOrder();
    void emptyHandOverMakesNoOrder();
    void committingRoutineOverTheLink_data();
    void committingRoutineOverTheLink();
    void partnerPrice_data();
    void partnerPrice();
    void wholesalerFacts();
    void promotionAndPicture();
    void badArgumentsFailLikeOracle_data();
    void badArgumentsFailLikeOracle();
};

// Two figures for 29.2. leave one row holding 2.5, so with 1 on 1.3. the last seven days sum to
// 2.5 + 1 = 3.5, not 7.5. The stock likewise keeps one row with the latest value, dated by the
// fixture's clock, which stands at 10:00 on 1 March.
void TestRoutines::repeatedSalesFigureReplacesTheDay()
{
    CentralDbFixture fx;
    block(fx, QStringLiteral("zef.SetPredaj(1,to_date('29.02.2024','DD.MM.YYYY'),10,4);"));
    block(fx, QStringLiteral("zef.SetPredaj(1,to_date('29.02.2024','DD.MM.YYYY'),10,2.5);"));
    block(fx, QStringLiteral("zef.SetPredaj(1,to_date('01.03.2024','DD.MM.YYYY'),10,1);"));
    QCOMPARE(scalar(fx, QStringLiteral("select count(*) from predaje")), QStringLiteral("2"));
    QCOMPARE(scalar(fx, QStringLiteral("select ZEF.GetPredaj(1,10,7) from dual")), QStringLiteral("3.5"));

    block(fx, QStringLiteral("zef.SetZasoba(1,10,12.5);"));
    block(fx, QStringLiteral("zef.SetZasoba(1,10,8);"));
    QCOMPARE(scalar(fx, QStringLiteral("select ZEF.GETZASOBA(1,10) from dual")), QStringLiteral("8"));
    QCOMPARE(fx.query(QStringLiteral("select datum from zasoby")).value(0, 0).toDateTime(),
             QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    // A card with no stock row reads as 0, not NULL.
    QCOMPARE(scalar(fx, QStringLiteral("select ZEF.GETZASOBA(1,11) from dual")), QStringLiteral("0"));
}

// Days count back from today inclusive: with 1, 2, 4, 8 written from 1.3. backwards, 1 day gives
// 1, 3 days give 1 + 2 + 4 = 7, and 30 days take all four, 15.
void TestRoutines::salesCountTheLastDaysWithToday()
{
    CentralDbFixture fx;
    setFigures(fx, 0, {1, 2, 4, 8}, 0, 1); // today, yesterday, 2 and 3 days ago
    QCOMPARE(scalar(fx, QStringLiteral("select ZEF.GetPredaj(1,10,1) from dual")), QStringLiteral("1"));
    QCOMPARE(scalar(fx, QStringLiteral("select ZEF.GetPredaj(1,10,3) from dual")), QStringLiteral("7"));
    // The day count is accepted as text, and a null bind gives 0 instead of failing.
    QCOMPARE(scalar(fx, QStringLiteral("select ZEF.GetPredaj(1,10,:d) from dual"),
                    binds({{"d", QStringLiteral("30")}})),
             QStringLiteral("15"));
    QCOMPARE(scalar(fx, QStringLiteral("select ZEF.GetPredaj(1,10,:d) from dual"), binds({{"d", QString()}})),
             QStringLiteral("0"));
}

// Without a row, a card's minimum reads 0 and its rounding batch reads 1.
void TestRoutines::minimumAndCategory()
{
    CentralDbFixture fx;
    QCOMPARE(scalar(fx, QStringLiteral("select zef.getminimum(1,10) as minimum from dual")),
             QStringLiteral("0"));
    QCOMPARE(scalar(fx, QStringLiteral("select zef.getobjround(1,10) as objround from dual")),
             QStringLiteral("1"));

    block(fx, QStringLiteral("zef.setminmax(1,10,4,'Nápoje');"));
    // An empty category keeps 'Nápoje' while the minimum changes to 6; only a non-empty category
    // replaces the stored one, as the later call shows.
    block(fx, QStringLiteral("zef.setminmax(1,10,6,'');"));
    block(fx, QStringLiteral("zef.setobjround(1,10,12);"));
    QCOMPARE(scalar(fx, QStringLiteral("select kategoria from minmax where partner=1 and kod_id=10")),
             QStringLiteral("Nápoje"));
    QCOMPARE(scalar(fx, QStringLiteral("select zef.getminimum(1,10) as minimum from dual")),
             QStringLiteral("6"));
    QCOMPARE(scalar(fx, QStringLiteral("select zef.getobjround(1,10) as objround from dual")),
             QStringLiteral("12"));
    block(fx, QStringLiteral("zef.setminmax(1,10,6,'Nová kategória');"));
    QCOMPARE(scalar(fx, QStringLiteral("select kategoria from minmax where partner=1 and kod_id=10")),
             QStringLiteral("Nová kategória"));
    // Another partner's card is a row of its own.
    QCOMPARE(scalar(fx, QStringLiteral("select zef.getminimum(2,10) as minimum from dual")),
             QStringLiteral("0"));
}

// An empty minimum argument gives the new row minimum 1. The second call moves that same row to
// Pečivo with minimum 3, so no row is left under Mliečne.
void TestRoutines::categoryMovesTheCard()
{
    CentralDbFixture fx;
    block(fx, QStringLiteral("zef.setkategoria(1,10,'','','Mliečne');")); // new to the calculation
    QCOMPARE(
        scalar(fx, QStringLiteral("select min||'/'||kategoria from minmax where partner=1 and kod_id=10")),
        QStringLiteral("1/Mliečne"));
    block(fx, QStringLiteral("zef.setkategoria(1,10,'3','Mliečne','Pečivo');"));
    QCOMPARE(
        scalar(fx, QStringLiteral("select min||'/'||kategoria from minmax where partner=1 and kod_id=10")),
        QStringLiteral("3/Pečivo"));
    QCOMPARE(scalar(fx, QStringLiteral("select count(*) from minmax where kategoria='Mliečne'")),
             QStringLiteral("0"));
}

// Stock divided by the average daily sales of the period, shown with at most one decimal. For
// example, 7 pieces against 2 + 1 sold in 2 days is 7 / 1.5 = 4.67, shown as 4.7, and 10 against 3
// sold in 3 days is exactly 10. No sales gives 999 and no stock gives 0.
void TestRoutines::stockInDays_data()
{
    QTest::addColumn<double>("stock");
    QTest::addColumn<QList<int>>("sales");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("expected");
    QTest::newRow("10 pieces at 2 a day")
        << 10.0 << QList<int>{2, 2, 2, 2, 2} << QStringLiteral("5") << QStringLiteral("5");
    QTest::newRow("one decimal") << 10.0 << QList<int>{3, 0, 0} << QStringLiteral("3")
                                 << QStringLiteral("10");
    QTest::newRow("fraction") << 7.0 << QList<int>{2, 1} << QStringLiteral("2") << QStringLiteral("4.7");
    QTest::newRow("no sales") << 4.0 << QList<int>{} << QStringLiteral("7") << QStringLiteral("999");
    QTest::newRow("no stock") << 0.0 << QList<int>{5} << QStringLiteral("7") << QStringLiteral("0");
}

void TestRoutines::stockInDays()
{
    QFETCH(double, stock);
    QFETCH(QList<int>, sales);
    QFETCH(QString, days);
    QFETCH(QString, expected);
    CentralDbFixture fx;
    // A minimum and rounding of 1 are written, but the expected figures come from stock and sales
    // alone: for example, 10 / (10 / 5) = 5.
    setFigures(fx, stock, sales, 1, 1);
    QCOMPARE(scalar(fx, QStringLiteral("select ZEF.GetZasobaNaDni(1,10,:d) from dual"), binds({{"d", days}})),
             expected);
}

// With 2 a day for 7 days and minimum 5, the level is 14 + 5 = 19; less stock 10 gives 9, and a
// batch of 6 rounds that up to 12. With 30 in stock the result is 0 rather than −11. Stock −5
// counts as 0, giving 2 + 3 = 5. A 2-day period leaves out the 9s sold three and four days back.
// With no period, only minimum 3 less stock 1 is ordered. A shortfall of 0.5 rounds up to 1 piece.
void TestRoutines::orderProposal_data()
{
    QTest::addColumn<double>("stock");
    QTest::addColumn<QList<int>>("sales");
    QTest::addColumn<QString>("days");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("rounding");
    QTest::addColumn<QString>("expected");
    // Order-up-to level = sales of the period + minimum; minus stock and orders on the way.
    QTest::newRow("sales and minimum") << 10.0 << QList<int>{2, 2, 2, 2, 2, 2, 2} << QStringLiteral("7")
                                       << 5.0 << 1.0 << QStringLiteral("9");
    QTest::newRow("rounded up to the batch") << 10.0 << QList<int>{2, 2, 2, 2, 2, 2, 2} << QStringLiteral("7")
                                             << 5.0 << 6.0 << QStringLiteral("12");
    QTest::newRow("enough stock") << 30.0 << QList<int>{2, 2, 2, 2, 2, 2, 2} << QStringLiteral("7") << 5.0
                                  << 6.0 << QStringLiteral("0");
    QTest::newRow("negative stock counts as none")
        << -5.0 << QList<int>{1, 1} << QStringLiteral("2") << 3.0 << 1.0 << QStringLiteral("5");
    QTest::newRow("sales outside the period")
        << 0.0 << QList<int>{0, 0, 9, 9} << QStringLiteral("2") << 2.0 << 1.0 << QStringLiteral("2");
    QTest::newRow("no period: minimum only")
        << 1.0 << QList<int>{4} << QString() << 3.0 << 1.0 << QStringLiteral("2");
    QTest::newRow("fraction up to a whole piece")
        << 1.5 << QList<int>{} << QStringLiteral("7") << 2.0 << 1.0 << QStringLiteral("1");
}

void TestRoutines::orderProposal()
{
    QFETCH(double, stock);
    QFETCH(QList<int>, sales);
    QFETCH(QString, days);
    QFETCH(double, minimum);
    QFETCH(double, rounding);
    QFETCH(QString, expected);
    CentralDbFixture fx;
    setFigures(fx, stock, sales, minimum, rounding);
    // The partner is bound as text and still matches partner 1.
    QCOMPARE(scalar(fx, QStringLiteral("select ZEF.GetNavrhObjednavky(:p,10,:d) from dual"),
                    binds({{"p", QStringLiteral("1")}, {"d", days}})),
             expected);
}

void TestRoutines::alreadyOrderedCountsOrdersAfterTheStockFigure()
{
    CentralDbFixture fx;
    // Partner 1 gets the external id 062000101, the same delivery place the inserted orders carry,
    // so they count as its orders.
    fx.addPartner(1, QStringLiteral("1"), QStringLiteral("062000101"));
    fx.clock().setNow(QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
    setFigures(fx, 3, {}, 10, 1); // stock taken at 08:00
    // Writes a wholesaler order straight into the linked tables: a header with rid R<id> and the
    // given moment, and one line for card 10, tied to that header by rid_o.
    const auto order = [&](int id, const QString &moment, int pieces) {
        fx.execNative(
            QStringLiteral(
                "INSERT INTO kelto.obj_odb_l (id, rid, datum, miesto_dod) VALUES (?,?,?,'062000101')"),
            {id, QStringLiteral("R%1").arg(id), moment});
        fx.execNative(
            QStringLiteral("INSERT INTO kelto.obj_odb_o (rid_o, id_r, kod_id, pocet) VALUES (?,1,10,?)"),
            {QStringLiteral("R%1").arg(id), pieces});
    };
    order(1, QStringLiteral("2024-02-29 15:00:00"), 100); // delivered before the stock was taken
    order(2, QStringLiteral("2024-03-01 09:00:00"), 4);
    order(3, QStringLiteral("2024-03-01 09:30:00"), 2);
    // Moves the clock past the orders' moments, so they lie between the stock figure and now.
    fx.clock().setNow(QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    // Only orders 2 and 3, placed after the 08:00 stock figure, count: 4 + 2 = 6. The proposal is
    // then minimum 10 less stock 3 less the 6 on the way, which is 1.
    QCOMPARE(scalar(fx, QStringLiteral("select ZEF.GETObj(1,10) from dual")), QStringLiteral("6"));
    QCOMPARE(scalar(fx, QStringLiteral("select ZEF.GetNavrhObjednavky(1,10,7) from dual")),
             QStringLiteral("1"));
    // Without a stock figure, orders of the last two days count.
    QCOMPARE(scalar(fx, QStringLiteral("select ZEF.GETObj(1,11) from dual")), QStringLiteral("0"));
    fx.execNative(QStringLiteral("DELETE FROM zasoby"));
    // With no stock row, the two-day window back from 10:00 on 1 March also takes in order 1 of
    // 29.2. at 15:00: 100 + 4 + 2 = 106.
    QCOMPARE(scalar(fx, QStringLiteral("select ZEF.GETObj(1,10) from dual")), QStringLiteral("106"));
}

void TestRoutines::handedOverOrderBecomesWholesalerOrder()
{
    CentralDbFixture fx;
    fx.addPartner(12345, QStringLiteral("67890"), QStringLiteral("062000101"));
    // Place 062000101 belongs to wholesaler partner 50101 at price level 2; c_2 is then set to
    // half of c_1, so the two cards cost 0.5 and 1.0 at that level.
    fx.addDeliveryPlace(QStringLiteral("062000101"), 50101, QStringLiteral("Potraviny"), 2);
    fx.addCard(
        {.kodId = 1001, .intKod = QStringLiteral("101"), .nazov = QStringLiteral("Mlieko"), .cena = 1.0});
    fx.addCard(
        {.kodId = 1002, .intKod = QStringLiteral("102"), .nazov = QStringLiteral("Chlieb"), .cena = 2.0});
    fx.execNative(QStringLiteral("UPDATE kelto.sklad_karta SET c_2 = c_1 * 0.5"));
    // Local order lines carry their counts as text.
    fx.exec(QStringLiteral("insert into obj(id,kod_id,pocet,partner) values (1,1001,'6',12345)"));
    fx.exec(QStringLiteral("insert into obj(id,kod_id,pocet,partner) values (2,1002,'3',12345)"));
    // As the sending does it.
    fx.exec(
        QStringLiteral(
            "insert into "
            "vamor_zef_obj@kelto(stav,cislo_obj,datum,idr,kod_id,pocet,cena,miesto_dod,poznamka,ext_dokument)"
            " select 0 as stav,:n as cislo_obj,trunc(sysdate) as datum,obj.id as idr, obj.kod_id as kod_id,"
            " obj.pocet as pocet,0 as cena, (select ext_id from partneri where id=:p) as "
            "miesto_dod,:poznamka as"
            " poznamka, :d as ext_dokument from obj where partner=:p"),
        binds({{"n", 41},
               {"p", QStringLiteral("12345")},
               {"poznamka", QStringLiteral("Prosím ráno")},
               {"d", QStringLiteral("ZEF41")}}));
    // Turns the rows waiting under order number 41 into one wholesaler order.
    fx.exec(QStringLiteral("begin\nvamor_zef.spraczefobj@kelto(41);\nend;"));

    // Looks the order up by its external document within the last two days, and exactly one header
    // is found.
    const SqlRows found =
        fx.query(QStringLiteral(
                     "select id from obj_odb_l@kelto where datum>sysdate-2 and rownum=1 and ext_dokument=:d"),
                 binds({{"d", QStringLiteral("ZEF41")}}));
    QCOMPARE(found.count(), 1);
    const SqlRows order = fx.query(QStringLiteral("select datum, partner, miesto_dod, suma_m, pocet_pol, "
                                                  "poznamka, c_stamp.getuserc@kelto(i_stamp) as uzivatel"
                                                  " from obj_odb_l@kelto"));
    QCOMPARE(order.value(0, QStringLiteral("datum")).toDateTime().date(), QDate(2024, 3, 1));
    QCOMPARE(order.text(0, QStringLiteral("partner")), QStringLiteral("50101"));
    QCOMPARE(order.text(0, QStringLiteral("miesto_dod")), QStringLiteral("062000101"));
    QCOMPARE(order.text(0, QStringLiteral("suma_m")),
             QStringLiteral("6")); // 6 x 0.5 + 3 x 1.0 at price level 2
    QCOMPARE(order.text(0, QStringLiteral("pocet_pol")), QStringLiteral("2"));
    QCOMPARE(order.text(0, QStringLiteral("poznamka")), QStringLiteral("Prosím ráno"));
    // The user is read back from the header's stamp.
    QCOMPARE(order.text(0, QStringLiteral("uzivatel")), QStringLiteral("1000"));
    QCOMPARE(scalar(fx, QStringLiteral("select sum(pocet) from obj_odb_o@kelto")), QStringLiteral("9"));
    // Both handed-over rows have gone from stav 0 to stav 1.
    QCOMPARE(scalar(fx, QStringLiteral("select count(*) from vamor_zef_obj@kelto where stav=1")),
             QStringLiteral("2"));

    // Called again, nothing is waiting any more.
    fx.exec(QStringLiteral("begin\nvamor_zef.spraczefobj@kelto(41);\nend;"));
    QCOMPARE(scalar(fx, QStringLiteral("select count(*) from obj_odb_l@kelto")), QStringLiteral("1"));
}

// Whether the routine may commit depends on the unit's pending changes. A read-only unit passes,
// while a local insert or an update over the link is refused. A zef routine called without @kelto
// goes through even in a changed unit.
void TestRoutines::committingRoutineOverTheLink_data()
{
    QTest::addColumn<bool>("inUnit");
    QTest::addColumn<QString>("before"); // run in the unit before the call
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("refused");

    const QString process = QStringLiteral("vamor_zef.spraczefobj@kelto(7);");
    QTest::newRow("a statement of its own") << false << QString() << process << false;
    QTest::newRow("unit that only read")
        << true << QStringLiteral("select count(*) from obj_l") << process << false;
    QTest::newRow("unit with a local change")
        << true << QStringLiteral("insert into obj_l(id,partner) values (7,12345)") << process << true;
    QTest::newRow("unit with a change over the link")
        << true << QStringLiteral("update vamor_zef_obj@kelto set cena=1 where cislo_obj=7") << process
        << true;
    QTest::newRow("central routine in a changed unit")
        << true << QStringLiteral("insert into obj_l(id,partner) values (7,12345)")
        << QStringLiteral("zef.setobjround(1,10,6);") << false;
}

void TestRoutines::committingRoutineOverTheLink()
{
    QFETCH(bool, inUnit);
    QFETCH(QString, before);
    QFETCH(QString, call);
    QFETCH(bool, refused);

    // The wholesaler's routine commits, as a real one may; Oracle refuses
    // that commit while the calling session's transaction holds changes
    // (ORA-02074), and so does the embedded database.
    CentralDbFixture fx;
    // One row waits under order 7, so an accepted call has something to turn into an order.
    fx.execNative(QStringLiteral("INSERT INTO kelto.vamor_zef_obj (stav, cislo_obj, datum, idr, kod_id, "
                                 "pocet, miesto_dod, ext_dokument)"
                                 " VALUES (0, 7, '2024-03-01 00:00:00', 1, 1001, 2, '062000101', 'ZEF7')"));
    QString error;
    {
        // The transaction exists only for unit rows and ends at the closing brace, after its
        // commit, so the checks below see committed data.
        std::optional<CentralDb::Transaction> unit;
        if (inUnit)
            unit.emplace(fx.db());
        // The statement runs inside the unit, giving it either pending changes or only reads.
        if (!before.isEmpty())
            fx.db().run(before);
        // A refusal arrives as DbError; its message is kept and checked below instead of failing
        // the test here.
        try {
            block(fx, call);
        } catch (const DbError &e) {
            error = e.message();
        }
        if (unit)
            unit->commit();
    }
    QCOMPARE(error.contains(QStringLiteral("ORA-02074")), refused);
    // A refused hand-over leaves no wholesaler order, while an accepted one makes exactly one from
    // the row for order 7.
    if (call.startsWith(QStringLiteral("vamor_zef")))
        QCOMPARE(scalar(fx, QStringLiteral("select count(*) from obj_odb_l@kelto")),
                 refused ? QStringLiteral("0") : QStringLiteral("1"));

    // Once the unit has committed, the same call goes through.
    block(fx, call);
}

// With no rows waiting under order 5, the routine succeeds and creates no header.
void TestRoutines::emptyHandOverMakesNoOrder()
{
    CentralDbFixture fx;
    fx.exec(QStringLiteral("begin\nvamor_zef.spraczefobj@kelto(5);\nend;"));
    QCOMPARE(scalar(fx, QStringLiteral("select count(*) from obj_odb_l@kelto")), QStringLiteral("0"));
}

// Card 10 costs 0.9 at level 3, but the agreed 0.5 for partner 50101 wins. Card 11 at level 3
// costs 1.8. An unknown place falls back to level 1, the plain 2.0. Unknown goods give NULL, which
// reads as an empty string.
void TestRoutines::partnerPrice_data()
{
    QTest::addColumn<int>("kodId");
    QTest::addColumn<QString>("rid");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("expected");
    QTest::newRow("agreed price wins")
        << 10 << QStringLiteral("062000101") << QStringLiteral("50101") << QStringLiteral("0.5000");
    QTest::newRow("price level of the place")
        << 11 << QStringLiteral("062000101") << QStringLiteral("50101") << QStringLiteral("1.8000");
    QTest::newRow("unknown place: level 1")
        << 11 << QStringLiteral("062000000") << QStringLiteral("0") << QStringLiteral("2.0000");
    QTest::newRow("unknown goods") << 99 << QStringLiteral("062000101") << QStringLiteral("50101")
                                   << QString();
}

void TestRoutines::partnerPrice()
{
    QFETCH(int, kodId);
    QFETCH(QString, rid);
    QFETCH(QString, partner);
    QFETCH(QString, expected);
    CentralDbFixture fx;
    fx.addDeliveryPlace(QStringLiteral("062000101"), 50101, QString(), 3);
    fx.addCard({.kodId = 10, .intKod = QStringLiteral("10"), .nazov = QStringLiteral("A"), .cena = 1.0});
    fx.addCard({.kodId = 11, .intKod = QStringLiteral("11"), .nazov = QStringLiteral("B"), .cena = 2.0});
    fx.execNative(QStringLiteral("UPDATE kelto.sklad_karta SET c_3 = c_1 * 0.9"));
    fx.execNative(
        QStringLiteral("INSERT INTO kelto.ceny_partnera (id_partner, kod_id, cena) VALUES (50101, 10, 0.5)"));
    // The format gives exactly four decimals with no padding blanks, so 0.5 compares as 0.5000.
    QCOMPARE(
        scalar(fx,
               QStringLiteral(
                   "select to_char(vamor_zef.getcenu3@kelto(:k,:r,:i),'FM99999990.0000') as cena from dual"),
               binds({{"k", kodId}, {"r", rid}, {"i", partner}})),
        expected);
}

// The barcode list wraps each code as |code| and leaves out the code added with 10; a card without
// codes gives NULL. GetMOPCsDPHZakladna returns moc when called with 22 and NULL with 5. getuserc
// returns the part of the stamp before the colon.
void TestRoutines::wholesalerFacts()
{
    CentralDbFixture fx;
    fx.addCard({.kodId = 10, .intKod = QStringLiteral("10"), .nazov = QStringLiteral("Cigarety")});
    fx.execNative(QStringLiteral("UPDATE kelto.sklad_karta SET c_5 = 3.25, moc = 5.2, typ_t = '080010'"));
    fx.addBarcode(10, QStringLiteral("8580000000107"));
    fx.addBarcode(10, QStringLiteral("85800019"));
    fx.addBarcode(10, QStringLiteral("8581000000106"), 10); // a carton
    const SqlRows rows = fx.query(QStringLiteral(
        "select vamor_zef.getcenu5@kelto(10) as c5, vamor.ZOZNAMKSEANKODOVODDPalickami@kelto(10) as ks,"
        " vamor.GetMOPCsDPHZakladna@kelto(10,22) as moc, vamor.GetMOPCsDPHZakladna@kelto(10,5) as ina,"
        " vamor.ZOZNAMKSEANKODOVODDPalickami@kelto(11) as ziadne from dual"));
    QCOMPARE(rows.text(0, QStringLiteral("c5")), QStringLiteral("3.25"));
    QCOMPARE(rows.text(0, QStringLiteral("ks")), QStringLiteral("|8580000000107||85800019|"));
    QCOMPARE(rows.text(0, QStringLiteral("moc")), QStringLiteral("5.2"));
    QVERIFY(rows.value(0, QStringLiteral("ina")).isNull());
    QVERIFY(rows.value(0, QStringLiteral("ziadne")).isNull());
    QCOMPARE(scalar(fx, QStringLiteral("select c_stamp.getuserc@kelto('77:20240301100000') from dual")),
             QStringLiteral("77"));
}

// On 1 March only the first promotion runs: the second ended on 29 February and the third starts
// on 2 March, so 0.8 comes back. A promotion ending at 1 March 00:00 still counts at 10:00 that
// day.
void TestRoutines::promotionAndPicture()
{
    CentralDbFixture fx;
    fx.addCard({.kodId = 10, .intKod = QStringLiteral("10"), .nazov = QStringLiteral("A")});
    fx.execNative(QStringLiteral("UPDATE karty SET obrazok = 'tovar/10.jpg'"));
    fx.execNative(QStringLiteral("INSERT INTO akcie (kod_id, cena, platne_od, platne_do) VALUES"
                                 " (10, 0.8, '2024-02-25 00:00:00', '2024-03-01 00:00:00'),"
                                 " (10, 0.5, '2024-02-01 00:00:00', '2024-02-29 00:00:00'),"
                                 " (10, 0.6, '2024-03-02 00:00:00', NULL)"));
    QCOMPARE(scalar(fx, QStringLiteral("select ZEF.GETAKCIE(10) from dual")), QStringLiteral("0.8"));
    // A card without a promotion gives NULL, not 0.
    QVERIFY(fx.query(QStringLiteral("select ZEF.GETAKCIE(11) from dual")).value(0, 0).isNull());
    QCOMPARE(scalar(fx, QStringLiteral("select zef.geturlobrazok(10) from dual")),
             QStringLiteral("tovar/10.jpg"));
}

// Each call is checked by the Oracle code in its message: a comma in a number gives ORA-01722, and
// an empty number gives ORA-06502. A wrong argument count is recognised by the routine's name
// appearing in the message.
void TestRoutines::badArgumentsFailLikeOracle_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("error");
    QTest::newRow("minimum with a comma")
        << QStringLiteral("zef.setkategoria(1,10,'2,5','','A');") << QStringLiteral("ORA-01722");
    QTest::newRow("no card") << QStringLiteral("zef.SetZasoba(1,'',5);") << QStringLiteral("ORA-06502");
    QTest::newRow("no stock figure") << QStringLiteral("zef.SetZasoba(1,10,'');")
                                     << QStringLiteral("ORA-06502");
    QTest::newRow("text for a card") << QStringLiteral("zef.setobjround(1,'x',5);")
                                     << QStringLiteral("ORA-01722");
    QTest::newRow("wrong argument count")
        << QStringLiteral("zef.setminmax(1,10,5,5,'A');") << QStringLiteral("zef.setminmax");
}

void TestRoutines::badArgumentsFailLikeOracle()
{
    QFETCH(QString, call);
    QFETCH(QString, error);
    CentralDbFixture fx;
    try {
        block(fx, call);
        QFAIL("the call did not fail");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(error), qPrintable(e.message()));
    }
    // Each count is text, so "0" + "0" = "00" confirms that neither table got a row from the
    // failed call.
    QCOMPARE(scalar(fx, QStringLiteral("select count(*) from minmax")) +
                 scalar(fx, QStringLiteral("select count(*) from zasoby")),
             QStringLiteral("00"));
}

QTEST_GUILESS_MAIN(TestRoutines)
#include "tst_routines.moc"
