/*
 * Tests OrderImport end to end through ImportHarness, which holds a fixture database (fx),
 * scripted dialogs that answer questions and record every text shown, a record of the progress
 * window, the local log and the two entry points: BT_IMG_ImportClick, the interactive button, and
 * Automat_ImportObjednavky, the unattended job. init builds a fresh harness with three cards
 * before each test, and cleanup fails the test if any dialog appeared that was not scripted. A
 * test writes a CSV file, scripts the answers, runs one entry point and then reads the working
 * order (obj), the pending import lines (objimport), the sent orders (obj_l and obj_o) and the
 * remote tables. The cases cover single and bulk imports, resuming an interrupted run, refused
 * files and the job's results and log lines.
 */
#include "ImportHarness.h"

#include "platform/CodePage.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

// Identifiers are built from a partner number and the value addPartner takes as its second
// argument; A and B match the partners added by addShops, while C's partner 34567 is never added,
// so lines naming C belong to no known shop.
const QString kShopA = ImportHarness::identifier(QStringLiteral("12345"), QStringLiteral("67890"));
const QString kShopB = ImportHarness::identifier(QStringLiteral("23456"), QStringLiteral("13579"));
const QString kShopC =
    ImportHarness::identifier(QStringLiteral("34567"), QStringLiteral("00000")); // not a partner
// The closing message that an interactive import which ran to its end shows last.
const QString kClosing = QStringLiteral("Import objednávky(objednávok) z externého CSV súboru bol ukončený.");

// Files carrying Slovak text are written through CodePage::toAnsi, so their bytes are in the code
// page CodePage handles; files of plain ASCII are written from byte literals.
QByteArray ansi(const QString &text)
{
    return CodePage::toAnsi(text);
}

} // namespace

class TestOrderImport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void singleImportSumsCodesIntoWorkingOrder();
    void emptyFileEmptiesWorkingOrder();
    void resumeQuestion_data();
    void resumeQuestion();
    void newImportDeclinedOrCancelled();
    void bulkImportSendsOneOrderPerShop();
    void messageInAShopsUnitWaitsUntilTheUnitEnded();
    void shopIdentifierWithLettersIsInvalid();
    void failedShopLeavesItsCentralLogRows();
    void resumeAfterInterruptionSendsOnlyShopsNotYetSent();
    void quantityNotWholeRefusesFile_data();
    void quantityNotWholeRefusesFile();
    void summedQuantityAboveTheBoundRefusesFile();
    void longNoteIsCut();
    void badFiles_data();
    void badFiles();
    void linesWithMoreFieldsThanTheFirstKeepTheirIdentifier();
    void identifierIsItsFirstTenCharacters();
    void automaticJobImportsAndSendsWithoutMessages();
    void automaticJobBelowTheMinimumSendsAndLogs();
    void automaticJobLeavesPendingLinesItDidNotStore();
    void automaticJobNamesShopsItCouldNotSend();
    void automaticJobWithMissingFileRunsNothing();
    void largeFileIsImported();
    void vanishedFileIsReported();
    void secondPressWhileRunningDoesNothing();

private:
    // Recreated in init for every test, so no database rows, dialog scripts or session state
    // survive from one test to the next.
    std::unique_ptr<ImportHarness> h;
    // Counts calls of the callback that refresh returns; tests compare it to tell whether an
    // import path reached its refresh.
    int refreshed = 0;
    std::function<void()> refresh()
    {
        return [this] { ++refreshed; };
    }
    void addShops()
    {
        // Partners 12345 and 23456 get the second parts used in kShopA and kShopB, and one
        // delivery place each, MD-A and MD-B, the names the remote tables are queried by.
        h->fx.addPartner(12345, QStringLiteral("67890"), QStringLiteral("MD-A"),
                         QStringLiteral("Predajňa A"));
        h->fx.addPartner(23456, QStringLiteral("13579"), QStringLiteral("MD-B"),
                         QStringLiteral("Predajňa B"));
        h->fx.addDeliveryPlace(QStringLiteral("MD-A"), 501, QStringLiteral("Prevádzka A"));
        h->fx.addDeliveryPlace(QStringLiteral("MD-B"), 502, QStringLiteral("Prevádzka B"));
    }
    // obj_o of the orders sent for a shop partner, as "kod:pocet".
    QStringList sentItems(int partner)
    {
        // Joins each sent order header to its lines by id, across all orders of the partner,
        // ordered by kod_id so the list does not depend on insert order.
        const SqlRows rows = h->fx.query(
            QStringLiteral("select o.kod_id, o.pocet from obj_l l, obj_o o where l.id=o.id and l.partner=:p "
                           "order by o.kod_id"),
            {{QStringLiteral("p"), partner}});
        QStringList items;
        for (int r = 0; r < rows.count(); ++r)
            items << rows.text(r, 0) + u':' + rows.text(r, 1);
        return items;
    }
    int ordersOf(int partner)
    {
        return h->count(QStringLiteral("select count(*) from obj_l where partner=:p"),
                        {{QStringLiteral("p"), partner}});
    }
    void importFile(const QString &path)
    {
        // Scripts a yes to the confirmation and the path for the file prompt, then presses the
        // import button with a counting refresh.
        h->dialogs.answerConfirm(true).answerFile(path);
        h->import.BT_IMG_ImportClick(refresh());
    }
};

