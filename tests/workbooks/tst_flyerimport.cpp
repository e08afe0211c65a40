// The chain's flyer workbook into akcie_import: the rows stored, the local
// log lines and the messages, for each edge case and on both formats; the
// previous flyer stays whole whenever the import cannot finish.

#include "ChainImportHarness.h"

#include "services/GeneralErrorHandler.h"
#include "workbooks/FlyerImport.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

using Sheet = QList<QStringList>;

// The text the recorded dialogs hold for the file dialog the import opens. Every run expects it as
// the first shown entry, before any message.
const QString kOpen = QStringLiteral("open: Spracovanie Sorba Letaku XLS | XLS Súbor|*.xls;*.xlsx");
// The closing notice shown whenever the import runs to its end. The zero-price case shows it too,
// after its own notice.
const QString kDone = QStringLiteral("inform: Spracovanie importneho suboru bolo ukoncene.");
// The first and last lines the import writes to the local log. Cases that stop at an error value
// or a bad price end without kEnd.
const QString kStart = QStringLiteral("Spracovanie importu akcii - start");
const QString kEnd = QStringLiteral("Spracovanie importu akcii - koniec");
// The default flyer name in column J. skippedLog and failedLog also take it as the name they
// print.
const QString kFlyerName = QStringLiteral("Leták 03/2024");

// One heading per column, A to N, in the order article() fills them. The heading counts as a sheet
// row, so it moves the ids of the goods below it by one.
const QStringList kHeading = {QStringLiteral("Kód"),          QStringLiteral("Poznámka"),
                              QStringLiteral("Názov tovaru"), QStringLiteral("Nákup mini"),
                              QStringLiteral("DPH"),          QStringLiteral("Cena"),
                              QStringLiteral("EAN"),          QStringLiteral("Platí od"),
                              QStringLiteral("Platí do"),     QStringLiteral("Leták"),
                              QStringLiteral("Východ"),       QStringLiteral("Stred a západ"),
                              QStringLiteral("Interné"),      QStringLiteral("Voliteľný sortiment")};
// The heading has a name and a price text, so it is reported as skipped.
const QStringList kHeadingLog = {
    QStringLiteral("Preskakujem riadok:1"), QStringLiteral("Preskakujem EAN:EAN"),
    QStringLiteral("Preskakujem -udaje na riadku:Leták#EAN#Názov tovaru#Cena#DPH")};

// A flyer row in the workbook (cells as SheetRows describes them).
QStringList article(const QString &ean, const QString &name, const QString &price,
                    const QString &intKod = QStringLiteral("n:1234"),
                    const QString &dph = QStringLiteral("n:20"), const QString &note = {},
                    const QString &flyerName = kFlyerName,
                    const QString &column13 = QStringLiteral("interné"))
{
    // Fourteen cells from column A: code, note, name, a fixed 6 in D, VAT, price in F, barcode in
    // G, two dates, flyer name in J, the two region flags, column M and the A in N. The error
    // texts name price cells as F and barcode cells as G, which matches this order.
    return {intKod,
            note,
            name,
            QStringLiteral("n:6"),
            dph,
            price,
            ean,
            QStringLiteral("d:2024-03-01"),
            QStringLiteral("d:2024-03-31"),
            flyerName,
            QStringLiteral("áno"),
            QStringLiteral("nie"),
            column13,
            QStringLiteral("A")};
}

// The same row as akcie_import holds it.
QString stored(int id, const QString &ean, const QString &name, const QString &price,
               const QString &intKod = QStringLiteral("1234"), const QString &dph = QStringLiteral("20"),
               const QString &note = {}, const QString &flyerName = kFlyerName)
{
    // Builds the row in the column order ChainImportHarness::flyer() selects. The id is the sheet
    // row, so a goods row under a heading gets id 2. Dates come back as dd.MM.yyyy, and column M
    // has no place here.
    return QStringLiteral("%1|%2|%3|%4|6|%5|%6|%7|01.03.2024|31.03.2024|%8|áno|nie|A")
        .arg(QString::number(id), intKod, note, name, dph, price, ean, flyerName);
}

