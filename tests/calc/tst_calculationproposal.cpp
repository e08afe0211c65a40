// The order proposal of the calculation page below the widgets: its tabs,
// the load, the explanation of each line against the central routine, and
// the fill of the working order.

#include "CalcHarness.h"

#include "calc/CalculationProposal.h"
#include "calc/ProposalExplanation.h"
#include "calc/ProposalModel.h"
#include "support/RecordingFeedback.h"

#include <QAbstractItemModelTester>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

// Collects one named column of every row as text, in row order, so a single QCOMPARE checks both
// which lines were loaded and their order; no rows give an empty list.
QStringList column(const SqlRows &rows, const QString &name)
{
    QStringList values;
    for (int i = 0; i < rows.count(); ++i)
        values << rows.text(i, name);
    return values;
}

// Copies the six figures of one loaded row into ProposalFigures under the column names the load
// returns, then asks vysvetlenieNavrhu for the text using the harness's regional settings; days
// defaults to 14 to match the period the tests load with.
QString explanationOf(CalcHarness &h, const SqlRows &rows, int row, int days = 14)
{
    ProposalFigures f;
    f.zasoba = rows.value(row, QStringLiteral("zasoba"));
    f.predajXDni = rows.value(row, QStringLiteral("predajxdni"));
    f.minimum = rows.value(row, QStringLiteral("min"));
    f.zaokruhlenie = rows.value(row, QStringLiteral("mom"));
    f.objednane = rows.value(row, QStringLiteral("objednane"));
    f.trebaObjednat = rows.value(row, QStringLiteral("treba_objednat"));
    return vysvetlenieNavrhu(f, days, h.regional);
}

// A second program on the same central database file, which never waits for
// the writer's lock: it either gets it at once or says who held it.
class OtherProgram {
public:
    // A separate named QSQLITE connection to the same file; a busy timeout of 0 makes every lock
    // request answer at once instead of waiting.
    explicit OtherProgram(const QString &file)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        db.open();
    }
    // Removes the connection by its fixed name, so the next test can open a new OtherProgram under
    // the same name.
    ~OtherProgram() { QSqlDatabase::removeDatabase(kName); }

    // Whether it could start writing now.
    bool canWrite()
    {
        QSqlQuery query(QSqlDatabase::database(kName));
        // BEGIN IMMEDIATE asks for the write lock at once; with no busy timeout it fails while
        // another connection holds a write transaction, so false means the program under test
        // still holds the database.
        if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return false;
        // The probe transaction is rolled back at once so that the probe itself leaves the lock
        // free.
        query.exec(QStringLiteral("ROLLBACK"));
        return true;
    }
    int orderItems()
    {
        QSqlQuery query(QSqlDatabase::database(kName));
        // Counts order rows as this connection sees them, so only rows the tested code has
        // committed are counted; -1 means the query produced no row.
        query.exec(QStringLiteral("SELECT count(*) FROM obj"));
        return query.next() ? query.value(0).toInt() : -1;
    }

private:
    // The constructor, both probes and the destructor all reach the connection through this one
    // name.
    static inline const QString kName = QStringLiteral("other-program");
};

} // namespace

// Each slot builds its own CalcHarness, so no data passes from one test to the next.
class TestCalculationProposal : public QObject {
    Q_OBJECT

private slots:
    void categories();
    void load_data();
    void load();
    void modelColumns();
    void daysParameter_data();
    void daysParameter();
    void categoryExists();
    void explanation_data();
    void explanation();
    void explanationWhenTheCentralFigureDiffers();
    void fill_data();
    void fill();
    void fillFlagClearedAfterAnError();
    void fillStops();
    void fillShowsMessagesWithoutHoldingTheDatabase();
    void fillKeepsWhatCameBeforeAFailure_data();
    void fillKeepsWhatCameBeforeAFailure();
};