void TestOrderImport::init()
{
    h = std::make_unique<ImportHarness>();
    refreshed = 0;
    // Codes 100 and 200 are the ones the files use; card 300 is added with 0 for the argument
    // marked used, and the files name it only for the unknown shop C.
    h->fx.addCard(1, QStringLiteral("100"), QStringLiteral("Mlieko"));
    h->fx.addCard(2, QStringLiteral("200"), QStringLiteral("Chlieb"));
    h->fx.addCard(3, QStringLiteral("300"), QStringLiteral("Stará karta"), 1, 0, /*used*/ 0);
    h->fx.setIni(QStringLiteral("ImportObjExtDokument"), QStringLiteral("0"));
}

void TestOrderImport::cleanup()
{
    // Any dialog the test did not script lands in dialogs.unexpected, so checking it here fails
    // the test that showed it; h is checked because init may have thrown before creating it.
    if (h)
        QCOMPARE(h->dialogs.unexpected, QStringList());
    h.reset();
}

void TestOrderImport::singleImportSumsCodesIntoWorkingOrder()
{
    // Pre-fills the working order of 11111, the importing partner, with card 2 × 9, which the
    // import replaces rather than adds to.
    h->fx.exec(QStringLiteral("insert into obj(id,kod_id,pocet,partner) values (1,2,9,11111)"));
    // A code made to break a statement is only a code that matches no card.
    const QString path = h->writeFile(QStringLiteral("obj.csv"),
                                      "100;2\r\n100;3\r\n200;1\r\n999;4\r\n\"x';delete from obj;--\";1\r\n");
    importFile(path);

    // Traced: code 100 appears twice, 2 + 3 = 5 on card 1; 200 gives card 2 × 1; 999 and the
    // quoted code match no card and are dropped; the earlier 2:9 is gone.
    QCOMPARE(h->workingOrder(11111), (QStringList{"1:5", "2:1"}));
    QCOMPARE(h->pending(), 0);
    // No obj_l row: a single import only fills the working order and sends nothing.
    QCOMPARE(h->count(QStringLiteral("select count(*) from obj_l")), 0);
    // Only the file name is kept, without the directory writeFile put it in.
    QCOMPARE(h->state.ObjImportNazovSuboru, QStringLiteral("obj.csv"));
    QCOMPARE(h->dialogs.texts(QStringLiteral("open")),
             QStringList{QStringLiteral("Import objednávky z CSV súboru | CSV Súbor|*.csv")});
    QCOMPARE(h->dialogs.texts(QStringLiteral("inform")), QStringList{kClosing});
    QCOMPARE(refreshed, 1);
    // The window is hidden again, while the recorded first lines show both phases it passed:
    // reading the file and inserting into the order.
    QVERIFY(!h->window.visible);
    QVERIFY(h->window.firstLines.contains(QStringLiteral("Importujem údaje z CSV súboru...")));
    QVERIFY(
        h->window.firstLines.contains(QStringLiteral("Vkladanie importovaných položiek do objednávky...")));
    QCOMPARE(h->window.title, QStringLiteral("Hromadné objednávanie tovaru - Import objednávky"));
}

void TestOrderImport::emptyFileEmptiesWorkingOrder()
{
    h->fx.exec(QStringLiteral("insert into obj(id,kod_id,pocet,partner) values (1,2,9,11111)"));
    // A blank line and a line of spaces hold no items, so the working order ends empty and the run
    // still closes normally.
    importFile(h->writeFile(QStringLiteral("prazdny.csv"), "\r\n   \r\n"));
    QCOMPARE(h->workingOrder(11111), QStringList());
    QCOMPARE(h->pending(), 0);
    QCOMPARE(h->dialogs.texts(QStringLiteral("inform")), QStringList{kClosing});
}

void TestOrderImport::resumeQuestion_data()
{
    QTest::addColumn<bool>("resume");
    QTest::newRow("Yes resumes") << true;
    QTest::newRow("No deletes") << false;
}

void TestOrderImport::resumeQuestion()
{
    QFETCH(bool, resume);
    // A pending objimport line makes the button ask to resume before any file prompt, whichever
    // answer is given.
    h->fx.exec(QStringLiteral("insert into obj(id,kod_id,pocet,partner) values (1,2,7,11111)"));
    h->fx.exec(QStringLiteral("insert into objimport(int_kod,pocet,partner) values ('100',4,11111)"));
    h->dialogs.answerConfirm(resume);
    h->import.BT_IMG_ImportClick(refresh());

    const QString question = QStringLiteral(
        "V systéme máte rozpracovaný import objednávky/objednávok - v predchádzajúcom spracovaní "
        "importovaného súboru došlo k nejakej chybe, alebo ste spracovanie prerušili.\n\r\n\r"
        "Po stlačení tlačítka -Áno/Yes- bude proces spracovania objednávok pokračovať ďalej tam, kde "
        "došlo k prerušeniu. Ak stlačíte tlačítko -Nie/No-, predchádzajúce spracovanie objednávok zo "
        "súboru sa zruší.\n\r\n\rPrajete si pokračovať v spracovaní objednávok ?");
    // Compared exactly, including the \n\r\n\r separators between its paragraphs.
    QCOMPARE(h->dialogs.texts(QStringLiteral("confirm")), QStringList{question});
    QCOMPARE(h->dialogs.texts(QStringLiteral("open")), QStringList());
    QCOMPARE(h->pending(), 0);
    QCOMPARE(refreshed, 1);
    // Yes processes the pending 100 × 4 into the working order in place of 2:7; No deletes the
    // pending line, keeps 2:7 and tells the user to import again. Both paths empty objimport and
    // refresh once.
    if (resume) {
        QCOMPARE(h->workingOrder(11111), QStringList{"1:4"});
        QCOMPARE(h->dialogs.texts(QStringLiteral("inform")), QStringList{kClosing});
    } else {
        QCOMPARE(h->workingOrder(11111), QStringList{"2:7"});
        QCOMPARE(h->dialogs.texts(QStringLiteral("inform")),
                 QStringList{
                     QStringLiteral("Predchádzajúci import súboru CSV s objednávkami bol zo systému zmazaný. "
                                    "Teraz možete použit funkciu importovania objednávok z CSV súboru ešte "
                                    "raz.")});
    }
}