// The three lines logged for a row whose barcode is refused. The barcode and price appear as the
// import read them, with spaces removed, as "novýstĺpec" shows. The last field is the VAT the row
// is taken to have, 20 here.
QStringList skippedLog(int row, const QString &ean, const QString &name, const QString &price,
                       const QString &flyerName = kFlyerName)
{
    return {QStringLiteral("Preskakujem riadok:%1").arg(row), QStringLiteral("Preskakujem EAN:") + ean,
            QStringLiteral("Preskakujem -udaje na riadku:%1#%2#%3#%4#20").arg(flyerName, ean, name, price)};
}

// The seven lines logged for a row that could not be stored. The price is the text the import
// built from the cell, for example "cca 1,20" logged as "cca1,20" and "1,5" as "1.5". The row's
// VAT is included so a refused value can be seen.
QStringList failedLog(int row, const QString &ean, const QString &name, const QString &price,
                      const QString &dph = QStringLiteral("20"))
{
    return {QStringLiteral("Chyba: Pri tovare nastala nejaka chyba, nazov, cena, ... tovar ean:") + ean,
            QStringLiteral("Chyba: Riadok:%1").arg(row),
            QStringLiteral("Chyba: Letak nazov:") + kFlyerName,
            QStringLiteral("Chyba: Tovar EAN:") + ean,
            QStringLiteral("Chyba: Tovar nazov:") + name,
            QStringLiteral("Chyba: Tovar cena:") + price,
            QStringLiteral("Chyba: Tovar dph:") + dph};
}

// Two 13-digit barcodes that most cases accept. kMilk is also given as a number
// ("n:8586000123456") and must come back as the same text.
const QString kMilk = QStringLiteral("8586000123456");
const QString kRoll = QStringLiteral("8586000123457");

} // namespace

// Flyer import tests. Each one builds its own harness, so every test starts from a fresh database
// and dialog recorder.
class TestFlyerImport : public QObject {
    Q_OBJECT

    // Runs the import as the button does, through the general error handler.
    static bool runImport(ChainImportHarness &h)
    {
        // stored starts false, so a run that never reaches the assignment inside the guard reports
        // that nothing was stored.
        bool stored = false;
        runGuarded(h.dialogs, [&] { stored = FlyerImport(h.services, h.feedback).NacitajSorbaLetakXLS(); });
        return stored;
    }

private slots:
    // Data-driven test: every case row is run once per file format.
    void edgeCases_data();
    void edgeCases();
    void columnsByLetterRowsByNumber();
    void databaseEndingTheTransactionStopsTheImport();
    void badFilesChangeNothing_data();
    void badFilesChangeNothing();
    void cancelledDialogDoesNothing();
    void secondImportWhileOneRunsStartsNothing();
    void lastOfAFullOldStyleSheetIsRead();
};

