/*
 * Builds a throwaway Oberon-shaped database on the test MariaDB server and fills it with rows for
 * tests. The constructor works in steps. A session with no database creates a uniquely named
 * database, a second session opens on it, and create() makes the fixed tables plus one card table
 * and one movement table per configured warehouse. The destructor closes the second session first,
 * then drops the database through the first. The add...() helpers insert rows with bound values
 * and take new header numbers from nextIdnum(). DDL is built by formatting strings, and
 * requireName() checks the names that callers pass in.
 */
#include "support/OberonDatabase.h"

#include "platform/Error.h"
#include "shopdb/OberonTables.h"
#include "support/CentralDbFixture.h"

namespace zef::test {

namespace {

// Column types shared by the tables: four decimals for quantities and prices, two for rates, and
// INT for the flag columns.
const QString kMoney = QStringLiteral("DECIMAL(15,4)");
const QString kRate = QStringLiteral("DECIMAL(5,2)");
const QString kFlag = QStringLiteral("INT");

// One column of a CREATE TABLE; createTable() joins the two parts as "name type".
struct Column {
    QString name;
    QString type;
};

// The stock-card columns the client reads or writes (the card register,
// the synchronisation, card creation, the price and VAT jobs), in Oberon's
// spelling. Katalog and NazovDodavatel are added on request.
QList<Column> stockCardColumns(const OberonDatabase::Options &options)
{
    // idnum is the primary key, and addCard() fills id with the same number. The other columns
    // accept NULL, so a card needs only the columns a test sets.
    QList<Column> columns = {
        {QStringLiteral("idnum"), QStringLiteral("INT NOT NULL PRIMARY KEY")},
        {QStringLiteral("id"), QStringLiteral("INT")},
        {QStringLiteral("IDNumSklad"), QStringLiteral("INT")},
        {QStringLiteral("Cislo"), QStringLiteral("VARCHAR(30)")},
        {QStringLiteral("KP"), QStringLiteral("VARCHAR(50)")},
        {QStringLiteral("Nazov"), QStringLiteral("VARCHAR(100)")},
        {QStringLiteral("EAN"), QStringLiteral("VARCHAR(2000)")},
        {QStringLiteral("SadzbaDPH"), kRate},
        {QStringLiteral("SadzbaDPHNakup"), kRate},
        {QStringLiteral("MJ"), QStringLiteral("VARCHAR(10)")},
        {QStringLiteral("MnozstvoZostatok"), kMoney},
        {QStringLiteral("DateTime_LastUpdate_Amount"), QStringLiteral("DATETIME")},
        {QStringLiteral("PokladnaKodPolozky"), QStringLiteral("VARCHAR(20)")},
        {QStringLiteral("PokladnaUmoznitPracovat"), kFlag},
        {QStringLiteral("TypKarty"), QStringLiteral("INT")},
        {QStringLiteral("CenaPredajna1"), kMoney},
        {QStringLiteral("CenaPredajna2"), kMoney},
        {QStringLiteral("CenaPredajna3"), kMoney},
        {QStringLiteral("CenaPredajna4"), kMoney},
        {QStringLiteral("CenaPredajSDPH1"), kMoney},
        {QStringLiteral("CenaPredajSDPH2"), kMoney},
        {QStringLiteral("CenaPredajSDPH3"), kMoney},
        {QStringLiteral("CenaPredajSDPH4"), kMoney},
        {QStringLiteral("CenaPredajSDPH_Doporucena"), kMoney},
        {QStringLiteral("CenaObstar"), kMoney},
        {QStringLiteral("CenaLastNakupna"), kMoney},
        {QStringLiteral("CustomsTariffCode"), QStringLiteral("VARCHAR(20)")},
        {QStringLiteral("ZaokruhlenieCP"), QStringLiteral("INT")},
        {QStringLiteral("DateTime_LastUpdate_SalePrices"), QStringLiteral("DATETIME")},
        {QStringLiteral("DateTime_LastUpdate"), QStringLiteral("DATETIME")},
        {QStringLiteral("DatumZavedenia"), QStringLiteral("DATETIME")},
        {QStringLiteral("selected"), QStringLiteral("VARCHAR(50)")},
        {QStringLiteral("UserAddNew"), QStringLiteral("VARCHAR(20)")},
        {QStringLiteral("RabatSKORPercento"), kRate},
        {QStringLiteral("Discount_flag"), kFlag},
        {QStringLiteral("MJVaha"), kMoney},
        {QStringLiteral("MJVahaMJ"), QStringLiteral("VARCHAR(10)")},
        {QStringLiteral("MJ_PorovnanieCeny"), QStringLiteral("VARCHAR(10)")},
        {QStringLiteral("MJ_PorovnanieCenyKoeficient"), kMoney},
        {QStringLiteral("LiehOznamenie"), kFlag},
        {QStringLiteral("LiehNazov"), QStringLiteral("VARCHAR(100)")},
        {QStringLiteral("LiehObjemPercento"), kRate},
        {QStringLiteral("LiehObjemLitre"), kMoney},
        {QStringLiteral("RND"), QStringLiteral("VARCHAR(5)")},
        {QStringLiteral("PrepocetCP"), QStringLiteral("INT")},
        {QStringLiteral("Rabat1"), kRate},
        {QStringLiteral("Rabat2"), kRate},
        {QStringLiteral("Rabat3"), kRate},
        {QStringLiteral("Rabat4"), kRate},
        {QStringLiteral("CennikUvadzat"), kFlag},
        {QStringLiteral("MnozstvoMin"), kMoney},
        {QStringLiteral("MnozstvoMax"), kMoney},
        {QStringLiteral("MnozstvoUzavierka"), kMoney},
        {QStringLiteral("Disabled"), kFlag},
        {QStringLiteral("IgnoreExtendedSalePricing"), kFlag},
        {QStringLiteral("LS_PointsCalculate"), kFlag},
        {QStringLiteral("PrinterOrder1"), QStringLiteral("INT")},
        {QStringLiteral("PrinterOrder2"), QStringLiteral("INT")},
        {QStringLiteral("IDNumSource"), QStringLiteral("INT")},
        {QStringLiteral("CashRegister_ItemFlag"), kFlag},
        {QStringLiteral("PokladnaInventuraTlac"), kFlag},
        {QStringLiteral("InventuraMnozstvoFyzicke"), kMoney},
        {QStringLiteral("InventuraManko"), kMoney},
        {QStringLiteral("InventuraPrebytok"), kMoney},
        {QStringLiteral("InventuraMnozstvoEvidovane"), kMoney},
        {QStringLiteral("InventuraCenaObstar"), kMoney},
        {QStringLiteral("RecepturaPocetPorcii"), kMoney},
        {QStringLiteral("RecepturaStratyPriPriprave"), kMoney},
        {QStringLiteral("AmountMultiplierCoef"), kMoney},
        {QStringLiteral("VyrobokNaklady1"), kMoney},
        {QStringLiteral("VyrobokNaklady2"), kMoney},
        {QStringLiteral("NumberLinkedItem"), QStringLiteral("VARCHAR(30)")},
    };
    // Appended after NumberLinkedItem, so columns() lists Katalog and NazovDodavatel last when
    // they exist.
    if (options.katalog)
        columns.append({QStringLiteral("Katalog"), QStringLiteral("VARCHAR(250)")});
    if (options.nazovDodavatel)
        columns.append({QStringLiteral("NazovDodavatel"), QStringLiteral("VARCHAR(250)")});
    return columns;
}

// extra is added as one more definition after the columns, e.g. an index. For table t with columns
// a INT and b INT and no extra, this gives "CREATE TABLE t (a INT, b INT) ENGINE=InnoDB".
QString createTable(const QString &table, const QList<Column> &columns, const QString &extra = {})
{
    QStringList parts;
    for (const Column &column : columns)
        parts << column.name + u' ' + column.type;
    if (!extra.isEmpty())
        parts << extra;
    // InnoDB as in Oberon: card creation relies on its transactions and row locks.
    return QStringLiteral("CREATE TABLE %1 (%2) ENGINE=InnoDB").arg(table, parts.join(QStringLiteral(", ")));
}

// Only names of our own making reach DDL; refuse anything else loudly.
void requireName(const QString &name)
{
    // Only letters, digits and underscores pass. "Cislo_2" passes; "a b" or "x;y" throws. An empty
    // name gets through the loop and is caught after it.
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() || c == u'_'))
            throw Error(QStringLiteral("Not a table or column name: %1").arg(name));
    }
    if (name.isEmpty())
        throw Error(QStringLiteral("Empty table or column name"));
}

} // namespace

