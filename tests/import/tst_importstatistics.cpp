/*
 * Tests the statistics files that the button import writes in the harness directory:
 * stat_neobjednane.csv lists lines not ordered, and stat_sumare.csv sums the orders that went to
 * the import customer. The StatistikyImportu setting chooses them: 1 for bulk files with shop
 * identifiers, 2 for a single order. Each test queues the confirm and file answers, imports a CSV,
 * then compares the written bytes in the ANSI code page, the files the shell opened and the
 * information dialogs.
 */
#include "ImportHarness.h"

#include "platform/CodePage.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

const QString kShopA = ImportHarness::identifier(QStringLiteral("12345"), QStringLiteral("67890"));
const QString kShopB = ImportHarness::identifier(QStringLiteral("23456"), QStringLiteral("13579"));
// A and B match the partners added in init; C matches none, so its lines are refused.
const QString kShopC =
    ImportHarness::identifier(QStringLiteral("34567"), QStringLiteral("00000")); // not a partner
// The closing message every import shows before any statistics message.
const QString kClosing = QStringLiteral("Import objednávky(objednávok) z externého CSV súboru bol ukončený.");
const QString kAnnounceBulk = QStringLiteral(
    "Po stlačení OK sa vygenerujú štatistiky neobjednaných tovarov a sumárna štatistika spracovaných "
    "objednávok. "
    "Ak budú nejaké informácie na zobrazenie, príslušné súbory sa následne otvoria v aplikácii MS Excel.");

} // namespace

class TestImportStatistics : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void bulkListsCardsNotInUseCapturedBeforeRemoval();
    void bulkListsUnknownCodesWhenAllCardsAreTaken();
    void singleListsCardsNotInUse();
    void emptyStatistics_data();
    void emptyStatistics();

private:
    std::unique_ptr<ImportHarness> h;

    // Answers must be queued before the click, since the import asks for confirm and file while it
    // runs.
    void importFile(const QString &name, const QString &text)
    {
        h->dialogs.answerConfirm(true).answerFile(h->writeFile(name, CodePage::toAnsi(text)));
        h->import.BT_IMG_ImportClick();
    }
    QString statPath(const QString &name) const { return h->dir.filePath(name); }
    QByteArray fileBytes(const QString &name) const
    {
        QFile file(statPath(name));
        // A missing file reads as "<missing>", so it can never equal the empty contents
        // emptyStatistics expects.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static QByteArray ansiLines(const QStringList &lines)
    {
        // Every line, the last included, ends with CRLF before the text is converted to the ANSI
        // code page.
        QString text;
        for (const QString &line : lines)
            text += line + QStringLiteral("\r\n");
        return CodePage::toAnsi(text);
    }
};

void TestImportStatistics::init()
{
    h = std::make_unique<ImportHarness>();
    h->fx.addCard(1, QStringLiteral("100"), QStringLiteral("Mlieko"));
    h->fx.addCard(2, QStringLiteral("200"), QStringLiteral("Chlieb"));
    // Cards 3 and 4 are not in use; card 4's name contains ';' to show names are not quoted.
    h->fx.addCard(3, QStringLiteral("300"), QStringLiteral("Stará karta"), 1, 0, /*used*/ 0);
    h->fx.addCard(4, QStringLiteral("301"), QStringLiteral("Čaj; zelený"), 1, 0, /*used*/ 0);
    h->fx.addPartner(12345, QStringLiteral("67890"), QStringLiteral("MD-A"), QStringLiteral("Predajňa A"));
    h->fx.addPartner(23456, QStringLiteral("13579"), QStringLiteral("MD-B"), QStringLiteral("Predajňa B"));
    // Shop A's orders go to the wholesaler's import customer, B's to another one.
    h->fx.addDeliveryPlace(QStringLiteral("MD-A"), 34943, QStringLiteral("Prevádzka A"));
    h->fx.addDeliveryPlace(QStringLiteral("MD-B"), 502, QStringLiteral("Prevádzka B"));
    // Card 1 weighs 1500, which makes the summary's weight column for two pieces.
    h->fx.execNative(QStringLiteral("UPDATE kelto.sklad_karta SET hmotnost = 1500 WHERE id = 1"));
    h->fx.setIni(QStringLiteral("ImportObjExtDokument"), QStringLiteral("0"));
}

void TestImportStatistics::cleanup()
{
    if (h)
        QCOMPARE(h->dialogs.unexpected, QStringList());
    h.reset();
}