// Builds one table row per case and format, named "case, format", so the xls and xlsx writers must
// give the same stored rows, log and messages.
void TestFlyerImport::edgeCases_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<Sheet>("sheet");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QStringList>("flyer");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("shown");

    // The expected flyer of every case where the import must keep what was there. edgeCases
    // compares against this single row to decide whether a replacement was expected.
    const QStringList previous = {ChainImportHarness::previousFlyerRow()};
    // 17 characters of prefix plus 83 x's make 100 characters. The expected name keeps the first
    // 80 and turns each apostrophe into a space, which leaves the length at 80.
    const QString longName = QStringLiteral("Čokoláda 'Horká' ") + QString(83, u'x');
    QString cutName = longName.left(80);
    cutName.replace(u'\'', u' ');

    // One case, with fields in the same order as the table columns added above.
    struct Case {
        const char *name;
        Sheet sheet;
        bool debug;
        QStringList flyer;
        QStringList log;
        QStringList shown;
    };
    // Worked values from the cases: ties round to the even cent, so 0.125 gives 0.12 and 0.375
    // gives 0.38. 0,004 rounds to a zero price on sheet row 3, which the notice names. Barcodes of
    // 10, 11 and 14 characters are skipped, while 8 and 13 are kept. An empty code is stored as 0,
    // and an empty VAT as 20. In "moved columns", column G holds text on all three rows that have
    // a name and price, so the message counts 3.
    const QList<Case> cases = {
        {"articles after a heading",
         {kHeading,
          article(QStringLiteral("n:8586000123456"), QStringLiteral("Mlieko 1,5 %"),
                  QStringLiteral("f:1.99")),
          article(kRoll, QStringLiteral("Rožok"), QStringLiteral("n:0.49"), QString(), QString())},
         false,
         {stored(2, kMilk, QStringLiteral("Mlieko 1,5 %"), QStringLiteral("1.99")),
          stored(3, kRoll, QStringLiteral("Rožok"), QStringLiteral("0.49"), QStringLiteral("0"))},
         QStringList{kStart} + kHeadingLog + QStringList{kEnd},
         {kDone}},
        {"barcode in groups and a price with euro sign",
         {article(QStringLiteral("858 6000 123456"), QStringLiteral("Jogurt"), QStringLiteral("1,99 €")),
          article(QStringLiteral("8586 0001"), QStringLiteral("Syr"), QStringLiteral(" 2,00 €"))},
         false,
         {stored(1, kMilk, QStringLiteral("Jogurt"), QStringLiteral("1.99")),
          stored(2, QStringLiteral("85860001"), QStringLiteral("Syr"), QStringLiteral("2"))},
         {kStart, kEnd},
         {kDone}},
        {"a tie goes to the even cent",
         {article(kMilk, QStringLiteral("A"), QStringLiteral("n:0.125")),
          article(kRoll, QStringLiteral("B"), QStringLiteral("0,375"))},
         false,
         {stored(1, kMilk, QStringLiteral("A"), QStringLiteral("0.12")),
          stored(2, kRoll, QStringLiteral("B"), QStringLiteral("0.38"))},
         {kStart, kEnd},
         {kDone}},
        {"barcodes of 10, 11 and 14 characters are skipped",
         {article(QStringLiteral("8586000123"), QStringLiteral("Desať"), QStringLiteral("1,10")),
          article(QStringLiteral("n:85860001234"), QStringLiteral("Jedenásť"), QStringLiteral("1,20")),
          article(QStringLiteral("85860001234567"), QStringLiteral("Štrnásť"), QStringLiteral("1,30")),
          article(kMilk, QStringLiteral("Mlieko"), QStringLiteral("0,99"))},
         false,
         {stored(4, kMilk, QStringLiteral("Mlieko"), QStringLiteral("0.99"))},
         QStringList{kStart} +
             skippedLog(1, QStringLiteral("8586000123"), QStringLiteral("Desať"), QStringLiteral("1,10")) +
             skippedLog(2, QStringLiteral("85860001234"), QStringLiteral("Jedenásť"),
                        QStringLiteral("1,20")) +
             skippedLog(3, QStringLiteral("85860001234567"), QStringLiteral("Štrnásť"),
                        QStringLiteral("1,30")) +
             QStringList{kEnd},
         {kDone}},
        {"rows without a name or price pass silently",
         {article(QStringLiteral("bez kódu"), QString(), QStringLiteral("1,10")),
          article(QString(), QStringLiteral("Bez ceny"), QString()),
          article(QStringLiteral("x"), QStringLiteral("Nulová"), QStringLiteral("0")), QStringList{},
          article(kMilk, QStringLiteral("Mlieko"), QStringLiteral("0,99"))},
         false,
         {stored(5, kMilk, QStringLiteral("Mlieko"), QStringLiteral("0.99"))},
         {kStart, kEnd},
         {kDone}},
        {"a long name keeps 80 characters and loses its apostrophes",
         {article(kMilk, longName, QStringLiteral("2,50"))},
         false,
         {stored(1, kMilk, cutName, QStringLiteral("2.5"))},
         {kStart, kEnd},
         {kDone}},
        {"apostrophes in the note and the flyer name are stored",
         {article(kMilk, QStringLiteral("Mlieko"), QStringLiteral("0,99"), QStringLiteral("n:1234"),
                  QStringLiteral("n:20"), QStringLiteral("Akcia 'Jar'"), QStringLiteral("Leták 'marec'"))},
         false,
         {stored(1, kMilk, QStringLiteral("Mlieko"), QStringLiteral("0.99"), QStringLiteral("1234"),
                 QStringLiteral("20"), QStringLiteral("Akcia 'Jar'"), QStringLiteral("Leták 'marec'"))},
         {kStart, kEnd},
         {kDone}},
        {"column 13 is not read, not even an error value in it",
         {article(kMilk, QStringLiteral("Mlieko"), QStringLiteral("0,99"), QStringLiteral("n:1234"),
                  QStringLiteral("n:20"), QString(), kFlyerName, QStringLiteral("e:#N/A"))},
         false,
         {stored(1, kMilk, QStringLiteral("Mlieko"), QStringLiteral("0.99"))},
         {kStart, kEnd},
         {kDone}},
        {"a heading alone empties the flyer",
         {kHeading},
         false,
         {},
         QStringList{kStart} + kHeadingLog + QStringList{kEnd},
         {kDone}},
        {"a price that is no number is logged and skipped",
         {article(kMilk, QStringLiteral("Chlieb"), QStringLiteral("cca 1,20")),
          article(kRoll, QStringLiteral("Rožok"), QStringLiteral("0,10"))},
         false,
         {stored(2, kRoll, QStringLiteral("Rožok"), QStringLiteral("0.1"))},
         QStringList{kStart} + failedLog(1, kMilk, QStringLiteral("Chlieb"), QStringLiteral("cca1,20")) +
             QStringList{kEnd},
         {kDone}},
        {"a value the database refuses is logged and skipped",
         {article(kMilk, QStringLiteral("Chlieb"), QStringLiteral("1,5"), QStringLiteral("n:1"),
                  QStringLiteral("dvadsať")),
          article(kRoll, QStringLiteral("Rožok"), QStringLiteral("0,10"))},
         false,
         {stored(2, kRoll, QStringLiteral("Rožok"), QStringLiteral("0.1"))},
         QStringList{kStart} +
             failedLog(1, kMilk, QStringLiteral("Chlieb"), QStringLiteral("1.5"), QStringLiteral("dvadsať")) +
             QStringList{kEnd},
         {kDone}},
        {"debug lines",
         {article(kMilk, QStringLiteral("Mlieko"), QStringLiteral("f:1.99"), QStringLiteral("n:1234"),
                  QString())},
         true,
         {stored(1, kMilk, QStringLiteral("Mlieko"), QStringLiteral("1.99"))},
         {kStart, QStringLiteral("Spracuvavam riadok: 1"),
          QStringLiteral("Sorba Letak Leták 03/2024:8586000123456#Mlieko#1.99#20"), kEnd},
         {kDone}},
        {"a zero price keeps the previous flyer",
         {kHeading, article(kMilk, QStringLiteral("Mlieko"), QStringLiteral("0,99")),
          article(kRoll, QStringLiteral("Rožok"), QStringLiteral("0,004")),
          article(QStringLiteral("85860001"), QStringLiteral("Syr"), QStringLiteral("2,00"))},
         false,
         previous,
         QStringList{kStart} + kHeadingLog + QStringList{kEnd},
         {QStringLiteral("inform: Vo vstupnom subore je na riadku -3- uvedena nulova cena! Je potrebne to "
                         "opravit a subor importovat znova ! Import teraz konci..."),
          kDone}},
        {"moved columns keep the previous flyer",
         {kHeading,
          QStringList{article(kMilk, QStringLiteral("Mlieko"), QStringLiteral("0,99"))}.mid(0, 6) +
              QStringList{QStringLiteral("nový stĺpec"), kMilk},
          QStringList{article(kRoll, QStringLiteral("Rožok"), QStringLiteral("0,10"))}.mid(0, 6) +
              QStringList{QStringLiteral("nový stĺpec"), kRoll}},
         false,
         previous,
         QStringList{kStart} + kHeadingLog +
             skippedLog(2, QStringLiteral("novýstĺpec"), QStringLiteral("Mlieko"), QStringLiteral("0,99"),
                        QString()) +
             skippedLog(3, QStringLiteral("novýstĺpec"), QStringLiteral("Rožok"), QStringLiteral("0,10"),
                        QString()),
         {QStringLiteral(
             "error: Súbor {file}, hárok Hárok1: stĺpec 7 nemá na žiadnom riadku čiarový kód s 8, "
             "12 alebo 13 znakmi (riadkov s názvom a cenou: 3). Stĺpce zošitu sú asi posunuté; "
             "leták zostal bez zmeny.")}},
        {"every article failing keeps the previous flyer",
         {article(kMilk, QStringLiteral("Mlieko"), QStringLiteral("Mlieko")),
          article(kRoll, QStringLiteral("Rožok"), QStringLiteral("Rožok"))},
         false,
         previous,
         QStringList{kStart} + failedLog(1, kMilk, QStringLiteral("Mlieko"), QStringLiteral("Mlieko")) +
             failedLog(2, kRoll, QStringLiteral("Rožok"), QStringLiteral("Rožok")),
         {QStringLiteral(
             "error: Súbor {file}, hárok Hárok1: žiadny z 2 riadkov s čiarovým kódom sa nepodarilo "
             "uložiť (podrobnosti sú v zef.log); leták zostal bez zmeny.")}},
        {"an error value as a price keeps the previous flyer",
         {kHeading, article(kMilk, QStringLiteral("Mlieko"), QStringLiteral("0,99")),
          article(kRoll, QStringLiteral("Rožok"), QStringLiteral("e:#DIV/0!"))},
         false,
         previous,
         QStringList{kStart} + kHeadingLog,
         {QStringLiteral(
             "error: Súbor {file}, hárok Hárok1: bunka F3 obsahuje chybovú hodnotu #DIV/0! namiesto "
             "údaja; opravte ju a súbor importujte znova. Údaje v databáze sa nezmenili.")}},
        {"an error value as a barcode keeps the previous flyer",
         {article(kMilk, QStringLiteral("Mlieko"), QStringLiteral("0,99")),
          article(QStringLiteral("e:#N/A"), QStringLiteral("Rožok"), QStringLiteral("0,10"))},
         false,
         previous,
         {kStart},
         {QStringLiteral("error: Súbor {file}, hárok Hárok1: bunka G2 obsahuje chybovú hodnotu #N/A namiesto "
                         "údaja; opravte ju a súbor importujte znova. Údaje v databáze sa nezmenili.")}},
        {"a negative price stops the import",
         {article(kMilk, QStringLiteral("Mlieko"), QStringLiteral("0,99")),
          article(kRoll, QStringLiteral("Rožok"), QStringLiteral("-5"))},
         false,
         previous,
         {kStart},
         {QStringLiteral(
             "error: Súbor {file}, hárok Hárok1: riadok 2 má v bunke F2 cenu -5, ktorá nie je od 0 "
             "do 1 000 000; opravte ju a súbor importujte znova. Údaje v databáze sa nezmenili.")}},
        {"a price of 1e300 stops the import",
         {article(kMilk, QStringLiteral("Mlieko"), QStringLiteral("n:1e300"))},
         false,
         previous,
         {kStart},
         {QStringLiteral(
             "error: Súbor {file}, hárok Hárok1: riadok 1 má v bunke F1 cenu 1e+300, ktorá nie je od "
             "0 do 1 000 000; opravte ju a súbor importujte znova. Údaje v databáze sa nezmenili.")}},
    };
    // Both formats go through the same case list, so each case appears twice in the test output.
    for (const QString &format : {QStringLiteral("xls"), QStringLiteral("xlsx")}) {
        for (const Case &c : cases)
            QTest::addRow("%s, %s", c.name, qPrintable(format))
                << format << c.sheet << c.debug << c.flyer << c.log << c.shown;
    }
}