void TestCalculationProposal::categories()
{
    CalcHarness h;
    // Two cards share Pečivo, card 3 has minimum 0, and card 4 has a minimum but no category; the
    // expected tabs show how categories() treats each of these cases.
    for (int k = 1; k <= 5; ++k)
        h.card(k, QStringLiteral("Tovar %1").arg(k));
    h.minmax(1, 2, 1, QStringLiteral("Pečivo"));
    h.minmax(2, 2, 1, QStringLiteral("Drogéria"));
    h.minmax(3, 0, 1, QStringLiteral("Bez minima")); // takes no part
    h.minmax(4, 3, 1, QString());                    // a minimum without a category
    h.minmax(5, 1, 1, QStringLiteral("Pečivo"));

    const ProposalCategories tabs = CalculationProposal(h.services).categories();
    QStringList captions;
    for (const ProposalCategory &c : tabs)
        captions << c.caption();
    // Tabs are sorted by caption, and each category appears once even when several cards share it.
    // The card with minimum 0 adds no tab. The card with no category becomes the "(bez kategórie)"
    // tab, which comes after the named ones.
    QCOMPARE(captions, (QStringList{QStringLiteral("Drogéria"), QStringLiteral("Pečivo"),
                                    QStringLiteral("(bez kategórie)")}));
    // The last tab is marked as unnamed, not just given that caption, so it is not mistaken for a
    // real category with that name.
    QVERIFY(tabs.last().unnamed);
}

void TestCalculationProposal::load_data()
{
    QTest::addColumn<std::optional<ProposalCategory>>("category");
    QTest::addColumn<QStringList>("kodIds");

    // Džús sorts before the two Voda cards, and card 1 comes before card 2. Card 4 (package size
    // 0.5) and card 5 (minimum 0) are left out, and card 7 belongs only to the unnamed tab.
    QTest::newRow("by name, code, card; vb below 1 and minimum 0 left out")
        << std::optional<ProposalCategory>(ProposalCategory{QStringLiteral("Nápoje"), false})
        << QStringList{QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2")};
    // An empty optional means no tab is chosen: the category is compared to NULL, which matches no
    // row.
    QTest::newRow("no tab: NULL matches nothing") << std::optional<ProposalCategory>() << QStringList{};
    // A category literally named NULL must not be taken as the absence of a category.
    QTest::newRow("the word NULL is no category")
        << std::optional<ProposalCategory>(ProposalCategory{QStringLiteral("NULL"), false}) << QStringList{};
    // withoutName() selects cards whose minimum has no category, which here is only card 7.
    QTest::newRow("cards without a category")
        << std::optional<ProposalCategory>(ProposalCategory::withoutName())
        << QStringList{QStringLiteral("7")};
}

void TestCalculationProposal::load()
{
    QFETCH(std::optional<ProposalCategory>, category);
    QFETCH(QStringList, kodIds);
    CalcHarness h;
    h.card(1, QStringLiteral("Voda"), 6, QStringLiteral("B"));
    h.card(2, QStringLiteral("Voda"), 6, QStringLiteral("C"));
    h.card(3, QStringLiteral("Džús"), 1);
    h.card(4, QStringLiteral("Cola"), 0.5); // package size below 1
    h.card(5, QStringLiteral("Limonáda"), 1);
    h.card(7, QStringLiteral("Sóda"), 1);
    // The minimums are added in the order 2, 1, 3, so the expected order comes from the query's
    // sorting and not from insertion order.
    h.minmax(2, 1);
    h.minmax(1, 1);
    h.minmax(3, 1);
    h.minmax(4, 5);
    h.minmax(5, 0);
    h.minmax(7, 2, 1, QString());

    const SqlRows rows = CalculationProposal(h.services).load(category, 14);
    QCOMPARE(column(rows, QStringLiteral("kod_id")), kodIds);
    // The load always returns twelve columns, including when it returns no rows.
    QCOMPARE(rows.columns.size(), 12);
}

void TestCalculationProposal::modelColumns()
{
    CalcHarness h;
    h.card(1, QStringLiteral("Voda"), 6);
    // Worked example for the last column: need is sales 3 + minimum 5 = 8, minus stock 2.5 leaves
    // 5.5 missing, rounded up to the multiple 12, giving 12.
    h.minmax(1, 5, 12);
    h.stock(1, 2.5);
    h.sold(1, 0, 3);
    ProposalModel model(h.regional);
    // The tester checks the model's consistency on every change, including setRows and clear, and
    // reports failures through QtTest.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRows(
        CalculationProposal(h.services).load(ProposalCategory{QStringLiteral("Nápoje"), false}, 14));
    QCOMPARE(model.rowCount(), 1);
    QStringList shown;
    // Reads every column from INT_KOD up to ColumnCount as display text; numbers use the regional
    // decimal comma.
    for (int c = ProposalModel::INT_KOD; c < ProposalModel::ColumnCount; ++c)
        shown << model.index(0, c).data().toString();
    QCOMPARE(shown, (QStringList{"K1", "Voda", "6", "áno", "2,5", "3", "11,7", "5", "12", "0", "12"}));
    QCOMPARE(model.headerData(ProposalModel::TREBA_OBJEDNAT, Qt::Horizontal).toString(),
             QStringLiteral("Návrh obj."));
    // Numeric columns are right-aligned; text columns such as the name are not.
    QCOMPARE(model.index(0, ProposalModel::ZASOBA).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
             int(Qt::AlignRight));
    QCOMPARE(model.index(0, ProposalModel::NAZOV).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, 0);
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

void TestCalculationProposal::daysParameter_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("days");
    // Only whole numbers of 1 or more are accepted; a days value of 0 marks rows where pocetDni
    // must throw.
    QTest::newRow("whole") << "14" << 14;
    QTest::newRow("one") << "1" << 1;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("negative") << "-7" << 0;
    QTest::newRow("decimal comma") << "1,5" << 0;
    QTest::newRow("text") << "dva" << 0;
    QTest::newRow("missing") << "" << 0;
}