void TestOrderImport::newImportDeclinedOrCancelled()
{
    h->fx.exec(QStringLiteral("insert into obj(id,kod_id,pocet,partner) values (1,2,7,11111)"));
    // Declining the question about deleting the working order stops before the file prompt and
    // without a refresh.
    h->dialogs.answerConfirm(false);
    h->import.BT_IMG_ImportClick(refresh());
    QCOMPARE(h->dialogs.texts(QStringLiteral("open")), QStringList());
    QCOMPARE(refreshed, 0);

    // Confirming but getting an empty path back from the file prompt informs that the choice was
    // interrupted and keeps the working order.
    h->dialogs.answerConfirm(true).answerFile(QString());
    h->import.BT_IMG_ImportClick(refresh());
    QCOMPARE(h->dialogs.texts(QStringLiteral("confirm")).last(),
             QStringLiteral("Prajete si zmazať rozpracovanú objednávku a načítať objednávku z CSV súboru ?"));
    QCOMPARE(h->dialogs.texts(QStringLiteral("inform")),
             QStringList{QStringLiteral("Výber súboru pre import bol prerušený.")});
    QCOMPARE(h->workingOrder(11111), QStringList{"2:7"});
    // Only the cancelled path refreshed, so the counter stays at 1 across both presses.
    QCOMPARE(refreshed, 1);
}

void TestOrderImport::bulkImportSendsOneOrderPerShop()
{
    addShops();
    h->fx.exec(QStringLiteral("insert into obj(id,kod_id,pocet,partner) values (1,2,7,11111)"));
    // A's note is quoted: the semicolon inside stays text and each doubled quote becomes one,
    // giving it's; "urgent". B has 200 × 1, 100 × 3 and 200 × 4, so its order holds 1:3 and 2:5.
    // C's two lines name no known partner.
    const QString file = QStringLiteral("100;2;%1;\"it's; \"\"urgent\"\"\"\r\n"
                                        "200;1;%2;note B\r\n"
                                        "100;3;%2;note B\r\n"
                                        "200;4;%2;\r\n"
                                        "300;5;%3;\r\n"
                                        "100;1;%3\r\n")
                             .arg(kShopA, kShopB, kShopC);
    importFile(h->writeFile(QStringLiteral("hromadny.csv"), ansi(file)));

    QCOMPARE(ordersOf(12345), 1);
    QCOMPARE(ordersOf(23456), 1);
    QCOMPARE(h->count(QStringLiteral("select count(*) from obj_l")), 2);
    QCOMPARE(sentItems(12345), QStringList{"1:2"});
    QCOMPARE(sentItems(23456), (QStringList{"1:3", "2:5"}));
    // The note reaches the remote order rows exactly as the CSV unquoting left it.
    QCOMPARE(
        h->fx.query(QStringLiteral("select max(poznamka) from vamor_zef_obj@kelto where miesto_dod='MD-A'"))
            .firstText(),
        QStringLiteral("it's; \"urgent\""));
    // B's lines carry note B twice and an empty note once; max over its rows yields note B.
    QCOMPARE(
        h->fx.query(QStringLiteral("select max(poznamka) from vamor_zef_obj@kelto where miesto_dod='MD-B'"))
            .firstText(),
        QStringLiteral("note B"));
    // One remote row for each of the two sent shops.
    QCOMPARE(h->count(QStringLiteral("select count(*) from obj_odb_l@kelto")), 2);

    // The shops' working orders are empty again; the importing partner's is untouched.
    QCOMPARE(h->workingOrder(12345), QStringList());
    QCOMPARE(h->workingOrder(23456), QStringList());
    QCOMPARE(h->workingOrder(11111), QStringList{"2:7"});

    // The unknown shop is reported and its lines stay pending.
    QCOMPARE(h->dialogs.texts(QStringLiteral("inform")),
             (QStringList{QStringLiteral("ZEF identifikátor ") + kShopC +
                              QStringLiteral(" je neplatný. Kontaktujte prosím support."),
                          kClosing}));
    // Both lines of C stay in objimport under its identifier, the only pending lines left.
    QCOMPARE(h->count(QStringLiteral("select count(*) from objimport where zef_identifikator=:i"),
                      {{QStringLiteral("i"), kShopC}}),
             2);
    QCOMPARE(h->pending(), 2);

    // The session state names the importing partner 11111 again, with its own identifier and no
    // note left over from the shops' lines.
    QCOMPARE(h->state.Partner, QStringLiteral("11111"));
    QCOMPARE(h->state.Heslo, QStringLiteral("22222"));
    QCOMPARE(h->state.Identifikator,
             ImportHarness::identifier(QStringLiteral("11111"), QStringLiteral("22222")));
    QCOMPARE(h->state.PoznamkaKObj, QString());
    QVERIFY(!h->window.visible);
    // The first status line counted 3 shops, the unknown C included.
    QCOMPARE(h->window.status[0], QStringLiteral("Počet prevádzok na spracovanie: 3"));

    // The next press offers to resume what is left.
    h->dialogs.answerConfirm(false);
    h->import.BT_IMG_ImportClick(refresh());
    QVERIFY(h->dialogs.texts(QStringLiteral("confirm")).last().startsWith(QStringLiteral("V systéme máte")));
    QCOMPARE(h->pending(), 0);
}