void TestFlyerImport::edgeCases()
{
    QFETCH(QString, format);
    QFETCH(Sheet, sheet);
    QFETCH(bool, debug);
    QFETCH(QStringList, flyer);
    QFETCH(QStringList, log);
    QFETCH(QStringList, shown);

    ChainImportHarness h;
    // The previous flyer and seven chain rows go in first, so a run that cannot finish can be seen
    // to leave them whole.
    h.addPreviousFlyer();
    // With debug on, the import adds a line per processed row; the "debug lines" case expects
    // exactly those.
    h.state.Debug_mod = debug;
    // The native path is what the messages print; withFile puts it in place of "{file}" before
    // comparing.
    const QString file = h.offerWorkbook(format, workbookOfRows(sheet));

    // A case expects a replacement when its flyer differs from the previous row. An empty expected
    // flyer, as in "a heading alone", also counts, so that case must return true and empty the
    // chain tables.
    const bool replaced = flyer != QStringList{ChainImportHarness::previousFlyerRow()};
    QCOMPARE(runImport(h), replaced);
    QCOMPARE(h.flyer(), flyer);
    // 7 is three head tables plus four item tables from addPreviousFlyer. A replacement must leave
    // none of them.
    QCOMPARE(h.chainFlyerTableRows(), replaced ? 0 : 7);
    QCOMPARE(h.localLogTexts(), log);
    QCOMPARE(h.dialogs.shown, QStringList{kOpen} + withFile(shown, file));
    // All lines of a flyer import go to the local log; the central log must stay empty in every
    // case.
    QVERIFY(h.centralLogTexts().isEmpty());
    // Progress: every row, the last one shown.
    QCOMPARE(h.feedback.maximum, sheet.size());
    // On a replacement the recorded status at index 0 reads "Záznam N z N"; for example, three
    // sheet rows give "Záznam 3 z 3".
    if (replaced)
        QCOMPARE(h.feedback.status[0], QStringLiteral("Záznam %1 z %1").arg(sheet.size()));
}

