/*
 * Tests recording the working order and handing it to the wholesaler, the ways a send stops,
 * succeeds or fails part way, and loading an invoice into the working order, which then blocks
 * sending. Each test builds an OrderHarness with its database fixture, shared state, queued dialog
 * answers and logs, then drives OrderSending, InvoicePrefill or OrderThresholds and checks local
 * and @kelto tables, dialog texts and state. Dialog answers are queued in the order the code asks
 * its questions. SendHooks stand in for the note dialog and the two follow-ups. Failures are
 * injected through driver wrappers, renamed tables and triggers.
 */
#include "OrderHarness.h"
#include "order/InvoicePrefill.h"
#include "order/OrderSending.h"
#include "order/OrderThresholds.h"
#include "platform/sql/DbError.h"
#include "shopdb/EuroOfficeOrderTransfer.h"
#include "shopdb/ShopDb.h"
#include "sqldialect/TSqlDialect.h"
#include "support/CentralStatementHook.h"
#include "support/EuroOfficeStandIn.h"
#include "support/FailingStatements.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

// The send confirmation question. Rows that list the dialogs shown or the confirm texts expect it
// first, because sending asks it before any other question.
const QString kQuestion =
    QStringLiteral("Prajete si ukončiť zadávanie objednávky a odoslať ju na spracovanie ?");

// A working order of two items for partner 12345.
void twoItems(OrderHarness &h)
{
    h.card(100, QStringLiteral("1001"), QStringLiteral("Chlieb"));
    h.card(200, QStringLiteral("1002"), QStringLiteral("Mlieko"));
    h.addItem(1, 100, 3);
    h.addItem(2, 200, 12);
}

// Flattens a query result into one string per row, columns joined by '|' in select order, so whole
// tables compare against a QStringList literal. An empty result gives an empty list.
QStringList rowsText(OrderHarness &h, const QString &sql)
{
    const SqlRows rows = h.fx.query(sql);
    QStringList lines;
    for (int r = 0; r < rows.count(); ++r) {
        QStringList values;
        for (int c = 0; c < rows.columns.size(); ++c)
            values << rows.text(r, c);
        lines << values.join(u'|');
    }
    return lines;
}

} // namespace

// Sending the working order to the wholesaler, and the invoice prefill that
// blocks it.
class TestOrderSending : public QObject {
    Q_OBJECT

private slots:
    // Each slot with a _data twin runs once per row added there and reads that row's columns by
    // name with QFETCH.
    void recordsAndHandsOverTheOrder();
    void orderNumbersFollowTheHighest();
    void externalDocument_data();
    void externalDocument();
    void failureHalfWayLeavesNothing();
    void wholesalerProcessesAfterTheUnit();
    void wholesalerDoesNotProcess_data();
    void wholesalerDoesNotProcess();
    void sendStopsEarly_data();
    void sendStopsEarly();
    void sendWithAndWithoutNote_data();
    void sendWithAndWithoutNote();
    void wholesalerOrderNotFound();
    void followUpsAreOffered_data();
    void followUpsAreOffered();
    void failedFollowUpStillEmptiesTheOrder_data();
    void failedFollowUpStillEmptiesTheOrder();
    void sentOrderAppearsInEuroOffice();
    void invoicePrefillReplacesOrderAndBlocksSending();
    void invoiceWithRepeatedGoodsSumsThem();
    void invoicePrefillBlocksOnceLinesStand();
    void invoicePrefillCancelled_data();
    void invoicePrefillCancelled();
    void thresholds_data();
    void thresholds();
};

void TestOrderSending::recordsAndHandsOverTheOrder()
{
    OrderHarness h;
    twoItems(h);
    // The note holds both double and single quotes, so the checks below show it reaches the
    // wholesaler's rows unchanged.
    h.state.PoznamkaKObj = QStringLiteral("Prosím doručiť ráno, vchod \"B\" (Jano's)");

    OrderSending(h.services).InsertniRozpracovanuObjDoDBKelto();

    // With obj_l empty, the first order gets number 1. Recording also clears the note.
    QCOMPARE(h.state.NewCisloObj, 1);
    QVERIFY(h.state.PoznamkaKObj.isEmpty());
    QCOMPARE(rowsText(h, QStringLiteral("select id, partner from obj_l")), QStringList{"1|12345"});
    QCOMPARE(rowsText(h, QStringLiteral("select id, id_r, kod_id, pocet from obj_o order by id_r")),
             (QStringList{"1|1|100|3", "1|2|200|12"}));
    // Each working line becomes a vamor_zef_obj@kelto row with state 1, the order number, its line
    // number as idr, the delivery place and the note. ext_dokument is ZEF plus the order number
    // because no import file is set.
    QCOMPARE(
        rowsText(h, QStringLiteral(
                        "select stav, cislo_obj, datum, idr, kod_id, pocet, cena, miesto_dod, poznamka, "
                        "ext_dokument from vamor_zef_obj@kelto order by idr")),
        (QStringList{
            "1|1|01.03.2024 00:00:00|1|100|3|0|062000001|Prosím doručiť ráno, vchod \"B\" (Jano's)|ZEF1",
            "1|1|01.03.2024 00:00:00|2|200|12|0|062000001|Prosím doručiť ráno, vchod \"B\" (Jano's)|ZEF1"}));
    // obj_odb_l@kelto holds the processed order under the same external document, with its line
    // count of 2.
    QCOMPARE(rowsText(h, QStringLiteral("select ext_dokument, pocet_pol from obj_odb_l@kelto")),
             QStringList{"ZEF1|2"});
    // The central log gets a single entry naming the external document.
    QCOMPARE(h.centralLogTexts(), QStringList{QStringLiteral("Odoslanie objednavky:ZEF1")});
    QCOMPARE(h.items().size(), 2); // the working order stays until the send button empties it
    QVERIFY(h.dialogs.shown.isEmpty());
}