namespace {

// Another workstation on the same database file: true when it could write
// at once (an open unit elsewhere holds the writer's lock).
bool secondWorkstationCanWrite(const QString &databaseFile)
{
    // The counter gives each call its own connection name and table name, so repeated calls
    // neither clash among QSqlDatabase's named connections nor fail on an existing table.
    static int attempt = 0;
    const QString name = QStringLiteral("druha_stanica_%1").arg(++attempt);
    bool written = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databaseFile);
        // A busy timeout of 0 makes a locked database fail the write at once instead of waiting,
        // so the result shows the lock at that very moment.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open()) {
            QSqlQuery query(db);
            // Any write needs the writer's lock, so this CREATE TABLE succeeds only when no other
            // unit holds it.
            written = query.exec(QStringLiteral("CREATE TABLE %1 (x)").arg(name));
        }
    }
    QSqlDatabase::removeDatabase(name);
    return written;
}

} // namespace

void TestOrderImport::messageInAShopsUnitWaitsUntilTheUnitEnded()
{
    // Goods 2 is not on the allowed list: the message about it is raised
    // while the shop's order is built, inside the shop's unit of work.
    addShops();
    h->fx.setIni(QStringLiteral("LenPovoleneTovary"), QStringLiteral("1"));
    h->fx.exec(QStringLiteral("insert into povolene_polozky(kod_id) values (1)"));
    QStringList whileShown;
    // Runs while that message is shown and records how many orders shop A has and whether another
    // connection could write at that moment.
    h->dialogs.onMessage = [&](const QString &text) {
        if (text.contains(QStringLiteral("zozname povolených položiek")))
            whileShown << QStringLiteral("orders:%1 other workstation writes:%2")
                              .arg(ordersOf(12345))
                              .arg(secondWorkstationCanWrite(h->fx.databaseFile()));
    };
    const QString file = QStringLiteral("100;2;%1\r\n200;3;%1\r\n").arg(kShopA);
    importFile(h->writeFile(QStringLiteral("povolene.csv"), ansi(file)));

    // Shown once the shop's order was sent and its unit ended, so the box
    // keeps no other workstation waiting.
    QCOMPARE(whileShown, QStringList{QStringLiteral("orders:1 other workstation writes:1")});
    // Only the allowed 1:2 was sent, and the refused 200 line is not left pending either.
    QCOMPARE(sentItems(12345), QStringList{"1:2"});
    QCOMPARE(h->pending(), 0);
}

void TestOrderImport::shopIdentifierWithLettersIsInvalid()
{
    // Its partner part is not a number: an invalid identifier like any
    // unknown one, no database error, the other shops go on.
    addShops();
    // Ten characters like a real identifier, with letters where the partner number stands.
    const QString letters = QStringLiteral("A6B7C8D9E0");
    const QString file = QStringLiteral("100;2;%1\r\n200;1;%2\r\n").arg(letters, kShopA);
    importFile(h->writeFile(QStringLiteral("pismena.csv"), ansi(file)));

    QCOMPARE(h->dialogs.texts(QStringLiteral("inform")),
             (QStringList{QStringLiteral("ZEF identifikátor ") + letters +
                              QStringLiteral(" je neplatný. Kontaktujte prosím support."),
                          kClosing}));
    QVERIFY(h->dialogs.texts(QStringLiteral("error")).isEmpty());
    // Shop A still gets its 200 × 1; the letters' line is the one pending line.
    QCOMPARE(sentItems(12345), QStringList{"2:1"});
    QCOMPARE(h->pending(), 1);
    // Nothing is written to the central log under partner 0.
    QCOMPARE(h->count(QStringLiteral("select count(*) from logy where partner=0")), 0);
}

void TestOrderImport::failedShopLeavesItsCentralLogRows()
{
    // Shop B's unit fails and is rolled back; the central log still shows
    // what was tried for it, and that it did not happen.
    addShops();
    // The trigger aborts any delete of shop B's objimport rows, so B's unit fails inside the
    // database and a DbError leaves BT_IMG_ImportClick.
    h->fx.execNative(
        QStringLiteral("CREATE TRIGGER link_down BEFORE DELETE ON objimport WHEN OLD.zef_identifikator "
                       "= '%1' BEGIN SELECT RAISE(ABORT, 'link down'); END")
            .arg(kShopB));
    const QString file = QStringLiteral("100;2;%1\r\n200;1;%2\r\n").arg(kShopA, kShopB);
    h->dialogs.answerConfirm(true).answerFile(h->writeFile(QStringLiteral("noc.csv"), ansi(file)));
    QVERIFY_THROWS_EXCEPTION(DbError, h->import.BT_IMG_ImportClick(refresh()));

    QCOMPARE(ordersOf(23456), 0);
    const QString start = QStringLiteral("Import CSV hromadny - vlozenie OBJ do IS KELTO - start");
    // Reads logy over the native connection in rowid order and keeps only shop B's rows, in the
    // order they were written.
    const QSqlDatabase native = h->fx.db().connection();
    QSqlQuery rows(native);
    QVERIFY(rows.exec(QStringLiteral("SELECT partner, operacia FROM logy ORDER BY rowid")));
    QStringList shopB;
    while (rows.next())
        if (rows.value(0).toInt() == 23456)
            shopB << rows.value(1).toString();
    // The rows of its unit come back marked as undone: no row claims an
    // order that was rolled back.
    const QString undone = QStringLiteral(" [vratene - neuskutocnene]");
    // B is the second of two shops, hence (2 / 2); its start row and the send row for order ZEF2
    // carry the undone suffix.
    QCOMPARE(shopB, (QStringList{QStringLiteral("Aktuálne spracuvávaný identifikátor: ") + kShopB +
                                     QStringLiteral(" (2 / 2)"),
                                 start + undone, QStringLiteral("Odoslanie objednavky:ZEF2") + undone}));
}