// Columns by their letters, rows by their numbers: with row 1 and column A
// empty the used range starts at B2, and nothing moves.
void TestFlyerImport::columnsByLetterRowsByNumber()
{
    // A harness without a previous flyer; the ids checked below come only from this sheet.
    ChainImportHarness h;
    QStringList heading = kHeading;
    // With the first heading and every code empty, column A holds nothing on any row.
    heading[0].clear();
    TestWorkbook book;
    addRows(book.addSheet(),
            {heading, article(kMilk, QStringLiteral("Mlieko"), QStringLiteral("0,99"), QString()),
             article(kRoll, QStringLiteral("Rožok"), QStringLiteral("0,10"), QString())},
            2, 1);
    // Only xlsx is used here; this test is about the used range, not the format.
    h.offerWorkbook(QStringLiteral("xlsx"), book);
    QVERIFY(runImport(h));
    // Ids 3 and 4 show that rows keep their sheet numbers. The empty codes are stored as 0.
    QCOMPARE(
        h.flyer(),
        (QStringList{stored(3, kMilk, QStringLiteral("Mlieko"), QStringLiteral("0.99"), QStringLiteral("0")),
                     stored(4, kRoll, QStringLiteral("Rožok"), QStringLiteral("0.1"), QStringLiteral("0"))}));
    // Three rows placed so that the last is row 4 give a maximum of 4, so progress counts from row
    // 1 and not from the first used row.
    QCOMPARE(h.feedback.maximum, 4);
}

