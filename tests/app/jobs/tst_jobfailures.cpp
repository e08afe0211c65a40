// Every unattended job as a scheduler starts it, headless, against each way
// it can fail: the exit code, the one line in zef.log that says why (with no
// password in the log), and what the databases and files hold afterwards.
// A new job, or a new way to fail, is a new row.
//
// Exit codes: 0 the job did its work (or there was honestly nothing to do,
// said at the row), 1 it did not, 2 it did part of it.

#include "app/RunServices.h"
#include "app/Startup.h"
#include "app/UnattendedDialogs.h"
#include "app/jobs/CommandLineJobs.h"
#include "app/widgets/TForm1.h"
#include "centraldb/CentralDriver.h"
#include "platform/CodePage.h"
#include "platform/sql/DbError.h"
#include "services/LocalLog.h"
#include "support/CentralDbFixture.h"
#include "support/MariaDbServer.h"
#include "support/OberonDatabase.h"
#include "support/RecordingFeedback.h"
#include "support/RecordingShell.h"
#include "support/workbooks/SheetRows.h"
#include "support/workbooks/XlsxWriter.h"

#include "ScheduledRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include <unistd.h>

using namespace zef;
using namespace zef::test;
using namespace zef::test::jobs;

namespace {

// What a row prepares before the start and checks after it.
struct JobCase {
    // Runs on a freshly built Scheduled before the job is started. It puts the databases, files,
    // ini values and hooks in place for one row, so everything a row needs must be set up here and
    // not in check.
    std::function<void(Scheduled &)> arrange;
    // Runs last, after jobs() has compared the exit code, the log line and the passwords. It reads
    // what the databases and files hold after the run, so any hook that would disturb its own
    // reads has to be cleared here first.
    std::function<void(Scheduled &)> check;
};

// ---- the rows' pieces --------------------------------------------------------

void writeFile(const QString &path, const QByteArray &bytes)
{
    // A file that cannot be opened, or a short write, ends the whole test binary through qFatal.
    // This way no row ever runs against a missing or partial input file and then fails for a
    // reason it did not mean to test.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The file name is fixed to objednavka.csv. The import rows pass that same name as a relative
// argument and switch the current directory to s.dir, so the job finds the file only while the two
// names match.
QString orderFile(Scheduled &s, const QByteArray &bytes)
{
    const QString path = s.dir.filePath(QStringLiteral("objednavka.csv"));
    writeFile(path, bytes);
    return path;
}

// Goods 1001 "Mlieko" (kod_id 1) with barcode 8581000000011 in the central register.
void milk(Scheduled &s)
{
    // kodId 1 is the key that the addBarcode(1, ...) call below attaches the barcode to. The order
    // file's code 1001 matches intKod.
    CentralDbFixture::Card card;
    card.kodId = 1;
    card.intKod = QStringLiteral("1001");
    card.nazov = QStringLiteral("Mlieko");
    s.fx.addCard(card);
    s.fx.addBarcode(1, QStringLiteral("8581000000011"));
}

// Counts every row of objimport, whatever its partner. Zero after a run means no lines were left
// pending, whether or not anything was imported.
int pendingLines(Scheduled &s)
{
    return s.count(QStringLiteral("select count(*) from objimport"));
}
// The partner is written as the literal 12345, the same number the export rows' expected message
// names. If the run's partner changes, this query, mark() and centralStock() must change with it.
int workingOrderLines(Scheduled &s)
{
    return s.count(QStringLiteral("select count(*) from obj where partner=12345"));
}

// The overview list with one overview and the partner's record for it.
void overview(Scheduled &s, const QString &typ,
              const QString &sql = QStringLiteral("select 'a', 1 from dual"),
              const QString &fileName = QStringLiteral("export.txt"),
              const QString &autoSave = QStringLiteral("1"))
{
    // Creates the target folder so the overview has somewhere to write. Rows that need the folder
    // missing remove it after calling this, not before.
    QDir().mkpath(s.out());
    // The list holds exactly one overview, at position 1. The argument "1" selects it, and "2" or
    // "x1" fall outside a list whose count is 1.
    s.fx.execNative(
        QStringLiteral("INSERT INTO prehlady (id, nazov, used, poradie) VALUES (1, 'Prehlad', 1, 1)"));
    // FILE_NAME_SQL is stored as a query that returns the name, not as the name itself. For
    // example, fileName "..\\zef.ini" becomes select '..\zef.ini' from dual, which is how the
    // outside-the-folder rows get their name past the target check. Saving is silent and nothing
    // is opened afterwards. autoSave "0" sends the save through a dialog.
    s.fx.execNative(
        QStringLiteral("INSERT INTO payments (partner, id_prehladu, sql_prikaz, typ, cesta, "
                       "file_name_sql, auto_save, silent_save, open_after_save) VALUES "
                       "(?, 1, ?, ?, ?, ?, ?, '1', '0')"),
        {kPartner, sql, typ, s.out(), QStringLiteral("select '%1' from dual").arg(fileName), autoSave});
    // The chain's prices are written only over a link switched on.
    if (typ == QLatin1String("4"))
        s.fx.setIni(QStringLiteral("ExternalDB_Use"), QStringLiteral("1"), kPartner);
}
// Hidden files are listed too, so any leftover file, even a hidden one, makes a noFile comparison
// against an empty list fail.
QStringList outFiles(Scheduled &s)
{
    return QDir(s.out()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A shop server that does not answer (nothing listens on port 1).
void unreachableShop(Scheduled &s)
{
    // Six parameters describe a MySQL shop on the local host at port 1. The connection attempt
    // fails at once instead of waiting on a real host. The warehouse 00001 has the same digits as
    // the SkladoveKarty00001 table that the shop queries below read.
    for (const auto &[name, value] :
         std::initializer_list<std::pair<const char *, const char *>>{{"ExternalDB_Typ", "MYSQL"},
                                                                      {"ExternalDB_IP", "127.0.0.1"},
                                                                      {"ExternalDB_Port", "1"},
                                                                      {"ExternalDB_Database", "obchod"},
                                                                      {"ExternalDB_User", "obchod"},
                                                                      {"ExternalDB_Sklad", "00001"}})
        s.fx.setIni(QLatin1String(name), QLatin1String(value), kPartner);
    // The password is set from kUnreachablePassword in its own call. Every row's zef.log is later
    // searched for each password that s.passwords() returns.
    s.fx.setIni(QStringLiteral("ExternalDB_Password"), kUnreachablePassword, kPartner);
}
// Same trick as unreachableShop: the cloud is on the local host at port 1, so its connection
// fails.
void unreachableCloud(Scheduled &s)
{
    s.fx.setIni(QStringLiteral("Sorba_Cloud_IP"), QStringLiteral("127.0.0.1"), kPartner);
    s.fx.setIni(QStringLiteral("Sorba_Cloud_Port"), QStringLiteral("1"), kPartner);
    s.fx.setIni(QStringLiteral("Sorba_Cloud_Password"), kUnreachablePassword, kPartner);
}

// Shop cards (and their cloud twins) for the cloud price update: three
// cards the chain prices differently.
void cloudCards(Scheduled &s)
{
    // The same StockCard struct is added to the shop first and then changed and added to the
    // cloud, so the order of the calls matters. The shop holds 2.49 and the cloud twin holds 1.9
    // followed by i. For example, i = 1 gives 1.91, which is the "1:1.9100" the done row expects.
    for (int i = 1; i <= 3; ++i) {
        OberonDatabase::StockCard card;
        card.ean = QStringLiteral("|8580000%1|").arg(i);
        card.nazov = QStringLiteral("K%1").arg(i);
        card.cenaPredajna1 = QStringLiteral("2");
        card.cenaPredajSDPH1 = QStringLiteral("2.49");
        s.oberon().addCard(card);
        card.cenaPredajna1 = QStringLiteral("1.6%1").arg(i);
        card.cenaPredajSDPH1 = QStringLiteral("1.9%1").arg(i);
        s.sorbaCloud().addCard(card);
    }
}
// Ordered by idnum, so the list follows the cards' order. The column shows four decimals, so a
// stored 2.49 reads as "2.4900".
QStringList shopPrices(Scheduled &s)
{
    return s.shop->texts(QStringLiteral("select concat(idnum,':',CenaPredajSDPH1) from SkladoveKarty00001 "
                                        "order by idnum"));
}

// An old promotion rule of priority 50 the price jobs delete first.
void oldRule(Scheduled &s, const QString &name = QStringLiteral("Leták S stary"))
{
    // Dates come from the MariaDB server's clock, so they are relative to the time the shop itself
    // sees. The rule ran from nine to eight months ago and has no items, so it has expired.
    // rules() counts it as 1 until a price job removes it.
    const QDateTime now = MariaDbServer::now();
    s.oberon().addSalePricing(name, 50, now.addMonths(-9), now.addMonths(-8), {});
}
int rules(Scheduled &s)
{
    return s.shop->value(QStringLiteral("select count(*) from stock_extendedsalepricing")).toInt();
}

// Two cards in a promotion valid today, for the thirty-day minimum prices.
void promotedCards(Scheduled &s)
{
    // Each card gets a pricing item keyed by its ean, with the values "1" and "1.2". The promotion
    // runs from three days before to three days after the server's now, so it is valid whenever
    // the job runs.
    QList<OberonDatabase::PricingItem> items;
    for (int i = 1; i <= 2; ++i) {
        OberonDatabase::StockCard card;
        card.ean = QStringLiteral("|8580000%1|").arg(i);
        card.nazov = QStringLiteral("K%1").arg(i);
        card.cenaPredajSDPH1 = QStringLiteral("2.49");
        s.oberon().addCard(card);
        items << OberonDatabase::PricingItem{card.ean, QStringLiteral("1"), QStringLiteral("1.2")};
    }
    const QDateTime now = MariaDbServer::now();
    s.oberon().addSalePricing(QStringLiteral("Akcia"), 50, now.addDays(-3), now.addDays(3), items);
}
// coalesce turns a NULL fourth price into "-". A card that the job never wrote, or whose write was
// undone, reads as "1:-".
QStringList price4(Scheduled &s)
{
    return s.shop->texts(QStringLiteral("select concat(idnum,':',coalesce(CenaPredajSDPH4,'-')) from "
                                        "SkladoveKarty00001 order by idnum"));
}

// Two cards for the VAT rates: a rate of 20 and a price with three decimals.
void vatCards(Scheduled &s)
{
    // Both shop cards start at rate 20, a three-decimal price of 2.456 and ZaokruhlenieCP 4. Their
    // central twins are found through the barcodes 85800001 and 85800002, which are the eans
    // without the bars. vatKept expects "4/2.4560/20.00". A finished run leaves "2/2.4600/23.00",
    // so the price is rounded to two places.
    for (int i = 1; i <= 2; ++i) {
        OberonDatabase::StockCard card;
        card.ean = QStringLiteral("|8580000%1|").arg(i);
        card.sadzbaDPH = 20;
        card.cenaPredajSDPH1 = QStringLiteral("2.456");
        card.extra = {{QStringLiteral("ZaokruhlenieCP"), 4}};
        s.oberon().addCard(card);
    }
    s.fx.addCard(1, QStringLiteral("1001"), QStringLiteral("Mlieko"));
    s.fx.addBarcode(1, QStringLiteral("85800001"));
    s.fx.addCard(2, QStringLiteral("1002"), QStringLiteral("Chlieb"));
    s.fx.addBarcode(2, QStringLiteral("85800002"));
}
// One string per card, in the form idnum:ZaokruhlenieCP/CenaPredajSDPH1/SadzbaDPH, ordered by
// idnum.
QStringList vatState(Scheduled &s)
{
    return s.shop->texts(QStringLiteral("select concat(idnum,':',ZaokruhlenieCP,'/',CenaPredajSDPH1,'/',"
                                        "SadzbaDPH) from SkladoveKarty00001 order by idnum"));
}

// Goods of the working order that Oberon lacks, for CreateNewSK.
void orderedGoods(Scheduled &s, int count)
{
    // Sets the shop's next card id and changes the type of three shop columns before any goods are
    // added. These steps run even when count is 0, so the unreachable and empty-order rows get the
    // same shop.
    s.oberon().setNewIDSkladKarty(100);
    for (const char *name : {"CenaPredajSDPH1", "CenaObstar", "MJ_PorovnanieCenyKoeficient"})
        s.shop->setColumnType(QStringLiteral("SkladoveKarty00001"), QString::fromLatin1(name),
                              QStringLiteral("VARCHAR(50)"));
    // For each i, the central register gets card i with VAT 20 and the extra fields set by the
    // UPDATE. The working order then gets one line of quantity 1 at price 1 for the partner, with
    // kod_id i.
    for (int i = 1; i <= count; ++i) {
        CentralDbFixture::Card card;
        card.kodId = i;
        card.intKod = QStringLiteral("100%1").arg(i);
        card.nazov = QStringLiteral("Tovar %1").arg(i);
        card.dph = 20;
        s.fx.addCard(card);
        s.fx.execNative(
            QStringLiteral("UPDATE kelto.sklad_karta SET dph=20, hmotnost_netto=500, url='l/1000', "
                           "typ_t='0100' WHERE id=?"),
            {i});
        // The number is padded to four digits, so i = 1 gives 8581000000001, thirteen digits.
        s.fx.addBarcode(i, QStringLiteral("858100000%1").arg(i, 4, 10, QLatin1Char('0')));
        s.fx.execNative(
            QStringLiteral("INSERT INTO obj (partner, id, kod_id, pocet, cena) VALUES (?,?,?,1,1)"),
            {kPartner, i, i});
    }
}
// Counts every card in the shop's table. The CreateNewSK rows compare this with the number of
// cards the job should have made.
int shopCards(Scheduled &s)
{
    return s.shop->value(QStringLiteral("select count(*) from SkladoveKarty00001")).toInt();
}

// An Oberon shop with one changed card whose code the central database
// knows; both marks a day old.
void syncShop(Scheduled &s)
{
    // Switches the shop link on and makes one central card, 1001, whose barcode 11111111 matches
    // the shop card's ean |11111111|. The shop card holds 6 units and its amount changed an hour
    // ago, which is after both marks.
    s.fx.setIni(QStringLiteral("ExternalDB_Use"), QStringLiteral("1"), kPartner);
    s.fx.addCard(1, QStringLiteral("1001"), QStringLiteral("Mlieko"));
    s.fx.addBarcode(1, QStringLiteral("11111111"));
    const QDateTime now = MariaDbServer::now();
    OberonDatabase::StockCard card;
    card.ean = QStringLiteral("|11111111|");
    card.mnozstvoZostatok = 6;
    card.dateTimeLastUpdateAmount = now.addSecs(-3600);
    s.oberon().addCard(card);
    // The fixed-width yyyy-MM-dd HH:mm:ss form makes text order match time order, and markMoved
    // relies on that.
    const QString dayOld = now.addDays(-1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    s.fx.setIni(QStringLiteral("KalkulaciaZasoby"), dayOld, kPartner);
    s.fx.setIni(QStringLiteral("KalkulaciaPredaje"), dayOld, kPartner);
    s.fx.setIni(QStringLiteral("KalkulaciaPosunDni"), QStringLiteral("0"), kPartner);
}
// Reads one ini value of partner 12345 from the central database as text.
QString mark(Scheduled &s, const char *name)
{
    return s.centralText(
        QStringLiteral("select val from ini where ini='%1' and partner=12345").arg(QLatin1String(name)));
}
// Compares as text against now minus one day, read at check time. A mark left at the arrange-time
// value "a day old" is earlier than that, so it reads as not moved. A mark that the job set during
// the run is later, so it reads as moved.
bool markMoved(Scheduled &s, const char *name)
{
    return mark(s, name) > MariaDbServer::now().addDays(-1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
// Every read of the named server parameter fails, on both aliases.
void failParameter(Scheduled &s, const QString &name)
{
    // Replaces any earlier beforeBound hook. Any statement that binds a value equal to the name
    // throws DbError with an ORA-03113 text, whatever else the statement does. The rows that use
    // this clear the hook in their check before they read the databases.
    s.tap.beforeBound = [name](const QString &sql, const QVariantMap &binds) {
        for (const QVariant &value : binds)
            if (value.toString() == name)
                throw DbError(QStringLiteral("ORA-03113: end-of-file on communication channel"), sql);
    };
}

// Counts the central stock rows of partner 12345. The synchro rows expect 1 only when the stock
// phase finished.
int centralStock(Scheduled &s)
{
    return s.count(QStringLiteral("select count(*) from zasoby where partner=12345"));
}

} // namespace

// Lets QTest store a JobCase in a data column and read it back through QFETCH.
Q_DECLARE_METATYPE(JobCase)

class TestJobFailures : public QObject {
    Q_OBJECT

private slots:
    void jobs_data();
    void jobs();
    void workbookTool_data();
    void workbookTool();
};

void TestJobFailures::jobs_data()
{
    // The first two columns hold the command line given to the job and the exit code it must
    // return.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // The one line of zef.log that says why (its beginning); for a job that
    // did its work, the line that says so.
    QTest::addColumn<QString>("reason");
    // The arrange and check pair for the row.
    QTest::addColumn<JobCase>("job");

    // Shared arrange pieces. missingCentral only switches to the window path; jobs() chooses the
    // missing central database from the row's tag. locked makes the central database refuse
    // writes.
    const auto none = [](Scheduled &) {};
    const auto noIdentifier = [](Scheduled &s) { s.identifier.clear(); };
    const auto missingCentral = [](Scheduled &s) { s.viaWindow = true; };
    const auto locked = [](Scheduled &s) { s.tap.locked = true; };
    // Matched with startsWith, so any start-up failure line that begins with this prefix satisfies
    // the row.
    const QString startupError = QStringLiteral("Chyba: ");

    // ---- import FILE -----------------------------------------------------------
    const QStringList import{QStringLiteral("import"), QStringLiteral("objednavka.csv")};
    // Nothing reached the pending lines, the working order or obj_l.
    const auto nothingImported = [](Scheduled &s) {
        QCOMPARE(pendingLines(s), 0);
        QCOMPARE(workingOrderLines(s), 0);
        QCOMPARE(s.count(QStringLiteral("select count(*) from obj_l")), 0);
    };
    // Builds an arrange step. It adds the milk card, moves into the run's folder so the relative
    // file name resolves, writes the file, and then runs the extra step. Because the extra step
    // comes after the file exists, it can change that file, as the unreadable row does with its
    // permissions.
    const auto withFile = [](const QByteArray &bytes, std::function<void(Scheduled &)> more = {}) {
        return [bytes, more](Scheduled &s) {
            milk(s);
            QDir::setCurrent(s.dir.path());
            orderFile(s, bytes);
            if (more)
                more(s);
        };
    };
    // The identifier is cleared after the file is written, so the import has its input and fails
    // only on the identifier.
    QTest::newRow("import x no identifier")
        << import << 1 << kNoIdentifier
        << JobCase{withFile("1001;2\r\n", [](Scheduled &s) { s.identifier.clear(); }), nothingImported};
    QTest::newRow("import x argument missing")
        << QStringList{QStringLiteral("import")} << 1
        << QStringLiteral("Uloha import sa nevykonala - chyba jej parameter.")
        << JobCase{none, nothingImported};
    // The current directory is set but no file is written, so chyba.csv does not exist in it.
    QTest::newRow("import x file missing")
        << QStringList{QStringLiteral("import"), QStringLiteral("chyba.csv")} << 1
        << QStringLiteral("Automat: Import objednavky sa nevykonal - subor chyba.csv neexistuje.")
        << JobCase{[](Scheduled &s) { QDir::setCurrent(s.dir.path()); }, nothingImported};
    // The argument names the out folder created here, which exists but is not a file.
    QTest::newRow("import x a folder")
        << QStringList{QStringLiteral("import"), QStringLiteral("out")} << 1
        << QStringLiteral("Automat: Import objednavky sa nevykonal - out je priecinok, nie subor.")
        << JobCase{[](Scheduled &s) {
                       QDir::setCurrent(s.dir.path());
                       QDir().mkpath(s.out());
                   },
                   nothingImported};
    QTest::newRow("import x unreadable file")
        << import << 1
        << QStringLiteral("Automat: Import objednavky sa nevykonal - subor objednavka.csv sa neda citat.")
        << JobCase{withFile("1001;2\r\n",
                            [](Scheduled &s) {
                                // An empty permission set removes every bit. jobs() skips this row
                                // when it runs as root, because root could still read the file.
                                QFile::setPermissions(s.dir.filePath(QStringLiteral("objednavka.csv")), {});
                            }),
                   nothingImported};
    // The first line is valid and the second has no number. The check still expects nothing
    // imported, so the whole file is refused and not only its bad line.
    QTest::newRow("import x quantity not a number")
        << import << 1
        << QStringLiteral("Uloha import skoncila chybou: V súbore objednavka.csv nie je množstvo")
        << JobCase{withFile("1001;2\r\n1001;veľa\r\n"), nothingImported};
    // No check: with the central database missing there is nothing to read afterwards.
    QTest::newRow("import x central database missing")
        << import << 1 << startupError << JobCase{withFile("1001;2\r\n", missingCentral), none};
    QTest::newRow("import x central database locked")
        << import << 1 << QStringLiteral("Uloha import skoncila chybou: database is locked")
        << JobCase{withFile("1001;2\r\n", locked), nothingImported};
    // An empty file orders nothing: there was nothing to import, and the
    // working order holds what the file holds.
    QTest::newRow("import x empty file (nothing to do)")
        << import << 0
        << QStringLiteral(
               "Automat: Import objednavky - subor objednavka.csv sa importoval, vsetko sa objednalo")
        << JobCase{withFile(""), nothingImported};
    QTest::newRow("import x done")
        << import << 0
        << QStringLiteral(
               "Automat: Import objednavky - subor objednavka.csv sa importoval, vsetko sa objednalo")
        << JobCase{withFile("1001;2\r\n"), [](Scheduled &s) {
                       QCOMPARE(pendingLines(s), 0);
                       QCOMPARE(workingOrderLines(s), 1);
                   }};

    // ---- export POSITION -------------------------------------------------------
    const QStringList exportFirst{QStringLiteral("export"), QStringLiteral("1")};
    // The out folder must hold no file at all.
    const auto noFile = [](Scheduled &s) { QCOMPARE(outFiles(s), QStringList()); };
    const auto type1 = [](Scheduled &s) { overview(s, QStringLiteral("1")); };
    // Both pieces are captured by value. The overview is made first, then the identifier is
    // cleared.
    QTest::newRow("export x no identifier") << exportFirst << 1 << kNoIdentifier
                                            << JobCase{[type1, noIdentifier](Scheduled &s) {
                                                           type1(s);
                                                           noIdentifier(s);
                                                       },
                                                       noFile};
    QTest::newRow("export x argument missing")
        << QStringList{QStringLiteral("export")} << 1
        << QStringLiteral("Uloha export sa nevykonala - chyba jej parameter.") << JobCase{type1, noFile};
    QTest::newRow("export x not a number")
        << QStringList{QStringLiteral("export"), QStringLiteral("x1")} << 1
        << QStringLiteral("Automat: Export - poradie \"x1\" nie je v zozname prehladov (pocet 1), nic sa "
                          "nevykonalo")
        << JobCase{type1, noFile};
    QTest::newRow("export x outside the list")
        << QStringList{QStringLiteral("export"), QStringLiteral("2")} << 1
        << QStringLiteral("Automat: Export - poradie \"2\" nie je v zozname prehladov (pocet 1), nic sa "
                          "nevykonalo")
        << JobCase{type1, noFile};
    // The overview is in the list but the partner has no payments row, so zero configuration
    // records are found.
    QTest::newRow("export x no record for the partner")
        << exportFirst << 1
        << QStringLiteral("Prehlad c. 1: pocet konfiguracnych zaznamov partnera 12345 je 0, export sa "
                          "nevykonal")
        << JobCase{[](Scheduled &s) {
                       QDir().mkpath(s.out());
                       s.fx.execNative(QStringLiteral(
                           "INSERT INTO prehlady (id, nazov, used, poradie) VALUES (1, 'Prehlad', 1, 1)"));
                   },
                   noFile};
    QTest::newRow("export x unknown type")
        << exportFirst << 1 << QStringLiteral("Prehlad c. 1: neznamy typ ulohy \"9\"")
        << JobCase{[](Scheduled &s) { overview(s, QStringLiteral("9")); }, noFile};
    QTest::newRow("export x central database missing")
        << exportFirst << 1 << startupError << JobCase{missingCentral, none};
    // A locked database is still read: the export reads only, and writes its file.
    QTest::newRow("export x central database locked (read only: done)")
        << exportFirst << 0 << QStringLiteral("Automat: Export prehladu c. 1 koniec: subor ")
        << JobCase{[type1, locked](Scheduled &s) {
                       type1(s);
                       locked(s);
                   },
                   [](Scheduled &s) { QCOMPARE(outFiles(s), QStringList{QStringLiteral("export.txt")}); }};
    // The overview creates the folder and the row then removes it. The check confirms that the job
    // did not create it again.
    QTest::newRow("export x target folder missing")
        << exportFirst << 1 << QStringLiteral("Prehlad c. 1: chyba: Prehľad č. 1: cieľový priečinok ")
        << JobCase{[type1](Scheduled &s) {
                       type1(s);
                       QDir(s.out()).removeRecursively();
                   },
                   [](Scheduled &s) { QVERIFY(!QDir(s.out()).exists()); }};
    // The name that the FILE_NAME_SQL query returns climbs out of the target folder. The check
    // also confirms that the run's identifier is unchanged, which shows zef.ini was not written
    // over.
    QTest::newRow("export x file name outside the folder")
        << exportFirst << 1
        << QStringLiteral("Prehlad c. 1: chyba: Prehľad č. 1: \"..\\zef.ini\" z FILE_NAME_SQL")
        << JobCase{[](Scheduled &s) {
                       overview(s, QStringLiteral("1"), QStringLiteral("select 'a' from dual"),
                                QStringLiteral("..\\zef.ini"));
                   },
                   [](Scheduled &s) {
                       QCOMPARE(outFiles(s), QStringList());
                       QCOMPARE(s.run.settings.identifikator(), kIdentifier);
                   }};
    // The query reads a table that does not exist, so it fails in the database.
    QTest::newRow("export x a query that fails")
        << exportFirst << 1 << QStringLiteral("Prehlad c. 1: chyba: Prehľad č. 1: dotaz zlyhal.")
        << JobCase{[](Scheduled &s) {
                       overview(s, QStringLiteral("1"), QStringLiteral("select nic from nikde"));
                   },
                   noFile};
    // Nobody can answer the save dialog of a headless run: nothing written is a failure.
    QTest::newRow("export x save dialog headless")
        << exportFirst << 1
        << QStringLiteral("Prehlad c. 1: chyba: Prehľad č. 1 sa ukladá cez dialóg (AUTO_SAVE \"0\")")
        << JobCase{[](Scheduled &s) {
                       overview(s, QStringLiteral("1"), QStringLiteral("select 'a' from dual"),
                                QStringLiteral("export.txt"), QStringLiteral("0"));
                   },
                   noFile};
    // A query without rows is an empty export: the file the overview asks for is written.
    QTest::newRow("export x query without rows (empty file)")
        << exportFirst << 0
        << QStringLiteral("Automat: Export prehladu c. 1 koniec: subor %1export.txt, zapisanych riadkov 0")
        << JobCase{[](Scheduled &s) {
                       overview(s, QStringLiteral("1"), QStringLiteral("select 'a' from dual where 1=0"));
                   },
                   [](Scheduled &s) { QCOMPARE(outFiles(s), QStringList{QStringLiteral("export.txt")}); }};
    // The default query returns 'a' and 1. The file holds them joined as "a1" with a CRLF line
    // end, one row written.
    QTest::newRow("export x done")
        << exportFirst << 0
        << QStringLiteral("Automat: Export prehladu c. 1 koniec: subor %1export.txt, zapisanych riadkov 1")
        << JobCase{type1, [](Scheduled &s) {
                       QFile file(s.out() + QStringLiteral("export.txt"));
                       QVERIFY(file.open(QIODevice::ReadOnly));
                       QCOMPARE(file.readAll(), QByteArray("a1\r\n"));
                   }};
    QTest::newRow("export type 3 x shop database unreachable")
        << exportFirst << 1
        << QStringLiteral("Automat: Export prehladu c. 1 koniec: databaza obchodu nedostupna")
        << JobCase{[](Scheduled &s) {
                       overview(s, QStringLiteral("3"), QStringLiteral("select 1"));
                       unreachableShop(s);
                   },
                   noFile};

    // Type 4, the chain's cloud prices.
    const auto type4 = [](Scheduled &s) {
        // An empty SQL and the report name zmeny.txt. overview() also switches the link on for
        // type 4. The three cards and the expired rule follow.
        overview(s, QStringLiteral("4"), QString(), QStringLiteral("zmeny.txt"));
        cloudCards(s);
        oldRule(s);
    };
    // Nothing changed: every card still has 2.49 and the old rule is still there.
    const auto pricesKept = [](Scheduled &s) {
        QCOMPARE(shopPrices(s), (QStringList{"1:2.4900", "2:2.4900", "3:2.4900"}));
        QCOMPARE(rules(s), 1);
    };
    QTest::newRow("export type 4 x shop database unreachable")
        << exportFirst << 1
        << QStringLiteral("Automat: Export prehladu c. 1 koniec: databaza obchodu nedostupna")
        << JobCase{[](Scheduled &s) {
                       overview(s, QStringLiteral("4"), QString(), QStringLiteral("zmeny.txt"));
                       // Called only for its effect. Its result is not used, and no cloud cards
                       // are added.
                       s.sorbaCloud();
                       unreachableShop(s);
                   },
                   noFile};
    // With the cloud unreachable, the job logs the same line as for the shop. Prices and the old
    // rule stay as they were.
    QTest::newRow("export type 4 x cloud database unreachable")
        << exportFirst << 1
        << QStringLiteral("Automat: Export prehladu c. 1 koniec: databaza obchodu nedostupna")
        << JobCase{[type4](Scheduled &s) {
                       type4(s);
                       unreachableCloud(s);
                   },
                   pricesKept};
    // The report name escapes the folder. Neither the prices nor the rule change, and zef.ini is
    // not written over.
    QTest::newRow("export type 4 x report name outside the folder")
        << exportFirst << 1 << QStringLiteral("Prehlad c. 1 (typ 4): chyba: Prehľad zmien ")
        << JobCase{[type4](Scheduled &s) {
                       type4(s);
                       s.fx.execNative(QStringLiteral("UPDATE payments SET file_name_sql=?"),
                                       {QStringLiteral("select '..\\zef.ini' from dual")});
                   },
                   [pricesKept](Scheduled &s) {
                       pricesKept(s);
                       QCOMPARE(s.run.settings.identifikator(), kIdentifier);
                   }};
    // Exit 2. The first card was changed to 1.91 before the shop connection was cut at step 2, the
    // other two keep 2.49, and the report zmeny.txt is still written.
    QTest::newRow("export type 4 x shop connection lost at the second card (part done)")
        << exportFirst << 2
        << QStringLiteral("Automat: Export prehladu c. 1 koniec: typ 4 preruseny chybou, pred chybou "
                          "spracovanych kariet 1, z toho zmenenych 1")
        << JobCase{[type4](Scheduled &s) {
                       type4(s);
                       // The hook captures s by reference and is stored in s.feedback, so it
                       // cannot outlive s.
                       s.feedback.onStep = [&s] {
                           if (s.feedback.position == 2)
                               s.killShopConnection();
                       };
                   },
                   [](Scheduled &s) {
                       QCOMPARE(shopPrices(s), (QStringList{"1:1.9100", "2:2.4900", "3:2.4900"}));
                       QCOMPARE(outFiles(s), QStringList{QStringLiteral("zmeny.txt")});
                   }};
    // All three cards take their cloud prices and the expired rule is deleted, so rules() reads 0.
    QTest::newRow("export type 4 x done")
        << exportFirst << 0
        << QStringLiteral("Automat: Export prehladu c. 1 koniec: typ 4 ukonceny, zmenenych kariet 3")
        << JobCase{type4, [](Scheduled &s) {
                       QCOMPARE(shopPrices(s), (QStringList{"1:1.9100", "2:1.9200", "3:1.9300"}));
                       QCOMPARE(rules(s), 0);
                   }};

    // Type 7, the thirty-day minimum prices: one unit for every card.
    const auto type7 = [](Scheduled &s) {
        // The overview writes to zmeny.txt. The two cards are in a promotion valid today.
        overview(s, QStringLiteral("7"), QString(), QStringLiteral("zmeny.txt"));
        promotedCards(s);
    };
    QTest::newRow("export type 7 x shop database unreachable")
        << exportFirst << 1
        << QStringLiteral("Automat: Export prehladu c. 1 koniec: databaza obchodu nedostupna")
        << JobCase{[](Scheduled &s) {
                       overview(s, QStringLiteral("7"), QString(), QStringLiteral("zmeny.txt"));
                       unreachableShop(s);
                   },
                   noFile};
    // Unlike type 4, a cut at the second card leaves neither card with a fourth price and writes
    // no report. All the cards are one unit of work, so the first card's change is undone too.
    QTest::newRow("export type 7 x shop connection lost at the second card")
        << exportFirst << 1 << QStringLiteral("Prehlad c. 1 (typ 7): chyba: ")
        << JobCase{[type7](Scheduled &s) {
                       type7(s);
                       s.feedback.onStep = [&s] {
                           if (s.feedback.position == 2)
                               s.killShopConnection();
                       };
                   },
                   [](Scheduled &s) {
                       QCOMPARE(price4(s), (QStringList{"1:-", "2:-"}));
                       QCOMPARE(outFiles(s), QStringList());
                   }};
    // No card takes part in a valid promotion: there is no minimum to compute.
    QTest::newRow("export type 7 x no promotion (nothing to do)")
        << exportFirst << 0
        << QStringLiteral("Automat: Export prehladu c. 1 koniec: typ 7 ukonceny, zmenenych kariet 0")
        << JobCase{[](Scheduled &s) {
                       overview(s, QStringLiteral("7"), QString(), QStringLiteral("zmeny.txt"));
                       // Called only for its effect. No cards or promotions are added.
                       s.oberon();
                   },
                   noFile};
    QTest::newRow("export type 7 x done")
        << exportFirst << 0
        << QStringLiteral("Automat: Export prehladu c. 1 koniec: typ 7 ukonceny, zmenenych kariet 2")
        << JobCase{type7, [](Scheduled &s) {
                       // Both cards get a fourth price of 2.4900.
                       QCOMPARE(price4(s), (QStringList{"1:2.4900", "2:2.4900"}));
                   }};

    // Type 8, the VAT rates: one unit from the rounding to the last rate.
    const auto type8 = [](Scheduled &s) {
        // The overview writes to zmeny.txt, and the two VAT cards are added.
        overview(s, QStringLiteral("8"), QString(), QStringLiteral("zmeny.txt"));
        vatCards(s);
    };
    const auto vatKept = [](Scheduled &s) {
        QCOMPARE(vatState(s), (QStringList{"1:4/2.4560/20.00", "2:4/2.4560/20.00"}));
    };
    // The change report is the program's own: the maintenance runs without it.
    QTest::newRow("export type 8 x report folder missing (runs without its report)")
        << exportFirst << 0
        << QStringLiteral("Zmena sadzieb DPH - prehlad zmien sa nevytvori: Prehľad zmien ")
        << JobCase{[type8](Scheduled &s) {
                       type8(s);
                       QDir(s.out()).removeRecursively();
                   },
                   [](Scheduled &s) {
                       QCOMPARE(vatState(s), (QStringList{"1:2/2.4600/23.00", "2:2/2.4600/23.00"}));
                   }};
    // A warehouse number that holds a separator is refused, and the cards keep their values.
    QTest::newRow("export type 8 x bad warehouse number")
        << exportFirst << 1
        << QStringLiteral("Prehlad c. 1 (typ 8): chyba: Číslo skladu (ExternalDB_Sklad) \"1;2\"")
        << JobCase{[type8](Scheduled &s) {
                       type8(s);
                       s.fx.setIni(QStringLiteral("ExternalDB_Sklad"), QStringLiteral("1;2"), kPartner);
                   },
                   vatKept};
    // The cut at the second card undoes the whole unit, so the cards keep their old values and no
    // report is written.
    QTest::newRow("export type 8 x shop connection lost at the second card")
        << exportFirst << 1 << QStringLiteral("Prehlad c. 1 (typ 8): chyba: ")
        << JobCase{[type8](Scheduled &s) {
                       type8(s);
                       s.feedback.onStep = [&s] {
                           if (s.feedback.position == 2)
                               s.killShopConnection();
                       };
                   },
                   [vatKept](Scheduled &s) {
                       // The rollback line must appear exactly once in zef.log and once in the
                       // central logy table. The lines written before the undo stay in both logs.
                       vatKept(s);
                       QCOMPARE(outFiles(s), QStringList());
                       // The unit's lines went out before it was undone: both logs say it was.
                       QCOMPARE(
                           s.logLines().filter(QStringLiteral("zmeny na kartach vratene (rollback)")).size(),
                           1);
                       // centralText returns the count as text, hence the comparison with "1".
                       QVERIFY(s.centralText(QStringLiteral("select count(*) from logy where operacia like "
                                                            "'%zmeny na kartach vratene%'")) ==
                               QLatin1String("1"));
                   }};
    QTest::newRow("export type 8 x done")
        << exportFirst << 0
        << QStringLiteral("Automat: Export prehladu c. 1 koniec: typ 8 ukonceny, zmenenych kariet 2")
        << JobCase{type8, [](Scheduled &s) {
                       QCOMPARE(vatState(s), (QStringList{"1:2/2.4600/23.00", "2:2/2.4600/23.00"}));
                   }};

    // ---- CreateNewSK -----------------------------------------------------------
    const QStringList createNewSk{QStringLiteral("CreateNewSK")};
    QTest::newRow("CreateNewSK x no identifier")
        << createNewSk << 1 << kNoIdentifier << JobCase{noIdentifier, none};
    // Without a shop system there is nothing to create cards in.
    QTest::newRow("CreateNewSK x shop link off (nothing to do)")
        << createNewSk << 0 << QStringLiteral("Uloha CreateNewSK: partner nema prepojenie na system predajne")
        << JobCase{none, none};
    // orderedGoods(s, 0) only prepares the shop columns. The shop then cannot be reached at all.
    QTest::newRow("CreateNewSK x shop database unreachable")
        << createNewSk << 1
        << QStringLiteral(
               "Uloha CreateNewSK skoncila chybou: databaza obchodu nie je dostupna, ziadna karta sa "
               "nezalozila.")
        << JobCase{[](Scheduled &s) {
                       orderedGoods(s, 0);
                       unreachableShop(s);
                   },
                   none};
    // A margin that is not a whole number stops the job before any card, although one item is
    // ordered.
    QTest::newRow("CreateNewSK x margin not a whole number")
        << createNewSk << 1
        << QStringLiteral("Marža pre predajnú cenu nových kariet (ExternalDB_GetCenaMO) musí byť celé číslo: "
                          "dvadsať. Žiadna skladová karta sa nezaložila.")
        << JobCase{[](Scheduled &s) {
                       orderedGoods(s, 1);
                       s.fx.setIni(QStringLiteral("ExternalDB_GetCenaMO"), QStringLiteral("dvadsať"),
                                   kPartner);
                   },
                   [](Scheduled &s) { QCOMPARE(shopCards(s), 0); }};
    QTest::newRow("CreateNewSK x central database missing")
        << createNewSk << 1 << startupError << JobCase{missingCentral, none};
    // The central database is only read; the cards are the shop's.
    QTest::newRow("CreateNewSK x central database locked (read only: done)")
        << createNewSk << 0 << QStringLiteral("Result: Vložených tovarov: 1")
        << JobCase{[locked](Scheduled &s) {
                       orderedGoods(s, 1);
                       locked(s);
                   },
                   [](Scheduled &s) { QCOMPARE(shopCards(s), 1); }};
    // An empty working order has no goods to create cards for.
    QTest::newRow("CreateNewSK x empty working order (nothing to do)")
        << createNewSk << 0 << QStringLiteral("Result: Vložených tovarov: 0")
        << JobCase{[](Scheduled &s) { orderedGoods(s, 0); }, [](Scheduled &s) { QCOMPARE(shopCards(s), 0); }};
    // The cut comes at step position 1 and leaves one card made. The log names the second item,
    // 1002, as where the job stopped.
    QTest::newRow("CreateNewSK x shop connection lost at the second item (part done)")
        << createNewSk << 2
        << QStringLiteral("Zakladanie skladových kariet sa zastavilo pri položke: 1002 - Tovar 2.")
        << JobCase{[](Scheduled &s) {
                       orderedGoods(s, 2);
                       s.feedback.onStep = [&s] {
                           if (s.feedback.position == 1)
                               s.killShopConnection();
                       };
                   },
                   [](Scheduled &s) { QCOMPARE(shopCards(s), 1); }};
    QTest::newRow("CreateNewSK x parameters unreadable")
        << createNewSk << 1
        << QStringLiteral("Uloha CreateNewSK skoncila chybou: Parametre zo servera sa nepodarilo")
        << JobCase{[](Scheduled &s) {
                       orderedGoods(s, 1);
                       failParameter(s, QStringLiteral("ExternalDB_Use"));
                   },
                   [](Scheduled &s) {
                       // The hook is cleared before the check reads the shop.
                       s.tap.beforeBound = nullptr;
                       QCOMPARE(shopCards(s), 0);
                   }};
    // Goods without a VAT rate (or tobacco without its fixed price) get no
    // card: the rest are made, and the job says which were passed over.
    QTest::newRow("CreateNewSK x goods passed over (part done)")
        << createNewSk << 2
        << QStringLiteral(
               "Uloha CreateNewSK skoncila ciastocne: zalozenych kariet 1, vynechane tovary: 1002 - "
               "Tovar 2")
        << JobCase{[](Scheduled &s) {
                       orderedGoods(s, 2);
                       s.fx.execNative(QStringLiteral("UPDATE kelto.sklad_karta SET dph=NULL WHERE id=2"));
                   },
                   [](Scheduled &s) { QCOMPARE(shopCards(s), 1); }};
    QTest::newRow("CreateNewSK x done")
        << createNewSk << 0 << QStringLiteral("Uloha CreateNewSK skoncila: zalozenych kariet 2")
        << JobCase{[](Scheduled &s) { orderedGoods(s, 2); }, [](Scheduled &s) { QCOMPARE(shopCards(s), 2); }};

    // ---- synchro ----------------------------------------------------------------
    const QStringList synchro{QStringLiteral("synchro")};
    // Neither mark moved during the run.
    const auto marksKept = [](Scheduled &s) {
        QVERIFY(!markMoved(s, "KalkulaciaZasoby"));
        QVERIFY(!markMoved(s, "KalkulaciaPredaje"));
    };
    QTest::newRow("synchro x no identifier") << synchro << 1 << kNoIdentifier << JobCase{noIdentifier, none};
    // With the shop link off the synchronisation has nothing to read.
    QTest::newRow("synchro x shop link off (nothing to do)")
        << synchro << 0 << QStringLiteral("Automat-Synchronizacia: prepojenie na system predajne je vypnute")
        << JobCase{none, none};
    // A switch that cannot be read is no switch that is off: the job fails
    // (the central database answers the start-up, then every parameter read
    // fails on both aliases).
    QTest::newRow("synchro x parameters unreadable")
        << synchro << 1 << QStringLiteral("Automat-Synchronizacia-Chyba: Parametre zo servera sa nepodarilo")
        << JobCase{[](Scheduled &s) {
                       // The shop is fully prepared; only reads that bind ExternalDB_Sklad fail.
                       syncShop(s);
                       failParameter(s, QStringLiteral("ExternalDB_Sklad"));
                   },
                   [](Scheduled &s) {
                       s.tap.beforeBound = nullptr;
                       QVERIFY(!markMoved(s, "KalkulaciaZasoby"));
                       QCOMPARE(centralStock(s), 0);
                   }};
    // The link is on but the shop does not answer, so no central stock rows are written.
    QTest::newRow("synchro x shop database unreachable")
        << synchro << 1
        << QStringLiteral("Automat-Synchronizacia-Chyba: databaza obchodu nie je dostupna, ziadne udaje sa "
                          "nepreniesli.")
        << JobCase{[](Scheduled &s) {
                       s.fx.setIni(QStringLiteral("ExternalDB_Use"), QStringLiteral("1"), kPartner);
                       unreachableShop(s);
                   },
                   [](Scheduled &s) { QCOMPARE(centralStock(s), 0); }};
    QTest::newRow("synchro x shop connection lost in the stock phase")
        << synchro << 1
        << QStringLiteral("Automat-Synchronizacia-Chyba: Spojenie s databázou predajne sa prerušilo")
        << JobCase{[](Scheduled &s) {
                       syncShop(s);
                       // Before the stock phase's second read of the shop
                       // (the cards with two codes): its central calls go in
                       // batches after the rows are read, so the line is
                       // cut between the shop's reads.
                       auto cut = std::make_shared<bool>(false);
                       // The hook cuts the shop connection once, the first time the shop SQL
                       // contains the two-code Locate test. The flag is held through a shared_ptr
                       // copied into the hook, so it lives as long as the hook and not just as
                       // long as this arrange step.
                       s.run.shopDb.DB_Connect_External.setStatementHook([&s, cut](const QString &sql) {
                           if (*cut || !sql.contains(QLatin1String("Locate('||',ean)")))
                               return;
                           *cut = true;
                           s.killShopConnection();
                       });
                   },
                   [marksKept](Scheduled &s) {
                       marksKept(s);
                       QCOMPARE(centralStock(s), 0);
                   }};
    QTest::newRow("synchro x shop connection lost in the sales phase (part done)")
        << synchro << 2
        << QStringLiteral("Automat-Synchronizacia-Chyba: Spojenie s databázou predajne sa prerušilo")
        << JobCase{[](Scheduled &s) {
                       syncShop(s);
                       // Watches the central statements. The update of the KalkulaciaZasoby mark
                       // shows that the stock phase has finished, so cutting the shop connection
                       // there stops only the sales phase.
                       s.tap.beforeStatement = [&s](const QString &sql) {
                           // The stock phase's mark moves: the sales phase comes next.
                           if (sql.startsWith(QLatin1String("update ini")) &&
                               sql.contains(QLatin1String("KalkulaciaZasoby"))) {
                               s.tap.beforeStatement = nullptr;
                               s.killShopConnection();
                           }
                       };
                   },
                   [](Scheduled &s) {
                       // Exit 2: the stock mark moved and one stock row arrived, but the sales
                       // mark stayed a day old.
                       QVERIFY(markMoved(s, "KalkulaciaZasoby"));
                       QVERIFY(!markMoved(s, "KalkulaciaPredaje"));
                       QCOMPARE(centralStock(s), 1);
                   }};
    QTest::newRow("synchro x central database missing")
        << synchro << 1 << startupError << JobCase{missingCentral, none};
    // With the central database locked, neither mark moves and no stock rows are written.
    QTest::newRow("synchro x central database locked")
        << synchro << 1 << QStringLiteral("Automat-Synchronizacia-Chyba: database is locked")
        << JobCase{[locked](Scheduled &s) {
                       syncShop(s);
                       locked(s);
                   },
                   [marksKept](Scheduled &s) {
                       marksKept(s);
                       QCOMPARE(centralStock(s), 0);
                   }};
    // Both marks move and the one shop card becomes one central stock row.
    QTest::newRow("synchro x done") << synchro << 0
                                    << QStringLiteral("Synchronizacia udajov predaje - koniec")
                                    << JobCase{syncShop, [](Scheduled &s) {
                                                   QVERIFY(markMoved(s, "KalkulaciaZasoby"));
                                                   QVERIFY(markMoved(s, "KalkulaciaPredaje"));
                                                   QCOMPARE(centralStock(s), 1);
                                               }};
}

void TestJobFailures::jobs()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, reason);
    QFETCH(JobCase, job);

    // The row's tag steers two choices below, so rows must keep the phrases "unreadable" and
    // "central database missing" in their names.
    const QByteArray tag(QTest::currentDataTag());
    // Root ignores permission bits, so the unreadable-file row would read its file and fail for
    // the wrong reason.
    if (tag.contains("unreadable") && geteuid() == 0)
        QSKIP("root reads every file");
    const bool missing = tag.contains("central database missing");
    // Only a tag that names the missing central database starts the run without it. Every other
    // row gets a reachable central database.
    Scheduled s(missing ? Scheduled::Central::Missing : Scheduled::Central::Reachable);
    // arrange runs before the start, so hooks and files are in place when the job begins.
    job.arrange(s);

    // Starts the job with the row's arguments and compares the exit code it returns.
    QCOMPARE(s.start(arguments), exitCode);

    // The one line that says why, once; the folder of the run where a line names it.
    const QString expected = reason.contains(QLatin1String("%1")) ? reason.arg(s.out()) : reason;
    // Exactly one log line may start with the reason. Zero lines, or the same reason logged twice,
    // both fail with the whole log shown.
    const QStringList lines = s.logLines();
    const qsizetype found = std::count_if(lines.begin(), lines.end(),
                                          [&](const QString &line) { return line.startsWith(expected); });
    QVERIFY2(
        found == 1,
        qPrintable(QStringLiteral("%1 times \"%2\" in:\n%3").arg(found).arg(expected, lines.join(u'\n'))));
    // No other line tells of a failure: an operator reads one reason.
    for (const QString &line : s.errorLines())
        QVERIFY2(
            line.startsWith(expected),
            qPrintable(QStringLiteral("another failure line \"%1\" in:\n%2").arg(line, lines.join(u'\n'))));
    // The whole log text, not just its lines, is searched for each password.
    const QString log = s.logText();
    for (const QString &password : s.passwords())
        QVERIFY2(!log.contains(password), qPrintable(QStringLiteral("password %1 in zef.log").arg(password)));
    // The database and file checks come after the log checks.
    job.check(s);
}

// The workbook tool's imports, as a scheduler starts them: one unit of work
// each, so a failure leaves the chain's data as it was.
void TestJobFailures::workbookTool_data()
{
    // The command given to the workbook tool.
    QTest::addColumn<QString>("command");
    // "flyer", "zero price", "bad price", "season without head", "missing", "none"
    QTest::addColumn<QString>("workbook");
    // False places the database under a folder that does not exist, which is how the
    // central-database-missing row is made.
    QTest::addColumn<bool>("databaseFolder");
    QTest::addColumn<int>("exitCode");
    // Rows with an empty reason, which are the ones that do not pass --log, skip the log check.
    QTest::addColumn<QString>("reason"); // "" for a run that cannot name a log

    // The done row expects exit 0, and the flyer check below finds 0.99 after the run.
    QTest::newRow("letak x done") << "letak"
                                  << "flyer" << true << 0 << QString();
    // "none" passes no workbook and no log, so there is no log line to check.
    QTest::newRow("letak x argument missing") << "letak"
                                              << "none" << true << 1 << QString();
    QTest::newRow("letak x file missing")
        << "letak"
        << "missing" << true << 1 << QStringLiteral("Uloha letak skoncila chybou: ");
    QTest::newRow("letak x zero price")
        << "letak"
        << "zero price" << true << 1
        << QStringLiteral("Uloha letak skoncila chybou: Vo vstupnom subore je na riadku -");
    // The database folder is absent, so the import fails with an error line.
    QTest::newRow("letak x central database missing")
        << "letak"
        << "flyer" << false << 1 << QStringLiteral("Uloha letak skoncila chybou: ");
    // A row whose price is no number is passed over, named in the log; the
    // rest is stored: part of the work.
    QTest::newRow("letak x a price that is no number (part done)")
        << "letak"
        << "bad price" << true << 2
        << QStringLiteral("Uloha letak skoncila ciastocne: vynechanych riadkov 1");
    // A usage slip: nothing ran.
    QTest::newRow("unknown command") << "nic"
                                     << "none" << true << 1 << QString();
    // The season import is given a workbook whose single cell is not a head.
    QTest::newRow("sezona x no season head")
        << "sezona"
        << "season without head" << true << 1 << QStringLiteral("Uloha sezona skoncila chybou: Súbor ");
}

void TestJobFailures::workbookTool()
{
    QFETCH(QString, command);
    QFETCH(QString, workbook);
    QFETCH(bool, databaseFolder);
    QFETCH(int, exitCode);
    QFETCH(QString, reason);

    // The folder and everything in it are removed when dir goes out of scope at the end of the
    // row.
    QTemporaryDir dir;
    // Without the db folder the path points into a chyba folder that is never created.
    const QString database = dir.filePath(databaseFolder ? QStringLiteral("db/zef-central.db")
                                                         : QStringLiteral("chyba/zef-central.db"));
    if (databaseFolder)
        QDir().mkpath(dir.filePath(QStringLiteral("db")));
    const QString log = dir.filePath(QStringLiteral("zef.log"));
    // Builds a one-row workbook whose sixth cell holds the given price with an "f:" prefix.
    const auto flyerRow = [](const QString &price) {
        return workbookOfRows(
            {{QStringLiteral("n:1234"), QString(), QStringLiteral("Mlieko"), QStringLiteral("n:6"),
              QStringLiteral("n:20"), QStringLiteral("f:") + price, QStringLiteral("n:8586000123456")}});
    };
    const QString file = dir.filePath(QStringLiteral("zosit.xlsx"));
    // The flyer and zero-price workbooks both start with a price of 0.99.
    if (workbook == QLatin1String("flyer") || workbook == QLatin1String("zero price"))
        writeWorkbookFile(file, xlsxBytes(flyerRow(QStringLiteral("0.99"))));
    else if (workbook == QLatin1String("bad price"))
        writeWorkbookFile(
            file,
            xlsxBytes(workbookOfRows(
                {{QStringLiteral("n:1234"), QString(), QStringLiteral("Mlieko"), QStringLiteral("n:6"),
                  QStringLiteral("n:20"), QStringLiteral("n:0.99"), QStringLiteral("n:8586000123456")},
                 {QStringLiteral("n:1235"), QString(), QStringLiteral("Rožok"), QStringLiteral("n:6"),
                  QStringLiteral("n:20"), QStringLiteral("lacno"), QStringLiteral("n:8586000123457")}})));
    else if (workbook == QLatin1String("season without head"))
        writeWorkbookFile(file, xlsxBytes(workbookOfRows({{QStringLiteral("Bez hlavičky")}})));
    // Runs the zef-workbook binary that sits beside the test binary. A run still going after 60
    // seconds returns -1, which no row expects, so a hang fails the comparison.
    const auto start = [&](const QStringList &arguments) {
        QProcess process;
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/zef-workbook"), arguments);
        if (!process.waitForFinished(60000))
            return -1;
        return process.exitCode();
    };
    // A flyer stored before: a failed import leaves it as it was.
    const bool flyer = workbook == QLatin1String("flyer") || workbook == QLatin1String("zero price");
    if (databaseFolder && flyer)
        QCOMPARE(start({QStringLiteral("letak"), database, file, QStringLiteral("--log"), log}), 0);
    // The file is rewritten with price 0 only after the first store, so the run under test is the
    // one given the zero price.
    if (workbook == QLatin1String("zero price"))
        writeWorkbookFile(file, xlsxBytes(flyerRow(QStringLiteral("0"))));
    // Removes the first run's log, so only the lines of the run under test are read.
    QFile::remove(log);

    // "none" passes only the command and the database. "missing" points at a file that was never
    // written. Every other row passes the workbook and the log.
    const QStringList arguments =
        workbook == QLatin1String("none")
            ? QStringList{command, database}
            : QStringList{command, database,
                          workbook == QLatin1String("missing") ? dir.filePath(QStringLiteral("chyba.xlsx"))
                                                               : file,
                          QStringLiteral("--log"), log};
    QCOMPARE(start(arguments), exitCode);

    // If there is no log, the line list is empty. A row that expects a reason then fails, because
    // no line is found.
    QFile logFile(log);
    const QStringList lines =
        logFile.open(QIODevice::ReadOnly)
            ? CodePage::fromAnsi(logFile.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
            : QStringList();
    if (!reason.isEmpty()) {
        const qsizetype found = std::count_if(lines.begin(), lines.end(), [&](const QString &line) {
            // Lines carry a prefix up to their first ": ", and the reason is compared with the
            // rest. section(..., 1, -1) keeps every later ": " inside the reason, so "X: Uloha
            // letak skoncila chybou: ..." compares as "Uloha letak skoncila chybou: ...".
            return line.section(QStringLiteral(": "), 1, -1).startsWith(reason);
        });
        QVERIFY2(found == 1, qPrintable(lines.join(u'\n')));
    }
    // Opens the database file directly with a fixed clock once the run has ended, for the rows
    // that stored a flyer first.
    if (databaseFolder && flyer) {
        FixedClock clock;
        CentralDbConfig config;
        config.databaseFile = database;
        // For flyer, the run under test stored 0.99 again. For zero price, the refused import left
        // the first store in place. Either way the first row reads 0.99.
        CentralDb db(config, clock);
        // The flyer of 0.99 stands: stored again, or kept by the refused import.
        QCOMPARE(db.query(QStringLiteral("select cena from akcie_import")).firstText(),
                 QStringLiteral("0.99"));
    }
}

// Generates main, which creates the application object and runs both slots with their data rows.
QTEST_MAIN(TestJobFailures)
#include "tst_jobfailures.moc"