// Default options under the default prefix "oberon".
OberonDatabase::OberonDatabase() : OberonDatabase(Options{})
{
}

// Names look like oberon_<pid>_<n>_<random>, lower case.
OberonDatabase::OberonDatabase(Options options) : OberonDatabase(std::move(options), QStringLiteral("oberon"))
{
}

// The members are set up in declaration order, so m_name and m_server exist before the body runs.
// The database must be created before m_session can open on it, which is why m_session is made in
// the body.
OberonDatabase::OberonDatabase(Options options, const QString &prefix)
    : m_options(std::move(options)), m_name(MariaDbServer::uniqueDatabaseName(prefix)),
      m_server(std::make_unique<MariaDbSession>())
{
    m_server->exec(
        QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(m_name));
    m_session = std::make_unique<MariaDbSession>(m_name);
    create();
}

// m_session is reset first, so the test's own connection to the database is closed before the
// drop. m_server outlives the drop and goes with the other members.
OberonDatabase::~OberonDatabase()
{
    m_session.reset();
    // Errors are swallowed because an exception leaving a destructor would end the test program.
    try {
        m_server->exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_name));
    } catch (const std::exception &) {
        // The server goes with its data directory at the end of the run anyway.
    }
}

void OberonDatabase::create()
{
    // SkladMain holds a single row, IDNum 1, whose NewIDSkladKarty setNewIDSkladKarty()
    // overwrites.
    exec(QStringLiteral(
        "CREATE TABLE SkladMain (IDNum INT NOT NULL PRIMARY KEY, NewIDSkladKarty INT) ENGINE=InnoDB"));
    exec(QStringLiteral("INSERT INTO SkladMain (IDNum, NewIDSkladKarty) VALUES (1, 1)"));
    // The received and issued orders share one layout: a header table keyed by idnum, and a
    // ...polozky line table whose IDNumDoklad holds the header's idnum.
    for (const QString &header : {QStringLiteral("skladobjprijate"), QStringLiteral("skladobjvydane")}) {
        exec(createTable(header, {{QStringLiteral("idnum"), QStringLiteral("INT NOT NULL PRIMARY KEY")},
                                  {QStringLiteral("cislo"), QStringLiteral("VARCHAR(30)")},
                                  {QStringLiteral("nazov"), QStringLiteral("VARCHAR(100)")},
                                  {QStringLiteral("datum"), QStringLiteral("DATETIME")}}));
        exec(createTable(header + QStringLiteral("polozky"),
                         {{QStringLiteral("id"), QStringLiteral("INT NOT NULL AUTO_INCREMENT PRIMARY KEY")},
                          {QStringLiteral("IDNumDoklad"), QStringLiteral("INT")},
                          {QStringLiteral("BarCode"), QStringLiteral("VARCHAR(50)")},
                          {QStringLiteral("Mnozstvo"), kMoney}}));
    }
    // Only the bill tables of cash register 001 exist. Items get their IDNum from AUTO_INCREMENT
    // and point at the header through IDNum_Bill.
    exec(createTable(QStringLiteral("stock_cashregister_bill_headers_001"),
                     {{QStringLiteral("IDNum"), QStringLiteral("INT NOT NULL PRIMARY KEY")},
                      {QStringLiteral("DateTime_Bill"), QStringLiteral("DATETIME")}}));
    exec(createTable(QStringLiteral("stock_cashregister_bill_items_001"),
                     {{QStringLiteral("IDNum"), QStringLiteral("INT NOT NULL AUTO_INCREMENT PRIMARY KEY")},
                      {QStringLiteral("IDNum_Bill"), QStringLiteral("INT")},
                      {QStringLiteral("StockCard_IDNum"), QStringLiteral("INT")},
                      {QStringLiteral("Amount_Unit"), kMoney}}));
    // Promotion rules. Their items refer to a rule through IDNum_Parent and to a card by barcode,
    // not by idnum.
    exec(createTable(QStringLiteral("stock_extendedsalepricing"),
                     {{QStringLiteral("idnum"), QStringLiteral("INT NOT NULL PRIMARY KEY")},
                      {QStringLiteral("id"), QStringLiteral("INT")},
                      {QStringLiteral("name"), QStringLiteral("VARCHAR(100)")},
                      {QStringLiteral("priority"), QStringLiteral("INT")},
                      {QStringLiteral("datebegin"), QStringLiteral("DATETIME")},
                      {QStringLiteral("dateend"), QStringLiteral("DATETIME")}}));
    exec(createTable(QStringLiteral("stock_extendedsalepricing_stockcarditems"),
                     {{QStringLiteral("IDNum"), QStringLiteral("INT NOT NULL AUTO_INCREMENT PRIMARY KEY")},
                      {QStringLiteral("IDNum_Parent"), QStringLiteral("INT")},
                      {QStringLiteral("StockCard_BarCode"), QStringLiteral("VARCHAR(255)")},
                      {QStringLiteral("priceout_withoutvat"), kMoney},
                      {QStringLiteral("priceout_withvat"), kMoney}}));
    // The per-warehouse tables come last, one addSklad() for each entry of Options::sklady. An
    // empty list leaves the database with no card tables.
    for (const QString &sklad : m_options.sklady)
        addSklad(sklad);
}

