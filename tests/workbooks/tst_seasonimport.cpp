// The chain's season workbook into sorba_sezona_l and sorba_sezona_o: the
// head and articles stored, the local log lines and the messages, for each
// edge case and on both formats; the previous season stays whole whenever
// the import cannot finish.

#include "ChainImportHarness.h"

#include "platform/workbook/Worksheet.h"
#include "services/GeneralErrorHandler.h"
#include "workbooks/SeasonImport.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

using Sheet = QList<QStringList>;

// This is always the first entry in `h.dialogs.shown`: the open dialog, with its title and file
// filter.
const QString kOpen = QStringLiteral("open: Spracovanie Sorba Sezony XLS | XLS Súbor|*.xls;*.xlsx");
// The closing message is expected after every import that replaces the season.
const QString kDone = QStringLiteral("inform: Spracovanie sezony z XLS bolo ukoncene.");
const QString kMilk = QStringLiteral("8586000123456");
const QString kRoll = QStringLiteral("8586000123457");

const QStringList kTitle = {QStringLiteral("Sorba – sezónna akcia")};
// The positions follow `article()`: code in column 1, name in 4, DPH in 9, price in 11 (K) and EAN
// in 14 (N).
const QStringList kHeadings = {QStringLiteral("Kód"),
                               QStringLiteral("Poznámka"),
                               QString(),
                               QStringLiteral("Názov"),
                               QString(),
                               QString(),
                               QString(),
                               QString(),
                               QStringLiteral("DPH"),
                               QString(),
                               QStringLiteral("Cena"),
                               QString(),
                               QString(),
                               QStringLiteral("EAN")};

QStringList head(const QString &validity, const QString &text = SeasonImport::kHeadText)
{
    // The head text goes in column 4 and the validity range in column 8. The stored head splits
    // the range into its two dates, so "01.03.2024 - 31.03.2024" becomes 01.03.2024|31.03.2024.
    return {QString(), QString(), QString(), text, QString(), QString(), QString(), validity};
}

// An article row; column 8 holds the season name three rows below the head.
QStringList article(const QString &ean, const QString &name, const QString &price,
                    const QString &intKod = QStringLiteral("n:1234"),
                    const QString &dph = QStringLiteral("n:20"), const QString &column8 = {},
                    const QString &note = {})
{
    // The season name is read from column 8 (H) three rows below the head. With the title on row 1
    // and the head on row 2, that is row 5, the second article. So in most cases only that article
    // gets a `column8` value.
    return {intKod,  note, QString(), name,  QString(), QString(), QString(),
            column8, dph,  QString(), price, QString(), QString(), ean};
}

QString logged(const QString &season, const QString &ean, const QString &name, const QString &price,
               const QString &dph = QStringLiteral("20"))
{
    // The line format is "Sorba sezona name:ean#name#price#dph", and the price and DPH appear as
    // they are stored.
    return QStringLiteral("Sorba sezona %1:%2#%3#%4#%5").arg(season, ean, name, price, dph);
}

} // namespace

class TestSeasonImport : public QObject {
    Q_OBJECT

    static bool runImport(ChainImportHarness &h)
    {
        bool stored = false;
        // `stored` starts as false, so an import that `runGuarded` cuts short counts as not
        // stored.
        runGuarded(h.dialogs, [&] { stored = SeasonImport(h.services, h.feedback).NacitajSorbaSezonuXLS(); });
        return stored;
    }

private slots:
    void edgeCases_data();
    void edgeCases();
    void badFileChangesNothing();
    void emptyRowsCostNothing_data();
    void emptyRowsCostNothing();
};

