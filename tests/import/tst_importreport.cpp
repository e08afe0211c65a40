/*
 * Tests the import report that the dry run (SkuskaImportu) and the real imports produce, through
 * an ImportHarness that init builds fresh with partners, delivery places, cards and an
 * allowed-items list. For each CSV case the dry run must leave every central table as it was, and
 * give the same per-shop ordered/not-ordered counts, reason codes and exit code as the real
 * Automat_ImportObjednavky run. The two JSON reports must also match once the mode, times, order
 * numbers and parked lines are removed. Every import-report-*.json written is then validated by
 * SchemaCheck against the schema file under the source directory. Further tests cover the dry run
 * picked in the import window, report file naming, local log lines, a run stopped by a database
 * trigger and its resume, and price reads failing through a statement hook.
 */
#include "ImportHarness.h"
#include "support/CentralStatementHook.h"

#include "platform/CodePage.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

// A and B use the same numbers that init passes to addPartner, so their lines reach real partners;
// C matches no partner and its lines end up SHOP_REFUSED.
const QString kShopA = ImportHarness::identifier(QStringLiteral("12345"), QStringLiteral("67890"));
const QString kShopB = ImportHarness::identifier(QStringLiteral("23456"), QStringLiteral("13579"));
const QString kShopC =
    ImportHarness::identifier(QStringLiteral("34567"), QStringLiteral("00000")); // not a partner

// Every row of every central table (the wholesaler's too), as text: what a
// dry run must leave exactly as it was.
QStringList centralTables(const QSqlDatabase &db)
{
    // Each table's lines are sorted before they are appended, so only the content counts, not the
    // order SQLite returns rows in; tables come in name order within each schema.
    QStringList dump;
    for (const QString &schema : {QStringLiteral("main"), QStringLiteral("kelto")}) {
        QSqlQuery tables(db);
        // A schema or table that cannot be read is skipped and adds no lines to the dump.
        if (!tables.exec(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table' ORDER BY name")
                             .arg(schema)))
            continue;
        while (tables.next()) {
            const QString table = schema + u'.' + tables.value(0).toString();
            QSqlQuery rows(db);
            if (!rows.exec(QStringLiteral("SELECT * FROM ") + table))
                continue;
            QStringList lines;
            while (rows.next()) {
                QStringList values;
                // QVariant::toString turns NULL into an empty string, so a NULL and an empty text
                // give the same line.
                for (int c = 0; c < rows.record().count(); ++c)
                    values << rows.value(c).toString();
                // A line looks like "main.obj:" followed by the row's values joined by '|';
                // dryRunChosenInTheImportWindow relies on the "main.logy:" prefix to drop log
                // rows.
                lines << table + u':' + values.join(u'|');
            }
            lines.sort();
            dump << lines;
        }
    }
    return dump;
}

// A report without what only the real run can have or what differs by the
// clock: the mode, the times and the order numbers.
QJsonObject withoutOrderNumbers(QJsonObject report)
{
    for (const char *key : {"mode", "dryRun", "started", "finished"})
        report.remove(QLatin1String(key));
    // toObject returns a copy, so the edited totals must be inserted back into the report.
    QJsonObject totals = report.value(QStringLiteral("totals")).toObject();
    totals.remove(QStringLiteral("ordersSent"));
    report.insert(QStringLiteral("totals"), totals);
    // Array elements are copies too, so the shops array is rebuilt from the edited objects and
    // reinserted.
    QJsonArray shops;
    for (const QJsonValue &shop : report.value(QStringLiteral("shops")).toArray()) {
        QJsonObject object = shop.toObject();
        object.remove(QStringLiteral("orderNumber"));
        shops.append(object);
    }
    report.insert(QStringLiteral("shops"), shops);
    return report;
}

// The part of JSON Schema the report's schema uses: type, enum, required,
// properties, additionalProperties false, items and local $ref.
class SchemaCheck {
public:
    // The root is kept so that any nested $ref can be resolved against its "definitions".
    explicit SchemaCheck(const QJsonObject &schema) : m_root(schema) {}