void OberonDatabase::addSklad(const QString &sklad)
{
    // oberonTable() gives the table name for warehouse sklad. The card columns follow the options
    // passed at construction, so every warehouse added later has the same columns.
    exec(createTable(oberonTable(QStringLiteral("SkladoveKarty"), sklad), stockCardColumns(m_options)));
    // Movements get their IDNum from AUTO_INCREMENT.
    exec(createTable(oberonTable(QStringLiteral("skladpohyby"), sklad),
                     {{QStringLiteral("IDNum"), QStringLiteral("INT NOT NULL AUTO_INCREMENT PRIMARY KEY")},
                      {QStringLiteral("IDZKnihy"), QStringLiteral("INT")},
                      {QStringLiteral("IDSkladKarta"), QStringLiteral("INT")},
                      {QStringLiteral("Datum"), QStringLiteral("DATETIME")},
                      {QStringLiteral("mnozstvovydaj"), kMoney},
                      {QStringLiteral("cenasdphbezzlavy"), kMoney}},
                     // Oberon finds a card's movements by card and date.
                     QStringLiteral("KEY IDSkladKarta_Datum (IDSkladKarta, Datum)")));
}

// The cached server login with this database filled in.
ShopLogin OberonDatabase::login() const
{
    ShopLogin login = MariaDbServer::login();
    login.database = m_name;
    return login;
}