// Each expected article row begins with its sheet row number, for example 4, 5 and 6 for articles
// placed below the title, head and headings rows.
void TestSeasonImport::edgeCases_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<Sheet>("sheet");
    QTest::addColumn<QStringList>("head");
    QTest::addColumn<QStringList>("articles");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("shown");

    const QString spring = QStringLiteral("Jarná sezóna");
    const QString march = QStringLiteral("01.03.2024 - 31.03.2024");
    // The cases where the import is refused expect exactly these rows from `addPreviousSeason`, so
    // nothing was changed.
    const QStringList previousHead = {ChainImportHarness::previousSeasonHead()};
    const QStringList previousArticles = {ChainImportHarness::previousSeasonArticle()};

    struct Case {
        const char *name;
        Sheet sheet;
        QStringList head;
        QStringList articles;
        QStringList log;
        QStringList shown;
    };
    // In the first case, n:3.456 is stored as 3.46 and the text "0,10" with a decimal comma as
    // 0.1, while an empty code becomes 0. An empty DPH is stored as 20 but logged empty.
    const QList<Case> cases = {
        {"a season",
         {kTitle, head(march), kHeadings,
          article(kMilk, QStringLiteral("Mlieko"), QStringLiteral("n:3.456"), QStringLiteral("n:1234"),
                  QString()),
          article(kRoll, QStringLiteral("Rožok"), QStringLiteral("0,10"), QString(), QStringLiteral("n:20"),
                  spring),
          article(QStringLiteral("85860001"), QStringLiteral("Syr 'Eidam'"), QStringLiteral("n:0"),
                  QStringLiteral("n:77"), QStringLiteral("n:10"), QString(), QStringLiteral("nové"))},
         {QStringLiteral("Jarná sezóna|01.03.2024|31.03.2024")},
         {QStringLiteral("4|8586000123456|Mlieko|3.46|1234|20|"),
          QStringLiteral("5|8586000123457|Rožok|0.1|0|20|"),
          QStringLiteral("6|85860001|Syr 'Eidam'|0|77|10|nové")},
         {QStringLiteral("Sorba sezona Jarná sezóna"),
          logged(spring, kMilk, QStringLiteral("Mlieko"), QStringLiteral("3.46"), QString()),
          logged(spring, kRoll, QStringLiteral("Rožok"), QStringLiteral("0.1")),
          logged(spring, QStringLiteral("85860001"), QStringLiteral("Syr 'Eidam'"), QStringLiteral("0"),
                 QStringLiteral("10"))},
         {kDone}},
        {"barcodes are measured with their blanks",
         {kTitle, head(march), kHeadings,
          article(QStringLiteral("1234 5678901"), QStringLiteral("S medzerou"), QStringLiteral("1")),
          article(QStringLiteral("8586 000 123456"), QStringLiteral("Dlhý"), QStringLiteral("1"),
                  QStringLiteral("n:1234"), QStringLiteral("n:20"), spring),
          article(QString(), QStringLiteral("Bez kódu"), QStringLiteral("1"))},
         {QStringLiteral("Jarná sezóna|01.03.2024|31.03.2024")},
         {QStringLiteral("4|1234 5678901|S medzerou|1|1234|20|")},
         {QStringLiteral("Sorba sezona Jarná sezóna"),
          logged(spring, QStringLiteral("1234 5678901"), QStringLiteral("S medzerou"), QStringLiteral("1")),
          QStringLiteral("Preskakujem riadok: 5"), QStringLiteral("Preskakujem riadok: 6")},
         {kDone}},
        {"a price that is no number is logged and skipped",
         {kTitle, head(march), kHeadings, article(kMilk, QStringLiteral("Mlieko"), QStringLiteral("lacno")),
          article(kRoll, QStringLiteral("Rožok"), QStringLiteral("0,1"), QStringLiteral("n:1234"),
                  QStringLiteral("n:20"), spring)},
         {QStringLiteral("Jarná sezóna|01.03.2024|31.03.2024")},
         {QStringLiteral("5|8586000123457|Rožok|0.1|1234|20|")},
         {QStringLiteral("Sorba sezona Jarná sezóna"),
          QStringLiteral("Error: Nespravna cena pri eane:") + kMilk,
          logged(spring, kRoll, QStringLiteral("Rožok"), QStringLiteral("0.1"))},
         {kDone}},
        {"a second head wins with the articles below it",
         {kTitle, head(march), kHeadings, article(kMilk, QStringLiteral("Marcové"), QStringLiteral("1")),
          article(kRoll, QStringLiteral("Marcové 2"), QStringLiteral("1"), QStringLiteral("n:1234"),
                  QStringLiteral("n:20"), QStringLiteral("Prvá")),
          head(QStringLiteral("01.04.2024 - 30.04.2024")), kHeadings,
          article(kMilk, QStringLiteral("Aprílové"), QStringLiteral("2")),
          article(kRoll, QStringLiteral("Aprílové 2"), QStringLiteral("2"), QStringLiteral("n:1234"),
                  QStringLiteral("n:20"), QStringLiteral("Druhá"))},
         {QStringLiteral("Druhá|01.04.2024|30.04.2024")},
         {QStringLiteral("8|8586000123456|Aprílové|2|1234|20|"),
          QStringLiteral("9|8586000123457|Aprílové 2|2|1234|20|")},
         {QStringLiteral("Sorba sezona Prvá"), QStringLiteral("Sorba sezona Druhá"),
          logged(QStringLiteral("Druhá"), kMilk, QStringLiteral("Aprílové"), QStringLiteral("2")),
          logged(QStringLiteral("Druhá"), kRoll, QStringLiteral("Aprílové 2"), QStringLiteral("2"))},
         {kDone}},
        {"a head on the last row has no articles",
         {kTitle, head(march)},
         {QStringLiteral("|01.03.2024|31.03.2024")},
         {},
         {QStringLiteral("Sorba sezona ")},
         {kDone}},
        {"without the head row the season stays",
         {kTitle, head(march, QStringLiteral("SEZONA AKCIA :")), kHeadings,
          article(kMilk, QStringLiteral("Mlieko"), QStringLiteral("1"))},
         previousHead,
         previousArticles,
         {},
         {QStringLiteral(
             "error: Súbor {file}, hárok Hárok1: žiadny riadok nemá v stĺpci 4 text \"SEZONA AKCIA : "
             "\", ktorým sa začína sezóna; sezóna zostala bez zmeny.")}},
        {"an error value as a price keeps the season",
         {kTitle, head(march), kHeadings, article(kMilk, QStringLiteral("Mlieko"), QStringLiteral("e:#N/A"))},
         previousHead,
         previousArticles,
         {QStringLiteral("Sorba sezona ")},
         {QStringLiteral("error: Súbor {file}, hárok Hárok1: bunka K4 obsahuje chybovú hodnotu #N/A namiesto "
                         "údaja; opravte ju a súbor importujte znova. Údaje v databáze sa nezmenili.")}},
        {"an error value as the season name keeps the season",
         {kTitle, head(march), kHeadings, article(kMilk, QStringLiteral("Mlieko"), QStringLiteral("1")),
          article(kRoll, QStringLiteral("Rožok"), QStringLiteral("1"), QStringLiteral("n:1234"),
                  QStringLiteral("n:20"), QStringLiteral("e:#REF!"))},
         previousHead,
         previousArticles,
         {},
         {QStringLiteral(
             "error: Súbor {file}, hárok Hárok1: bunka H5 obsahuje chybovú hodnotu #REF! namiesto "
             "údaja; opravte ju a súbor importujte znova. Údaje v databáze sa nezmenili.")}},
        {"a negative price keeps the season",
         {kTitle, head(march), kHeadings, article(kMilk, QStringLiteral("Mlieko"), QStringLiteral("1")),
          article(kRoll, QStringLiteral("Rožok"), QStringLiteral("n:-5"), QStringLiteral("n:1234"),
                  QStringLiteral("n:20"), spring)},
         previousHead,
         previousArticles,
         {QStringLiteral("Sorba sezona Jarná sezóna"),
          logged(spring, kMilk, QStringLiteral("Mlieko"), QStringLiteral("1"))},
         {QStringLiteral(
             "error: Súbor {file}, hárok Hárok1: riadok 5 má v bunke K5 cenu -5, ktorá nie je od 0 do "
             "1 000 000; opravte ju a súbor importujte znova. Údaje v databáze sa nezmenili.")}},
    };
    // Every case is added once for xls and once for xlsx, so both readers must give the same
    // results.
    for (const QString &format : {QStringLiteral("xls"), QStringLiteral("xlsx")}) {
        for (const Case &c : cases)
            QTest::addRow("%s, %s", c.name, qPrintable(format))
                << format << c.sheet << c.head << c.articles << c.log << c.shown;
    }
}