    // Paths in the messages start at "$" and grow as "$.shops[0].orderNumber"; an empty list means
    // the value matched.
    QStringList errors(const QJsonValue &value) { return check(value, m_root, QStringLiteral("$")); }

private:
    // The schema is taken by value so that a $ref can replace it with the definition it points to.
    QStringList check(const QJsonValue &value, QJsonObject schema, const QString &at)
    {
        if (schema.contains(QStringLiteral("$ref"))) {
            // Only the last segment of the reference is used, e.g. "#/definitions/shop" gives
            // "shop". An unknown name yields an empty schema, which accepts any value.
            const QString name = schema.value(QStringLiteral("$ref")).toString().section(u'/', -1);
            schema = m_root.value(QStringLiteral("definitions")).toObject().value(name).toObject();
        }
        QStringList found;
        if (schema.contains(QStringLiteral("type"))) {
            const QJsonValue type = schema.value(QStringLiteral("type"));
            // "type" may be one name or an array such as ["number","null"]. A mismatch returns at
            // once, so a wrong-typed value gives one message and its contents are not checked.
            const QJsonArray types = type.isArray() ? type.toArray() : QJsonArray{type};
            bool any = false;
            for (const QJsonValue &t : types)
                any = any || hasType(value, t.toString());
            if (!any)
                return {at + QStringLiteral(": wrong type")};
        }
        // Membership uses QJsonValue equality, so 2 and 2.0 count as the same value.
        if (schema.contains(QStringLiteral("enum")) &&
            !schema.value(QStringLiteral("enum")).toArray().contains(value))
            found << at + QStringLiteral(": not one of the listed values");
        if (value.isObject()) {
            const QJsonObject object = value.toObject();
            const QJsonObject properties = schema.value(QStringLiteral("properties")).toObject();
            // Required names are checked only when the value is an object.
            for (const QJsonValue &name : schema.value(QStringLiteral("required")).toArray())
                if (!object.contains(name.toString()))
                    found << at + QStringLiteral(": missing ") + name.toString();
            // Keys missing from "properties" are reported only when additionalProperties is
            // exactly false; any other form of additionalProperties lets them pass unchecked.
            for (auto it = object.begin(); it != object.end(); ++it) {
                if (properties.contains(it.key()))
                    found << check(it.value(), properties.value(it.key()).toObject(), at + u'.' + it.key());
                else if (schema.value(QStringLiteral("additionalProperties")) == QJsonValue(false))
                    found << at + QStringLiteral(": not in the schema: ") + it.key();
            }
        }
        if (value.isArray()) {
            // Only a single "items" schema is supported; without one, the empty schema accepts
            // every element.
            const QJsonObject items = schema.value(QStringLiteral("items")).toObject();
            const QJsonArray array = value.toArray();
            for (int i = 0; i < array.size(); ++i)
                found << check(array.at(i), items, at + QStringLiteral("[%1]").arg(i));
        }
        return found;
    }

    static bool hasType(const QJsonValue &value, const QString &type)
    {
        // An integer is a double with no fraction: 12.0 passes, 12.5 fails; "number" below accepts
        // both.
        if (type == QLatin1String("integer"))
            return value.isDouble() && value.toDouble() == double(qint64(value.toDouble()));
        if (type == QLatin1String("number"))
            return value.isDouble();
        return (type == QLatin1String("object") && value.isObject()) ||
               (type == QLatin1String("array") && value.isArray()) ||
               (type == QLatin1String("string") && value.isString()) ||
               (type == QLatin1String("boolean") && value.isBool()) ||
               (type == QLatin1String("null") && value.isNull());
    }

    QJsonObject m_root;
};