void TestFlyerImport::databaseEndingTheTransactionStopsTheImport()
{
    // SQLite ends the whole transaction itself on a full disk; a trigger
    // does the same for one barcode.
    ChainImportHarness h;
    h.addPreviousFlyer();
    // The trigger ends the whole transaction only when the second of three rows is inserted, after
    // one row has already gone in.
    h.fx.execNative(
        QStringLiteral("CREATE TRIGGER full_disk BEFORE INSERT ON akcie_import WHEN new.ean = '%1' "
                       "BEGIN SELECT RAISE(ROLLBACK, 'database or disk is full'); END")
            .arg(kRoll));
    h.offerWorkbook(
        QStringLiteral("xls"),
        workbookOfRows({article(kMilk, QStringLiteral("Mlieko"), QStringLiteral("0,99")),
                        article(kRoll, QStringLiteral("Rožok"), QStringLiteral("0,10")),
                        article(QStringLiteral("85860001"), QStringLiteral("Syr"), QStringLiteral("2,00"))}));
    // The run reports nothing stored, and the first row's insert is gone with the rollback.
    QVERIFY(!runImport(h));
    QCOMPARE(h.flyer(), QStringList{ChainImportHarness::previousFlyerRow()});
    QCOMPARE(h.chainFlyerTableRows(), 7);
    const QStringList errors = h.dialogs.texts(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(QLatin1String("database or disk is full")), qPrintable(errors.first()));
    // Only kStart is logged: the refused row is not logged as a failed article, and the run never
    // reaches its end.
    QCOMPARE(h.localLogTexts(), QStringList{kStart});
    // The connection is usable afterwards, outside any transaction.
    QCOMPARE(h.db().unitDepth(), 0);
    // With the trigger gone, a second import on the same harness must succeed and replace the
    // flyer with its single row.
    h.fx.execNative(QStringLiteral("DROP TRIGGER full_disk"));
    h.offerWorkbook(QStringLiteral("xls"),
                    workbookOfRows({article(kRoll, QStringLiteral("Rožok"), QStringLiteral("0,10"))}));
    QVERIFY(runImport(h));
    QCOMPARE(h.flyer().size(), 1);
}