void TestImportStatistics::bulkListsCardsNotInUseCapturedBeforeRemoval()
{
    h->fx.setIni(QStringLiteral("StatistikyImportu"), QStringLiteral("1"));
    importFile(
        QStringLiteral("hromadny.csv"),
        QStringLiteral("100;2;%1\r\n300;5;%1\r\n200;1;%2\r\n301;1;%3\r\n").arg(kShopA, kShopB, kShopC));

    // A's line of the card not in use is listed although A's lines are gone
    // after its order was sent; the refused shop C has no shop name.
    QCOMPARE(h->pending(), 1);
    // Columns are code;name;quantity;identifier;shop name; C has no shop, so its line ends with an
    // empty field.
    QCOMPARE(fileBytes(QStringLiteral("stat_neobjednane.csv")),
             ansiLines({QStringLiteral("300;Stará karta;5;") + kShopA + QStringLiteral(";Predajňa A"),
                        QStringLiteral("301;Čaj; zelený;1;") + kShopC + u';'}));

    // Only A's order went to the import customer: 2 pieces of 1,5 kg.
    const QStringList sums =
        CodePage::fromAnsi(fileBytes(QStringLiteral("stat_sumare.csv"))).split(QStringLiteral("\r\n"));
    // One summary row, plus the empty piece after the final CRLF.
    QCOMPARE(sums.size(), 2);
    QCOMPARE(sums.last(), QString());
    const QStringList columns = sums.first().split(u';');
    QCOMPARE(columns.size(), 7);
    // The order's date as the program shows dates (the Oracle driver hands back a date, not its text).
    QCOMPARE(columns.at(0), QStringLiteral("01.03.2024 10:00:00"));
    // Column 1 is not compared; the rest are place 34943, 1, its name, 2 pieces and 3, i.e. 2 ×
    // 1,5 kg.
    QCOMPARE(columns.mid(2), (QStringList{"34943", "1", QStringLiteral("Prevádzka A"), "2", "3"}));

    QCOMPARE(h->shell.opened, (QStringList{statPath(QStringLiteral("stat_neobjednane.csv")),
                                           statPath(QStringLiteral("stat_sumare.csv"))}));
    // The invalid-identifier message comes first, then the closing message and the bulk
    // announcement.
    QCOMPARE(h->dialogs.texts(QStringLiteral("inform")),
             (QStringList{QStringLiteral("ZEF identifikátor ") + kShopC +
                              QStringLiteral(" je neplatný. Kontaktujte prosím support."),
                          kClosing, kAnnounceBulk}));
}

void TestImportStatistics::bulkListsUnknownCodesWhenAllCardsAreTaken()
{
    h->fx.setIni(QStringLiteral("StatistikyImportu"), QStringLiteral("1"));
    // With ImportObjPlatneKarty 0 and a condition always true, every card is taken, so 300 is
    // ordered and only unknown codes are listed, with no name column.
    h->fx.setIni(QStringLiteral("ImportObjPlatneKarty"), QStringLiteral("0"));
    h->state.INI_PodmienkaImportObjPlatneKarty = QStringLiteral(" 1=1 ");
    importFile(QStringLiteral("hromadny.csv"),
               QStringLiteral("100;2;%1\r\n999;3;%1\r\n300;1;%1\r\n998;1;%2\r\n").arg(kShopA, kShopB));

    QCOMPARE(h->pending(), 0);
    // 998 comes before 999 although A's 999 comes first in the file.
    QCOMPARE(fileBytes(QStringLiteral("stat_neobjednane.csv")),
             ansiLines({QStringLiteral("998;1;") + kShopB + QStringLiteral(";Predajňa B"),
                        QStringLiteral("999;3;") + kShopA + QStringLiteral(";Predajňa A")}));
}

void TestImportStatistics::singleListsCardsNotInUse()
{
    h->fx.setIni(QStringLiteral("StatistikyImportu"), QStringLiteral("2"));
    importFile(QStringLiteral("obj.csv"), QStringLiteral("100;2\r\n301;4\r\n300;1\r\n999;1\r\n"));

    // Only card 1 with quantity 2 reaches the working order of partner 11111.
    QCOMPARE(h->workingOrder(11111), QStringList{"1:2"});
    QCOMPARE(h->pending(), 0);
    // A name with ";" is written as it is.
    QCOMPARE(fileBytes(QStringLiteral("stat_neobjednane.csv")),
             ansiLines({QStringLiteral("300;Stará karta;1"), QStringLiteral("301;Čaj; zelený;4")}));
    // A single order writes no summary file.
    QVERIFY(!QFile::exists(statPath(QStringLiteral("stat_sumare.csv"))));
    QCOMPARE(h->shell.opened, QStringList{statPath(QStringLiteral("stat_neobjednane.csv"))});
    const QStringList informs = h->dialogs.texts(QStringLiteral("inform"));
    QCOMPARE(informs.size(), 2);
    QCOMPARE(informs.first(), kClosing);
    QCOMPARE(informs.last(),
             QStringLiteral(
                 "Po stlačení OK sa vygeneruje štatistika neobjednaných tovarov. Súbor sa následne otvorí "
                 "v aplikácii MS Excel a zostane uložený v adresári aplikácie v súbore "
                 "\"stat_neobjednane.csv\" do vykonania ďalšieho importu."));
}

void TestImportStatistics::emptyStatistics_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("bulk opens no empty file") << QStringLiteral("1") << QStringList();
    QTest::newRow("single opens the empty file")
        << QStringLiteral("2") << QStringList{QStringLiteral("stat_neobjednane.csv")};
}

void TestImportStatistics::emptyStatistics()
{
    QFETCH(QString, set);
    QFETCH(QStringList, opened);
    h->fx.setIni(QStringLiteral("StatistikyImportu"), set);
    // A file of an earlier import is replaced.
    h->writeFile(QStringLiteral("stat_neobjednane.csv"), "stare;riadky\r\n");
    importFile(QStringLiteral("obj.csv"), QStringLiteral("100;2\r\n"));

    // Empty rather than "<missing>": the file exists with no lines.
    QCOMPARE(fileBytes(QStringLiteral("stat_neobjednane.csv")), QByteArray());
    QStringList expected;
    for (const QString &name : opened)
        expected << statPath(name);
    QCOMPARE(h->shell.opened, expected);
}

QTEST_GUILESS_MAIN(TestImportStatistics)
#include "tst_importstatistics.moc"