void TestOrderSending::orderNumbersFollowTheHighest()
{
    OrderHarness h;
    twoItems(h);
    // An order 41 of another partner makes the next number 42. Numbers follow the highest id in
    // obj_l, whatever the partner.
    h.fx.execNative(QStringLiteral("INSERT INTO obj_l (id, partner) VALUES (41, 99999)"));
    OrderSending sending(h.services);
    sending.InsertniRozpracovanuObjDoDBKelto();
    QCOMPARE(h.state.NewCisloObj, 42);
    sending.InsertniRozpracovanuObjDoDBKelto(); // sending again makes a further order
    QCOMPARE(h.state.NewCisloObj, 43);
    // Both working lines were recorded again under the new number 43.
    QCOMPARE(h.count(QStringLiteral("select count(*) from obj_o where id=43")), 2);
}

void TestOrderSending::externalDocument_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("document");

    // Without an import file name the document is ZEF plus the order number passed in (7),
    // whatever the parameter.
    QTest::newRow("typed order") << ""
                                 << "5"
                                 << "ZEF7";
    // Parameter 0 also gives ZEF7, even for an imported file.
    QTest::newRow("imported, parameter 0") << "OBJ_12345_shop.csv"
                                           << "0"
                                           << "ZEF7";
    // The name without ".csv" is OBJ_12345_shop. Taken from its fifth character it gives
    // 12345_shop, so positions count from 1.
    QTest::newRow("imported, from position 5") << "OBJ_12345_shop.csv"
                                               << "5"
                                               << "12345_shop";
    // Position 1 keeps the whole name without its extension.
    QTest::newRow("imported, from position 1") << "OBJ_12345_shop.csv"
                                               << "1"
                                               << "OBJ_12345_shop";
    // "OBJ" has only 3 characters, so starting at 9 leaves nothing.
    QTest::newRow("imported, beyond the name") << "OBJ.csv"
                                               << "9"
                                               << "";
    // A 300-character name is cut to its first 200 characters.
    QTest::newRow("at most 200 characters") << QString(300, u'a') + ".csv"
                                            << "1" << QString(200, u'a');
}

// The file name comes from state and the position from the ImportObjExtDokument setting.
// externalDocument only receives the order number.
void TestOrderSending::externalDocument()
{
    QFETCH(QString, fileName);
    QFETCH(QString, parameter);
    QFETCH(QString, document);

    OrderHarness h;
    h.state.ObjImportNazovSuboru = fileName;
    h.fx.setIni(QStringLiteral("ImportObjExtDokument"), parameter);
    QCOMPARE(OrderSending(h.services).externalDocument(7), document);
}

void TestOrderSending::failureHalfWayLeavesNothing()
{
    OrderHarness h;
    twoItems(h);
    OrderSending sending(h.services);

    // The hand-over fails after the order was numbered and its lines copied.
    h.fx.execNative(QStringLiteral("ALTER TABLE kelto.vamor_zef_obj RENAME TO vamor_zef_obj_away"));
    // The rename makes the insert into vamor_zef_obj fail with a DbError after the order was
    // numbered and its obj_l and obj_o rows written. The counts below show those rows are gone as
    // well.
    QVERIFY_THROWS_EXCEPTION(DbError, sending.InsertniRozpracovanuObjDoDBKelto());
    // A document position that is no number fails as well.
    h.fx.execNative(QStringLiteral("ALTER TABLE kelto.vamor_zef_obj_away RENAME TO vamor_zef_obj"));
    // With the table back, a position of "x" for an imported file makes building the external
    // document throw.
    h.state.ObjImportNazovSuboru = QStringLiteral("OBJ_1.csv");
    h.fx.setIni(QStringLiteral("ImportObjExtDokument"), QStringLiteral("x"));
    QVERIFY_THROWS_EXCEPTION(Error, sending.InsertniRozpracovanuObjDoDBKelto());

    // After both failures neither database holds any part of the order, and the working order
    // keeps its 2 items.
    QCOMPARE(h.count(QStringLiteral("select count(*) from obj_l")), 0);
    QCOMPARE(h.count(QStringLiteral("select count(*) from obj_o")), 0);
    QCOMPARE(h.count(QStringLiteral("select count(*) from vamor_zef_obj@kelto")), 0);
    QCOMPARE(h.items().size(), 2);

    // Sent again once the fault is gone: order number 1, not a stray second one.
    h.fx.setIni(QStringLiteral("ImportObjExtDokument"), QStringLiteral("1"));
    // Position 1 on OBJ_1.csv gives OBJ_1. Number 1 shows that the failed attempts used up no
    // order numbers.
    sending.InsertniRozpracovanuObjDoDBKelto();
    QCOMPARE(h.state.NewCisloObj, 1);
    QCOMPARE(rowsText(h, QStringLiteral("select ext_dokument from obj_odb_l@kelto")), QStringList{"OBJ_1"});
}