QJsonObject schema()
{
    // ZEF_SOURCE_DIR must expand to a string literal, since it is joined to the path at compile
    // time.
    QFile file(QStringLiteral(ZEF_SOURCE_DIR "/docs/import-report.schema.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class TestImportReport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dryRunAgreesWithTheImport_data();
    void dryRunAgreesWithTheImport();
    void dryRunChosenInTheImportWindow();
    void everyRunWritesItsReport();
    void linesNotOrderedAreNamedInTheLog();
    void reportOfAResumeAndOfAStoppedRun();
    void reportWithoutTheLink_data();
    void reportWithoutTheLink();

private:
    // Created in init and dropped in cleanup, so each test function gets its own database,
    // directory and dialog queue.
    std::unique_ptr<ImportHarness> h;
    QStringList reportFiles() const
    {
        // Only files matching the pattern in the harness directory are listed, sorted by name, so
        // the count tells how many runs wrote a report.
        return QDir(h->dir.path())
            .entryList({QStringLiteral("import-report-*.json")}, QDir::Files, QDir::Name);
    }
};

void TestImportReport::init()
{
    h = std::make_unique<ImportHarness>();
    // A and B each get a delivery place, MD-A and MD-B; their identifiers are kShopA and kShopB.
    h->fx.addPartner(12345, QStringLiteral("67890"), QStringLiteral("MD-A"), QStringLiteral("Predajňa A"));
    h->fx.addPartner(23456, QStringLiteral("13579"), QStringLiteral("MD-B"), QStringLiteral("Predajňa B"));
    h->fx.addDeliveryPlace(QStringLiteral("MD-A"), 501, QStringLiteral("Prevádzka A"));
    h->fx.addDeliveryPlace(QStringLiteral("MD-B"), 502, QStringLiteral("Prevádzka B"));
    // The importing partner is this place, 500 under MD-IMP, as set in state on the next lines;
    // the test comment in dryRunChosenInTheImportWindow ties its level 2 to the prices used.
    h->fx.addDeliveryPlace(QStringLiteral("MD-IMP"), 500, QStringLiteral("Centrála"), 2);
    h->state.RID_MD = QStringLiteral("MD-IMP");
    h->state.ID_Partner = QStringLiteral("500");
    h->fx.addCard(1, QStringLiteral("100"), QStringLiteral("Mlieko"), 1, 0, 1, 0, 0, 0.89);
    h->fx.addCard(2, QStringLiteral("200"), QStringLiteral("Chlieb"), 1, 0, 1, 0, 0, 1.25);
    // Card 3 is not in use, which gives NOT_ORDERABLE; card 5 ordered on its own gives PACKAGING.
    h->fx.addCard(3, QStringLiteral("300"), QStringLiteral("Stará karta"), 1, 0, /*used*/ 0);
    // Beer sold only by crates of 6, each bottle with its deposit bottle.
    h->fx.addCard(4, QStringLiteral("400"), QStringLiteral("Pivo"), 6, 1, 1, /*obal*/ 5, 0, 0.75);
    h->fx.addCard(5, QStringLiteral("500"), QStringLiteral("Vratná fľaša"), 1, 0, 1, 0, 0, 0.15);
    // Card 6 keeps the defaults and stays off povolene_polozky, which gives NOT_ALLOWED with
    // LenPovoleneTovary set to 1.
    h->fx.addCard(6, QStringLiteral("600"), QStringLiteral("Nezalistovaný tovar"));
    h->fx.setIni(QStringLiteral("ImportObjExtDokument"), QStringLiteral("0"));
    h->fx.setIni(QStringLiteral("LenPovoleneTovary"), QStringLiteral("1"));
    for (int kodId : {1, 2, 3, 4, 5})
        h->fx.exec(QStringLiteral("insert into povolene_polozky(kod_id) values (:k)"),
                   {{QStringLiteral("k"), kodId}});
}

void TestImportReport::cleanup()
{
    // A failed compare returns before reset, but the next init replaces h anyway.
    if (h)
        QCOMPARE(h->dialogs.unexpected, QStringList());
    h.reset();
}

void TestImportReport::dryRunAgreesWithTheImport_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("exitCode");
    // Per shop "identifier ordered/not ordered lines", and the reasons met.
    QTest::addColumn<QStringList>("shops");
    // Exit codes in the rows: 0 when everything is ordered, 2 when some lines are not, and 1 when
    // the whole file is refused.
    QTest::addColumn<QStringList>("reasons");

    const QString a = kShopA, b = kShopB, c = kShopC;
    // 400;7 is the beer card, so it becomes crates plus deposit items but still counts as one
    // ordered line.
    QTest::newRow("all good") << QStringLiteral("100;2;%1\r\n400;7;%1\r\n200;1;%2\r\n100;3;%2\r\n").arg(a, b)
                              << 0 << QStringList{a + " 2/0", b + " 2/0"} << QStringList{};
    QTest::newRow("unknown code") << QStringLiteral("100;2;%1\r\n999;1;%1\r\n").arg(a) << 2
                                  << QStringList{a + " 1/1"} << QStringList{"UNKNOWN_CODE"};
    QTest::newRow("not orderable") << QStringLiteral("100;2;%1\r\n300;4;%1\r\n").arg(a) << 2
                                   << QStringList{a + " 1/1"} << QStringList{"NOT_ORDERABLE"};
    QTest::newRow("not on the allowed list") << QStringLiteral("600;1;%1\r\n100;1;%1\r\n").arg(a) << 2
                                             << QStringList{a + " 1/1"} << QStringList{"NOT_ALLOWED"};
    // 500 is the deposit bottle card ordered directly, and 100;0 has quantity zero: A has one
    // ordered line and two not ordered.
    QTest::newRow("deposit packaging and zero")
        << QStringLiteral("500;3;%1\r\n100;0;%1\r\n200;1;%1\r\n").arg(a) << 2 << QStringList{a + " 1/2"}
        << QStringList{"PACKAGING", "ZERO_QUANTITY"};
    // "dva" is not a number, so the whole file is refused: no shops, and only the file reason.
    QTest::newRow("refused quantity") << QStringLiteral("100;2;%1\r\n200;dva;%1\r\n").arg(a) << 1
                                      << QStringList{} << QStringList{"QUANTITY_REFUSED"};
    // C is expected last although its line comes between A's and B's in the file, and its reason
    // sits on the shop, not on its line.
    QTest::newRow("refused identifier among good ones")
        << QStringLiteral("100;2;%1\r\n200;1;%2\r\n100;1;%3\r\n").arg(a, c, b) << 2
        << QStringList{a + " 1/0", b + " 1/0", c + " 0/1"} << QStringList{"SHOP_REFUSED"};
    // Unidentified lines form a shop with an empty identifier, hence " 0/1".
    QTest::newRow("lines without identifier among identified ones")
        << QStringLiteral("100;2;%1\r\n200;1\r\n").arg(a) << 2 << QStringList{a + " 1/0", " 0/1"}
        << QStringList{"NO_IDENTIFIER"};
    QTest::newRow("one shop fully unknown")
        << QStringLiteral("100;2;%1\r\n998;1;%2\r\n997;2;%2\r\n").arg(a, b) << 2
        << QStringList{a + " 1/0", b + " 0/2"} << QStringList{"UNKNOWN_CODE", "UNKNOWN_CODE"};
    // With no identifiers at all the file is one order under an empty identifier; 999 is its
    // single line not ordered.
    QTest::newRow("single order") << QStringLiteral("100;2\r\n400;13\r\n999;1\r\n") << 2
                                  << QStringList{" 2/1"} << QStringList{"UNKNOWN_CODE"};
}

void TestImportReport::dryRunAgreesWithTheImport()
{
    QFETCH(QString, file);
    QFETCH(int, exitCode);
    QFETCH(QStringList, shops);
    QFETCH(QStringList, reasons);
    // A line already in the working order of partner 11111, so both runs start from the same
    // non-empty working order and the central dump includes it.
    h->fx.exec(QStringLiteral("insert into obj(id,kod_id,pocet,partner) values (1,2,7,11111)"));
    const QString path = h->writeFile(QStringLiteral("noc.csv"), CodePage::toAnsi(file));
    const QSqlDatabase native = h->fx.db().connection();

    const QStringList before = centralTables(native);
    // The dry run must change no central row in either schema, show no dialog and leave
    // ObjImportNazovSuboru empty.
    const ImportReport dry = h->import.SkuskaImportu(path);
    QCOMPARE(centralTables(native), before);
    QVERIFY(h->dialogs.shown.isEmpty());
    QCOMPARE(h->state.ObjImportNazovSuboru, QString());
    QCOMPARE(dry.exitCode(), exitCode);

    QStringList shopLines;
    QStringList reasonCodes;
    // Strings are built in the data's "identifier ordered/not ordered" form. A shop's own reason
    // stands in for its lines' reasons, and a file reason is appended last; e.g. "refused
    // identifier" gives A 1/0, B 1/0, C 0/1 and SHOP_REFUSED once.
    for (const ImportReportShop &shop : dry.shops) {
        shopLines << QStringLiteral("%1 %2/%3")
                         .arg(shop.identifier)
                         .arg(shop.orderedLines())
                         .arg(shop.notOrderedLines());
        if (shop.reason != ImportReason::None)
            reasonCodes << reasonCode(shop.reason);
        else
            for (const ImportReportLine &line : shop.lines)
                if (line.reason != ImportReason::None)
                    reasonCodes << reasonCode(line.reason);
    }
    if (dry.fileReason != ImportReason::None)
        reasonCodes << reasonCode(dry.fileReason);
    QCOMPARE(shopLines, shops);
    QCOMPARE(reasonCodes, reasons);

    // The real run, as the nightly job does it.
    try {
        h->import.Automat_ImportObjednavky(path);
    } catch (const Error &) {
        // Only the refused-file case may throw; an exception in any other row fails this compare.
        QCOMPARE(exitCode, 1);
    }
    // A report is kept even when the real run threw.
    QVERIFY(h->import.lastReport().has_value());
    const ImportReport real = *h->import.lastReport();
    QCOMPARE(real.exitCode(), exitCode);
    // The unattended run parks what no shop got; the dry run parks nothing.
    QJsonObject realJson = real.toJson();
    realJson.remove(QStringLiteral("parked"));
    QCOMPARE(withoutOrderNumbers(realJson), withoutOrderNumbers(dry.toJson()));
    // Each shop with an order number needs exactly one obj_l row for that id and partner, and
    // obj_l may hold no other rows.
    int sent = 0;
    for (const ImportReportShop &shop : real.shops)
        if (!shop.orderNumber.isEmpty()) {
            ++sent;
            QCOMPARE(h->count(QStringLiteral("select count(*) from obj_l where id=:id and partner=:p"),
                              {{QStringLiteral("id"), shop.orderNumber.toInt()},
                               {QStringLiteral("p"), shop.partner.toInt()}}),
                     1);
        }
    QCOMPARE(h->count(QStringLiteral("select count(*) from obj_l")), sent);

    // Both are written, and both are what the schema of README says.
    const QStringList files = reportFiles();
    // One file from the dry run and one from the real run.
    QCOMPARE(files.size(), 2);
    SchemaCheck check(schema());
    for (const QString &name : files) {
        QFile written(h->dir.filePath(name));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QJsonDocument document = QJsonDocument::fromJson(written.readAll());
        // An empty error list means the written file matches the schema.
        QCOMPARE(check.errors(document.object()), QStringList());
    }
}

void TestImportReport::dryRunChosenInTheImportWindow()
{
    // "Skúška bez odoslania" in the question of a new import: the file is
    // checked, the summary shown, nothing changes.
    h->state.CenyOnline = true;
    // The same pending working-order row as in dryRunAgreesWithTheImport, so the new-import
    // confirm below is shown.
    h->fx.exec(QStringLiteral("insert into obj(id,kod_id,pocet,partner) values (1,2,7,11111)"));
    const QString path =
        h->writeFile(QStringLiteral("skuska.csv"),
                     CodePage::toAnsi(QStringLiteral("100;2;%1\r\n400;7;%1\r\n").arg(kShopA)));
    const QStringList before = centralTables(h->fx.db().connection());
    QList<ImportReport> shown;
    // The queued answers pick the second option of the import question and then return the file.
    h->dialogs.answerChoice(1).answerFile(path);
    // The callback gets each summary the window would show; collecting them lets the test count
    // and inspect them.
    h->import.BT_IMG_ImportClick({}, [&](const ImportReport &report) { shown << report; });

    // Only the press of the button is in the central log, as for every import.
    QCOMPARE(h->centralLogTexts(), QStringList{QStringLiteral("Stlacenie tlacitka Import objednavky")});
    QStringList after = centralTables(h->fx.db().connection());
    // Log rows are the one allowed change, as the central log check above shows, so they are
    // dropped before comparing.
    after.removeIf([](const QString &row) { return row.startsWith(QStringLiteral("main.logy:")); });
    QCOMPARE(after, before);
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().dryRun());
    QCOMPARE(shown.first().shops.size(), 1);
    const ImportReportShop &shop = shown.first().shops.first();
    QCOMPARE(shop.name, QStringLiteral("Predajňa A"));
    // 7 beers are 12 in crates of 6, and 12 deposit bottles go with them; the
    // importing partner's price level 2 is c_1 here.
    QCOMPARE(shop.items.size(), 3);
    QCOMPARE(shop.items.at(1).quantity, 12);
    QVERIFY(shop.items.at(2).deposit);
    QCOMPARE(shop.items.at(2).quantity, 12);
    // 2 × 0.89 + 12 × 0.75 + 12 × 0.15 = 1.78 + 9 + 1.8 = 12.58; QCOMPARE on doubles compares
    // fuzzily.
    QCOMPARE(shop.value().value_or(-1), 2 * 0.89 + 12 * 0.75 + 12 * 0.15);
    QCOMPARE(h->dialogs.texts(QStringLiteral("confirm")),
             QStringList{QStringLiteral(
                 "Prajete si zmazať rozpracovanú objednávku a načítať objednávku z CSV súboru ?")});
    // Even the dry run from the window writes its report file.
    QCOMPARE(reportFiles().size(), 1);
}