// Each row is a file the import must reject before it touches the database, with the message the
// error dialog shows.
void TestFlyerImport::badFilesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    const QByteArray flyer = xlsBytes(
        workbookOfRows({kHeading, article(kMilk, QStringLiteral("Mlieko"), QStringLiteral("0,99"))}));
    XlsOptions encrypted;
    encrypted.encrypted = true;
    QTest::newRow("csv named .xls") << QByteArray("Kód;Názov;Cena\r\n1;Mlieko;0,99\r\n")
                                    << QStringLiteral("Súbor {file} nie je zošit Excelu.");
    QTest::newRow("encrypted") << xlsBytes(workbookOfRows({kHeading}), encrypted)
                               << QStringLiteral("Súbor {file} je zašifrovaný; uložte ho bez hesla.");
    QTest::newRow("excel 95")
        << excel95Bytes()
        << QStringLiteral("Súbor {file} je vo formáte Excel 95; uložte ho ako .xls 97–2003 alebo .xlsx.");
    // The first half of a valid .xls flyer.
    QTest::newRow("cut short") << flyer.left(flyer.size() / 2)
                               << QStringLiteral("Súbor {file} je poškodený.");
    TestWorkbook chartsOnly;
    // A workbook with no sheet added and chartSheetFirst set. Its xlsx bytes are saved under a
    // .xls name below, so the import must judge the file by its content.
    chartsOnly.chartSheetFirst = true;
    QTest::newRow("no worksheet") << xlsxBytes(chartsOnly)
                                  << QStringLiteral("Súbor {file} neobsahuje žiadny hárok.");
}