void TestOrderSending::wholesalerProcessesAfterTheUnit()
{
    // The wholesaler's routine commits (so does its stand-in): called inside
    // the unit that records the order, Oracle refuses it with ORA-02074.
    OrderHarness h;
    twoItems(h);
    QStringList statements;
    // The wrapper sees each central statement and records the current unit depth with the text up
    // to the first '('. Filtering for spraczefobj then shows the processing call ran once, at
    // depth 0, outside any unit.
    h.db().setDriverWrapper(CentralStatementHook::wrapper([&](const QString &sql) {
        statements << QString::number(h.db().unitDepth()) + u' ' + sql.section(u'(', 0, 0);
    }));
    OrderSending(h.services).InsertniRozpracovanuObjDoDBKelto();
    QCOMPARE(statements.filter(QStringLiteral("spraczefobj")),
             QStringList{QStringLiteral("0 begin\nvamor_zef.spraczefobj@kelto")});
    // The processing ran and produced its one order.
    QCOMPARE(h.count(QStringLiteral("select count(*) from obj_odb_l@kelto")), 1);
}

void TestOrderSending::wholesalerDoesNotProcess_data()
{
    QTest::addColumn<bool>("withdrawalFails");
    QTest::newRow("order withdrawn") << false;
    QTest::newRow("order kept under its number") << true;
}

void TestOrderSending::wholesalerDoesNotProcess()
{
    QFETCH(bool, withdrawalFails);

    OrderHarness h;
    twoItems(h);
    // While true, the hook throws ORA-12541 for the processing call. In the second row it also
    // throws for the delete that withdraws the order. Setting it false later brings the link back.
    bool linkDown = true;
    h.db().setDriverWrapper(CentralStatementHook::wrapper([&](const QString &sql) {
        const bool processing = sql.contains(QStringLiteral("spraczefobj"));
        const bool withdrawal = sql.startsWith(QStringLiteral("delete from vamor_zef_obj@kelto"));
        if (linkDown && (processing || (withdrawalFails && withdrawal)))
            throw DbError(QStringLiteral("ORA-12541: TNS:no listener"), sql);
    }));
    // Clears leftover confirm answers and queues one Yes, so each call answers only the send
    // question. Returns "sent", "not sent" or the thrown error's message.
    const auto send = [&] {
        h.dialogs.confirmAnswers.clear();
        h.dialogs.answerConfirm(true);
        try {
            return OrderSending(h.services).OdoslatObjednavku({}) == OrderSending::SendResult::Sent
                       ? QStringLiteral("sent")
                       : QStringLiteral("not sent");
        } catch (const Error &e) {
            return e.message();
        }
    };
    // Row counts of obj_l, obj_o, vamor_zef_obj@kelto and obj_odb_l@kelto joined by '|', so one
    // string shows how far the order got on each side.
    const auto recorded = [&] {
        QStringList counts;
        for (const char *table : {"obj_l", "obj_o", "vamor_zef_obj@kelto", "obj_odb_l@kelto"})
            counts << QString::number(
                h.count(QStringLiteral("select count(*) from ") + QString::fromLatin1(table)));
        return counts.join(u'|');
    };

    const QString error = send();
    QVERIFY2(error.contains(QStringLiteral("ORA-12541")), qPrintable(error));
    QCOMPARE(h.items().size(), 2); // the working order stays to be sent again
    // When the withdrawal fails too, order 1 stays recorded with two lines on both sides but has
    // no processed row, giving 1|2|2|0. The message says the next send reuses that number.
    if (withdrawalFails) {
        QVERIFY2(error.contains(QStringLiteral("Ďalšie odoslanie spracuje to isté číslo.")),
                 qPrintable(error));
        QCOMPARE(recorded(), QStringLiteral("1|2|2|0"));
    } else {
        // When the withdrawal succeeds, the message names the cancelled record ZEF1 and every
        // table is empty again.
        QVERIFY2(error.contains(QStringLiteral("jej zápis ZEF1 bol zrušený")), qPrintable(error));
        QCOMPARE(recorded(), QStringLiteral("0|0|0|0"));
    }

    // The link is back; a quantity changed meanwhile. Sent once, as it is now.
    linkDown = false;
    // Goods 100 goes from 3 to 5 pieces between the attempts. The second send must carry the new
    // quantity.
    h.fx.execNative(QStringLiteral("UPDATE obj SET pocet = 5 WHERE kod_id = 100"));
    QCOMPARE(send(), QStringLiteral("sent"));
    // Whichever row ran, there is exactly one order with two lines, and goods 100 carries 5. Rows
    // kept under number 1 are rewritten, not added a second time.
    QCOMPARE(recorded(), QStringLiteral("1|2|2|1"));
    QCOMPARE(rowsText(h, QStringLiteral("select id, partner from obj_l")), QStringList{"1|12345"});
    QCOMPARE(rowsText(h, QStringLiteral("select cislo_obj, kod_id, pocet, stav from vamor_zef_obj@kelto "
                                        "order by idr")),
             (QStringList{"1|100|5|1", "1|200|12|1"}));
    // A successful processing resets the unprocessed-order mark to 0.
    QCOMPARE(h.state.unprocessedOrder, 0);
}