void TestSeasonImport::edgeCases()
{
    QFETCH(QString, format);
    QFETCH(Sheet, sheet);
    QFETCH(QStringList, head);
    QFETCH(QStringList, articles);
    QFETCH(QStringList, log);
    QFETCH(QStringList, shown);

    ChainImportHarness h;
    h.addPreviousSeason();
    const QString file = h.offerWorkbook(format, workbookOfRows(sheet));

    // Whether the import should report success is taken from the expected head: any case expecting
    // a head other than the previous one must return true.
    const bool replaced = head != QStringList{ChainImportHarness::previousSeasonHead()};
    QCOMPARE(runImport(h), replaced);
    QCOMPARE(h.seasonHead(), head);
    QCOMPARE(h.seasonArticles(), articles);
    QCOMPARE(h.localLogTexts(), log);
    // `withFile` fills the {file} placeholders in the expected messages with the path that
    // `offerWorkbook` returned.
    QCOMPARE(h.dialogs.shown, QStringList{kOpen} + withFile(shown, file));
    QVERIFY(h.centralLogTexts().isEmpty());
    // The progress maximum is the number of sheet rows, and when the season is replaced the final
    // status reads "Záznam n z n" for that same count.
    QCOMPARE(h.feedback.maximum, sheet.size());
    if (replaced)
        QCOMPARE(h.feedback.status[0], QStringLiteral("Záznam %1 z %1").arg(sheet.size()));
}