void OberonDatabase::setColumnType(const QString &table, const QString &column, const QString &type)
{
    // Both names are checked because they are formatted into the ALTER statement. type goes in as
    // given, e.g. "VARCHAR(5)".
    requireName(table);
    requireName(column);
    exec(QStringLiteral("ALTER TABLE %1 MODIFY COLUMN %2 %3").arg(table, column, type));
}

void OberonDatabase::dropColumn(const QString &table, const QString &column)
{
    requireName(table);
    requireName(column);
    exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column));
}

// Lower-cased by the query itself and ordered by that column, so the result does not depend on the
// spelling used at creation.
QStringList OberonDatabase::tables()
{
    return texts(QStringLiteral("select lower(table_name) from information_schema.tables "
                                "where table_schema = :db order by 1"),
                 {{QStringLiteral("db"), m_name}});
}

// The table name is lower-cased before the comparison, so "SkladoveKarty00001" finds the stored
// name. An unknown table gives an empty list.
QStringList OberonDatabase::columns(const QString &table)
{
    return texts(
        QStringLiteral("select column_name from information_schema.columns "
                       "where table_schema = :db and table_name = lower(:t) order by ordinal_position"),
        {{QStringLiteral("db"), m_name}, {QStringLiteral("t"), table}});
}

// Each code is wrapped in bars of its own, so neighbours meet in a double bar. An empty list gives
// an empty string.
QString OberonDatabase::eanList(const QStringList &codes)
{
    QString list;
    for (const QString &code : codes)
        list += u'|' + code + u'|';
    return list;
}

// One more than the current highest idnum, or 1 for an empty table, because max() is NULL there
// and coalesce() turns that into 0. The read and the later insert are separate statements, so the
// number is only free if the test is the only writer. table is formatted into the query unchecked;
// every caller passes a fixed or oberonTable() name.
int OberonDatabase::nextIdnum(const QString &table)
{
    return value(QStringLiteral("select coalesce(max(idnum), 0) + 1 from %1").arg(table)).toInt();
}