void TestCalculationProposal::daysParameter()
{
    QFETCH(QString, value);
    QFETCH(int, days);
    CalcHarness h;
    h.fx.setIni(QStringLiteral("KalkulaciaPocetDni"), value);
    // A valid value returns, an invalid one throws Error. If pocetDni returns for an invalid
    // value, QVERIFY(days > 0) makes that row fail.
    try {
        QCOMPARE(CalculationProposal(h.services).pocetDni(), days);
        QVERIFY(days > 0);
    } catch (const Error &e) {
        QCOMPARE(days, 0);
        // The message quotes the raw INI value as it was typed, including an empty one.
        QCOMPARE(e.message(),
                 QStringLiteral("Parameter servera KalkulaciaPocetDni má hodnotu \"%1\", počet dní "
                                "kalkulácie musí byť celé číslo 1 alebo väčšie.")
                     .arg(value));
    }
}

void TestCalculationProposal::categoryExists()
{
    CalcHarness h;
    h.card(1, QStringLiteral("Voda"));
    // The apostrophe checks that the name reaches the query intact. The minimum here is 0, so
    // exists() finds a category that categories() would not list as a tab.
    h.minmax(1, 0, 1, QStringLiteral("O'Hara"));
    CalculationProposal proposal(h.services);
    QVERIFY(proposal.exists(ProposalCategory{QStringLiteral("O'Hara"), false}));
    QVERIFY(!proposal.exists(ProposalCategory{QStringLiteral("Iná"), false}));
    QVERIFY(!proposal.exists(ProposalCategory::withoutName()));
}