void TestFlyerImport::badFilesChangeNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    ChainImportHarness h;
    h.addPreviousFlyer();
    // Every file gets the same .xls name, whatever its bytes hold.
    const QString path = h.dir.filePath(QStringLiteral("letak.xls"));
    writeWorkbookFile(path, bytes);
    h.dialogs.answerFile(path);
    QVERIFY(!runImport(h));
    QCOMPARE(h.dialogs.texts(QStringLiteral("error")), withFile({message}, path));
    QCOMPARE(h.flyer(), QStringList{ChainImportHarness::previousFlyerRow()});
    QCOMPARE(h.chainFlyerTableRows(), 7);
    // Nothing is logged, so each file is rejected before the import writes kStart.
    QVERIFY(h.localLogTexts().isEmpty());
}

void TestFlyerImport::cancelledDialogDoesNothing()
{
    ChainImportHarness h;
    h.addPreviousFlyer();
    // No file answer is queued, so the dialog gives no file; only the dialog itself is recorded.
    QVERIFY(!runImport(h));
    QCOMPARE(h.dialogs.shown, QStringList{kOpen});
    QCOMPARE(h.flyer(), QStringList{ChainImportHarness::previousFlyerRow()});
    QVERIFY(h.localLogTexts().isEmpty());
}

void TestFlyerImport::secondImportWhileOneRunsStartsNothing()
{
    ChainImportHarness h;
    h.offerWorkbook(QStringLiteral("xlsx"),
                    workbookOfRows({article(kMilk, QStringLiteral("Mlieko"), QStringLiteral("0,99")),
                                    article(kRoll, QStringLiteral("Rožok"), QStringLiteral("0,10"))}));
    // The step hook fires on every row; the counter lets only the first step try a nested import.
    int secondRuns = 0;
    h.feedback.onStep = [&] {
        if (secondRuns++ == 0)
            QVERIFY(!FlyerImport(h.services, h.feedback).NacitajSorbaLetakXLS());
    };
    QVERIFY(runImport(h));
    QCOMPARE(h.dialogs.texts(QStringLiteral("open")).size(), 1);
    // The outer run still stores both rows despite the nested attempt.
    QCOMPARE(h.flyer().size(), 2);
}

void TestFlyerImport::lastOfAFullOldStyleSheetIsRead()
{
    // 65,536 rows, the most an .xls sheet holds: the last one is imported too.
    constexpr int kRows = 65536;
    TestWorkbook book;
    TestSheet &sheet = book.addSheet();
    // Columns 1, 3, 6 and 7 are A, C, F and G: code, name, price and barcode. Adding r to
    // 8586000000000 keeps every barcode at 13 digits, and row 65536 gives 8586000065536.
    for (int r = 1; r <= kRows; ++r)
        sheet.number(r, 1, r)
            .text(r, 3, QStringLiteral("Tovar"))
            .number(r, 6, 1.5)
            .number(r, 7, 8586000000000.0 + r);
    ChainImportHarness h;
    h.offerWorkbook(QStringLiteral("xls"), book);
    QVERIFY(runImport(h));
    // Every row is stored, the last included, with no heading to skip.
    QCOMPARE(h.count(QStringLiteral("select count(*) from akcie_import")), kRows);
    // The highest id must be 65536, showing that row numbering reaches the last row of an .xls
    // sheet.
    QCOMPARE(h.rows(QStringLiteral(
                 "select id, ean from akcie_import where id = (select max(id) from akcie_import)")),
             QStringList{QStringLiteral("65536|8586000065536")});
}

// The test needs no GUI; all dialogs go through the recording harness.
QTEST_GUILESS_MAIN(TestFlyerImport)
#include "tst_flyerimport.moc"