void TestImportReport::everyRunWritesItsReport()
{
    // A manual run: the summary is shown after the closing message, and the
    // report lies beside the statistics files.
    const QString path = h->writeFile(QStringLiteral("rucne.csv"),
                                      CodePage::toAnsi(QStringLiteral("100;2;%1\r\n").arg(kShopA)));
    QList<ImportReport> shown;
    h->dialogs.answerConfirm(true).answerFile(path);
    h->import.BT_IMG_ImportClick({}, [&](const ImportReport &report) { shown << report; });
    QCOMPARE(shown.size(), 1);
    // A run from the button over a new file reports mode Manual.
    QCOMPARE(shown.first().mode, ImportReport::Mode::Manual);
    QCOMPARE(shown.first().sentOrders(), 1);
    const QStringList files = reportFiles();
    QCOMPARE(files.size(), 1);
    // The clock of the fixture names the file.
    QCOMPARE(files.first(), QStringLiteral("import-report-") +
                                h->fx.clock().now().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                                QStringLiteral(".json"));
    QCOMPARE(h->import.lastReportPath(), h->dir.filePath(files.first()));

    // The automatic job the same second: a second file beside the first.
    h->import.Automat_ImportObjednavky(path);
    QCOMPARE(reportFiles().size(), 2);
    QCOMPARE(h->import.lastReport()->mode, ImportReport::Mode::Automatic);
    // The path of the written report is named in the local log.
    QVERIFY(h->localLogTexts().contains(QStringLiteral("Report importu: ") + h->import.lastReportPath()));
}