void TestOrderSending::sendStopsEarly_data()
{
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<QString>("extId");
    QTest::addColumn<bool>("withItems");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("shown");

    const QString blocking =
        QStringLiteral("inform: Danú rozpracovanú objednávku ste naplnili cez načítanie čísla faktúry, "
                       "najpravdepodobnejšie kvôli "
                       "založeniu skladových kariet do systému AVU/Oberon. Odoslanie objednávky nie je "
                       "možné. Objednávku prosím "
                       "vymažte cez ikonku \"nožničky\" a môžete vytvoriť novú objenávku.");
    // The block wins over everything else. Its message shows even when the working order is
    // already empty.
    QTest::newRow("sending blocked") << true << "062000001" << true << true << QStringList{blocking};
    QTest::newRow("blocked, order already deleted")
        << true << "062000001" << false << true << QStringList{blocking};
    // A partner without ext_id, or an empty working order, stops silently before the question.
    QTest::newRow("partner without ext_id") << false << "" << true << true << QStringList();
    QTest::newRow("empty working order") << false << "062000001" << false << true << QStringList();
    // Answering No shows only the question and records nothing.
    QTest::newRow("answered No") << false << "062000001" << true << false
                                 << QStringList{QStringLiteral("confirm: ") + kQuestion};
}

void TestOrderSending::sendStopsEarly()
{
    QFETCH(bool, blocked);
    QFETCH(QString, extId);
    QFETCH(bool, withItems);
    QFETCH(bool, answer);
    QFETCH(QStringList, shown);

    OrderHarness h;
    if (withItems)
        twoItems(h);
    h.state.ZoskenovanieCislaFaktury_ZamedzitOdoslanieObj = blocked;
    h.state.Partner_Ext_Id = extId;
    h.dialogs.answerConfirm(answer);

    const auto result = OrderSending(h.services).OdoslatObjednavku({});

    // Whatever the stop, nothing is recorded in obj_l and the working order keeps what it had.
    QVERIFY(result != OrderSending::SendResult::Sent);
    QCOMPARE(h.dialogs.shown, shown);
    QCOMPARE(h.count(QStringLiteral("select count(*) from obj_l")), 0);
    QCOMPARE(h.items().size(), withItems ? 2 : 0);
}

void TestOrderSending::sendWithAndWithoutNote_data()
{
    // "1" in the PoznamkaKObjednavke setting makes sending call the showNoteDialog hook. "0" skips
    // it.
    QTest::addColumn<QString>("poznamkaKObjednavke");
    QTest::addColumn<QString>("typedNote"); // what the note dialog gives (Esc gives "")
    QTest::addColumn<bool>("dialogShown");
    QTest::addColumn<QString>("sentNote");

    QTest::newRow("note asked and typed") << "1"
                                          << "Zvonte dvakrát" << true << "Zvonte dvakrát";
    // Leaving with Esc sends an empty note rather than stopping the send.
    QTest::newRow("note asked, left with Esc") << "1"
                                               << "" << true << "";
    QTest::newRow("note not asked") << "0"
                                    << "" << false << "";
}

void TestOrderSending::sendWithAndWithoutNote()
{
    QFETCH(QString, poznamkaKObjednavke);
    QFETCH(QString, typedNote);
    QFETCH(bool, dialogShown);
    QFETCH(QString, sentNote);

    OrderHarness h;
    twoItems(h);
    h.fx.setIni(QStringLiteral("PoznamkaKObjednavke"), poznamkaKObjednavke);
    // Position 0 with an import file still gives a ZEF document. It also sets a file name that a
    // successful send must clear.
    h.fx.setIni(QStringLiteral("ImportObjExtDokument"), QStringLiteral("0"));
    h.state.ObjImportNazovSuboru = QStringLiteral("OBJ_1.csv");
    h.dialogs.answerConfirm(true);
    bool shown = false;
    SendHooks hooks;
    // Stands in for the dialog by writing the typed text into state, where sending reads the note
    // from.
    hooks.showNoteDialog = [&] {
        shown = true;
        h.state.PoznamkaKObj = typedNote;
    };

    QCOMPARE(OrderSending(h.services).OdoslatObjednavku(hooks), OrderSending::SendResult::Sent);

    QCOMPARE(shown, dialogShown);
    QCOMPARE(h.fx.query(QStringLiteral("select poznamka from vamor_zef_obj@kelto where idr=1")).firstText(),
             sentNote);
    // The processed order's id is the number the success message shows and the number stored in
    // NewCisloObjVlozenej.
    const QString rid = h.fx.query(QStringLiteral("select id from obj_odb_l@kelto")).firstText();
    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")),
             QStringList{QStringLiteral("Vaša objednávka bola úspešne spracovaná pod číslom ") + rid + u'.'});
    QCOMPARE(h.state.NewCisloObjVlozenej, rid);
    // A successful send clears the import file name, the note and the working order.
    QVERIFY(h.state.ObjImportNazovSuboru.isEmpty());
    QVERIFY(h.state.PoznamkaKObj.isEmpty());
    QCOMPARE(h.items(), QStringList());
}