void TestSeasonImport::badFileChangesNothing()
{
    ChainImportHarness h;
    h.addPreviousSeason();
    const QString path = h.dir.filePath(QStringLiteral("sezona.xls"));
    // An HTML table saved under an .xls name is refused as not an Excel workbook, even though it
    // holds the head text.
    writeWorkbookFile(path, "<html><body><table><tr><td>SEZONA AKCIA : </td></tr></table></body></html>");
    h.dialogs.answerFile(path);
    QVERIFY(!runImport(h));
    QCOMPARE(h.dialogs.texts(QStringLiteral("error")),
             QStringList{QStringLiteral("Súbor %1 nie je zošit Excelu.").arg(path)});
    QCOMPARE(h.seasonHead(), QStringList{ChainImportHarness::previousSeasonHead()});
    QCOMPARE(h.seasonArticles(), QStringList{ChainImportHarness::previousSeasonArticle()});
}

void TestSeasonImport::emptyRowsCostNothing_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("lastRow");
    // 65536 rows for xls and `kMaxSheetRows` for xlsx.
    QTest::newRow("xls") << QStringLiteral("xls") << 65536;
    QTest::newRow("xlsx") << QStringLiteral("xlsx") << kMaxSheetRows;
}

// A formatted cell on the sheet's last row widens the range to a million
// rows: the empty ones are passed over without a log line each.
void TestSeasonImport::emptyRowsCostNothing()
{
    QFETCH(QString, format);
    QFETCH(int, lastRow);

    const QString spring = QStringLiteral("Jarná sezóna");
    TestWorkbook book = workbookOfRows({kTitle, head(QStringLiteral("01.03.2024 - 31.03.2024")), kHeadings,
                                        article(kMilk, QStringLiteral("Mlieko"), QStringLiteral("1")),
                                        article(kRoll, QStringLiteral("Rožok"), QStringLiteral("1"),
                                                QStringLiteral("n:1234"), QStringLiteral("n:20"), spring)});
    // A blank cell in column 14 of the last row stretches the sheet's range to that row, with
    // nothing in between.
    book.sheets[0].blank(lastRow, 14);
    ChainImportHarness h;
    h.offerWorkbook(format, book);
    QVERIFY(runImport(h));
    QCOMPARE(h.seasonArticles(), (QStringList{QStringLiteral("4|8586000123456|Mlieko|1|1234|20|"),
                                              QStringLiteral("5|8586000123457|Rožok|1|1234|20|")}));
    QCOMPARE(h.localLogTexts(),
             (QStringList{QStringLiteral("Sorba sezona Jarná sezóna"),
                          logged(spring, kMilk, QStringLiteral("Mlieko"), QStringLiteral("1")),
                          logged(spring, kRoll, QStringLiteral("Rožok"), QStringLiteral("1"))}));
    // The progress maximum follows the stretched range, while the log still has only the season
    // line and the two articles.
    QCOMPARE(h.feedback.maximum, lastRow);
}

QTEST_GUILESS_MAIN(TestSeasonImport)
#include "tst_seasonimport.moc"