void TestCalculationProposal::explanation_data()
{
    QTest::addColumn<double>("stock");
    QTest::addColumn<double>("sales");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("rounding");
    QTest::addColumn<double>("ordered");
    QTest::addColumn<QString>("expected");

    // Worked example: 28 over 14 days = 2.0 per day; 28 + 6 = 34; stock 8 + ordered 4 = 12; 34 −
    // 12 = 22 missing, rounded up to the multiple 12, giving 24.
    QTest::newRow("every step") << 8.0 << 28.0 << 6.0 << 12.0 << 4.0
                                << "Predaj za 14 dní 28 ks (2,0 ks/deň) + minimum 6 = 34 ks; zásoba 8 + "
                                   "objednané 4 = 12 ks; chýba 22 ks, násobok 12: návrh 24 ks";
    QTest::newRow("no rounding") << 3.0 << 7.0 << 2.0 << 1.0 << 0.0
                                 << "Predaj za 14 dní 7 ks (0,5 ks/deň) + minimum 2 = 9 ks; zásoba 3 + "
                                    "objednané 0 = 3 ks; chýba 6 ks: návrh 6 ks";
    QTest::newRow("enough on the shelf")
        << 40.0 << 14.0 << 5.0 << 6.0 << 0.0
        << "Predaj za 14 dní 14 ks (1,0 ks/deň) + minimum 5 = 19 ks; zásoba 40 + "
           "objednané 0 = 40 ks; nič nechýba: návrh 0 ks";
    // Negative stock is shown but counted as 0, so all 16 are missing.
    QTest::newRow("negative stock counts 0")
        << -3.0 << 14.0 << 2.0 << 1.0 << 0.0
        << "Predaj za 14 dní 14 ks (1,0 ks/deň) + minimum 2 = 16 ks; zásoba -3 "
           "(počíta sa 0) + objednané 0 = 0 ks; chýba 16 ks: návrh 16 ks";
    // With no sales and no stock, the text takes another form: the minimum 5 is rounded up to the
    // multiple 12.
    QTest::newRow("no sales, no stock")
        << 0.0 << 0.0 << 5.0 << 12.0 << 0.0
        << "Bez predaja a bez zásoby sa objedná minimum 5 ks, násobok 12: návrh 12 ks";
    // Returns above sales lower the need: −2 + 5 = 3.
    QTest::newRow("returns above sales")
        << 0.0 << -2.0 << 5.0 << 1.0 << 0.0
        << "Predaj za 14 dní -2 ks (-0,1 ks/deň) + minimum 5 = 3 ks; zásoba 0 + "
           "objednané 0 = 0 ks; chýba 3 ks: návrh 3 ks";
    // 8 − 2.5 = 5.5 missing; with rounding 1, the proposal is rounded up to 6.
    QTest::newRow("fractional stock")
        << 2.5 << 3.0 << 5.0 << 1.0 << 0.0
        << "Predaj za 14 dní 3 ks (0,2 ks/deň) + minimum 5 = 8 ks; zásoba 2,5 + "
           "objednané 0 = 2,5 ks; chýba 5,5 ks: návrh 6 ks";
}

// The explanation of a line computed by the embedded zef.getnavrhobjednavky:
// its steps end in the routine's own figure.
void TestCalculationProposal::explanation()
{
    QFETCH(double, stock);
    QFETCH(double, sales);
    QFETCH(double, minimum);
    QFETCH(double, rounding);
    QFETCH(double, ordered);
    QFETCH(QString, expected);
    CalcHarness h;
    h.card(1, QStringLiteral("Voda"));
    h.minmax(1, minimum, rounding);
    h.stock(1, stock);
    // Sales are split between day 0 and day 13, both inside the 14-day period. The 100 pieces on
    // day 14 fall outside it and would change every figure if they were counted. The no-sales row
    // adds no sales at all.
    if (sales != 0) {
        h.sold(1, 0, sales / 2);
        h.sold(1, 13, sales / 2);
        h.sold(1, 14, 100); // before the period
    }
    if (ordered > 0)
        h.onOrder(1, ordered);

    const SqlRows rows =
        CalculationProposal(h.services).load(ProposalCategory{QStringLiteral("Nápoje"), false}, 14);
    QCOMPARE(rows.count(), 1);
    // The expected text ends in treba_objednat as computed by the routine, so the explanation's
    // arithmetic must agree with it.
    QCOMPARE(explanationOf(h, rows, 0), expected);
}