void TestOrderSending::wholesalerOrderNotFound()
{
    OrderHarness h;
    twoItems(h);
    // The wholesaler's processing makes no order this time.
    h.fx.execNative(QStringLiteral("CREATE TRIGGER kelto.lose_order AFTER INSERT ON obj_odb_l "
                                   "BEGIN DELETE FROM obj_odb_l WHERE id = NEW.id; END"));
    h.dialogs.answerConfirm(true);

    // Still Sent, because the order reached the wholesaler. Only finding the processed order
    // fails, and that is reported through an inform message.
    QCOMPARE(OrderSending(h.services).OdoslatObjednavku({}), OrderSending::SendResult::Sent);

    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")),
             QStringList{QStringLiteral("Objednávka sa nevygenerovala. Kontaktujte ZEF support.")});
    QCOMPARE(h.count(QStringLiteral("select count(*) from obj_l")), 1);
    QCOMPARE(h.items(), QStringList()); // deleted all the same
}

void TestOrderSending::followUpsAreOffered_data()
{
    QTest::addColumn<QString>("use");
    QTest::addColumn<QString>("insertSK");
    QTest::addColumn<QString>("insertObj");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("questions"); // besides the send question
    QTest::addColumn<bool>("cards");
    QTest::addColumn<bool>("euroOffice");

    // With ExternalDB_Use at 0, neither follow-up is asked or run, whatever the other two
    // settings.
    QTest::newRow("shop database off") << "0"
                                       << "1"
                                       << "1" << QList<bool>{} << 0 << false << false;
    // Both enabled gives one question each after the send question. Answers Yes and Yes run both
    // hooks, No and No run neither.
    QTest::newRow("both, Yes Yes") << "1"
                                   << "1"
                                   << "1" << QList<bool>{true, true} << 2 << true << true;
    QTest::newRow("both, No No") << "1"
                                 << "1"
                                 << "1" << QList<bool>{false, false} << 2 << false << false;
    // With InsertSK at 0, only the transferToEuroOffice question comes, and its Yes runs just that
    // hook.
    QTest::newRow("EuroOffice only, Yes") << "1"
                                          << "0"
                                          << "1" << QList<bool>{true} << 1 << false << true;
}

void TestOrderSending::followUpsAreOffered()
{
    QFETCH(QString, use);
    QFETCH(QString, insertSK);
    QFETCH(QString, insertObj);
    QFETCH(QList<bool>, answers);
    QFETCH(int, questions);
    QFETCH(bool, cards);
    QFETCH(bool, euroOffice);

    OrderHarness h;
    twoItems(h);
    h.fx.setIni(QStringLiteral("ExternalDB_Use"), use);
    h.fx.setIni(QStringLiteral("ExternalDB_InsertSK"), insertSK);
    h.fx.setIni(QStringLiteral("ExternalDB_InsertObj"), insertObj);
    // The first Yes answers the send question. The others answer the follow-up questions in the
    // order they are asked.
    h.dialogs.answerConfirm(true);
    for (bool answer : answers)
        h.dialogs.answerConfirm(answer);
    bool cardsRan = false, euroOfficeRan = false;
    int itemsSeen = -1;
    SendHooks hooks;
    // Records how many items the working order holds when the hook runs. The order is emptied only
    // after the follow-ups.
    hooks.createStockCards = [&] {
        cardsRan = true;
        itemsSeen = h.items().size();
    };
    hooks.transferToEuroOffice = [&] { euroOfficeRan = true; };

    OrderSending(h.services).OdoslatObjednavku(hooks);

    // One confirm for the send plus one per follow-up asked.
    QCOMPARE(h.dialogs.texts(QStringLiteral("confirm")).size(), 1 + questions);
    QCOMPARE(cardsRan, cards);
    QCOMPARE(euroOfficeRan, euroOffice);
    if (cards)
        QCOMPARE(itemsSeen, 2); // the follow-ups read the still present working order
    QVERIFY(h.dialogs.unexpected.isEmpty());
}

void TestOrderSending::failedFollowUpStillEmptiesTheOrder_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("failurePrefix");
    // Each row enables one follow-up and expects its own message prefix before the database error
    // text.
    QTest::newRow("stock cards") << "ExternalDB_InsertSK"
                                 << "Objednávka bola odoslaná, ale skladové karty sa nezaložili: ";
    QTest::newRow("EuroOffice") << "ExternalDB_InsertObj"
                                << "Objednávka bola odoslaná, ale do EuroOffice sa nezapísala: ";
}