void TestOrderImport::resumeAfterInterruptionSendsOnlyShopsNotYetSent()
{
    addShops();
    const QString file = QStringLiteral("100;2;%1\r\n200;1;%2\r\n100;3;%2\r\n").arg(kShopA, kShopB);
    const QString path = h->writeFile(QStringLiteral("noc.csv"), ansi(file));
    // The run breaks off after B's order was handed over, as its lines are removed.
    h->fx.execNative(
        QStringLiteral("CREATE TRIGGER link_down BEFORE DELETE ON objimport WHEN OLD.zef_identifikator "
                       "= '%1' BEGIN SELECT RAISE(ABORT, 'link down'); END")
            .arg(kShopB));

    h->dialogs.answerConfirm(true).answerFile(path);
    QVERIFY_THROWS_EXCEPTION(DbError, h->import.BT_IMG_ImportClick(refresh()));

    // A's order went through before B failed; B has no order, both its lines remain pending and
    // its working order is empty, and the state and window were restored although the run ended in
    // an exception.
    QCOMPARE(ordersOf(12345), 1);
    QCOMPARE(ordersOf(23456), 0);
    QCOMPARE(h->count(QStringLiteral("select count(*) from objimport where zef_identifikator=:i"),
                      {{QStringLiteral("i"), kShopB}}),
             2);
    QCOMPARE(h->pending(), 2);
    QCOMPARE(h->workingOrder(23456), QStringList());
    QCOMPARE(h->state.Partner, QStringLiteral("11111"));
    QCOMPARE(h->state.Heslo, QStringLiteral("22222"));
    QVERIFY(!h->window.visible);

    // With the trigger gone, a yes to the resume question processes only what is pending.
    h->fx.execNative(QStringLiteral("DROP TRIGGER link_down"));
    h->dialogs.answerConfirm(true);
    h->import.BT_IMG_ImportClick(refresh());

    // A still has one order and one remote row for MD-A, so it was not sent twice; B now has 1:3
    // and 2:1 under a single remote order number.
    QCOMPARE(ordersOf(12345), 1);
    QCOMPARE(ordersOf(23456), 1);
    QCOMPARE(sentItems(23456), (QStringList{"1:3", "2:1"}));
    QCOMPARE(h->count(QStringLiteral("select count(*) from vamor_zef_obj@kelto where miesto_dod='MD-A'")), 1);
    QCOMPARE(h->count(QStringLiteral(
                 "select count(distinct cislo_obj) from vamor_zef_obj@kelto where miesto_dod='MD-B'")),
             1);
    QCOMPARE(h->pending(), 0);
}

void TestOrderImport::quantityNotWholeRefusesFile_data()
{
    // Each value makes the third line of the file unacceptable as a quantity; the second line of
    // the file is blank.
    QTest::addColumn<QString>("quantity");
    QTest::newRow("letters") << QStringLiteral("2a");
    QTest::newRow("decimal comma") << QStringLiteral("\"1,5\"");
    QTest::newRow("decimal point") << QStringLiteral("1.5");
    QTest::newRow("missing") << QString();
    QTest::newRow("apostrophe") << QStringLiteral("1'");
    // One bounded rule: what the check lets through, the processing accepts.
    QTest::newRow("negative") << QStringLiteral("-3");
    QTest::newRow("above the bound") << QStringLiteral("1000000");
    // Values past the bound that a double or a 64-bit integer would round or only just hold must
    // be refused by the same check.
    QTest::newRow("above what a double holds exactly") << QStringLiteral("9000000000000001");
    QTest::newRow("largest 64-bit number") << QStringLiteral("9223372036854775807");
}

void TestOrderImport::quantityNotWholeRefusesFile()
{
    QFETCH(QString, quantity);
    addShops();
    h->fx.exec(QStringLiteral("insert into obj(id,kod_id,pocet,partner) values (1,2,7,11111)"));
    const QString file = QStringLiteral("100;2;%1\r\n\r\n200;%2;%1\r\n100;1;%1\r\n").arg(kShopA, quantity);
    const QString path = h->writeFile(QStringLiteral("chyba.csv"), ansi(file));

    h->dialogs.answerConfirm(true).answerFile(path);
    QString message;
    // Any Error is caught so its message can be checked; if nothing is thrown the message stays
    // empty and the checks below fail.
    try {
        h->import.BT_IMG_ImportClick(refresh());
    } catch (const Error &e) {
        message = e.message();
    }
    QVERIFY2(message.contains(QStringLiteral("chyba.csv")), qPrintable(message));
    // The blank line is counted, so the bad line is numbered 3.
    QVERIFY2(message.contains(QStringLiteral("riadok 3:")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("nie je množstvo celé číslo")), qPrintable(message));
    // Refused before anything is stored: nothing pending, nothing sent, and the working order
    // still 2:7.
    QCOMPARE(h->pending(), 0);
    QCOMPARE(h->count(QStringLiteral("select count(*) from obj_l")), 0);
    QCOMPARE(h->workingOrder(11111), QStringList{"2:7"});
    QVERIFY(!h->window.visible);
}