int OberonDatabase::addCard(const StockCard &card, const QString &sklad)
{
    const QString table = oberonTable(QStringLiteral("SkladoveKarty"), sklad);
    // A positive card.idnum is used as is; 0 or a negative number takes nextIdnum().
    const int idnum = card.idnum > 0 ? card.idnum : nextIdnum(table);
    QVariantMap values = {
        {QStringLiteral("idnum"), idnum},
        {QStringLiteral("id"), idnum},
        {QStringLiteral("EAN"), card.ean},
        {QStringLiteral("Nazov"), card.nazov},
        {QStringLiteral("MnozstvoZostatok"), card.mnozstvoZostatok},
        {QStringLiteral("DateTime_LastUpdate_Amount"), card.dateTimeLastUpdateAmount},
        {QStringLiteral("KP"), card.kp},
        {QStringLiteral("Cislo"), card.cislo},
        {QStringLiteral("PokladnaKodPolozky"), card.pokladnaKodPolozky},
        {QStringLiteral("TypKarty"), card.typKarty},
        {QStringLiteral("SadzbaDPH"), card.sadzbaDPH},
        {QStringLiteral("CenaPredajna1"), card.cenaPredajna1},
        {QStringLiteral("CenaPredajSDPH1"), card.cenaPredajSDPH1},
        {QStringLiteral("selected"), card.selected},
        {QStringLiteral("CustomsTariffCode"), card.customsTariffCode},
    };
    // insert() replaces a key already present, so extra can override a standard column, e.g. an
    // extra "Nazov" wins over card.nazov. Keys are case-sensitive, so keys that differ only in
    // case remain separate entries.
    for (auto it = card.extra.cbegin(); it != card.extra.cend(); ++it)
        values.insert(it.key(), it.value());

    // Each column name is checked before it is formatted into the statement. Values go through
    // generated binds :v0, :v1 and so on, in the map's key order. A card with only the 15 standard
    // columns binds :v0 to :v14.
    QStringList columns;
    QStringList placeholders;
    QVariantMap binds;
    int n = 0;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        requireName(it.key());
        const QString bind = QStringLiteral("v%1").arg(n++);
        columns << it.key();
        placeholders << u':' + bind;
        binds.insert(bind, it.value());
    }
    exec(QStringLiteral("insert into %1 (%2) values (%3)")
             .arg(table, columns.join(u','), placeholders.join(u',')),
         binds);
    return idnum;
}

void OberonDatabase::setNewIDSkladKarty(int next)
{
    exec(QStringLiteral("update SkladMain set NewIDSkladKarty = :n"), {{QStringLiteral("n"), next}});
}

int OberonDatabase::addBill(const QDateTime &when, const QList<BillItem> &items)
{
    // The header takes the next idnum. Each item's own IDNum comes from AUTO_INCREMENT, and its
    // IDNum_Bill holds the header's number.
    const int idnum = nextIdnum(QStringLiteral("stock_cashregister_bill_headers_001"));
    exec(QStringLiteral(
             "insert into stock_cashregister_bill_headers_001 (IDNum, DateTime_Bill) values (:i, :w)"),
         {{QStringLiteral("i"), idnum}, {QStringLiteral("w"), when}});
    for (const BillItem &item : items)
        exec(QStringLiteral("insert into stock_cashregister_bill_items_001 (IDNum_Bill, StockCard_IDNum, "
                            "Amount_Unit) values (:b, :c, :a)"),
             {{QStringLiteral("b"), idnum},
              {QStringLiteral("c"), item.stockCardIdnum},
              {QStringLiteral("a"), item.amount}});
    return idnum;
}

int OberonDatabase::addDocument(Document kind, const QString &cislo, const QString &nazov,
                                const QDateTime &datum, const QList<DocumentLine> &lines)
{
    // Any kind other than Prijate goes to skladobjvydane. The lines go to the same name with
    // "polozky" appended.
    const QString table =
        kind == Document::Prijate ? QStringLiteral("skladobjprijate") : QStringLiteral("skladobjvydane");
    const int idnum = nextIdnum(table);
    exec(QStringLiteral("insert into %1 (idnum, cislo, nazov, datum) values (:i, :c, :n, :d)").arg(table),
         {{QStringLiteral("i"), idnum},
          {QStringLiteral("c"), cislo},
          {QStringLiteral("n"), nazov},
          {QStringLiteral("d"), datum}});
    for (const DocumentLine &line : lines)
        exec(QStringLiteral("insert into %1polozky (IDNumDoklad, BarCode, Mnozstvo) values (:d, :b, :m)")
                 .arg(table),
             {{QStringLiteral("d"), idnum},
              {QStringLiteral("b"), line.barCode},
              {QStringLiteral("m"), line.mnozstvo}});
    return idnum;
}