void TestOrderSending::failedFollowUpStillEmptiesTheOrder()
{
    // The order is with the wholesaler: a second send would order the goods
    // twice, so the working order goes and the person learns what failed.
    QFETCH(QString, setting);
    QFETCH(QString, failurePrefix);
    OrderHarness h;
    twoItems(h);
    h.fx.setIni(QStringLiteral("ExternalDB_Use"), QStringLiteral("1"));
    h.fx.setIni(setting, QStringLiteral("1"));
    // Two Yes answers: the send question, then the enabled follow-up's question.
    h.dialogs.answerConfirm(true).answerConfirm(true);
    SendHooks hooks;
    // Thrown from whichever hook the row enables. The expected error dialog is the row's prefix
    // followed by this message.
    const auto fail = [] {
        throw DbError(QStringLiteral("Violation of PRIMARY KEY constraint 'PK_objd_l'"),
                      QStringLiteral("insert"));
    };
    if (setting == QLatin1String("ExternalDB_InsertSK"))
        hooks.createStockCards = fail;
    else
        hooks.transferToEuroOffice = fail;

    // A failing follow-up still counts as Sent. The error is shown, logged locally and the working
    // order is emptied, with the order recorded once.
    QCOMPARE(OrderSending(h.services).OdoslatObjednavku(hooks), OrderSending::SendResult::Sent);

    const QString failure = failurePrefix + QStringLiteral("Violation of PRIMARY KEY constraint 'PK_objd_l'");
    QCOMPARE(h.dialogs.texts(QStringLiteral("error")), QStringList{failure});
    QVERIFY(h.localLogTexts().contains(failure));
    QVERIFY(h.items().isEmpty());
    QCOMPARE(rowsText(h, QStringLiteral("select count(*) from obj_l")), QStringList{QStringLiteral("1")});
}

void TestOrderSending::sentOrderAppearsInEuroOffice()
{
    // The send button with the EuroOffice follow-up as the main window wires
    // it: the document is written while the working order still holds the
    // items, its number is shown, then the working order goes.
    OrderHarness h;
    EuroOfficeStandIn eo;
    twoItems(h);
    // Turns the external database on with the order follow-up, the MSSQL2005 type, a server name
    // and warehouse 1, which the transfer reads.
    for (const auto &[name, value] : {std::pair{"ExternalDB_Use", "1"},
                                      {"ExternalDB_InsertObj", "1"},
                                      {"ExternalDB_Typ", "MSSQL2005"},
                                      {"ExternalDB_IP", "eo-server"},
                                      {"ExternalDB_Sklad", "1"}})
        h.fx.setIni(QLatin1String(name), QLatin1String(value));
    h.shopDb.setMssqlStandIn(ShopDb::MssqlStandIn{
        eo.databaseFile(), [](QSqlDatabase &db) { sqldialect::registerTSqlFunctions(db); },
        [](const QString &tsql) { return sqldialect::translateTSql(tsql); }});
    // Yes to sending, then Yes to the follow-up question.
    h.dialogs.answerConfirm(true).answerConfirm(true);
    SendHooks hooks;
    hooks.transferToEuroOffice = [&] {
        EuroOfficeOrderTransfer(h.services).VlozenieObjednavkyDoExternalDB();
    };

    QCOMPARE(OrderSending(h.services).OdoslatObjednavku(hooks), OrderSending::SendResult::Sent);

    // The number shown is the cislo_int the transfer wrote into objd_l.
    QVERIFY(h.dialogs.texts(QStringLiteral("inform"))
                .contains(QStringLiteral("Objednávka na 2 položiek bola vložená do EuroOffice pod evidenčným "
                                         "číslom: 1/24")));
    QCOMPARE(eo.sqlite(QStringLiteral("SELECT rid, cislo_int FROM objd_l")),
             (QList<QVariantList>{{QStringLiteral("005240011"), QStringLiteral("1/24")}}));
    // One objd_o row per working line with its quantity: 3 and 12, in line order. This proves the
    // transfer read the items before the order was emptied.
    QCOMPARE(eo.sqlite(QStringLiteral("SELECT id_r, mnozstvo FROM objd_o ORDER BY id_r")),
             (QList<QVariantList>{{1, 3}, {2, 12}}));
    QVERIFY(h.items().isEmpty());
}