void TestImportReport::linesNotOrderedAreNamedInTheLog()
{
    // Four lines: A's 100 and 999, C's 200, and 700 with no identifier, so the file has three
    // shops and only A's order is sent.
    const QString file = QStringLiteral("100;2;%1\r\n999;4;%1\r\n200;1;%2\r\n700;1\r\n").arg(kShopA, kShopC);
    QCOMPARE(
        h->import.Automat_ImportObjednavky(h->writeFile(QStringLiteral("noc.csv"), CodePage::toAnsi(file))),
        OrderImport::AutomatResult::NotAllOrdered);
    const QStringList log = h->localLogTexts();
    // "riadok 2" is the second line of the file, 999;4; the summary's 3 lines not ordered are A's
    // 999, C's 200 and the unidentified 700.
    for (const QString &line :
         {QStringLiteral("Import - neobjednany riadok 2, identifikator %1 (kod 999, pocet 4): UNKNOWN_CODE - "
                         "Neznámy kód tovaru")
              .arg(kShopA),
          QStringLiteral("Import - neodoslana objednavka, identifikator %1: SHOP_REFUSED - Neplatný ZEF "
                         "identifikátor, riadky zostávajú rozpracované")
              .arg(kShopC),
          QStringLiteral(
              "Import - neodoslana objednavka, riadky bez identifikatora: NO_IDENTIFIER - Riadok bez "
              "ZEF identifikátora v súbore viacerých prevádzok, zostáva rozpracovaný"),
          QStringLiteral(
              "Import - subor noc.csv: prevadzok 3, odoslanych objednavok 1, neobjednanych riadkov 3, "
              "kod 2")})
        QVERIFY2(log.contains(line), qPrintable(line));
}

