/*
 * Gives each test its own SQLite central database by copying a template file, and its kelto
 * companion file, into the fixture's temporary folder. Each template is built once per process and
 * reused by every later fixture of the same kind. The copy is opened with the fixture's own
 * FixedClock, and both schemas are switched to unsynchronised writes. The helpers write rows
 * straight through the connection with positional binds. Cards and barcodes are written twice:
 * once into the main tables and once into the matching tables of the attached kelto schema.
 */
#include "support/CentralDbFixture.h"

#include "centraldb/embedded/DemoData.h"
#include "centraldb/embedded/SearchName.h"

#include "centraldb/embedded/EmbeddedFiles.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace zef::test {

namespace {

// Creating the schema (and the demo rows) costs a tenth of a second or more;
// each kind is made once per test process and copied for every fixture.
QString templateFile(CentralDbFixture::Data data)
{
    // A function-local static, so one folder holds the templates for the whole process and is
    // removed only at exit; the file name depends only on the Data kind.
    static QTemporaryDir folder;
    const QString file = folder.filePath(data == CentralDbFixture::Data::Demo ? QStringLiteral("demo.db")
                                                                              : QStringLiteral("empty.db"));
    // The file's presence marks the template as built, so the schema and demo rows are created
    // only on the first call for each kind.
    if (!QFile::exists(file)) {
        FixedClock clock; // the fixture's own starting moment, so demo dates match
        CentralDbConfig config;
        config.databaseFile = file;
        // This database is local to the block and is destroyed at the closing brace, before the
        // caller copies its file.
        CentralDb db(config, clock);
        db.open();
        if (data == CentralDbFixture::Data::Demo)
            embedded::createDemoData(db, embedded::DemoOptions{});
    }
    return file;
}

void copyFile(const QString &from, const QString &to)
{
    if (!QFile::copy(from, to))
        throw Error(QStringLiteral("Súbor %1 sa nepodarilo skopírovať do %2.").arg(from, to));
    // Gives the copy owner read and write permission, so the fixture's database can be written and
    // later removed with its folder.
    QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

CentralDbFixture::CentralDbFixture(Data data)
{
    // m_dir is a member and already exists before the body runs; it is checked before anything is
    // copied into it.
    if (!m_dir.isValid())
        throw Error(QStringLiteral("Dočasný priečinok pre centrálnu databázu sa nepodarilo vytvoriť."));
    const QString source = templateFile(data);
    copyFile(source, databaseFile());
    // The kelto file goes along with the main file, and keltoFileFor names both sides the same
    // way, so the attached schema opens holding the template's rows as well.
    copyFile(embedded::keltoFileFor(source), embedded::keltoFileFor(databaseFile()));
    m_db = std::make_unique<CentralDb>(config(), m_clock);
    m_db->open();
    // A test database need not survive a power cut.
    QSqlQuery(m_db->connection()).exec(QStringLiteral("PRAGMA main.synchronous = OFF"));
    // Both schemas are set, since the main file and the kelto file are synced separately.
    QSqlQuery(m_db->connection()).exec(QStringLiteral("PRAGMA kelto.synchronous = OFF"));
}

CentralDbFixture::~CentralDbFixture()
{
    // Releases the database before the folder holding its files is removed; because m_db is
    // declared last, member destruction order would do this too.
    m_db.reset();
}

QString CentralDbFixture::databaseFile() const
{
    return m_dir.filePath(QStringLiteral("zef-central.db"));
}

CentralDbConfig CentralDbFixture::config() const
{
    CentralDbConfig config;
    config.driver = QStringLiteral("embedded");
    config.databaseFile = databaseFile();
    return config;
}

void CentralDbFixture::execNative(const QString &sqliteSql, const QVariantList &values)
{
    QSqlQuery query(m_db->connection());
    if (!query.prepare(sqliteSql))
        throw DbError(query.lastError().text(), sqliteSql);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        // An empty QString is bound as a null QVariant, so defaulted text parameters become SQL
        // NULL. For example, addPartner(7, "x") stores NULL in ext_id, nazov, ulica and ext_cislo.
        // Non-string values, zero included, are bound unchanged.
        const bool empty = value.typeId() == QMetaType::QString && value.toString().isEmpty();
        query.bindValue(i, empty ? QVariant() : value);
    }
    if (!query.exec())
        throw DbError(query.lastError().text(), sqliteSql);
}

void CentralDbFixture::addPartner(int id, const QString &heslo, const QString &extId, const QString &nazov,
                                  const QString &ulica, const QString &extCislo)
{
    execNative(QStringLiteral(
                   "INSERT INTO partneri (id, heslo, ext_id, nazov, ulica, ext_cislo) VALUES (?,?,?,?,?,?)"),
               {id, heslo, extId, nazov, ulica, extCislo});
}

void CentralDbFixture::addCard(const Card &card)
{
    // If cena is unset, c1 is the price. A Card with c1 = 2.5 writes 2.5 to c_1 through c_5 of
    // kelto.sklad_karta. With cena = 3, those five columns get 3 while karty.c_1 stays 2.5.
    const QVariant price = card.cena.isValid() ? card.cena : card.c1;
    // nazov_bez_diakritiky is derived from nazov with the same searchName the embedded code uses,
    // so name searches find the row.
    execNative(QStringLiteral(
                   "INSERT INTO karty (kod_id, int_kod, nazov, nazov_bez_diakritiky, used, vb, predaj_na_vb,"
                   " zasoba, c_1, dph, pj, kod_id_obalu) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
               {card.kodId, card.intKod, card.nazov, embedded::searchName(card.nazov), card.used, card.vb,
                card.predajNaVb, card.zasoba, card.c1, card.dph, card.pj, card.kodIdObalu});
    // The kelto card reuses kodId as its id, tying the two rows together.
    execNative(QStringLiteral(
                   "INSERT INTO kelto.sklad_karta (id, int_kod, nazov, p_jednotka, dph, c_1, c_2, c_3, c_4,"
                   " c_5, zasoba) VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
               {card.kodId, card.intKod, card.nazov, card.pj, card.dph, price, price, price, price, price,
                card.zasoba});
}

// pj keeps its default "ks" and cena stays unset, so the price written to kelto is c1.
void CentralDbFixture::addCard(int kodId, const QString &intKod, const QString &nazov, double vb,
                               int predajNaVb, int used, int kodIdObalu, double zasoba, double c1, double dph)
{
    Card card;
    card.kodId = kodId;
    card.intKod = intKod;
    card.nazov = nazov;
    card.vb = vb;
    card.predajNaVb = predajNaVb;
    card.used = used;
    card.kodIdObalu = kodIdObalu;
    card.zasoba = zasoba;
    card.c1 = c1;
    card.dph = dph;
    addCard(card);
}

void CentralDbFixture::addBarcode(int kodId, const QString &ean, int bal)
{
    execNative(QStringLiteral("INSERT INTO ciarove_kody (kod_id, ean, bal) VALUES (?,?,?)"),
               {kodId, ean, bal});
    // The same ean is stored as skratka, and the columns here are in a different order from
    // ciarove_kody.
    execNative(QStringLiteral("INSERT INTO kelto.b_kod_u (kod_id, bal, skratka) VALUES (?,?,?)"),
               {kodId, bal, ean});
}

void CentralDbFixture::addDeliveryPlace(const QString &rid, int idPartner, const QString &nazov,
                                        int priceLevel)
{
    execNative(
        QStringLiteral(
            "INSERT INTO kelto.miesta_dodania (rid, id_partner, nazov, cenova_hladina) VALUES (?,?,?,?)"),
        {rid, idPartner, nazov, priceLevel});
}

void CentralDbFixture::setIni(const QString &name, const QString &value, std::optional<int> partner)
{
    if (partner) {
        // The delete and then insert replace the value. The names are compared with upper(), so
        // setIni("Foo", "1", 5) also removes an earlier "FOO" row for partner 5.
        execNative(QStringLiteral("DELETE FROM ini WHERE partner = ? AND upper(ini) = upper(?)"),
                   {*partner, name});
        execNative(QStringLiteral("INSERT INTO ini (ini, val, partner) VALUES (?,?,?)"),
                   {name, value, *partner});
    } else {
        // The default value is replaced in the same way, again matching the name without regard to
        // case.
        execNative(QStringLiteral("DELETE FROM ini_default WHERE upper(ini) = upper(?)"), {name});
        execNative(QStringLiteral("INSERT INTO ini_default (ini, val) VALUES (?,?)"), {name, value});
    }
}

} // namespace zef::test