void TestCalculationProposal::explanationWhenTheCentralFigureDiffers()
{
    CalcHarness h;
    // These are the "every step" figures, which work out to 24; the given 30 disagrees, so the
    // text only lists the figures and ends in the routine's number.
    ProposalFigures f{8.0, 28.0, 6.0, 12.0, 4.0, 30.0};
    QCOMPARE(
        vysvetlenieNavrhu(f, 14, h.regional),
        QStringLiteral("Predaj za 14 dní 28 ks, minimum 6, zásoba 8, objednané 4, násobok 12: návrh 30 ks"));
    // A null proposal reads "bez návrhu", and one day uses the singular "deň".
    f.trebaObjednat = QVariant();
    QCOMPARE(
        vysvetlenieNavrhu(f, 1, h.regional),
        QStringLiteral("Predaj za 1 deň 28 ks, minimum 6, zásoba 8, objednané 4, násobok 12: bez návrhu"));
}

void TestCalculationProposal::fill_data()
{
    QTest::addColumn<QString>("pocetKsZadanimVB");
    // Both settings must give the same item, because fill always passes pieces.
    QTest::newRow("pieces typed as pieces") << "0";
    QTest::newRow("pieces typed as packages") << "1";
}

// Only positive proposals go into the order, always as pieces (then rounded
// up to whole packages by the order itself).
void TestCalculationProposal::fill()
{
    QFETCH(QString, pocetKsZadanimVB);
    CalcHarness h;
    h.fx.setIni(QStringLiteral("PocetKsZadanimVB"), pocetKsZadanimVB);
    SqlRows rows;
    // Only these three columns are needed by fill.
    rows.columns = QStringList{"kod_id", "nazov", "treba_objednat"};
    h.card(1, QStringLiteral("Voda"), 6);
    h.card(2, QStringLiteral("Džús"), 1);
    h.card(3, QStringLiteral("Cola"), 1);
    h.card(4, QStringLiteral("Sóda"), 1);
    // Only card 1 has a positive proposal; 0, −4 and NULL are skipped without writing anything.
    rows.rows = {{1, "Voda", 7}, {2, "Džús", 0}, {3, "Cola", -4}, {4, "Sóda", QVariant()}};
    RecordingFeedback feedback;

    const int inserted = CalculationProposal(h.services).fill(rows, feedback);
    QCOMPARE(inserted, 1);
    QCOMPARE(h.items(), QStringList{QStringLiteral("1:7")});
    QCOMPARE(feedback.firstLines, QStringList{QStringLiteral("Položka: Voda, počet: 7")});
    // The feedback's maximum is the number of rows, 4, and its last position is the last row
    // index, 3, so skipped rows still move the progress.
    QCOMPARE(feedback.maximum, 4);
    QCOMPARE(feedback.position, 3);
    QVERIFY(!h.state.VkladanieTovaruDoObjednavkyZKalkulacie);
}

void TestCalculationProposal::fillFlagClearedAfterAnError()
{
    CalcHarness h;
    SqlRows rows;
    rows.columns = QStringList{"kod_id", "nazov", "treba_objednat"};
    h.card(1, QStringLiteral("Voda"));
    rows.rows = {{1, "Voda", 3}};
    // With obj gone, the first insert fails; the flag and the feedback must still be reset while
    // the Error propagates.
    h.fx.execNative(QStringLiteral("DROP TABLE obj")); // the order cannot be written
    RecordingFeedback feedback;
    QVERIFY_THROWS_EXCEPTION(Error, CalculationProposal(h.services).fill(rows, feedback));
    QVERIFY(!h.state.VkladanieTovaruDoObjednavkyZKalkulacie);
    QVERIFY(!feedback.isRunning());
}

void TestCalculationProposal::fillStops()
{
    CalcHarness h;
    SqlRows rows;
    rows.columns = QStringList{"kod_id", "nazov", "treba_objednat"};
    for (int k = 1; k <= 4; ++k) {
        h.card(k, QStringLiteral("Tovar %1").arg(k));
        rows.rows << QVariantList{k, QStringLiteral("Tovar %1").arg(k), 2};
    }
    RecordingFeedback feedback;
    // The return is pressed while the second row is being reported.
    feedback.onStep = [&] {
        // Cancelling at position 1 still lets row 1 be written. Fill checks for cancellation
        // before the next row, so it returns 2.
        if (feedback.position == 1)
            feedback.cancel();
    };
    QCOMPARE(CalculationProposal(h.services).fill(rows, feedback), 2);
    QCOMPARE(h.items(), (QStringList{QStringLiteral("1:2"), QStringLiteral("2:2")}));
    QVERIFY(!h.state.VkladanieTovaruDoObjednavkyZKalkulacie);
}