void TestImportReport::reportOfAResumeAndOfAStoppedRun()
{
    // A run stopped by the database: the report says where, and the shop
    // not sent keeps its lines pending; the resume reports the rest.
    h->fx.execNative(
        QStringLiteral("CREATE TRIGGER link_down BEFORE DELETE ON objimport WHEN "
                       "OLD.zef_identifikator = '%1' BEGIN SELECT RAISE(ABORT, 'link down'); END")
            .arg(kShopB));
    const QString file = QStringLiteral("100;2;%1\r\n200;1;%2\r\n").arg(kShopA, kShopB);
    // Shop A was sent before the stop: part of the work lasted.
    QCOMPARE(
        h->import.Automat_ImportObjednavky(h->writeFile(QStringLiteral("noc.csv"), CodePage::toAnsi(file))),
        OrderImport::AutomatResult::StoppedPartly);
    const ImportReport stopped = *h->import.lastReport();
    // A stopped run still exits with 2, and the stop goes into the file reason along with the
    // trigger's message.
    QCOMPARE(stopped.exitCode(), 2);
    QCOMPARE(stopped.fileReason, ImportReason::Stopped);
    QVERIFY(stopped.fileReasonDetail.contains(QStringLiteral("link down")));
    QCOMPARE(stopped.shops.size(), 2);
    QVERIFY(!stopped.shops.at(0).orderNumber.isEmpty());
    // A keeps its order number and B is marked Stopped, its lines left pending.
    QCOMPARE(stopped.shops.at(1).reason, ImportReason::Stopped);

    h->fx.execNative(QStringLiteral("DROP TRIGGER link_down"));
    QList<ImportReport> shown;
    // With the trigger gone, the button click takes up the pending lines as a resume rather than a
    // new file.
    h->dialogs.answerConfirm(true);
    h->import.BT_IMG_ImportClick({}, [&](const ImportReport &report) { shown << report; });
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().mode, ImportReport::Mode::Resume);
    QCOMPARE(shown.first().exitCode(), 0);
    QCOMPARE(shown.first().shops.size(), 1);
    QCOMPARE(shown.first().shops.first().identifier, kShopB);
    QCOMPARE(shown.first().shops.first().lines.first().line, 0);
    QVERIFY(!shown.first().shops.first().orderNumber.isEmpty());
    // The stopped run and the resume each wrote a report.
    QCOMPARE(reportFiles().size(), 2);
}