int OberonDatabase::addSalePricing(const QString &ruleName, int priority, const QDateTime &begin,
                                   const QDateTime &end, const QList<PricingItem> &items)
{
    // idnum and id are both filled from :i, so a rule's id equals its idnum.
    const int idnum = nextIdnum(QStringLiteral("stock_extendedsalepricing"));
    exec(QStringLiteral(
             "insert into stock_extendedsalepricing (idnum, id, name, priority, datebegin, dateend) "
             "values (:i, :i, :n, :p, :b, :e)"),
         {{QStringLiteral("i"), idnum},
          {QStringLiteral("n"), ruleName},
          {QStringLiteral("p"), priority},
          // An invalid time is a rule without that date (NULL).
          {QStringLiteral("b"), begin.isValid() ? QVariant(begin) : QVariant()},
          {QStringLiteral("e"), end.isValid() ? QVariant(end) : QVariant()}});
    // Each item is tied to the rule through IDNum_Parent = idnum.
    for (const PricingItem &item : items)
        exec(QStringLiteral(
                 "insert into stock_extendedsalepricing_stockcarditems (IDNum_Parent, "
                 "StockCard_BarCode, priceout_withoutvat, priceout_withvat) values (:p, :b, :o, :v)"),
             {{QStringLiteral("p"), idnum},
              {QStringLiteral("b"), item.barCode},
              {QStringLiteral("o"), item.withoutVat},
              {QStringLiteral("v"), item.withVat}});
    return idnum;
}

void OberonDatabase::addMovement(const Movement &movement, const QString &sklad)
{
    // The movement's IDNum comes from AUTO_INCREMENT, so a caller cannot choose it. The session
    // helper binds datum as text, and an invalid QDateTime is passed on to the driver.
    exec(QStringLiteral("insert into %1 (IDZKnihy, IDSkladKarta, Datum, mnozstvovydaj, cenasdphbezzlavy) "
                        "values (:k, :c, :d, :m, :p)")
             .arg(oberonTable(QStringLiteral("skladpohyby"), sklad)),
         {{QStringLiteral("k"), movement.idZKnihy},
          {QStringLiteral("c"), movement.idSkladKarta},
          {QStringLiteral("d"), movement.datum},
          {QStringLiteral("m"), movement.mnozstvoVydaj},
          {QStringLiteral("p"), movement.cenaSDPHBezZlavy}});
}

void OberonDatabase::writeShopParams(CentralDbFixture &central, std::optional<int> partner,
                                     const QString &sklad) const
{
    // All values come from login(), so ExternalDB_Database is this database's own name. With
    // std::nullopt for partner, setIni() writes the defaults.
    const ShopLogin server = login();
    central.setIni(QStringLiteral("ExternalDB_Typ"), QStringLiteral("MYSQL"), partner);
    central.setIni(QStringLiteral("ExternalDB_IP"), server.host, partner);
    central.setIni(QStringLiteral("ExternalDB_Port"), server.port, partner);
    central.setIni(QStringLiteral("ExternalDB_Database"), server.database, partner);
    central.setIni(QStringLiteral("ExternalDB_User"), server.user, partner);
    central.setIni(QStringLiteral("ExternalDB_Password"), server.password, partner);
    central.setIni(QStringLiteral("ExternalDB_Sklad"), sklad, partner);
}

// Default options, but the name starts with "cloud", so a test's cloud and shop databases can be
// told apart by name.
CloudSorbaDatabase::CloudSorbaDatabase() : OberonDatabase(Options{}, QStringLiteral("cloud"))
{
}

void CloudSorbaDatabase::writeCloudParams(CentralDbFixture &central, std::optional<int> partner) const
{
    // Like writeShopParams(), but under the Sorba_Cloud_ names, and with no type or warehouse
    // parameter.
    const ShopLogin server = login();
    central.setIni(QStringLiteral("Sorba_Cloud_IP"), server.host, partner);
    central.setIni(QStringLiteral("Sorba_Cloud_Port"), server.port, partner);
    central.setIni(QStringLiteral("Sorba_Cloud_Database"), server.database, partner);
    central.setIni(QStringLiteral("Sorba_Cloud_User"), server.user, partner);
    central.setIni(QStringLiteral("Sorba_Cloud_Password"), server.password, partner);
}

} // namespace zef::test