void TestOrderImport::summedQuantityAboveTheBoundRefusesFile()
{
    // The processing sums the lines of the same goods for a shop: a sum it
    // would refuse is refused here, before anything is stored.
    addShops();
    const QString file = QStringLiteral("100;999990;%1\r\n100;9;%1\r\n100;1;%1\r\n200;5;%1\r\n").arg(kShopA);
    h->dialogs.answerConfirm(true).answerFile(h->writeFile(QStringLiteral("suma.csv"), ansi(file)));
    QString message;
    try {
        h->import.BT_IMG_ImportClick(refresh());
    } catch (const Error &e) {
        message = e.message();
    }
    QVERIFY2(message.contains(QStringLiteral("riadok 3:")), qPrintable(message));
    QVERIFY2(!message.contains(QStringLiteral("riadok 2:")), qPrintable(message));
    QCOMPARE(h->pending(), 0);
    QCOMPARE(h->count(QStringLiteral("select count(*) from obj_l")), 0);
}

void TestOrderImport::longNoteIsCut()
{
    addShops();
    // 300 characters, given to both of shop A's lines.
    const QString longNote = QString(300, u'x');
    const QString file = QStringLiteral("100;2;%1;%2\r\n200;1;%1;%2\r\n").arg(kShopA, longNote);
    importFile(h->writeFile(QStringLiteral("poznamky.csv"), ansi(file)));

    // Stored notes are at most 250 characters long.
    QCOMPARE(h->fx
                 .query(QStringLiteral(
                     "select max(length(poznamka)) from vamor_zef_obj@kelto where miesto_dod='MD-A'"))
                 .firstText(),
             QStringLiteral("250"));
    // The local log records the cut with both lengths and the file name.
    QVERIFY(h->localLogTexts().contains(QStringLiteral(
        "Poznamka v riadku 2 suboru poznamky.csv mala 300 znakov, bola skratena na 250 znakov.")));
}

void TestOrderImport::badFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");     // part of the message, empty when imported
    QTest::addColumn<QStringList>("order"); // the working order afterwards

    QByteArray binary;
    // 4096 bytes from a fixed formula, so the data is the same on every run.
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 7919) % 256));
    QTest::newRow("binary") << binary << QStringLiteral("nie je textový súbor CSV") << QStringList{"2:7"};
    auto le = QStringEncoder(QStringEncoder::Utf16LE);
    // With the FF FE mark the UTF-16 file is read: its first line has an empty identifier and a
    // note, and the result is 1:2 and 2:3 in place of 2:7.
    QTest::newRow("UTF-16 with BOM") << QByteArray("\xFF\xFE") +
                                            QByteArray(le(QStringLiteral("100;2;;Čerstvé\r\n200;3\r\n")))
                                     << QString() << QStringList{"1:2", "2:3"};
    // The same encoding without the mark is refused as not a text CSV.
    QTest::newRow("UTF-16 without BOM") << QByteArray(le(QStringLiteral("100;2\r\n")))
                                        << QStringLiteral("nie je textový súbor CSV") << QStringList{"2:7"};
    QTest::newRow("fewer fields than the first")
        << QByteArray("100;2;;pozn\r\n200\r\n") << QStringLiteral("riadok 2: \"\"") << QStringList{"2:7"};
}

void TestOrderImport::badFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QFETCH(QStringList, order);
    h->fx.exec(QStringLiteral("insert into obj(id,kod_id,pocet,partner) values (1,2,7,11111)"));
    QString message;
    try {
        importFile(h->writeFile(QStringLiteral("zly.csv"), bytes));
    } catch (const Error &e) {
        message = e.message();
    }
    // An empty expected error means the import must finish without throwing.
    if (error.isEmpty())
        QCOMPARE(message, QString());
    else
        QVERIFY2(message.contains(error) && message.contains(QStringLiteral("zly.csv")), qPrintable(message));
    // A refused file leaves the working order 2:7 as it was, and no case leaves anything pending.
    QCOMPARE(h->workingOrder(11111), order);
    QCOMPARE(h->pending(), 0);
}

void TestOrderImport::linesWithMoreFieldsThanTheFirstKeepTheirIdentifier()
{
    addShops();
    // The first line has no identifier; the later lines name shop A.
    const QString file = QStringLiteral("100;2\r\n200;1;%1\r\n100;4;%1;pozn;navyse\r\n").arg(kShopA);
    importFile(h->writeFile(QStringLiteral("zmiesany.csv"), ansi(file)));
    // Shop A gets 1:4 and 2:1 from the later lines; the first line's 100 × 2 is not among them.
    QCOMPARE(sentItems(12345), (QStringList{"1:4", "2:1"}));
    // A line without identifier in a file of shops stays pending.
    QCOMPARE(h->pending(), 1);
}

// A blank before ";note", or text after the ten characters, still names
// the shop of the first ten.
void TestOrderImport::identifierIsItsFirstTenCharacters()
{
    addShops();
    // Shop A's identifier is followed by a blank, B's by xyz; B's two lines merge into one order
    // of 1:3 and 2:1.
    const QString file = QStringLiteral("100;2;%1 ;pozn\r\n200;1;%2xyz\r\n100;3;%2\r\n").arg(kShopA, kShopB);
    importFile(h->writeFile(QStringLiteral("dlhe.csv"), ansi(file)));
    QCOMPARE(sentItems(12345), QStringList{"1:2"});
    QCOMPARE(sentItems(23456), (QStringList{"1:3", "2:1"}));
    QCOMPARE(h->pending(), 0);
    QCOMPARE(h->dialogs.texts(QStringLiteral("error")), QStringList());
}