void TestOrderSending::invoicePrefillReplacesOrderAndBlocksSending()
{
    OrderHarness h;
    twoItems(h);
    h.card(300, QStringLiteral("1003"), QStringLiteral("Maslo"));
    // The first invoice is on delivery place 062000001, which the harness partner's orders carry.
    // The second is on another place.
    h.fx.execNative(QStringLiteral("INSERT INTO kelto.faktura_list (rid, miesto_dod) VALUES "
                                   "('0221000001', '062000001'), ('0221000002', '062000999')"));
    h.fx.execNative(
        QStringLiteral("INSERT INTO kelto.faktura_obsah (rid_o, id_r, kod_id, pocet, cena) VALUES "
                       "('0221000001', 1, 300, 4, 1.5), ('0221000001', 2, 100, 10, 0.8),"
                       "('0221000002', 1, 200, 7, 1)"));
    InvoicePrefill prefill(h.services);

    // Yes to the question, then the invoice number typed into the input box.
    h.dialogs.answerConfirm(true).answerInput(QStringLiteral("0221000001"));
    QVERIFY(prefill.BT_IMG_NacitajPolozkyFakturyClick());
    QCOMPARE(h.dialogs.texts(QStringLiteral("input")).size(), 1);
    // The old items are replaced by the invoice's lines, numbered from 1, with total = pieces ×
    // price: 4 × 1.5 = 6 and 10 × 0.8 = 8.
    QCOMPARE(rowsText(h, QStringLiteral("select id, kod_id, pocet, cena, celkom from obj order by id")),
             (QStringList{"1|300|4|1.5|6", "2|100|10|0.8|8"}));
    QVERIFY(h.state.ZoskenovanieCislaFaktury_ZamedzitOdoslanieObj);

    // An invoice of another delivery place leaves the order empty, still blocked.
    h.dialogs.answerConfirm(true).answerInput(QStringLiteral("0221000002"));
    // An invoice of another delivery place still counts as loaded: it returns true, empties the
    // order and keeps the block.
    QVERIFY(prefill.BT_IMG_NacitajPolozkyFakturyClick());
    QCOMPARE(h.items(), QStringList());

    // An item added by hand does not lift the block. Sending returns Blocked and records nothing.
    h.addItem(1, 200, 1);
    h.dialogs.clear();
    QCOMPARE(OrderSending(h.services).OdoslatObjednavku({}), OrderSending::SendResult::Blocked);
    QCOMPARE(h.count(QStringLiteral("select count(*) from obj_l")), 0);
}

void TestOrderSending::invoiceWithRepeatedGoodsSumsThem()
{
    // Goods 300 on two lines at two prices, each with its deposit bottle 900:
    // one line per goods in the working order, quantities and totals summed,
    // the price the one that gives the total, said in the log.
    OrderHarness h;
    twoItems(h);
    h.fx.execNative(QStringLiteral("INSERT INTO kelto.faktura_list (rid, miesto_dod) VALUES "
                                   "('0221000003', '062000001')"));
    h.fx.execNative(
        QStringLiteral("INSERT INTO kelto.faktura_obsah (rid_o, id_r, kod_id, pocet, cena) VALUES "
                       "('0221000003', 1, 300, 4, 1.5), ('0221000003', 2, 900, 4, 0.25),"
                       "('0221000003', 3, 100, 10, 0.8), ('0221000003', 4, 300, 4, 1),"
                       "('0221000003', 5, 900, 2, 0.25)"));

    h.dialogs.answerConfirm(true).answerInput(QStringLiteral("0221000003"));
    QVERIFY(InvoicePrefill(h.services).BT_IMG_NacitajPolozkyFakturyClick());

    // Goods 300: 4 + 4 = 8 pieces, totals 6 + 4 = 10, price 10 / 8 = 1.25. Deposit 900: 4 + 2 = 6
    // pieces, total 1.5, price 0.25. Lines keep the order in which goods first appear on the
    // invoice.
    QCOMPARE(rowsText(h, QStringLiteral("select id, kod_id, pocet, cena, celkom from obj order by id")),
             (QStringList{"1|300|8|1.25|10", "2|900|6|0.25|1.5", "3|100|10|0.8|8"}));
    QVERIFY(h.state.ZoskenovanieCislaFaktury_ZamedzitOdoslanieObj);
    const QString summed = QStringLiteral(" je na fakture v 2 riadkoch, mnozstva boli spocitane do jednej "
                                          "polozky: ");
    // One local log entry per summed goods, giving the line count and the summed quantity.
    QCOMPARE(h.localLogTexts(),
             (QStringList{QStringLiteral("Faktura 0221000003: tovar 300") + summed + u'8',
                          QStringLiteral("Faktura 0221000003: tovar 900") + summed + u'6'}));
}

// With each central statement failing in turn: the old working order with
// sending allowed, or the invoice's lines with sending blocked, never the
// invoice's lines open to sending.
void TestOrderSending::invoicePrefillBlocksOnceLinesStand()
{
    StatementFailure failure;
    // The callback builds a fresh harness each round and attaches the failure only after setup, so
    // only the prefill's own statements are counted. The return value is the number of points
    // walked.
    const int points = walkFailurePoints(failure, [&](int) {
        OrderHarness h;
        twoItems(h);
        const QStringList old = h.items();
        h.fx.execNative(QStringLiteral("INSERT INTO kelto.faktura_list (rid, miesto_dod) VALUES "
                                       "('0221000004', '062000001')"));
        h.fx.execNative(
            QStringLiteral("INSERT INTO kelto.faktura_obsah (rid_o, id_r, kod_id, pocet, cena) VALUES "
                           "('0221000004', 1, 300, 4, 1.5), ('0221000004', 2, 300, 2, 1.5)"));
        h.dialogs.answerConfirm(true).answerInput(QStringLiteral("0221000004"));
        failure.attach(h.db());
        try {
            // Errors are swallowed because only the state afterwards is judged.
            InvoicePrefill(h.services).BT_IMG_NacitajPolozkyFakturyClick();
        } catch (const Error &) {
        }
        failure.stop();
        // The two invoice lines of goods 300 sum into one line. So a set block must come with
        // exactly that one line, and a clear block with the old items unchanged.
        if (h.state.ZoskenovanieCislaFaktury_ZamedzitOdoslanieObj)
            QCOMPARE(h.items().size(), 1);
        else
            QCOMPARE(h.items(), old);
    });
    // Begin, delete, copy, commit and the read of repeated goods after it.
    QVERIFY(points >= 5);
}