// A message about one item (here: goods that are someone's deposit packaging
// cannot be ordered by hand) is shown in its place among the items, with the
// items before it already kept and nothing locked while the person reads.
void TestCalculationProposal::fillShowsMessagesWithoutHoldingTheDatabase()
{
    CalcHarness h;
    h.card(1, QStringLiteral("Voda"));
    h.card(2, QStringLiteral("Fľaša – záloha"));
    h.fx.addCard(3, QStringLiteral("K3"), QStringLiteral("Pivo"), 1, 0, 1, 2);
    SqlRows rows;
    rows.columns = QStringList{"kod_id", "nazov", "treba_objednat"};
    rows.rows = {{1, "Voda", 4}, {2, "Fľaša – záloha", 9}, {3, "Pivo", 6}};
    // The probe is opened before the fill, so each check sees what the fill has committed up to
    // that moment.
    OtherProgram other(h.fx.db().config().databaseFile);
    int itemsSeen = -1;
    bool otherCouldWrite = false;
    // This runs while the message is shown. Only Voda is committed at that point, and the other
    // program can take the write lock.
    h.dialogs.onMessage = [&](const QString &) {
        itemsSeen = other.orderItems();
        otherCouldWrite = other.canWrite();
    };
    RecordingFeedback feedback;

    // Fill returns 3 even though the packaging line itself raised a message.
    QCOMPARE(CalculationProposal(h.services).fill(rows, feedback), 3);
    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")),
             QStringList{QStringLiteral("Daný tovar je obal. Nie je možné ho modifikovať...")});
    QCOMPARE(itemsSeen, 1);
    QVERIFY(otherCouldWrite);
    // The beer brings its bottles along.
    QCOMPARE(h.items(), (QStringList{QStringLiteral("1:4"), QStringLiteral("2:6"), QStringLiteral("3:6")}));
    // After the fill no lock remains.
    QVERIFY(other.canWrite());
}

void TestCalculationProposal::fillKeepsWhatCameBeforeAFailure_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("failingLine");
    QTest::newRow("a short fill") << 3 << 3;
    // The larger case checks that rows already written survive a failure deep into a long fill,
    // not only near its start.
    QTest::newRow("a fill of several hundred") << 260 << 230;
}

// An item the database turns away ends the fill with the error, and every
// item written before it stays in the order, as when each was committed on
// its own.
void TestCalculationProposal::fillKeepsWhatCameBeforeAFailure()
{
    QFETCH(int, lines);
    QFETCH(int, failingLine);
    CalcHarness h;
    SqlRows rows;
    rows.columns = QStringList{"kod_id", "nazov", "treba_objednat"};
    for (int k = 1; k <= lines; ++k) {
        h.card(k, QStringLiteral("Tovar %1").arg(k));
        rows.rows << QVariantList{k, QStringLiteral("Tovar %1").arg(k), 1};
    }
    // The trigger rejects only the insert whose kod_id equals failingLine, aborting that statement
    // with an error.
    h.fx.execNative(QStringLiteral("CREATE TRIGGER obj_refused BEFORE INSERT ON obj WHEN NEW.kod_id = %1 "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                        .arg(failingLine));
    RecordingFeedback feedback;

    QVERIFY_THROWS_EXCEPTION(Error, CalculationProposal(h.services).fill(rows, feedback));
    OtherProgram other(h.fx.db().config().databaseFile);
    // A separate connection sees failingLine − 1 rows, so every earlier item was committed before
    // the error.
    QCOMPARE(other.orderItems(), failingLine - 1);
    QVERIFY(other.canWrite());
    // No unit of work is left open after the exception.
    QCOMPARE(h.db().unitDepth(), 0);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestCalculationProposal)
#include "tst_calculationproposal.moc"