void TestOrderImport::automaticJobImportsAndSendsWithoutMessages()
{
    addShops();
    const QString file = QStringLiteral("100;2;%1\r\n200;1;%2\r\n").arg(kShopA, kShopB);
    // Done is the result when every line was imported and sent.
    QCOMPARE(h->import.Automat_ImportObjednavky(h->writeFile(QStringLiteral("auto.csv"), ansi(file))),
             OrderImport::AutomatResult::Done);
    QCOMPARE(ordersOf(12345), 1);
    QCOMPARE(ordersOf(23456), 1);
    QCOMPARE(h->pending(), 0);
    // No dialog and no item opened through the shell, as the job must run without a user.
    QCOMPARE(h->dialogs.shown, QStringList());
    QCOMPARE(h->shell.opened, QStringList());

    QFile log(h->localLog.path());
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The local log is read whole and decoded with CodePage::fromAnsi.
    const QString text = CodePage::fromAnsi(log.readAll());
    qsizetype at = 0;
    for (const QString &line : {QStringLiteral("Automat: Import objednavky zaciatok"),
                                QStringLiteral("Automat: Import objednavky - import poloziek zo suboru"),
                                QStringLiteral("Automat: Import objednavky - spracovanie poloziek zo suboru"),
                                QStringLiteral("Import CSV hromadny - start, pocet prevadzok:2"),
                                QStringLiteral("Import CSV hromadny - koniec"),
                                QStringLiteral("Automat: Import objednavky koniec")}) {
        // Each line is searched from where the previous one was found, so the check also enforces
        // their order.
        at = text.indexOf(line, at);
        QVERIFY2(at >= 0, qPrintable(line));
    }
}

void TestOrderImport::automaticJobBelowTheMinimumSendsAndLogs()
{
    // Nobody can answer the minimum's question: each order below it is sent
    // and leaves one line in the local log.
    addShops();
    h->state.CenyOnline = true;
    // With CenyOnline set and a minimum of 100000, both orders fall below it.
    h->fx.setIni(QStringLiteral("ObjMinimalnaHodnota"), QStringLiteral("100000"));
    const QString file = QStringLiteral("100;2;%1\r\n200;1;%2\r\n").arg(kShopA, kShopB);
    QCOMPARE(h->import.Automat_ImportObjednavky(h->writeFile(QStringLiteral("auto.csv"), ansi(file))),
             OrderImport::AutomatResult::Done);
    QCOMPARE(ordersOf(12345), 1);
    QCOMPARE(ordersOf(23456), 1);
    QCOMPARE(h->dialogs.shown, QStringList());
    // The minimum is written with two decimals; each of the two orders leaves one such line, the
    // first for partner 12345.
    const QStringList below = h->localLogTexts().filter(QStringLiteral("je pod minimom 100000.00 Eur"));
    QCOMPARE(below.size(), 2);
    QVERIFY(below.at(0).contains(QStringLiteral("Objednavka partnera 12345 s hodnotou ")));
}

void TestOrderImport::automaticJobLeavesPendingLinesItDidNotStore()
{
    // Lines pending that the job did not store itself (the window, a
    // takeover, another workstation) are not the job's to touch: the file is
    // not imported and the log names it and what is pending.
    addShops();
    // Lines for shop A and the unknown C are put in objimport directly, as another source would
    // have left them pending.
    h->fx.exec(QStringLiteral("insert into objimport(int_kod,pocet,zef_identifikator,partner) values "
                              "('100',6,:a,11111)"),
               {{QStringLiteral("a"), kShopA}});
    h->fx.exec(QStringLiteral("insert into objimport(int_kod,pocet,zef_identifikator,partner) values "
                              "('200',1,:c,11111)"),
               {{QStringLiteral("c"), kShopC}});
    const QString file = QStringLiteral("200;1;%1\r\n").arg(kShopB);
    // The job neither imports the new file nor sends anything: A stays unsent, B gets no order,
    // and the two lines stay pending.
    QCOMPARE(h->import.Automat_ImportObjednavky(h->writeFile(QStringLiteral("dalsi.csv"), ansi(file))),
             OrderImport::AutomatResult::FileNotImported);
    QCOMPARE(sentItems(12345), QStringList());
    QCOMPARE(ordersOf(23456), 0);
    QCOMPARE(h->pending(), 2);

    const QStringList log = h->localLogTexts();
    // The step that reads the file never started.
    QVERIFY(!log.join(u'\n').contains(QStringLiteral("import poloziek zo suboru")));
    // The last log line names the file and both pending identifiers in the order they were stored.
    QCOMPARE(
        log.constLast(),
        QStringLiteral("Automat: Import objednavky - subor dalsi.csv sa neimportoval: v systeme je "
                       "rozpracovany import (%1, %2), ktory nezapisala tato uloha (okno programu, prevzatie "
                       "z Oberonu alebo iny pocitac). Dokoncite ho alebo zruste v programe a subor "
                       "importujte znova.")
            .arg(kShopA, kShopC));
}