void TestOrderSending::invoicePrefillCancelled_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("input");
    QTest::newRow("question answered No") << false << "";
    QTest::newRow("input box cancelled") << true << "";
}

void TestOrderSending::invoicePrefillCancelled()
{
    QFETCH(bool, confirm);
    QFETCH(QString, input);
    OrderHarness h;
    twoItems(h);
    h.dialogs.answerConfirm(confirm);
    // The input answer is queued only after Yes, because No ends before the input box.
    if (confirm)
        h.dialogs.answerInput(input);

    // Either way it returns false, leaving the items and the block flag as they were.
    QVERIFY(!InvoicePrefill(h.services).BT_IMG_NacitajPolozkyFakturyClick());

    QCOMPARE(h.items().size(), 2);
    QVERIFY(!h.state.ZoskenovanieCislaFaktury_ZamedzitOdoslanieObj);
}

void TestOrderSending::thresholds_data()
{
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("freeDelivery");
    QTest::addColumn<bool>("sendAnyway");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("line");
    // The order is worth 3 × 1,20 + 12 × 0,80 = 13,20 Eur without VAT.
    const QString below =
        QStringLiteral("Hodnota objednávky 13,20 Eur je pod minimom 20,00 Eur. Odoslať aj tak?");
    // Empty settings mean no threshold: only the send question, the order is sent and the line is
    // empty.
    QTest::newRow("off") << ""
                         << "" << false << QStringList{kQuestion} << true << "";
    // 13,20 is under 20,00, so a second question follows. With No nothing is sent. The line
    // reports 20,00 − 13,20 = 6,80 missing.
    QTest::newRow("under the minimum, No")
        << "20"
        << "" << false << QStringList{kQuestion, below} << false
        << "Do minimálnej hodnoty objednávky (20,00 Eur bez DPH) chýba 6,80 Eur.";
    // Answering Yes sends anyway. While under the minimum, the line speaks of the minimum even
    // though free delivery is set.
    QTest::newRow("under the minimum, Yes")
        << "20"
        << "50" << true << QStringList{kQuestion, below} << true
        << "Do minimálnej hodnoty objednávky (20,00 Eur bez DPH) chýba 6,80 Eur.";
    // Above the minimum of 10, the line turns to free delivery: 50,00 − 13,20 = 36,80 missing,
    // with no extra question.
    QTest::newRow("above the minimum") << "10"
                                       << "50" << false << QStringList{kQuestion} << true
                                       << "Do dopravy zdarma (50,00 Eur bez DPH) chýba 36,80 Eur.";
    // "12,5" is read with a comma decimal. 13,20 reaches it, so the line says free delivery is
    // reached.
    QTest::newRow("free delivery reached")
        << ""
        << "12,5" << false << QStringList{kQuestion} << true << "Doprava zdarma je dosiahnutá.";
}

void TestOrderSending::thresholds()
{
    QFETCH(QString, minimum);
    QFETCH(QString, freeDelivery);
    QFETCH(bool, sendAnyway);
    QFETCH(QStringList, questions);
    QFETCH(bool, sent);
    QFETCH(QString, line);
    OrderHarness h;
    // Online prices make the order's value known: 3 × 1,20 + 12 × 0,80.
    h.state.CenyOnline = true;
    h.card(100, QStringLiteral("1001"), QStringLiteral("Chlieb"));
    h.card(200, QStringLiteral("1002"), QStringLiteral("Mlieko"));
    h.addItem(1, 100, 3, 0, 1.2);
    h.addItem(2, 200, 12, 0, 0.8);
    h.fx.setIni(QStringLiteral("ObjMinimalnaHodnota"), minimum);
    h.fx.setIni(QStringLiteral("ObjDopravaZdarma"), freeDelivery);

    const OrderThresholds thresholds = OrderThresholds::read(h.services);
    // The line is built from the working order's value and the regional settings before anything
    // is sent.
    QCOMPARE(thresholds.line(workingOrderValue(h.services), h.services.regional), line);

    h.dialogs.answerConfirm(true);
    // A second answer is queued only when the minimum question is expected, so no answer is left
    // over.
    if (questions.size() > 1)
        h.dialogs.answerConfirm(sendAnyway);
    const auto result = OrderSending(h.services).OdoslatObjednavku({});
    QCOMPARE(result == OrderSending::SendResult::Sent, sent);
    QCOMPARE(h.dialogs.texts(QStringLiteral("confirm")), questions);
    // An order is recorded only when the send went through.
    QCOMPARE(h.count(QStringLiteral("select count(*) from obj_l")), sent ? 1 : 0);

    // Without online prices the value is unknown: no line, no question.
    h.state.CenyOnline = false;
    QVERIFY(!OrderThresholds::read(h.services).any());
}

QTEST_GUILESS_MAIN(TestOrderSending)
#include "tst_ordersending.moc"