void TestImportReport::reportWithoutTheLink_data()
{
    QTest::addColumn<bool>("onlinePrices");
    QTest::addColumn<QString>("failing"); // statements with this text fail, as with the link down
    // priceReads is how many price statements one run issues; priced says whether every item gets
    // a price.
    QTest::addColumn<int>("priceReads");
    QTest::addColumn<bool>("priced");

    // With online prices off nothing goes over the link, so failing every "@kelto" statement
    // changes neither report nor import.
    QTest::newRow("online prices off, link down") << false << QStringLiteral("@kelto") << 0 << false;
    QTest::newRow("online prices on, their read fails")
        << true << QStringLiteral("select kod_id, vamor_zef.getcenu3@kelto") << 1 << false;
    QTest::newRow("online prices on") << true << QString() << 1 << true;
}

void TestImportReport::reportWithoutTheLink()
{
    QFETCH(bool, onlinePrices);
    QFETCH(QString, failing);
    QFETCH(int, priceReads);
    QFETCH(bool, priced);

    // The report's prices are the only thing of a single order's import
    // that needs the wholesaler's link, and only with online prices on: all
    // of them in one read, and a failed read leaves them empty.
    h->state.CenyOnline = onlinePrices;
    int reads = 0;
    // The hook sees each central statement before it runs: it counts price reads and throws a
    // DbError for any statement containing the failing text.
    h->db().setDriverWrapper(CentralStatementHook::wrapper([&](const QString &sql) {
        if (sql.startsWith(QStringLiteral("select kod_id, vamor_zef.getcenu3@kelto")))
            ++reads;
        if (!failing.isEmpty() && sql.contains(failing))
            throw DbError(QStringLiteral("ORA-12541: TNS:no listener"), sql);
    }));
    const QString path =
        h->writeFile(QStringLiteral("jedna.csv"), CodePage::toAnsi(QStringLiteral("100;2\r\n400;7\r\n")));

    for (const bool dryRun : {true, false}) {
        // The count is reset so each of the two runs is checked on its own.
        reads = 0;
        const ImportReport report = dryRun
                                        ? h->import.SkuskaImportu(path)
                                        : (h->import.Automat_ImportObjednavky(path), *h->import.lastReport());
        QCOMPARE(report.exitCode(), 0);
        QCOMPARE(reads, priceReads);
        QCOMPARE(report.shops.size(), 1);
        const ImportReportShop &shop = report.shops.first();
        QCOMPARE(shop.items.size(), 3);
        for (const ImportReportItem &item : shop.items)
            QCOMPARE(item.price.has_value(), priced);
        if (priced)
            QCOMPARE(shop.value().value_or(-1), 2 * 0.89 + 12 * 0.75 + 12 * 0.15);
        else
            QVERIFY(report.toJson()
                        .value(QStringLiteral("totals"))
                        .toObject()
                        .value(QStringLiteral("valueWithoutVat"))
                        .isNull());
    }
    // Only the real run touches the working order, and it fills it even with the link down.
    QCOMPARE(h->workingOrderItems(11111).size(), 3); // the working order was filled
    QCOMPARE(h->localLogTexts().filter(QStringLiteral("Report importu - ceny sa nenacitali")).size(),
             failing.isEmpty() || !onlinePrices ? 0 : 2);
}

QTEST_GUILESS_MAIN(TestImportReport)
#include "tst_importreport.moc"