void TestOrderImport::automaticJobNamesShopsItCouldNotSend()
{
    // A refused shop and lines without identifier are parked: the job
    // reports that it did only part of its work and names them and the file.
    addShops();
    // A is sent, C is unknown, and the third line has no identifier.
    const QString file = QStringLiteral("100;2;%1\r\n200;1;%2\r\n100;3\r\n").arg(kShopA, kShopC);
    QCOMPARE(h->import.Automat_ImportObjednavky(h->writeFile(QStringLiteral("noc.csv"), ansi(file))),
             OrderImport::AutomatResult::NotAllOrdered);
    QCOMPARE(sentItems(12345), QStringList{"1:2"});
    // Parked lines are not left pending, unlike the interactive bulk run, which keeps an unknown
    // shop's lines in objimport.
    QCOMPARE(h->pending(), 0);
    const QStringList log = h->localLogTexts();
    // One log line counts the 2 parked lines and names C and the lines without identifier.
    const QStringList parked =
        log.filter(QStringLiteral("Automat: Import objednavky - 2 riadkov zo suboru noc.csv"));
    QCOMPARE(parked.size(), 1);
    QVERIFY2(parked.first().contains(QStringLiteral("(%1, bez identifikatora)").arg(kShopC)),
             qPrintable(parked.first()));
    // The last line sums up: 2 lines not ordered, 2 lines parked.
    QVERIFY2(log.constLast().startsWith(
                 QStringLiteral("Automat: Import objednavky - subor noc.csv: nie vsetko sa "
                                "objednalo; neobjednanych riadkov 2, odlozenych riadkov 2")),
             qPrintable(log.constLast()));
}

void TestOrderImport::automaticJobWithMissingFileRunsNothing()
{
    // Nothing runs; the local log says why, for the scheduler's failed night.
    const QString missing = h->dir.filePath(QStringLiteral("nie.csv"));
    const auto notRun = OrderImport::AutomatResult::NotRun;
    // A missing file, an empty path and a directory each give NotRun and one local log line, in
    // that order.
    QCOMPARE(h->import.Automat_ImportObjednavky(missing), notRun);
    QCOMPARE(h->import.Automat_ImportObjednavky(QString()), notRun);
    QCOMPARE(h->import.Automat_ImportObjednavky(h->dir.path()), notRun);
    const QString refused = QStringLiteral("Automat: Import objednavky sa nevykonal - ");
    QCOMPARE(h->localLogTexts(),
             (QStringList{refused + QStringLiteral("subor ") + missing + QStringLiteral(" neexistuje."),
                          refused + QStringLiteral("nebol zadany subor."),
                          refused + h->dir.path() + QStringLiteral(" je priecinok, nie subor.")}));
    // No central logy row is written when nothing ran.
    QCOMPARE(h->count(QStringLiteral("select count(*) from logy")), 0);
}

void TestOrderImport::largeFileIsImported()
{
    // A file of 100000 lines over three cards: every line is counted.
    QByteArray bytes;
    // Each line takes 7 bytes, so 8 per line leaves enough room.
    bytes.reserve(100000 * 8);
    // Traced: i % 3 == 0 holds for 33334 values of 0 to 99999, giving 1:33334; the 33333 lines of
    // 200 × 2 give 2:66666; the 33333 lines of 999 match no card.
    for (int i = 0; i < 100000; ++i)
        bytes += i % 3 == 0 ? "100;1\r\n" : i % 3 == 1 ? "200;2\r\n" : "999;3\r\n";
    importFile(h->writeFile(QStringLiteral("velky.csv"), bytes));
    QCOMPARE(h->workingOrder(11111), (QStringList{"1:33334", "2:66666"}));
    QCOMPARE(h->pending(), 0);
}

void TestOrderImport::vanishedFileIsReported()
{
    h->fx.exec(QStringLiteral("insert into obj(id,kod_id,pocet,partner) values (1,2,7,11111)"));
    const QString path = h->writeFile(QStringLiteral("zmizne.csv"), "100;1\r\n");
    // The file is removed after writing, so the path the dialog returns points at nothing.
    QFile::remove(path);
    h->dialogs.answerConfirm(true).answerFile(path);
    QString message;
    try {
        // Caught as FileError; a different error or none at all makes the test fail.
        h->import.BT_IMG_ImportClick(refresh());
    } catch (const FileError &e) {
        message = e.message();
    }
    QVERIFY2(message.contains(QStringLiteral("zmizne.csv")), qPrintable(message));
    // The working order 2:7 and objimport are untouched.
    QCOMPARE(h->workingOrder(11111), QStringList{"2:7"});
    QCOMPARE(h->pending(), 0);
}

void TestOrderImport::secondPressWhileRunningDoesNothing()
{
    int nested = 0;
    // onStep fires while the import advances its progress window; from there the test presses the
    // button again and starts the job, as a second press or a scheduler would.
    h->window.onStep = [&] {
        ++nested;
        h->import.BT_IMG_ImportClick(refresh());
        // The job started while an import runs returns NotRun.
        QCOMPARE(h->import.Automat_ImportObjednavky(h->dir.filePath(QStringLiteral("obj.csv"))),
                 OrderImport::AutomatResult::NotRun);
    };
    importFile(h->writeFile(QStringLiteral("obj.csv"), "100;2\r\n200;1\r\n"));
    QVERIFY(nested > 0);
    // Only the outer press asked its confirmation; the nested presses asked nothing.
    QCOMPARE(h->dialogs.texts(QStringLiteral("confirm")).size(), 1);
    QCOMPARE(h->workingOrder(11111), (QStringList{"1:2", "2:1"}));
    // Refresh ran once, for the outer press only.
    QCOMPARE(refreshed, 1);
}

// These tests read the harness's record of the window and dialogs rather than widgets, so the
// guiless main is enough.
QTEST_GUILESS_MAIN(TestOrderImport)
#include "tst_orderimport.moc"
